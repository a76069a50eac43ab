/*
 * Holds the one configuration record and fills it. InitConfigDefaults writes the defaults over a
 * record that starts zeroed, and FreeConfig puts it back to zero. The small members forward to
 * hooks the host assigns, and each does nothing while its hook is empty. The group-box background
 * default is drawn with the current style, so it is the button-face colour when no style exists at
 * the moment the defaults are filled.
 */
#include "VimoCompGlobalCfg.h"

#include "trim.h"
#include "vpictool.h"
#include "vtool.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QWidget>

// Starts with every field at its initialiser's zero value; InitConfigDefaults must run before any
// default is relied on.
TVimoCompConfig GlobalCfg;

// One comma-separated list with no spaces: IsReservedKeyword splits on commas only, so a space
// beside a word would become part of that word.
const char *const DefaultReservedKeywords
    = "ADD,ALL,ALTER,AND,ANY,AS,ASC,AUTHORIZATION,BACKUP,BEGIN,BETWEEN,BREAK,BROWSE,BULK,BY,"
      "CASCADE,CASE,CHECK,CHECKPOINT,CLOSE,CLUSTERED,COALESCE,COLLATE,COLUMN,COMMIT,COMPUTE,"
      "CONSTRAINT,CONTAINS,CONTAINSTABLE,CONTINUE,CONVERT,CREATE,CROSS,CURRENT,CURRENT_DATE,"
      "CURRENT_TIME,CURRENT_TIMESTAMP,CURRENT_USER,CURSOR,DATABASE,DBCC,DEALLOCATE,DECLARE,"
      "DEFAULT,DELETE,DENY,DESC,DISK,DISTINCT,DISTRIBUTED,DOUBLE,DROP,DUMP,ELSE,END,ERRLVL,"
      "ESCAPE,EXCEPT,EXEC,EXECUTE,EXISTS,EXIT,EXTERNAL,FETCH,FILE,FILLFACTOR,FOR,FOREIGN,"
      "FREETEXT,FREETEXTTABLE,FROM,FULL,FUNCTION,GOTO,GRANT,GROUP,HAVING,HOLDLOCK,IDENTITY,"
      "IDENTITY_INSERT,IDENTITYCOL,IF,IN,INDEX,INNER,INSERT,INTERSECT,INTO,IS,JOIN,KEY,KILL,"
      "LEFT,LIKE,LINENO,LOAD,MERGE,NATIONAL,NOCHECK,NONCLUSTERED,NOT,NULL,NULLIF,OF,OFF,"
      "OFFSETS,ON,OPEN,OPENDATASOURCE,OPENQUERY,OPENROWSET,OPENXML,OPTION,OR,ORDER,OUTER,OVER,"
      "PERCENT,PIVOT,PLAN,PRECISION,PRIMARY,PRINT,PROC,PROCEDURE,PUBLIC,RAISERROR,READ,"
      "READTEXT,RECONFIGURE,REFERENCES,REPLICATION,RESTORE,RESTRICT,RETURN,REVERT,REVOKE,RIGHT,"
      "ROLLBACK,ROWCOUNT,ROWGUIDCOL,RULE,SAVE,SCHEMA,SECURITYAUDIT,SELECT,SESSION_USER,SET,"
      "SETUSER,SHUTDOWN,SOME,STATISTICS,SYSTEM_USER,TABLE,TABLESAMPLE,TEXTSIZE,THEN,TO,TOP,"
      "TRAN,TRANSACTION,TRIGGER,TRUNCATE,TSEQUAL,UNION,UNIQUE,UNPIVOT,UPDATE,UPDATETEXT,USE,"
      "USER,VALUES,VARYING,VIEW,WAITFOR,WHEN,WHERE,WHILE,WITH,WRITETEXT";

void TVimoCompConfig::DoVimoCompGeneralEvent(
    QObject *sender, int eventId, QObject *param1, QObject *param2, QVariant &value) const
{
    // An empty std::function tests false, so without a handler the caller's value comes back
    // unchanged.
    if (Global_OnVimoCompGeneralEvent)
        Global_OnVimoCompGeneralEvent(sender, eventId, param1, param2, value);
}

void TVimoCompConfig::DoVimoCompGeneralEventSimple(QObject *sender, int eventId) const
{
    // A quint8 zero, so a handler that reads the value sees a valid QVariant; any change it makes
    // is dropped.
    QVariant value = QVariant::fromValue<quint8>(0);
    DoVimoCompGeneralEvent(sender, eventId, nullptr, nullptr, value);
}

bool TVimoCompConfig::GetConfig_OnOffAuto(int cfgValue, bool autoValue) const
{
    // e.g. (0, true) gives true, (-1, true) gives false, (1, false) gives true, and (2, false)
    // gives false, because any other number follows autoValue.
    if (cfgValue == -1)
        return false;
    if (cfgValue == 1)
        return true;
    return autoValue;
}

