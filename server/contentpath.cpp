#include "contentpath.h"

#include <QDir>
#include <QFileInfo>

namespace makerserver {

namespace {
const QString prefix = QStringLiteral("/data/mopik/");

bool safeSegment(const QString &segment)
{
    return !segment.isEmpty() && segment != QLatin1String(".") && segment != QLatin1String("..")
        && !segment.contains(QLatin1Char('\\')) && !segment.contains(QChar(0));
}
} // namespace

QString pathUnderDataMopik(const QString &urlPath)
{
    if (!urlPath.startsWith(prefix))
        return QString();
    return urlPath.mid(prefix.size());
}

QString resolveContentFile(const QString &root, const QString &urlPath)
{
    const QString relative = pathUnderDataMopik(urlPath);
    if (relative.isEmpty())
        return QString();
    const QStringList segments = relative.split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        if (!safeSegment(segment))
            return QString();
    }
    const QString rootCanonical = QFileInfo(root).canonicalFilePath();
    if (rootCanonical.isEmpty())
        return QString();
    // The canonical path resolves every symbolic link on the way, so a link
    // inside the folder that points elsewhere ends up outside the root.
    const QFileInfo target(rootCanonical + QLatin1Char('/') + relative);
    const QString canonical = target.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(rootCanonical + QLatin1Char('/')))
        return QString();
    if (!QFileInfo(canonical).isFile())
        return QString();
    return canonical;
}

} // namespace makerserver
