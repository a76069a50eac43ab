// The zoomable picture control's own popup menu and the operations it
// calls, each the picture's own action (vpictureactions.h) under the
// control's rules: read-only, the type it keeps, the cursor.

#include "vImageZoom.h"

#include "VimoCompGlobalCfg.h"
#include "guarded.h"
#include "vImageEdit.h"
#include "vdlg.h"
#include "vpictureactions.h"
#include "vstring.h"
#include "vtool.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

#include <cmath>

namespace {

// Tags of the own menu's items.
enum PopupTag {
    // Numbers that PopupItemClick and FindPopupItem match through MenuItemTag; every "-" row
    // shares tagSeparator, which the click switch ignores like any unknown tag.
    tagSeparator = 0,
    tagCut = 1,
    tagCopy = 2,
    tagPaste = 3,
    tagLoad = 4,
    tagSave = 5,
    tagZoomFit = 11,
    tagZoomIn = 12,
    tagZoomOut = 13,
    tagResize = 21,
    tagEditor = 22,
    tagSaveInJpg = 31,
    tagInfo = 32,
};

} // namespace

// Builds the menu once and wires it up: each row becomes an action that carries its tag, clicks go
// through platform::runGuarded to PopupItemClick, and aboutToShow runs PopupMenuPopup so that
// states are refreshed before every display.
void TvImageZoom::buildPopupMenu()
{
    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(objectName() + QStringLiteral("_ImagePopup"));
    FPopupMenu->setToolTipsVisible(true);
    connect(FPopupMenu, &QMenu::aboutToShow, this,
        [this] { platform::runGuarded(this, [this] { PopupMenuPopup(FPopupMenu); }); });
    // Row order is menu order. The info row must stay first, because PopupMenuPopup writes
    // PictureInfo into whatever action comes first.
    const struct
    {
        QString caption;
        int tag;
    } items[] = {
        { QString(), tagInfo },
        { LoadKitStr(vstring::sMenuResize), tagResize },
        { LoadKitStr(vstring::sMenuEditInWindow), tagEditor },
        { QStringLiteral("-"), tagSeparator },
        { LoadKitStr(vstring::sMenuZoomFit), tagZoomFit },
        { LoadKitStr(vstring::sMenuZoomIn), tagZoomIn },
        { LoadKitStr(vstring::sMenuZoomOut), tagZoomOut },
        { QStringLiteral("-"), tagSeparator },
        { LoadKitStr(vstring::sMenuSaveAsJpg), tagSaveInJpg },
        { LoadKitStr(vstring::sMenuCut), tagCut },
        { LoadKitStr(vstring::sMenuCopy), tagCopy },
        { LoadKitStr(vstring::sMenuPaste), tagPaste },
        { QStringLiteral("-"), tagSeparator },
        { LoadKitStr(vstring::sMenuSaveToFile), tagSave },
        { LoadKitStr(vstring::sMenuLoadFromFile), tagLoad },
    };
    for (const auto &item : items) {
        QAction *action = NewMenuItem(FPopupMenu, item.caption, item.tag, [this](QAction *clicked) {
            platform::runGuarded(this, [&] { PopupItemClick(clicked); });
        });
        FPopupMenu->addAction(action);
    }
    // The action was added just above, so the lookup finds it; the JPEG row is hidden, not
    // removed, when JpegAvailable is false.
    QAction *jpg = FindPopupItem(tagSaveInJpg);
    jpg->setCheckable(true);
    jpg->setChecked(m_saveInJPG);
    jpg->setVisible(JpegAvailable());
}

bool TvImageZoom::CanModify() const
{
    return !m_readOnly;
}

// Linear search that returns the first action with the tag, or nullptr before buildPopupMenu or on
// no match; tag 0 finds the first separator.
QAction *TvImageZoom::FindPopupItem(int tag) const
{
    if (!FPopupMenu)
        return nullptr;
    for (QAction *item : FPopupMenu->actions())
        if (MenuItemTag(item) == tag)
            return item;
    return nullptr;
}

// Runs just before each display: on the first display only it copies m_saveInJPG into the JPEG
// check, then refreshes the info text, the fit check and which rows are enabled.
void TvImageZoom::PopupMenuPopup(QObject *)
{
    if (m_firstOpenMenu) {
        if (QAction *jpg = FindPopupItem(tagSaveInJpg))
            jpg->setChecked(m_saveInJPG);
    }
    m_firstOpenMenu = false;
    if (!FPopupMenu->actions().isEmpty())
        FPopupMenu->actions().constFirst()->setText(PictureInfo());
    if (QAction *fit = FindPopupItem(tagZoomFit)) {
        fit->setCheckable(true);
        fit->setChecked(m_reduceToFit);
    }
    const bool modifiable = CanModify();
    // Any type ordered below gtBMP counts as no picture.
    const bool hasPicture = ImgGraphicType >= gtBMP;
    // Paste and load need only a writable control, because they bring a picture in; cut and resize
    // need both a writable control and a picture.
    const struct
    {
        int tag;
        bool enabled;
    } states[] = {
        { tagCut, modifiable && hasPicture },
        { tagCopy, hasPicture },
        { tagPaste, modifiable },
        { tagLoad, modifiable },
        { tagSave, hasPicture },
        { tagZoomIn, hasPicture },
        { tagZoomOut, hasPicture },
        { tagResize, modifiable && hasPicture },
        { tagEditor, hasPicture },
    };
    for (const auto &s : states)
        if (QAction *item = FindPopupItem(s.tag))
            item->setEnabled(s.enabled);
    // The editor row is hidden rather than disabled when m_showEditor is ieNone.
    if (QAction *editor = FindPopupItem(tagEditor))
        editor->setVisible(m_showEditor != TImageShowEditor::ieNone);
}