void TVimoCompConfig::DoProcOnHelp(QWidget *form, int helpContext) const
{
    if (Global_ProcOnHelp)
        Global_ProcOnHelp(form, helpContext);
}

bool TvDBToolCfg::IsReservedKeyword(const QString &s) const
{
    // An empty word is never a keyword, even when the list holds an empty entry from a doubled
    // comma.
    if (s.isEmpty())
        return false;
    const QString word = platform::UpperSameLength(s);
    // The list is split again on every call, so a change to SQLScript_ReservedKeywords counts at
    // once; the word and each entry pass through the same UpperSameLength before the exact
    // comparison.
    const QStringList keywords = SQLScript_ReservedKeywords.split(QLatin1Char(','));
    for (const QString &k : keywords)
        if (platform::UpperSameLength(k) == word)
            return true;
    return false;
}

bool TvDBComponentsCfg::DoExitControl(QWidget *sender, TField *field) const
{
    bool canExit = true;
    // The handler is asked only when all of these hold: a handler is set, a field is given, it is
    // required, and it is null or its text is empty. In every other case the focus may leave.
    if (ExitControlEvent && field && field->Required()
        && (field->IsNull() || field->AsString().isEmpty())) {
        ExitControlEvent(sender, field, canExit);
        // canExit starts true, so a handler that leaves it alone allows the exit; on a refusal the
        // focus returns to the sender, when there is one.
        if (!canExit && sender)
            sender->setFocus();
    }
    return canExit;
}

TColor ThemedTabBodyColor()
{
    QStyle *style = StyleSvc();
    if (!style)
        return clBtnFace;
    // Draw the tab control's body into a bitmap and take the colour of its
    // middle pixel. Only that pixel is painted: drawing a whole bitmap this
    // tall would make Qt start its painting threads at start-up, which costs
    // more than all the rest of the drawing.
    QImage bitmap(128, 128, QImage::Format_RGB32);
    const QPoint middle(64, 64);
    const QPalette palette = QApplication::palette();
    QStyleOptionTabWidgetFrame option;
    // The frame rect is one pixel smaller than the bitmap each way; the middle point (64, 64) lies
    // well inside it.
    option.rect = QRect(0, 0, bitmap.width() - 1, bitmap.height() - 1);
    option.palette = palette;
    option.state = QStyle::State_Enabled;
    QPainter painter(&bitmap);
    // The clip limits the fill as well as the style drawing to the one pixel that is read.
    painter.setClipRect(QRect(middle, QSize(1, 1)));
    // The window colour goes down first, so where the style paints nothing at the middle pixel,
    // that colour is the result.
    painter.fillRect(bitmap.rect(), palette.color(QPalette::Window));
    style->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter);
    painter.end();
    return QColorToColor(bitmap.pixelColor(middle));
}

