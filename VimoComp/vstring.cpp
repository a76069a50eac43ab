/*
 * Keeps the kit's UTF-8 texts in a static table and serves them by id. On the first lookup,
 * textsById converts the whole table to QStrings and keeps them in a hash for the rest of the run.
 * LoadKitStr reads from that hash, and FormatKitStr fills the "%s" placeholders of a looked-up
 * text from left to right. ColorNameIds holds only ids; each name it refers to must also have an
 * entry in KitTexts, or LoadKitStr returns an empty name for it.
 */
#include "vstring.h"

#include <QHash>
#include <QStringList>

namespace vstring {

// Each pair holds ids, not texts; both ids of a pair have to be listed in KitTexts to resolve. An
// entry's place in the array is its place in the colour table, so reordering entries changes which
// colour gets which name.
const std::array<TColorNameIds, 21> ColorNameIds = { {
    { 64139, 64140 }, // black
    { 64141, 64142 }, // maroon
    { 64143, 64112 }, // green
    { 64113, 64114 }, // olive
    { 64115, 64116 }, // navy
    { 64117, 64118 }, // purple
    { 64119, 64120 }, // teal
    { 64121, 64122 }, // grey
    { 64123, 64124 }, // silver
    { 64125, 64126 }, // red
    { 64127, 64096 }, // lime
    { 64097, 64098 }, // yellow
    { 64099, 64100 }, // blue
    { 64101, 64102 }, // fuchsia
    { 64103, 64104 }, // aqua
    { 64105, 64106 }, // white
    { 64107, 64108 }, // money green
    { 64109, 64110 }, // sky blue
    { 64111, 64080 }, // cream
    { 64081, 64082 }, // medium grey
    { 64083, 64084 }, // custom
} };

// The entry count must equal the size in the extern declaration, since the two array types have to
// match. An id that appears twice keeps only the text listed later, because textsById inserts the
// entries in order and QHash::insert replaces an existing value.
const std::array<TKitText, 114> KitTexts = { {
    { sParamError, "Chyba v zadaných parametrech." },
    { sNumberFormatError, "Chybný formát čísla." },
    { sPictureFormatError, "Chybný formát obrázku." },
    { sCaptionInformation, "Informace" },
    { sCaptionQuestion, "Otázka" },
    { sCaptionWarning, "Upozornění" },
    { sCaptionInput, "Zadání" },
    { sCaptionError, "Chyba" },
    { sButtonOk, "&Ok" },
    { sButtonYes, "&Ano" },
    { sButtonNo, "&Ne" },
    { sButtonCancel, "&Storno" },
    { sMenuCut, "Vyjmout" },
    { sMenuCopy, "Kopírovat" },
    { sMenuPaste, "Vložit" },
    { sMenuSaveToFile, "Uložit do souboru..." },
    { sMenuLoadFromFile, "Načíst ze souboru..." },
    { sPictureEmpty, "(prázdný)" },
    { sPictureDamaged, "(porušený)" },
    { sMenuSaveAsJpg, "Ukládat v JPG formátu" },
    { sMenuResize, "Změnit rozlišení" },
    { sResizePrompt, "Požadovaná velikost v procentech (1% - 500%):" },
    { sMenuZoomFit, "Lupa - do okna" },
    { sMenuZoomIn, "Lupa - přiblížit" },
    { sMenuZoomOut, "Lupa - oddálit" },
    { sMenuZoom, "Lupa" },
    { sMenuEditInWindow, "Upravit v novém okně (jas, kontrast)" },
    { sCannotOpenFile, "Soubor \"%s\" nelze otevřít." },
    { sErrorSavingFile, "Chyba při ukládání souboru \"%s\"." },
    { sFilterBmp, "Bitmapy (*.bmp)|*.bmp" },
    { sFilterJpg, "Jpeg soubory (*.jpg;*.jpeg)|*.jpg;*.jpeg" },
    { sFilterPng, "PNG soubory (*.png)|*.png" },
    { sFilterPictures, "Grafické formáty (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg" },
    { sFilterPicturesPng, "Grafické formáty (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png" },
    { sErrorDescription, "Popis chyby:" },
    { 64139, "Black" },
    { 64140, "Černá" },
    { 64141, "Maroon" },
    { 64142, "Kaštanová" },
    { 64143, "Green" },
    { 64112, "Zelená" },
    { 64113, "Olive" },
    { 64114, "Olivová" },
    { 64115, "Navy" },
    { 64116, "Námořnická modř" },
    { 64117, "Purple" },
    { 64118, "Fialová" },
    { 64119, "Teal" },
    { 64120, "Modrozelená" },
    { 64121, "Gray" },
    { 64122, "Šedá" },
    { 64123, "Silver" },
    { 64124, "Stříbrná" },
    { 64125, "Red" },
    { 64126, "Červená" },
    { 64127, "Lime" },
    { 64096, "Světle zelená" },
    { 64097, "Yellow" },
    { 64098, "Žlutá" },
    { 64099, "Blue" },
    { 64100, "Modrá" },
    { 64101, "Fuchsia" },
    { 64102, "Růžová" },
    { 64103, "Aqua" },
    { 64104, "Světle modrá" },
    { 64105, "White" },
    { 64106, "Bílá" },
    { 64107, "MoneyGreen" },
    { 64108, "Zelenomodrá" },
    { 64109, "SkyBlue" },
    { 64110, "Blankytně modrá" },
    { 64111, "Cream" },
    { 64080, "Krémová" },
    { 64081, "MedGray" },
    { 64082, "Středně šedá" },
    { 64083, "Custom..." },
    { 64084, "Uživatelská..." },
    { sPictureMetafileNotShown, "Obrázky typu metafile (%s) nelze na tomto systému zobrazit." },
    { sPictureTooLarge,
        "Obrázek %s je příliš velký: %s × %s bodů by v paměti zabralo %s MB, nejvýše lze %s MB." },
    { sPictureUnreadable, "Soubor %s není čitelný obrázek: %s" },
    { sPictureEndsEarly, "Soubor %s je poškozený: data obrázku končí předčasně." },
    { sPictureIsEmpty, "Obrázek je prázdný." },
    { sPictureMetafileNotSaved, "Obrázky typu metafile (.emf) nelze na tomto systému uložit." },
    { sCannotCreateFile, "Soubor \"%s\" nelze vytvořit. %s" },
    { sUnknownPictureExt, "Neznámá přípona souboru obrázku: %s" },
    { sPictureCannotMake, "Obrázek %s × %s bodů nelze vytvořit: nedostatek paměti." },
    { sClipboardName, "schránka" },
    { sTargetHasNoPixels, "Cílový obrázek nemá žádné body." },
    { sSourceHasNoPixels, "Zdrojový obrázek nemá žádné body." },
    { sCompressedDataEndsEarly, "Komprimovaná data končí předčasně." },
    { sPictureCannotTurn, "Obrázek nelze otočit o úhel %s." },
    { sEditorCaption, "Úprava obrázku" },
    { sEditorClose, "Zavřít" },
    { sEditorZoom, "Lupa:" },
    { sEditorZoomIn, "Přiblížit" },
    { sEditorZoomOut, "Oddálit" },
    { sEditorZoomFit, "Do okna" },
    { sEditorBrightnessContrast, "Jas a kontrast" },
    { sEditorColourWeights, "Váha barev (RGB)" },
    { sEditorReload, "Obnovit původní" },
    { sEditorBrightness, "Jas:" },
    { sEditorContrast, "Kontrast:" },
    { sOutOfMemory, "Nedostatek paměti." },
    { sFormOk, "Ok" },
    { sFormCancel, "Storno" },
    { sSettingsNotLoaded, "Soubor nastavení ještě nebyl načten." },
    { sCannotDeleteFile, "Soubor \"%s\" nelze smazat. %s" },
    { sStreamReadError, "Chyba při čtení dat: %s" },
    { sStreamWriteError, "Chyba při zápisu dat: %s" },
    { sNullIsNoText, "Prázdnou hodnotu (Null) nelze převést na text." },
    { sNotSystemText, "Obsah není platný text v kódování systému." },
    { sContentTooLarge, "Obsah je větší než %s bajtů." },
    { sDataAfterStream, "Za komprimovanými daty následují další data." },
    { sFileKeptUnread, "Soubor \"%s\" nelze přečíst, a proto zůstává, jak je." },
} };

} // namespace vstring

