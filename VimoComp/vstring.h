#pragma once

// The kit's user texts: Czech, plus the English and Czech names of the
// picture routines' colour table, each under a fixed id. The ids are part of
// the kit's interface; every kit module takes its texts from here by id.
// Texts that name a file hold the placeholder "%s" (FormatKitStr fills it).

#include <QString>

#include <array>

namespace vstring {

constexpr int sParamError = 64144; // "Chyba v zadaných parametrech."
constexpr int sNumberFormatError = 64145; // "Chybný formát čísla."
constexpr int sPictureFormatError = 64146;
constexpr int sCaptionInformation = 64147;
constexpr int sCaptionQuestion = 64148;
constexpr int sCaptionWarning = 64149;
constexpr int sCaptionInput = 64150;
constexpr int sCaptionError = 64151;
constexpr int sButtonOk = 64152;
constexpr int sButtonYes = 64153;
constexpr int sButtonNo = 64154;
constexpr int sButtonCancel = 64155;
constexpr int sMenuCut = 64156;
constexpr int sMenuCopy = 64157;
constexpr int sMenuPaste = 64158;
constexpr int sMenuSaveToFile = 64159;
constexpr int sMenuLoadFromFile = 64128;
constexpr int sPictureEmpty = 64129;
constexpr int sPictureDamaged = 64130;
constexpr int sMenuSaveAsJpg = 64131;
constexpr int sMenuResize = 64132;
constexpr int sResizePrompt = 64133;
constexpr int sMenuZoomFit = 64134;
constexpr int sMenuZoomIn = 64135;
constexpr int sMenuZoomOut = 64136;
constexpr int sMenuZoom = 64137;
constexpr int sMenuEditInWindow = 64138;
constexpr int sCannotOpenFile = 64168; // Soubor "%s" nelze otevřít.
constexpr int sErrorSavingFile = 64169; // Chyba při ukládání souboru "%s".
constexpr int sFilterBmp = 64170;
constexpr int sFilterJpg = 64171;
constexpr int sFilterPng = 64172;
constexpr int sFilterPictures = 64173; // bmp and jpeg
constexpr int sFilterPicturesPng = 64174; // bmp, jpeg and png
constexpr int sErrorDescription = 64175; // "Popis chyby:"
// Texts the kit added later lie above the first 96 ids (64080 to 64175).
// The picture routines and files.
constexpr int sPictureMetafileNotShown = 64176; // metafile (%s) cannot be shown
constexpr int sPictureTooLarge = 64177; // name, width, height, MB needed, MB allowed
constexpr int sPictureUnreadable = 64178; // name, reason
constexpr int sPictureEndsEarly = 64179; // name
constexpr int sPictureIsEmpty = 64180;
constexpr int sPictureMetafileNotSaved = 64181;
constexpr int sCannotCreateFile = 64182; // name, reason
constexpr int sUnknownPictureExt = 64183; // name
constexpr int sPictureCannotMake = 64184; // width, height
constexpr int sClipboardName = 64185;
constexpr int sTargetHasNoPixels = 64186;
constexpr int sSourceHasNoPixels = 64187;
constexpr int sCompressedDataEndsEarly = 64188;
constexpr int sPictureCannotTurn = 64189; // angle
// The dialog base form and the image editor.
constexpr int sEditorCaption = 64190;
constexpr int sEditorClose = 64191;
constexpr int sEditorZoom = 64192;
constexpr int sEditorZoomIn = 64193;
constexpr int sEditorZoomOut = 64194;
constexpr int sEditorZoomFit = 64195;
constexpr int sEditorBrightnessContrast = 64196;
constexpr int sEditorColourWeights = 64197;
constexpr int sEditorReload = 64198;
constexpr int sEditorBrightness = 64199;
constexpr int sEditorContrast = 64200;
constexpr int sOutOfMemory = 64201;
constexpr int sFormOk = 64202;
constexpr int sFormCancel = 64203;
// The settings file object, its document and the zlib streams.
constexpr int sSettingsNotLoaded = 64204;
constexpr int sCannotDeleteFile = 64205; // name, reason
constexpr int sStreamReadError = 64206; // reason
constexpr int sStreamWriteError = 64207; // reason
constexpr int sNullIsNoText = 64208;
constexpr int sNotSystemText = 64209;
constexpr int sContentTooLarge = 64210; // bytes
constexpr int sDataAfterStream = 64211;
constexpr int sFileKeptUnread = 64212; // name

// The ids of the colour names, in the order of the colour table (black,
// maroon, green, ... medium grey, custom), the English name first.
struct TColorNameIds
{
    int English;
    int Czech;
};
extern const std::array<TColorNameIds, 21> ColorNameIds;

struct TKitText
{
    int Id;
    const char *Text; // UTF-8
};
// Every text of the kit, once.
extern const std::array<TKitText, 114> KitTexts;

} // namespace vstring

// The text with the id; empty for an id the kit does not have.
QString LoadKitStr(int id);
// The text with the id, each "%s" in it replaced by the next argument in
// turn (an argument is inserted as it stands: a "%s" inside it stays).
QString FormatKitStr(int id, const QStringList &args);
QString FormatKitStr(int id, const QString &arg);
