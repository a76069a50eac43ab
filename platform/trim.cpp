/*
 * Text helpers that keep positions meaningful: Trim cuts by code-unit value, and UpperSameLength
 * upper-cases one unit at a time.
 */
#include "trim.h"

namespace platform {

QString Trim(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

QString UpperSameLength(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

} // namespace platform
