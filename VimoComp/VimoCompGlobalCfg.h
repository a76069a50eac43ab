#pragma once

// The kit's configuration record: defaults and hooks that every kit component
// and routine reads at the moment it runs, and the kit-wide general event.
// There is one record, GlobalCfg; InitConfigDefaults fills it at start-up,
// and a host may change any field afterwards. The record never owns the
// objects it points to.

#include "vcolor.h"
#include "vscreen.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>

class QWidget;
class TPicture;
class TvCustomGlyphs;

// Ids of the general event.
constexpr int VCGE_ComponentCreated = 1101;
constexpr int VCGE_ComponentLoaded = 1102;
constexpr int VCGE_DialogShow = 1001;
constexpr int VCGE_DialogActivate = 1002;
constexpr int VCGE_DialogClose = 1009;

using TVimoCompGeneralEvent = std::function<void(
    QObject *sender, int eventId, QObject *param1, QObject *param2, QVariant &value)>;
using TNotifyEvent = std::function<void(QObject *sender)>;
using TAnchorClickEvent = std::function<void(QObject *sender, const QString &linkName)>;
using TProcOnHelp = std::function<void(QWidget *form, int helpContext)>;

// A data field as the data-aware kit components see it.
class TField
{
public:
    virtual ~TField() = default;
    virtual bool Required() const = 0;
    virtual bool IsNull() const = 0;
    virtual QString AsString() const = 0;
};

using TExitControlEvent = std::function<void(QObject *sender, TField *field, bool &canExit)>;
using TLoadFieldsPropsProc = std::function<void(QObject *dataSet)>;

// Options of the file dialogs, as bits of TOpenOptions.
enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden,
};
using TOpenOptions = std::uint32_t;
constexpr TOpenOptions OpenOptions(std::initializer_list<TOpenOption> options)
{
    TOpenOptions bits = 0;
    for (TOpenOption o : options)
        bits |= TOpenOptions(1) << o;
    return bits;
}
constexpr bool HasOpenOption(TOpenOptions options, TOpenOption o)
{
    return (options >> o) & 1u;
}

enum class TGridDrawingStyle { gdsClassic, gdsThemed, gdsGradient };
enum class TGridLookStyles {
    grs_Default,
    grsBlueOffice,
    grsBlueNavy,
    grsBlueVista,
    grsSilverLight,
    grsSilverDark,
    grsSilverMonochrome,
    grsBlackOffice,
    grsOlive,
    grsYellow,
    grsOrange,
    grsGreen,
    grsBrown,
    grsKhaki,
};
enum class TGlyphLookStyles { glsStandard, glsFlatBlack, glsFlatGray };

struct TPropSaveCfg
{
    // A component whose name holds this text (same case) keeps its list
    // items out of the settings file.
    QString Suffix_BlockSaveItems;
    QString FieldList_UseNewWidth;
    bool Grids_UseGlobalSetting = false;
};

struct TvGroupBoxCfg
{
    TColor DefaultCaptionColor = 0;
    TColor DefaultFontColor = 0;
    int DefaultCaptionHeight = 0;
    TColor DefaultBkColor = 0;
    bool UseSimpleTabColor = false;
};

struct TvDBComponentsCfg
{
    bool JPGAsDefault = false;
    bool VisibilityFromField_AutoHide = false;
    bool VisibilityFromField_AutoShow = false;
    bool ReloadItemsShowCursor = false;
    bool ShowSimpleLookupHint = false;
    TCursor RequeryCursorType = 0;
    TExitControlEvent ExitControlEvent;

    // May the focus leave a control bound to a required field? Asks the
    // handler only when the field is required and empty; a refusal gives the
    // control the focus back.
    bool DoExitControl(QWidget *sender, TField *field) const;
};

struct TvDBGridCfg
{
    TGridDrawingStyle DefaultDrawingStyle = TGridDrawingStyle::gdsClassic;
    TGridLookStyles DefaultGridLookStyle = TGridLookStyles::grs_Default;
    TGlyphLookStyles DefaultGlyphLookStyle = TGlyphLookStyles::glsStandard;
    bool FilterListUseColumnAlignment = false;
    bool FilterListBoldSelectAll = false;
    bool FilterMultiFieldForcedOn = false;
    int FilterConditionMaxItems = 0;
    QString CellSingleLineEOLSeparator;
    bool FontColorReadOnly_EditingOnly = false;
    bool ColorRequiredField_EditingOnly = false;
};

struct TvDBToolCfg
{
    QString SQLScript_StringFieldQuotes;
    QString SQLScript_CommandSeparator;
    QString SQLScript_BooleanTrueValue;
    QString SQLScript_BooleanFalseValue;
    QString SQLScript_ReservedKeywords;
    TOpenOptions FileDialog_Options = 0;
    TNotifyEvent FileDialog_InitDialogEvent;
    QString vDlg_DefaultFont;
    int vDlg_DefaultSize = 0;
    TAnchorClickEvent vDlg_AnchorClick;
    TGridDrawingStyle vDlg_GridDrawingStyle = TGridDrawingStyle::gdsClassic;
    bool vDlg_BlockStoringGridFields = false;
    QString vpictool_LastFileName;
    bool BlobField_ftBlobAsMemo = false;

