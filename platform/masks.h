#pragma once

// File-name mask matching: "*" stands for any run of characters, "?" for
// any one character, "[...]" for one character of a set with ranges ("a-z")
// that "!" after the bracket negates. Letters match without regard to case.

#include <QList>
#include <QString>
#include <QStringView>

#include <stdexcept>

namespace platform {

// A mask with an unclosed "[".
class EMaskException : public std::runtime_error
{
public:
    explicit EMaskException(const QString &mask);
};

// A mask read once and matched against many names.
class TMask
{
public:
    // Throws EMaskException for an invalid mask.
    explicit TMask(QStringView mask);
    ~TMask();
    TMask(const TMask &);
    TMask &operator=(const TMask &);
    bool Matches(QStringView name) const;

    struct Token;

private:
    QList<Token> m_tokens;
};

// Throws EMaskException for an invalid mask.
bool MatchesMask(QStringView name, QStringView mask);

} // namespace platform