void InitConfigDefaults()
{
    TVimoCompConfig &c = GlobalCfg;
    // GetAppDir's result is joined to "help/" with no separator added in between.
    c.Global_HelpDirectory = GetAppDir() + QStringLiteral("help/");

    c.PropSaveCfg.Suffix_BlockSaveItems = QStringLiteral("_nostore");
    c.PropSaveCfg.FieldList_UseNewWidth.clear();
    c.PropSaveCfg.Grids_UseGlobalSetting = false;

    c.vGroupBoxCfg.DefaultCaptionColor = clGray;
    c.vGroupBoxCfg.DefaultFontColor = clWhite;
    c.vGroupBoxCfg.DefaultCaptionHeight = 14;
    // Drawn with whatever style exists at this call; the button-face colour when there is none.
    c.vGroupBoxCfg.DefaultBkColor = ThemedTabBodyColor();
    c.vGroupBoxCfg.UseSimpleTabColor = false;

    c.vDBComponentsCfg.JPGAsDefault = JpegAvailable();
    c.vDBComponentsCfg.VisibilityFromField_AutoHide = false;
    c.vDBComponentsCfg.VisibilityFromField_AutoShow = false;
    c.vDBComponentsCfg.ReloadItemsShowCursor = false;
    c.vDBComponentsCfg.ShowSimpleLookupHint = false;
    c.vDBComponentsCfg.RequeryCursorType = crSQLWait;
    c.vDBComponentsCfg.ExitControlEvent = nullptr;

    c.vDBGridCfg.DefaultDrawingStyle = TGridDrawingStyle::gdsThemed;
    c.vDBGridCfg.DefaultGridLookStyle = TGridLookStyles::grs_Default;
    c.vDBGridCfg.DefaultGlyphLookStyle = TGlyphLookStyles::glsStandard;
    c.vDBGridCfg.FilterListUseColumnAlignment = true;
    c.vDBGridCfg.FilterListBoldSelectAll = true;
    c.vDBGridCfg.FilterMultiFieldForcedOn = false;
    c.vDBGridCfg.FilterConditionMaxItems = 1000;
    c.vDBGridCfg.CellSingleLineEOLSeparator = QStringLiteral(" | ");
    c.vDBGridCfg.FontColorReadOnly_EditingOnly = true;
    c.vDBGridCfg.ColorRequiredField_EditingOnly = true;

    TvDBToolCfg &t = c.vDBToolCfg;
    t.SQLScript_StringFieldQuotes = QStringLiteral("'");
    t.SQLScript_CommandSeparator = QStringLiteral("GO");
    t.SQLScript_BooleanTrueValue = QStringLiteral("1");
    t.SQLScript_BooleanFalseValue = QStringLiteral("0");
    t.SQLScript_ReservedKeywords = QString::fromLatin1(DefaultReservedKeywords);
    // Each listed option becomes one bit by its enum position: ofNoChangeDir is bit 3,
    // ofFileMustExist bit 9 and ofEnableSizing bit 19, so the value is 0x80208.
    t.FileDialog_Options = OpenOptions({ ofNoChangeDir, ofFileMustExist, ofEnableSizing });
    t.FileDialog_InitDialogEvent = nullptr;
    t.vDlg_DefaultFont = QStringLiteral("Tahoma");
    t.vDlg_DefaultSize = 8;
    t.vDlg_AnchorClick = nullptr;
    t.vDlg_GridDrawingStyle = TGridDrawingStyle::gdsGradient;
    t.vDlg_BlockStoringGridFields = false;
    t.vpictool_LastFileName.clear();
    t.BlobField_ftBlobAsMemo = true;

    TvDBFieldDefaultsCfg &f = c.vDBFieldDefaultsCfg;
    f.DefaultFloatDisplayFormat = QStringLiteral("#,##0.00");
    f.DefaultFloatEditFormat = QStringLiteral("0.00");
    f.DefaultBoolDisplayFormat = QStringLiteral("Yes;No");
    f.DefaultDateTimeDisplayFormat.clear();
    f.DefaultTimeDisplayFormat = QStringLiteral("h:nn");
    f.LoadFieldsPropsProc = nullptr;
    f.InternalSQLLog = nullptr;
    f.InternalLogSeparator = QStringLiteral(";");

    c.vDBFieldsCfg.OnSetDefaultGridColumns = nullptr;
    c.vDBFieldsCfg.SetFixedCol = false;

    TvDBFilterCfg &fl = c.vDBFilterCfg;
    fl.FilterWildCardChar = QLatin1Char('*');
    fl.SQLWildCardChar = QLatin1Char('%');
    fl.FilterLikeOperator = QStringLiteral("LIKE");
    fl.SQLLikeOperator = QStringLiteral("LIKE");
    fl.NullEqualStr = QStringLiteral("=");
    fl.NotNullEqualStr = QStringLiteral("<>");
    fl.DateFormat.clear();
    // Indexed by false, then true, so BooleanString[1] is "true".
    fl.BooleanString = { QStringLiteral("false"), QStringLiteral("true") };
    fl.TableQuoteStart = QLatin1Char('[');
    fl.TableQuoteStop = QLatin1Char(']');
    fl.FieldQuoteStart = QLatin1Char('[');
    fl.FieldQuoteStop = QLatin1Char(']');
    fl.ShowDelQuotes = false;
    fl.ShowCaseSensitive = true;
    fl.HideFieldNames = false;
    fl.DecimalSeparator = QLatin1Char('.');

    c.vDBFindCfg.ShowDelQuotes = false;
    c.vDBFindCfg.ShowIgnoreDiacritics = false;
    c.vDBFindCfg.OnFoundEvent = nullptr;
    c.vDBFindCfg.LastOptIndex = 2;
    c.vDBFindCfg.LastCaseSens = false;
    c.vDBFindCfg.LastFindStr.clear();

    // Resets every TvDBGridPropsCfg field to its initialiser: all flags false and HideTitleGroups
    // 0.
    c.vDBGridPropsCfg = TvDBGridPropsCfg {};
    c.vDBExportCfg.UseDisableControl = true;
    c.vDBPrintCfg.PrintData_Dir.clear();

    c.vDBPrintDirectCfg.HMarginMM = 20;
    c.vDBPrintDirectCfg.VMarginMM = 20;
    c.vDBPrintDirectCfg.LineSpaceRatio = 0.2;
    c.vDBPrintDirectCfg.PreviewMaxWidth = 1600;
    c.vDBPrintDirectCfg.BooleanAsCheckBox = true;

    c.vDBSortCfg.SortFieldList = true;
    c.vDBSortCfg.DefaultPath = GetAppDir();

    // -1 here, where the zeroed record holds 0.
    c.RTFRepDlgCfg.LastLangVerIndex = -1;
    c.RTFRepDlgCfg.ExportExcelNoFileName = true;
}

void FreeConfig()
{
    // Back to the zero state: texts and hooks go; the objects the record
    // pointed to belong to others and are left alone.
    GlobalCfg = TVimoCompConfig {};
}
