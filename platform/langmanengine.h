#pragma once

// The localisation engine: finds the language files of the program's language folder,
// holds the current language and translates form texts and lexicon items into it.
// The design language is built in and needs no file; every start begins in the default
// language and the choice is never stored.

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "langfile.h"

struct TLanguageInfo
{
    QString name;
    QString isoCode;
    QString fileName; // full path; empty for the design language
    QImage flag; // the file's flag, or the engine's empty flag
    bool isDesign = false;
};

class TLangManEngine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DesignLangISOCode READ designLangISOCode WRITE setDesignLangISOCode)
    Q_PROPERTY(QString DesignLanguageName READ designLanguageName WRITE setDesignLanguageName)
    Q_PROPERTY(QString DefaultLanguage READ defaultLanguage WRITE setDefaultLanguage)
    Q_PROPERTY(QString LangSubdirectory READ langSubdirectory WRITE setLangSubdirectory)
    Q_PROPERTY(QString LangFileExtension READ langFileExtension WRITE setLangFileExtension)
    Q_PROPERTY(QString LangFileSignature READ langFileSignature WRITE setLangFileSignature)
    Q_PROPERTY(bool TranslateLangMan READ translateLangMan WRITE setTranslateLangMan)
    Q_PROPERTY(QImage EmptyFlag READ emptyFlag WRITE setEmptyFlag)
    Q_PROPERTY(QImage DesignFlag READ designFlag WRITE setDesignFlag)
    Q_PROPERTY(QString CurrentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY
            languageChanged)

public:
    explicit TLangManEngine(QObject *parent = nullptr);

    QString designLangISOCode() const { return m_designLangISOCode; }
    void setDesignLangISOCode(const QString &code);
    QString designLanguageName() const { return m_designLanguageName; }
    void setDesignLanguageName(const QString &name);
    QString defaultLanguage() const { return m_defaultLanguage; }
    void setDefaultLanguage(const QString &name);
    QString langSubdirectory() const { return m_langSubdirectory; }
    void setLangSubdirectory(const QString &folder);
    QString langFileExtension() const { return m_langFileExtension; }
    void setLangFileExtension(const QString &extension);
    QString langFileSignature() const { return m_langFileSignature; }
    void setLangFileSignature(const QString &signature);
    // Kept as a setting; the engine shows no texts of its own that would need it.
    bool translateLangMan() const { return m_translateLangMan; }
    void setTranslateLangMan(bool on) { m_translateLangMan = on; }
    QImage emptyFlag() const { return m_emptyFlag; }
    void setEmptyFlag(const QImage &flag);
    // The design language has no file to name its flag; without one it shows the empty flag.
    QImage designFlag() const { return m_designFlag; }
    void setDesignFlag(const QImage &flag);

    // The program folder's language folder, with a trailing "/".
    QString languageFolder() const;

    // The design language first, then one entry per valid language file (by file name).
    // The folder is read on first use and again after refreshLanguages().
    QList<TLanguageInfo> languages() const;
    void refreshLanguages();
    // The ISO text ("en - English") of a listed language, by its exact name;
    // empty for an unknown one. Reads no flag.
    QString isoCode(const QString &language) const;

    QString currentLanguage() const;
    bool isDesignLanguage() const;
    // Switches to a listed language (names compare without regard to letter case);
    // false and no change for an unknown name.
    bool setCurrentLanguage(const QString &name);

    // A form control's text ("<object>.Caption" / "<object>.Hint" of the form) in the
    // current language; the design text when the language has no translation for it.
    QString formText(const QString &form, const QString &key, const QString &designText) const;
    // Item n of the named lexicon in the current language, the design text as fallback.
    QString lexiconText(const QString &lexicon, int n, const QString &designText) const;

Q_SIGNALS:
    void languageChanged(const QString &language);
    void languagesChanged();

private:
    struct Loaded
    {
        TLanguageInfo info;
        platform::TLangFile file;
        // The flag is read when the list is first asked for: the start needs
        // the texts, not the pictures.
        QString flagPath;
        bool flagRead = false;
    };

    void ensureScanned() const;
    void scan() const;
    void invalidate();
    const Loaded *find(const QString &name) const;
    QString resolvedDefault() const;
    QString text(const QString &section, const QString &key, const QString &designText) const;

    QString m_designLangISOCode = QStringLiteral("cs - Czech");
    QString m_designLanguageName = QStringLiteral("Czech");
    QString m_defaultLanguage = QStringLiteral("Czech");
    QString m_langSubdirectory = QStringLiteral("lng");
    QString m_langFileExtension = QStringLiteral(".lng");
    QString m_langFileSignature = QStringLiteral("LANGUAGE_FILE");
    bool m_translateLangMan = true;
    QImage m_emptyFlag;
    QImage m_designFlag;

    // Empty until a language is chosen: the default language holds until then.
    std::optional<QString> m_current;
    mutable bool m_scanned = false;
    mutable QList<Loaded> m_files;
};
