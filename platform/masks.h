#pragma once

// File-name mask matching: "*" stands for any run of characters, "?" for
// any one character, "[...]" for one character of a set with ranges ("a-z")
// that "!" after the bracket negates. Letters match without regard to case.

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

// Throws EMaskException for an invalid mask.
bool MatchesMask(QStringView name, QStringView mask);

} // namespace platform
