#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <mutex>

namespace makerserver {

// The longest value of a field that reaches the log, in characters; the
// trainer's fields are a short word and a version text.
inline constexpr qsizetype maxLogFieldLength = 100;

// One line of the log for a post of `klic` and `verze`: the time (UTC), the
// two fields, tab-separated. Each field is cut to maxLogFieldLength
// characters, and control and line-separator characters in it (C0 and C1
// controls, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR) become blanks, so a post
// can never add a line of its own.
QString logLine(const QDateTime &when, const QString &klic, const QString &verze);

// The value of the field `name` in a form body as the trainer posts it
// (application/x-www-form-urlencoded: "+" stands for a blank, the rest is
// percent-encoded).
QString formField(const QByteArray &body, const QString &name);

// The log file, appended to line by line from any number of threads: each
// line goes out in one write to a file opened for appending, so lines of
// concurrent posts never interleave.
class LogFile
{
public:
    explicit LogFile(const QString &path);

    // Appends `line` and a line end; false when the file could not be
    // opened or written.
    bool append(const QString &line);

    // True when `device` and `inode` are those of the log file as it is now.
    bool is(quint64 device, quint64 inode) const;

private:
    QByteArray m_path;
    std::mutex m_mutex;
};

} // namespace makerserver
