#include "trim.h"

namespace platform {

QStringView trimControlLeft(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].unicode() <= 32)
        ++start;
    return text.mid(start);
}

QStringView trimControlRight(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() <= 32)
        --end;
    return text.left(end);
}

QStringView trimControl(QStringView text)
{
    return trimControlRight(trimControlLeft(text));
}

QString Trim(const QString &s)
{
    return trimControl(s).toString();
}

QString UpperSameLength(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

} // namespace platform
