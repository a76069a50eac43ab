// The file half of the kit's picture handling: saving a picture to a stream
// or file by type, loading one by its extension, the file-dialog filter and
// the picture dialogs.

#include "VimoCompGlobalCfg.h"
#include "filereplacement.h"
#include "vDialogsEx.h"
#include "vdlg.h"
#include "vpictool.h"
#include "vstring.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {

// Carries a user-facing message, converted from QString, as the runtime_error text. The
// std::exception handlers in SavePictureToStream and LoadPictureFromFile catch it.
class EPictureError : public std::runtime_error
{
public:
    explicit EPictureError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// Every failure in this file reaches the user through the kit's exception dialog here.
void showError(const std::exception &e)
{
    ShowExceptionDlg(QString(), e, false);
}

// The graphic encoded in the reader format; throws when it cannot be.
QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    // The bytes go to an in-memory buffer, so the whole encoding exists before any of it reaches a
    // stream. A failed write throws with the writer's error text, so a caller never gets partial
    // data. A quality below 0 leaves the writer's default.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        throw EPictureError(writer.errorString());
    return data;
}

// The reader format a graphic of this kind is written in, when Qt can write
// it; empty otherwise.
QByteArray ownWriterFormat(TGraphicKind kind)
{
    // Only bitmap, JPEG, PNG and icon kinds have a format. Even these answer empty when the
    // installed image plugins cannot write it, for example "ico" without that plugin.
    const char *format = nullptr;
    switch (kind) {
    case TGraphicKind::Bitmap:
        format = "bmp";
        break;
    case TGraphicKind::Jpeg:
        format = "jpeg";
        break;
    case TGraphicKind::Png:
        format = "png";
        break;
    case TGraphicKind::Icon:
        format = "ico";
        break;
    default:
        return {};
    }
    return QImageWriter::supportedImageFormats().contains(format) ? QByteArray(format)
                                                                  : QByteArray();
}

// Maps the asked type to finished bytes. An empty picture and gtEMF always throw. gtNone and
// gtError fall out of the switch to the format error, though SavePictureToStream has already
// turned gtNone into gtBMP.
QByteArray encodeAs(const TPicture &picture, TvGraphicType type, quint8 quality)
{
    if (!picture.HasGraphic())
        throw EPictureError(LoadKitStr(vstring::sPictureIsEmpty));
    const QImage &image = picture.Graphic();
    switch (type) {
    case gtBMP:
        return encode(image, "bmp");
    case gtJPG:
        // At quality 100 nothing forces a new encoding: a JPEG keeps its data.
        if (quality == 100 && picture.Kind() == TGraphicKind::Jpeg
            && !picture.EncodedData().isEmpty())
            return picture.EncodedData();
        return encode(image, "jpeg", quality);
    case gtPNG:
        return encode(image, "png");
    case gtEMF:
        throw EPictureError(LoadKitStr(vstring::sPictureMetafileNotSaved));
    // A JPEG with its file bytes kept is written as those bytes unchanged. Any other kind is
    // encoded in its own format when Qt can write it. A GIF picture, for example, becomes BMP
    // bytes.
    case gtOther: {
        if (picture.Kind() == TGraphicKind::Jpeg && !picture.EncodedData().isEmpty())
            return picture.EncodedData();
        // A format Qt cannot write (GIF, say) is written as BMP alone.
        const QByteArray own = ownWriterFormat(picture.Kind());
        return encode(image, own.isEmpty() ? "bmp" : own.constData());
    }
    case gtNone:
    case gtError:
        break;
    }
    throw EPictureError(LoadKitStr(vstring::sPictureFormatError));
}

} // namespace

// A write that stores fewer bytes than the data size counts as a failure. A non-standard exception
// is reported as a format error. The answer is the type actually written, gtBMP when gtNone was
// asked.
TvGraphicType SavePictureToStream(
    const TPicture &picture, QIODevice &stream, TvGraphicType type, quint8 quality)
{
    if (type == gtNone)
        type = gtBMP;
    try {
        const QByteArray data = encodeAs(picture, type, quality);
        if (stream.write(data) != data.size())
            throw EPictureError(stream.errorString());
        return type;
    } catch (const std::exception &e) {
        showError(e);
    } catch (...) {
        showError(EPictureError(LoadKitStr(vstring::sPictureFormatError)));
    }
    return gtNone;
}

// Quality 100 lets a JPEG keep its own encoded bytes under gtJPG.
TvGraphicType SavePictureToStream100(const TPicture &picture, QIODevice &stream, TvGraphicType type)
{
    return SavePictureToStream(picture, stream, type, 100);
}

TvGraphicType SavePictureToFile(
    const TPicture &picture, const QString &fileName, TvGraphicType type)
{
    // The throw comes before the last-file name is recorded, so that name changes only once the
    // file could be created. Encoding into memory first lets an encoding failure cancel the
    // replacement and leave an earlier file whole.
    platform::FileReplacement file(fileName);
    if (!file.open())
        throw EFCreateError(
            FormatKitStr(vstring::sCannotCreateFile, { fileName, file.errorString() })
                .toStdString());
    GlobalCfg.vDBToolCfg.vpictool_LastFileName = fileName;
    QByteArray data;
    QBuffer encoded(&data);
    encoded.open(QIODevice::WriteOnly);
    const TvGraphicType written = SavePictureToStream100(picture, encoded, type);
    // SavePictureToStream has already shown this failure, so nothing more is reported here.
    if (written == gtNone) {
        file.cancel();
        return gtNone;
    }
    // A failed write or commit is shown here and answers gtNone.
    if (!file.write(data) || !file.commit()) {
        showError(EPictureError(FormatKitStr(vstring::sErrorSavingFile, fileName) + QLatin1Char(' ')
            + file.errorString()));
        return gtNone;
    }
    return written;
}