// Dispatches a clicked row by its tag. The empty file names go on to the picture actions
// unchanged, and ResizePic(0) asks the user for the ratio.
void TvImageZoom::PopupItemClick(QAction *sender)
{
    if (!sender)
        return;
    switch (MenuItemTag(sender)) {
    case tagCut:
        CutImageToClipboard();
        break;
    case tagCopy:
        CopyImageToClipboard();
        break;
    case tagPaste:
        PasteImageFromClipboard();
        break;
    case tagLoad:
        LoadFromFile(QString());
        break;
    case tagSave:
        SaveAsFile(QString());
        break;
    case tagZoomFit:
        SetAutoFit(!AutoFit());
        break;
    case tagZoomIn:
        ZoomIn(25, true);
        SetAutoFit(false);
        break;
    case tagZoomOut:
        ZoomOut(25, true);
        SetAutoFit(false);
        break;
    case tagResize:
        ResizePic(0);
        break;
    case tagEditor:
        ShowEditorWindow();
        break;
    case tagSaveInJpg:
        // Takes the check state the action holds when the handler runs.
        m_saveInJPG = sender->isChecked();
        break;
    default:
        break;
    }
}

// Can change state: when no type is recorded but the picture holds a graphic, the type is set from
// the picture's kind first. Example: a 640 x 480 picture at internal zoom 149.6 gives the type
// name, then "640 x 480; ", the zoom caption, then "150%".
QString TvImageZoom::PictureInfo()
{
    if (ImgGraphicType == gtNone && m_picture.HasGraphic())
        ImgGraphicType = m_picture.Kind() == TGraphicKind::Jpeg ? gtJPG : gtBMP;
    switch (ImgGraphicType) {
    case gtNone:
        return LoadKitStr(vstring::sPictureEmpty);
    case gtError:
        return LoadKitStr(vstring::sPictureDamaged);
    default:
        break;
    }
    return QString::fromLatin1(GraphicTypeNames[ImgGraphicType]) + QStringLiteral(": ")
        + QStringLiteral("%1 x %2; %3: %4%")
              .arg(m_picture.Width())
              .arg(m_picture.Height())
              .arg(LoadKitStr(vstring::sMenuZoom))
              .arg(qint64(std::nearbyint(double(m_internalZoom))));
}

// The read-only check comes first, so a read-only control copies nothing.
bool TvImageZoom::CutImageToClipboard()
{
    // The picture is emptied only once it is on the clipboard.
    if (!CanModify() || !CopyImageToClipboard())
        return false;
    ImgGraphicType = gtNone;
    m_picture.Clear();
    return true;
}

bool TvImageZoom::CopyImageToClipboard()
{
    return CopyPictureToClipboard(m_picture);
}

bool TvImageZoom::PasteImageFromClipboard()
{
    return CanModify() && PastePictureFromClipboard(m_picture);
}

// The scope guard puts the previous cursor back on every return. With no recorded type, the format
// comes from the JPEG check. A result below gtBMP means failure, and the recorded type is left as
// chosen.
bool TvImageZoom::SaveAsFile(const QString &fileName)
{
    const TCursor before = CursorHourGlass();
    const auto restore = qScopeGuard([before] { SetScreenCursor(before); });
    if (ImgGraphicType == gtNone)
        ImgGraphicType = m_saveInJPG ? gtJPG : gtBMP;
    const TvGraphicType saved = SavePictureAs(m_picture, fileName, ImgGraphicType);
    if (saved < gtBMP)
        return false;
    ImgGraphicType = saved;
    LastFileName = GlobalCfg.vDBToolCfg.vpictool_LastFileName;
    return true;
}

// The read-only test comes before the cursor change, so a refused load never shows the hourglass.
bool TvImageZoom::LoadFromFile(const QString &fileName)
{
    if (!CanModify())
        return false;
    const TCursor before = CursorHourGlass();
    const auto restore = qScopeGuard([before] { SetScreenCursor(before); });
    if (ImgGraphicType == gtNone)
        ImgGraphicType = m_saveInJPG ? gtJPG : gtBMP;
    const TvGraphicType loaded = LoadPictureInto(m_picture, fileName, ImgGraphicType);
    if (loaded < gtBMP)
        return false;
    ImgGraphicType = loaded;
    LastFileName = GlobalCfg.vDBToolCfg.vpictool_LastFileName;
    repaint();
    return true;
}

bool TvImageZoom::ResizePic(double ratio)
{
    if (!CanModify())
        return false;
    if (ratio == 0) {
        int value = 50;
        if (!InputQueryInt(
                LoadKitStr(vstring::sCaptionInput), LoadKitStr(vstring::sResizePrompt), value)
            || value < 1 || value > 500)
            return false;
        ratio = value;
    }
    const TCursor before = CursorHourGlass();
    const auto restore = qScopeGuard([before] { SetScreenCursor(before); });
    ResizePictureByRatio(m_picture, ratio);
    return true;
}

// Both modal modes show the editor modally, but only ieEditModal on a writable control lets it
// edit; PictureChanged runs only when ShowImageEditor reports true.
bool TvImageZoom::ShowEditorWindow()
{
    const bool modal = m_showEditor == TImageShowEditor::ieShowModal
        || m_showEditor == TImageShowEditor::ieEditModal;
    const bool editable = m_showEditor == TImageShowEditor::ieEditModal && CanModify();
    if (!ShowImageEditor(nullptr, &m_picture, nullptr, modal, editable))
        return false;
    PictureChanged();
    return true;
}
