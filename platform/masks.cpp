/*
 * Compiles a wildcard mask of "*", "?", literal characters and "[...]" sets (ranges, "!" negation)
 * into tokens once, then matches names against them without regard to letter case. Both mask and
 * name characters are case-folded before comparing. A set left open throws EMaskException from the
 * constructor. MatchesMask compiles the mask anew on every call; keeping a TMask avoids that.
 */
#include "masks.h"

#include <QList>

namespace platform {

EMaskException::EMaskException(const QString &mask)
    : std::runtime_error(QStringLiteral("'%1' is an invalid mask").arg(mask).toStdString())
{
}

namespace {

QChar fold(QChar c)
{
    return c.toCaseFolded();
}

} // namespace

struct TMask::Token
{
    enum Kind { Literal, AnyChar, AnyRun, Set };
    explicit Token(Kind k, QChar ch = QChar())
        : kind(k)
        , c(ch)
    {
    }
    Kind kind;
    QChar c;
    bool negated = false;
    QList<std::pair<QChar, QChar>> ranges; // folded bounds, inclusive

    bool matches(QChar ch) const
    {
        switch (kind) {
        case Literal:
            return fold(ch) == c;
        case AnyChar:
            return true;
        case AnyRun:
            // A run is never matched here: Matches handles it before asking a token about a
            // character.
            return false;
        case Set:
            break;
        }
        const QChar f = fold(ch);
        bool inside = false;
        // A range written backwards, such as "[z-a]", matches nothing, since no character is both
        // at least "z" and at most "a".
        for (const auto &[low, high] : ranges) {
            if (f >= low && f <= high) {
                inside = true;
                break;
            }
        }
        // Negation flips the result, so "[!a-c]" matches any character outside "a" to "c".
        return inside != negated;
    }
};

namespace {

using Token = TMask::Token;

QList<Token> compile(QStringView mask)
{
    QList<Token> tokens;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('*')) {
            // Consecutive stars collapse into one run, as "a**b" matches exactly what "a*b" does.
            if (tokens.isEmpty() || tokens.last().kind != Token::AnyRun)
                tokens.append(Token(Token::AnyRun));
        } else if (c == QLatin1Char('?')) {
            tokens.append(Token(Token::AnyChar));
        } else if (c == QLatin1Char('[')) {
            Token set(Token::Set);
            ++i;
            if (i < mask.size() && mask[i] == QLatin1Char('!')) {
                set.negated = true;
                ++i;
            }
            bool closed = false;
            for (; i < mask.size(); ++i) {
                // A "]" right after "[" closes the set at once: "[]" matches no character, and
                // "[!]" matches any.
                if (mask[i] == QLatin1Char(']')) {
                    closed = true;
                    break;
                }
                QChar low = fold(mask[i]);
                QChar high = low;
                // A "-" without a following character other than "]" is taken literally: "[a-]"
                // holds "a" and "-".
                if (i + 2 < mask.size() && mask[i + 1] == QLatin1Char('-')
                    && mask[i + 2] != QLatin1Char(']')) {
                    high = fold(mask[i + 2]);
                    i += 2;
                }
                set.ranges.append({ low, high });
            }
            // A mask that ends inside a set, such as "[abc", is rejected.
            if (!closed)
                throw EMaskException(mask.toString());
            tokens.append(set);
        } else {
            tokens.append(Token(Token::Literal, fold(c)));
        }
    }
    return tokens;
}

} // namespace

TMask::TMask(QStringView mask)
    : m_tokens(compile(mask))
{
}

TMask::~TMask() = default;
TMask::TMask(const TMask &) = default;
TMask &TMask::operator=(const TMask &) = default;

bool TMask::Matches(QStringView name) const
{
    const QList<Token> &tokens = m_tokens;
    // Greedy matching that backs up to the last "*" on a mismatch; linear
    // in practice, never exponential.
    qsizetype t = 0, n = 0;
    qsizetype starToken = -1, starName = 0;
    // With mask "*.txt" and name "a.txt", the star is noted at name position 0; "." fails against
    // "a", so the star takes one more character and the rest matches from position 1.
    while (n < name.size()) {
        if (t < tokens.size() && tokens[t].kind == Token::AnyRun) {
            starToken = t++;
            starName = n;
        } else if (t < tokens.size() && tokens[t].matches(name[n])) {
            ++t;
            ++n;
        } else if (starToken >= 0) {
            t = starToken + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name; an empty mask matches only an empty name.
    while (t < tokens.size() && tokens[t].kind == Token::AnyRun)
        ++t;
    return t == tokens.size();
}

bool MatchesMask(QStringView name, QStringView mask)
{
    return TMask(mask).Matches(name);
}

} // namespace platform