// BMP, JPEG and PNG names pass a reader format, so content of another format fails. Other names
// must carry an extension Qt can read, and then the content decides. The last-file name is
// recorded only after a successful load.
TvGraphicType LoadPictureFromFile(TPicture &picture, const QString &fileName, bool showErrors)
{
    // A name with no file behind it, a folder among them, fails silently.
    if (!QFileInfo(fileName).isFile())
        return gtError;
    const TvGraphicType type = GraphicTypeOfFile(fileName);
    try {
        switch (type) {
        case gtBMP:
            picture.LoadFromFile(fileName, "bmp");
            break;
        case gtJPG:
            picture.LoadFromFile(fileName, "jpeg");
            break;
        case gtPNG:
            picture.LoadFromFile(fileName, "png");
            break;
        case gtOther: {
            // For example, "scan.TIFF" gives "tiff", accepted only when an installed reader lists
            // it.
            const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toUtf8();
            if (suffix.isEmpty() || !QImageReader::supportedImageFormats().contains(suffix))
                throw EPictureError(
                    FormatKitStr(vstring::sUnknownPictureExt, QFileInfo(fileName).fileName()));
            picture.LoadFromFile(fileName);
            break;
        }
        default:
            // An .emf name arrives here; LoadFromFile refuses emf and wmf extensions with a
            // message.
            picture.LoadFromFile(fileName); // a metafile, which is refused with a message
            break;
        }
    } catch (const std::exception &e) {
        if (showErrors)
            showError(e);
        return gtError;
    }
    GlobalCfg.vDBToolCfg.vpictool_LastFileName = fileName;
    return type;
}

// The extension is the text from the last dot on, dot included, compared without case.
// "Photo.Jpeg" gives gtJPG. A name without a dot gives gtOther.
TvGraphicType GraphicTypeOfFile(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : fileName.mid(dot);
    auto is
        = [&ext](const char *e) { return ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0; };
    if (is(".bmp"))
        return gtBMP;
    if (is(".jpg") || is(".jpeg"))
        return gtJPG;
    if (is(".png"))
        return gtPNG;
    if (is(".emf"))
        return gtEMF;
    return gtOther;
}

QString GraphicTypeExt(TvGraphicType type)
{
    switch (type) {
    case gtBMP:
        return QStringLiteral(".bmp");
    case gtJPG:
        return QStringLiteral(".jpg");
    case gtPNG:
        return QStringLiteral(".png");
    case gtEMF:
        return QStringLiteral(".emf");
    default:
        return QString();
    }
}

// The entries follow the enum order from gtBMP. The all-formats entry is put first only when its
// string is not empty.
QString PictureFilter(bool withAllFormats)
{
    QString filter = LoadKitStr(vstring::sFilterBmp) + QLatin1Char('|')
        + LoadKitStr(vstring::sFilterJpg) + QLatin1Char('|') + LoadKitStr(vstring::sFilterPng);
    if (withAllFormats && !LoadKitStr(vstring::sFilterPicturesPng).isEmpty())
        filter = LoadKitStr(vstring::sFilterPicturesPng) + QLatin1Char('|') + filter;
    return filter;
}

namespace {

// "pic" with gtPNG becomes "pic.png". "pic." and "pic.gif" stay as they are. Types without an
// extension add nothing.
QString withDefaultExt(const QString &fileName, TvGraphicType type)
{
    return QFileInfo(fileName).suffix().isEmpty() && !fileName.endsWith(QLatin1Char('.'))
        ? fileName + GraphicTypeExt(type)
        : fileName;
}

// QApplication::activeWindow answers null when no window of the application is active, and the
// dialog then has no parent.
QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

} // namespace

// Load errors are shown to the user, because showErrors is passed as true.
TvGraphicType LoadPictureDialog(TPicture &picture, const QString &initialDir, TvGraphicType type)
{
    TvOpenDialog dialog(dialogParent());
    if (!initialDir.isEmpty())
        dialog.SetInitialDir(initialDir);
    dialog.SetDefaultExt(GraphicTypeExt(type));
    dialog.SetFilter(PictureFilter(true));
    dialog.SetFilterIndex(0);
    if (!dialog.Execute())
        return gtNone;
    return LoadPictureFromFile(picture, withDefaultExt(dialog.FileName(), type), true);
}

TvGraphicType SavePictureDialog(
    const TPicture &picture, const QString &initialDir, TvGraphicType type)
{
    TvSaveDialog dialog(dialogParent());
    dialog.SetOptions(dialog.Options() | OpenOptions({ ofOverwritePrompt }));
    if (!initialDir.isEmpty())
        dialog.SetInitialDir(initialDir);
    dialog.SetDefaultExt(GraphicTypeExt(type));
    dialog.SetFilter(PictureFilter(false));
    // Relies on the enum order: gtBMP (2) gives 1 and gtPNG (4) gives 3, following the three
    // entries of the filter without the all-formats entry.
    dialog.SetFilterIndex(int(type) - 1);
    if (!dialog.Execute())
        return gtNone;
    // The format written follows the final name's extension, not the type or the chosen filter.
    // Type gtPNG with the name "x.jpg" writes JPEG. An ".emf" name is refused with a message and
    // answers gtNone. EFCreateError from SavePictureToFile passes to the caller.
    const QString name = withDefaultExt(dialog.FileName(), type);
    return SavePictureToFile(picture, name, GraphicTypeOfFile(name));
}
