// The zoomable picture control's own popup menu and the picture operations
// it calls: clipboard, files, resizing and the image editor.

#include "vImageZoom.h"

#include "VimoCompGlobalCfg.h"
#include "guarded.h"
#include "vImageEdit.h"
#include "vdlg.h"
#include "vstring.h"
#include "vtool.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>

#include <climits>
#include <cmath>

namespace {

// Tags of the own menu's items.
enum PopupTag {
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

// The kit's own clipboard format: the graphic's kind and its data (a JPEG's
// own bytes, any other graphic as PNG, which keeps every pixel and alpha).
const QString pictureMimeType = QStringLiteral("application/x-vimocomp-picture");

QByteArray clipboardData(const TPicture &picture)
{
    QByteArray data;
    if (picture.Kind() == TGraphicKind::Jpeg && !picture.EncodedData().isEmpty()) {
        data = picture.EncodedData();
    } else {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "png").write(picture.Graphic()))
            return {};
    }
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << quint8(picture.Kind()) << data;
    return out;
}

// Puts the picture on the clipboard both as an ordinary image and in the
// kit's own format, `own` (see clipboardData()).
void putOnClipboard(const TPicture &picture, const QByteArray &own)
{
    auto *mime = new QMimeData;
    mime->setImageData(picture.Graphic());
    mime->setData(pictureMimeType, own);
    QGuiApplication::clipboard()->setMimeData(mime);
}

// Fills the picture from the kit's clipboard format; false when the data is
// not a picture.
bool pictureFromClipboardData(TPicture &picture, const QByteArray &bytes)
{
    QDataStream stream(bytes);
    quint8 kind = 0;
    QByteArray data;
    stream >> kind >> data;
    if (stream.status() != QDataStream::Ok || kind == quint8(TGraphicKind::None)
        || kind > quint8(TGraphicKind::Other))
        return false;
    // Decoded within the kit's picture-size bound, as a file would be: the
    // data comes from outside the program.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    try {
        const QImage image = ReadPicture(reader, QStringLiteral("clipboard"));
        picture.SetGraphic(image, TGraphicKind(kind), data);
        return true;
    } catch (const EInvalidGraphic &) {
        return false;
    }
}

// Trunc(size * ratio / 100) kept inside the int range.
int scaledSide(int size, double ratio)
{
    const double v = std::trunc(size * ratio / 100);
    if (!(v > INT_MIN))
        return INT_MIN;
    return v < INT_MAX ? int(v) : INT_MAX;
}

} // namespace

void TvImageZoom::buildPopupMenu()
{
    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(objectName() + QStringLiteral("_ImagePopup"));
    FPopupMenu->setToolTipsVisible(true);
    connect(FPopupMenu, &QMenu::aboutToShow, this,
        [this] { platform::runGuarded(this, [this] { PopupMenuPopup(FPopupMenu); }); });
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
    QAction *jpg = FindPopupItem(tagSaveInJpg);
    jpg->setCheckable(true);
    jpg->setChecked(m_saveInJPG);
    jpg->setVisible(JpegAvailable());
}

bool TvImageZoom::CanModify() const
{
    return !m_readOnly;
}

QAction *TvImageZoom::FindPopupItem(int tag) const
{
    if (!FPopupMenu)
        return nullptr;
    for (QAction *item : FPopupMenu->actions())
        if (MenuItemTag(item) == tag)
            return item;
    return nullptr;
}

void TvImageZoom::PopupMenuPopup(QObject *)
{
    if (FirstOpenMenu) {
        if (QAction *jpg = FindPopupItem(tagSaveInJpg))
            jpg->setChecked(m_saveInJPG);
    }
    FirstOpenMenu = false;
    if (!FPopupMenu->actions().isEmpty())
        FPopupMenu->actions().constFirst()->setText(PictureInfo());
    if (QAction *fit = FindPopupItem(tagZoomFit)) {
        fit->setCheckable(true);
        fit->setChecked(m_reduceToFit);
    }
    const bool modifiable = CanModify();
    const bool hasPicture = ImgGraphicType >= gtBMP;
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
    if (QAction *editor = FindPopupItem(tagEditor))
        editor->setVisible(m_showEditor != TImageShowEditor::ieNone);
}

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
        m_saveInJPG = sender->isChecked();
        break;
    default:
        break;
    }
}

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

bool TvImageZoom::CutImageToClipboard()
{
    if (!CanModify())
        return false;
    putOnClipboard(m_picture, clipboardData(m_picture));
    ImgGraphicType = gtNone;
    m_picture.Clear();
    return true;
}

bool TvImageZoom::CopyImageToClipboard()
{
    try {
        if (!m_picture.HasGraphic())
            return false;
        const QByteArray own = clipboardData(m_picture);
        if (own.isEmpty())
            return false;
        putOnClipboard(m_picture, own);
        return true;
    } catch (...) {
        return false;
    }
}

bool TvImageZoom::PasteImageFromClipboard()
{
    if (!CanModify())
        return false;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    if (mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (!image.isNull()) {
            m_picture.Assign(TBitmap(image.convertToFormat(
                image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)));
            return true;
        }
    }
    if (mime->hasFormat(pictureMimeType))
        return pictureFromClipboardData(m_picture, mime->data(pictureMimeType));
    return false;
}

bool TvImageZoom::SaveAsFile(const QString &fileName)
{
    const TCursor before = CursorHourGlass();
    const auto restore = qScopeGuard([before] { SetScreenCursor(before); });
    if (ImgGraphicType == gtNone)
        ImgGraphicType = m_saveInJPG ? gtJPG : gtBMP;
    TvGraphicType saved;
    if (fileName.isEmpty()) {
        saved = SavePictureDialog(m_picture, QString(), ImgGraphicType);
    } else {
        // The name's extension chooses the format written.
        TvGraphicType type = GraphicTypeOfFile(fileName);
        if (type != gtJPG && type != gtPNG)
            type = gtBMP;
        saved = SavePictureToFile(m_picture, fileName, type);
    }
    if (saved < gtBMP)
        return false;
    ImgGraphicType = saved;
    LastFileName = GlobalCfg.vDBToolCfg.vpictool_LastFileName;
    return true;
}

bool TvImageZoom::LoadFromFile(const QString &fileName)
{
    if (!CanModify())
        return false;
    const TCursor before = CursorHourGlass();
    const auto restore = qScopeGuard([before] { SetScreenCursor(before); });
    if (ImgGraphicType == gtNone)
        ImgGraphicType = m_saveInJPG ? gtJPG : gtBMP;
    const TvGraphicType loaded = fileName.isEmpty()
        ? LoadPictureDialog(m_picture, QString(), ImgGraphicType)
        : LoadPictureFromFile(m_picture, fileName, true);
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
    TBitmap bitmap(m_picture.Graphic());
    ResizeBitmapProportional(
        bitmap, scaledSide(bitmap.Width(), ratio), scaledSide(bitmap.Height(), ratio), true);
    m_picture.Assign(bitmap);
    return true;
}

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
