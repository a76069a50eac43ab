#include "dmunit.h"

#include "designedlexicon.h"
#include "langmanengine.h"
#include "qttexts.h"

#include <QPainter>

Tdm *dm = nullptr;

QString lexikon(int n)
{
    return dm ? dm->lexicon->item(n) : QString();
}

namespace {

// The Czech flag beside the built-in language, 16 x 11 like the shipped flags: white over
// red, with the blue wedge reaching from the hoist to the middle of the flag.
QImage czechFlag()
{
    constexpr qreal width = 16;
    constexpr qreal height = 11;
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(0, height / 2, width, height / 2), QColor(215, 20, 26));
    painter.setBrush(QColor(17, 69, 126));
    painter.drawPolygon(QPolygonF({ { 0, 0 }, { width / 2, height / 2 }, { 0, height } }));
    return image;
}

// The trainer's messages, addressed by number everywhere, so the order is fixed. Empty
// items are numbers the program does not use.
QStringList designTexts()
{
    return {
        QStringLiteral("chyba"),
        QStringLiteral("informace"),
        QStringLiteral("otázka"),
        QStringLiteral("Aktualizace nebyla dokončena: novou verzi programu se nepodařilo stáhnout "
                       "a ověřit."),
        QStringLiteral("nepodařilo se zjistit, zda existují aktualizace"),
        QString(),
        QStringLiteral("Soubor nastavení zůstává, jak je; nastavení tohoto spuštění se "
                       "neuloží."),
        // The trailing blank sets off the path that follows it.
        QStringLiteral("Pro textové soubory není v systému nastaven žádný program, slovník nelze "
                       "otevřít: "),
        QStringLiteral("aktualizace souboru aplikace"),
        QStringLiteral("Ověřte funkčnost internetového připojení."),
        QStringLiteral("Opravdu aktualizovat? Tato operace může trvat asi minutu."),
        QStringLiteral("co je na obrázku?"),
        QStringLiteral("Je zapnutá poznávačka ale některé soubory chybí, zkuste test opravit "
                       "nebo přeinstalovat."),
        QStringLiteral("Vybraný slovník nemá správný formát."),
        // The trailing blank sets off the path that follows it.
        QStringLiteral("Vybraný slovník nebyl nalezen v umístění: "),
        QStringLiteral("Uložit test z chyb ?"),
        QStringLiteral("start"),
        QStringLiteral("stop"),
        QStringLiteral("zadáno:"),
        QStringLiteral("existují aktualizace"),
        QStringLiteral("používáte aktuální verzi programu"),
        QStringLiteral("nainstalovat"),
        QStringLiteral("přeinstalovat"),
        QStringLiteral("opravdu"),
        QStringLiteral("V případě přeinstalace bude stejnojmenný test na disku nahrazen testem "
                       "z internetu."),
        QStringLiteral("instaluje se"),
        QStringLiteral("prosím čekejte"),
        QStringLiteral("Test byl nainstalován."),
        QStringLiteral("Test se nepodařilo nainstalovat."),
        QStringLiteral("Aktualizuje se seznam dostupných testů."),
        QStringLiteral("Nepodařilo se stáhnout informace o testech."),
        QStringLiteral("Seznam online testů byl aktualizován."),
        QStringLiteral("Kliknutím na test je možné test vybrat a pravým tlačítkem nainstalovat, "
                       "existující test je možné přeinstalovat. V takovém případě bude původní "
                       "test přepsán."),
        QString(),
    };
}

} // namespace

Tdm::Tdm(QObject *parent)
    : QObject(parent)
    , LangManEngine1(new TLangManEngine(this))
    , lexicon(new TDesignedLexicon(LangManEngine1, this))
{
    setObjectName(QStringLiteral("dm"));
    LangManEngine1->setObjectName(QStringLiteral("LangManEngine1"));
    LangManEngine1->setDesignLangISOCode(QStringLiteral("cs - Czech"));
    LangManEngine1->setDesignLanguageName(QStringLiteral("Czech"));
    LangManEngine1->setDefaultLanguage(QStringLiteral("Czech"));
    LangManEngine1->setLangSubdirectory(QStringLiteral("lng"));
    LangManEngine1->setLangFileExtension(QStringLiteral(".lng"));
    LangManEngine1->setLangFileSignature(QStringLiteral("LANGUAGE_FILE"));
    LangManEngine1->setDesignFlag(czechFlag());
    LangManEngine1->setTranslateLangMan(true);
    lexicon->setObjectName(QStringLiteral("lexicon"));
    lexicon->setItems(designTexts());
    // Qt's own texts (dialog buttons, the file dialog) follow the language too.
    new TQtTexts(LangManEngine1, this);
}
