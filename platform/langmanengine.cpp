#include "langmanengine.h"

#include "seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

constexpr int flagSide = 16;
// A flag picture is a small icon; anything much larger is not one and is not decoded.
constexpr int maxFlagSide = 1024;

// The place of a flag: a grey frame the size of a 16 x 11 flag on a transparent square,
// so languages without a flag line up with the others.
QImage drawEmptyFlag()
{
    QImage image(flagSide, flagSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(QColor(240, 240, 240));
    painter.drawRect(0, 2, flagSide - 1, 11);
    return image;
}

// A flag read in the given format, or found out from the content when
// `detect` is set; nothing when it cannot be read or is too large.
QImage readFlag(const QString &path, const QByteArray &format, bool detect)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(detect);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxFlagSide || size.height() > maxFlagSide)
        return {};
    return reader.read();
}

QImage loadFlag(const QString &path, const QImage &fallback)
{
    // Only a regular file is read: opening a FIFO or a device would block
    // the start before any window shows.
    const QFileInfo info(path);
    if (!info.isFile())
        return fallback;
    // The format its extension names is tried first: finding the format out
    // asks every installed image plugin, which loads them all, tens of
    // milliseconds of every start. A file of another format is then read by
    // its content.
    const QByteArray format = info.suffix().toLower().toLatin1();
    QImage image = format.isEmpty() ? QImage() : readFlag(path, format, false);
    if (image.isNull())
        image = readFlag(path, {}, true);
    if (image.isNull())
        return fallback;
    if (image.width() > flagSide || image.height() > flagSide)
        image = image.scaled(flagSide, flagSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TLangManEngine::TLangManEngine(QObject *parent)
    : QObject(parent)
    , m_emptyFlag(drawEmptyFlag())
{
}

void TLangManEngine::setDesignLangISOCode(const QString &code)
{
    m_designLangISOCode = code;
    invalidate();
}

void TLangManEngine::setDesignLanguageName(const QString &name)
{
    m_designLanguageName = name;
    invalidate();
}

void TLangManEngine::setDefaultLanguage(const QString &name)
{
    m_defaultLanguage = name;
}

void TLangManEngine::setLangSubdirectory(const QString &folder)
{
    m_langSubdirectory = folder;
    invalidate();
}

void TLangManEngine::setLangFileExtension(const QString &extension)
{
    m_langFileExtension = extension;
    invalidate();
}

void TLangManEngine::setLangFileSignature(const QString &signature)
{
    m_langFileSignature = signature;
    invalidate();
}

void TLangManEngine::setEmptyFlag(const QImage &flag)
{
    m_emptyFlag = flag;
    invalidate();
}

void TLangManEngine::setDesignFlag(const QImage &flag)
{
    m_designFlag = flag;
    invalidate();
}

QString TLangManEngine::languageFolder() const
{
    QString folder = platform::programFolder() + m_langSubdirectory;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QList<TLanguageInfo> TLangManEngine::languages() const
{
    ensureScanned();
    QList<TLanguageInfo> list;
    list.append({ m_designLanguageName, m_designLangISOCode, QString(),
        m_designFlag.isNull() ? m_emptyFlag : m_designFlag, true });
    for (Loaded &loaded : m_files) {
        if (!loaded.flagRead) {
            loaded.info.flag = loaded.flagPath.isEmpty() ? m_emptyFlag
                                                         : loadFlag(loaded.flagPath, m_emptyFlag);
            loaded.flagRead = true;
        }
        list.append(loaded.info);
    }
    return list;
}

QString TLangManEngine::isoCode(const QString &language) const
{
    ensureScanned();
    if (language == m_designLanguageName)
        return m_designLangISOCode;
    for (const Loaded &loaded : m_files)
        if (loaded.info.name == language)
            return loaded.info.isoCode;
    return QString();
}

void TLangManEngine::refreshLanguages()
{
    invalidate();
}

void TLangManEngine::invalidate()
{
    const QString before = m_scanned ? currentLanguage() : QString();
    const bool wasScanned = m_scanned;
    m_scanned = false;
    m_files.clear();
    if (!wasScanned)
        return;
    Q_EMIT languagesChanged();
    // A language whose file went away gives way to the default language.
    if (currentLanguage() != before)
        Q_EMIT languageChanged(currentLanguage());
}

void TLangManEngine::ensureScanned() const
{
    if (!m_scanned)
        scan();
}

void TLangManEngine::scan() const
{
    m_scanned = true;
    m_files.clear();
    const QString folder = languageFolder();
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // A link may lead to a FIFO or a device, which the listing keeps.
        if (!entry.fileName().endsWith(m_langFileExtension, Qt::CaseInsensitive) || !entry.isFile())
            continue;
        QFile file(entry.filePath());
        if (entry.size() > platform::maxLangFileSize
            || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            qWarning(
                "Language file %s skipped: it cannot be read", qUtf8Printable(entry.filePath()));
            continue;
        }
        QString error;
        auto parsed
            = platform::parseLangFile(platform::readLangFile(file), m_langFileSignature, &error);
        if (!parsed) {
            qWarning("Language file %s skipped: %s", qUtf8Printable(entry.filePath()),
                qUtf8Printable(error));
            continue;
        }
        if (parsed->language.compare(m_designLanguageName, Qt::CaseInsensitive) == 0
            || find(parsed->language)) {
            qWarning("Language file %s skipped: the language %s is already listed",
                qUtf8Printable(entry.filePath()), qUtf8Printable(parsed->language));
            continue;
        }
        TLanguageInfo info;
        info.name = parsed->language;
        info.isoCode = parsed->isoCode;
        info.fileName = entry.filePath();
        const QString flagPath = parsed->flagFile.isEmpty() ? QString() : folder + parsed->flagFile;
        m_files.append({ info, std::move(*parsed), flagPath });
    }
}

const TLangManEngine::Loaded *TLangManEngine::find(const QString &name) const
{
    for (const Loaded &loaded : m_files)
        if (loaded.info.name.compare(name, Qt::CaseInsensitive) == 0)
            return &loaded;
    return nullptr;
}

QString TLangManEngine::resolvedDefault() const
{
    if (const Loaded *loaded = find(m_defaultLanguage))
        return loaded->info.name;
    return m_designLanguageName;
}

QString TLangManEngine::currentLanguage() const
{
    ensureScanned();
    if (m_current) {
        if (m_current->compare(m_designLanguageName, Qt::CaseInsensitive) == 0)
            return m_designLanguageName;
        if (const Loaded *loaded = find(*m_current))
            return loaded->info.name;
    }
    return resolvedDefault();
}

bool TLangManEngine::isDesignLanguage() const
{
    return currentLanguage() == m_designLanguageName;
}

bool TLangManEngine::setCurrentLanguage(const QString &name)
{
    ensureScanned();
    const bool known = name.compare(m_designLanguageName, Qt::CaseInsensitive) == 0 || find(name);
    if (!known)
        return false;
    const QString before = currentLanguage();
    m_current = name;
    if (currentLanguage() != before)
        Q_EMIT languageChanged(currentLanguage());
    return true;
}

QString TLangManEngine::text(
    const QString &section, const QString &key, const QString &designText) const
{
    if (isDesignLanguage())
        return designText;
    const Loaded *loaded = find(currentLanguage());
    if (!loaded)
        return designText;
    const QString translated = loaded->file.texts.value(section).value(key);
    return translated.isEmpty() ? designText : translated;
}

QString TLangManEngine::formText(
    const QString &form, const QString &key, const QString &designText) const
{
    return text(QStringLiteral("Form:") + form, key, designText);
}

QString TLangManEngine::lexiconText(const QString &lexicon, int n, const QString &designText) const
{
    return text(QStringLiteral("Lexicon:") + lexicon, QString::number(n), designText);
}