namespace {

// A function-local static is built on first use and then never again, and C++ makes that
// initialisation safe when two threads call at once. Texts therefore cost a conversion only once,
// and only if some text is ever asked for.
const QHash<int, QString> &textsById()
{
    static const QHash<int, QString> table = [] {
        QHash<int, QString> t;
        // Reserving room for every entry up front spares the hash repeated regrowth while the
        // entries are inserted.
        t.reserve(int(vstring::KitTexts.size()));
        // Entries are inserted in array order, so for a repeated id the later text wins.
        for (const vstring::TKitText &k : vstring::KitTexts)
            t.insert(k.Id, QString::fromUtf8(k.Text));
        return t;
    }();
    return table;
}

} // namespace

// QHash::value returns a default QString for an unknown id, so a missing text shows as empty and
// nothing is thrown.
QString LoadKitStr(int id)
{
    return textsById().value(id);
}

// Walks the pattern once, copying characters and swapping each "%s" for the next argument. For
// example, id sCannotCreateFile with args {"a.png"} gives "Soubor "a.png" nelze vytvořit. ",
// because the second "%s" finds no argument and becomes nothing. Arguments beyond the number of
// placeholders are ignored, and "%" followed by anything other than "s" is copied as it stands.
QString FormatKitStr(int id, const QStringList &args)
{
    const QString pattern = LoadKitStr(id);
    QString result;
    result.reserve(pattern.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // The bounds test keeps a "%" at the very end of the pattern as a literal character rather
        // than reading past the string.
        if (pattern[i] == QLatin1Char('%') && i + 1 < pattern.size()
            && pattern[i + 1] == QLatin1Char('s')) {
            // The counter still advances when arguments run out, so every later placeholder also
            // becomes empty.
            if (next < args.size())
                result += args[next];
            ++next;
            // Skips the "s" of the placeholder; the loop's own increment then moves past it.
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

// Wraps the single argument in a one-element list, so every "%s" after the first becomes empty.
QString FormatKitStr(int id, const QString &arg)
{
    return FormatKitStr(id, QStringList { arg });
}