    // Is s one of the reserved keywords, compared without regard to case?
    bool IsReservedKeyword(const QString &s) const;
};

struct TvDBFieldDefaultsCfg
{
    QString DefaultFloatDisplayFormat;
    QString DefaultFloatEditFormat;
    QString DefaultBoolDisplayFormat;
    QString DefaultDateTimeDisplayFormat;
    QString DefaultTimeDisplayFormat;
    TLoadFieldsPropsProc LoadFieldsPropsProc;
    QStringList *InternalSQLLog = nullptr;
    QString InternalLogSeparator;
};

struct TvDBFieldsCfg
{
    TNotifyEvent OnSetDefaultGridColumns;
    bool SetFixedCol = false;
};

struct TvDBFilterCfg
{
    QChar FilterWildCardChar;
    QChar SQLWildCardChar;
    QString FilterLikeOperator;
    QString SQLLikeOperator;
    QString NullEqualStr;
    QString NotNullEqualStr;
    QString DateFormat;
    std::array<QString, 2> BooleanString; // indexed by false, true
    QChar TableQuoteStart;
    QChar TableQuoteStop;
    QChar FieldQuoteStart;
    QChar FieldQuoteStop;
    bool ShowDelQuotes = false;
    bool ShowCaseSensitive = false;
    bool HideFieldNames = false;
    QChar DecimalSeparator;
};

struct TvDBFindCfg
{
    bool ShowDelQuotes = false;
    bool ShowIgnoreDiacritics = false;
    TNotifyEvent OnFoundEvent;
    int LastOptIndex = 0;
    bool LastCaseSens = false;
    QString LastFindStr;
};

struct TvDBGridPropsCfg
{
    bool HideCellParams = false;
    bool HideTitleFilterBtn = false;
    bool HideTitleFilterText = false;
    bool HideGridStyles = false;
    int HideTitleGroups = 0;
};

struct TvDBExportCfg
{
    bool UseDisableControl = false;
};

struct TvDBPrintCfg
{
    QString PrintData_Dir;
};

struct TvDBPrintDirectCfg
{
    int HMarginMM = 0;
    int VMarginMM = 0;
    double LineSpaceRatio = 0;
    int PreviewMaxWidth = 0;
    bool BooleanAsCheckBox = false;
};

struct TvDBSortCfg
{
    bool SortFieldList = false;
    QString DefaultPath;
};

struct TRTFRepDlgCfg
{
    int LastLangVerIndex = 0;
    bool ExportExcelNoFileName = false;
};

// Every field starts at zero; InitConfigDefaults writes the defaults.
struct TVimoCompConfig
{
    TvCustomGlyphs *Global_CustomGlyphs = nullptr;
    QObject *Global_PropSaveFile = nullptr;
    TProcOnHelp Global_ProcOnHelp;
    QString Global_HelpDirectory;
    QObject *Global_HTMLHintComponent = nullptr;
    TPicture *Global_HTMLHintPicture = nullptr;
    TVimoCompGeneralEvent Global_OnVimoCompGeneralEvent;
    TPropSaveCfg PropSaveCfg;
    TvGroupBoxCfg vGroupBoxCfg;
    TvDBComponentsCfg vDBComponentsCfg;
    TvDBGridCfg vDBGridCfg;
    TvDBToolCfg vDBToolCfg;
    TvDBFieldDefaultsCfg vDBFieldDefaultsCfg;
    TvDBFieldsCfg vDBFieldsCfg;
    TvDBFilterCfg vDBFilterCfg;
    TvDBFindCfg vDBFindCfg;
    TvDBGridPropsCfg vDBGridPropsCfg;
    TvDBExportCfg vDBExportCfg;
    TvDBPrintCfg vDBPrintCfg;
    TvDBPrintDirectCfg vDBPrintDirectCfg;
    TvDBSortCfg vDBSortCfg;
    TRTFRepDlgCfg RTFRepDlgCfg;

    // Calls the general event handler, when one is assigned; it may change
    // the value, and the caller sees the change.
    void DoVimoCompGeneralEvent(
        QObject *sender, int eventId, QObject *param1, QObject *param2, QVariant &value) const;
    // The general event without parameters and with a throw-away value of 0.
    void DoVimoCompGeneralEventSimple(QObject *sender, int eventId) const;
    // -1 off, 1 on, anything else (0 = automatic) the automatic value.
    bool GetConfig_OnOffAuto(int cfgValue, bool autoValue) const;
    void DoProcOnHelp(QWidget *form, int helpContext) const;
};

extern TVimoCompConfig GlobalCfg;

// The reserved keywords of generated SQL scripts, the default of
// SQLScript_ReservedKeywords.
extern const char *const DefaultReservedKeywords;

// Fills GlobalCfg with its defaults.
void InitConfigDefaults();
// Releases the record's texts at shutdown; the objects it points to are not
// its own and stay.
void FreeConfig();
// The colour of a tab control's body in the current style; the button-face
// colour without a style.
TColor ThemedTabBodyColor();
