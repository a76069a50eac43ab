/*
 * Checks the picture tool's file functions: deriving a type from a file name, dialog filter
 * strings, writing to streams and files, loading with error messages, and the open and save
 * dialogs. Each test builds a `TestSeams` and a `KitDialogTexts` for its duration and reads shown
 * messages from `dialogs.texts`. The one global state shared between tests is the remembered file
 * name in `GlobalCfg`, which `init` clears before every test. `DialogAnswer` swaps the file
 * dialog's exec hook, so dialog tests run without user input.
 */
#include "VimoCompGlobalCfg.h"
#include "vDialogsEx.h"
#include "vpictool.h"

#include "kitdialogtexts.h"
#include "testfiles.h"
#include "testpicturedata.h"
#include "testpictures.h"
#include "testseams.h"

#include <QBuffer>
#include <QImageReader>
#include <QtTest>

#include <zlib.h>

// Registering the enum lets it be used as a QTest column and in `QFETCH`.
Q_DECLARE_METATYPE(TvGraphicType)

namespace {

// Wraps an image in a picture of the given kind. The kind matters because writing depends on it,
// for example a GIF-kind picture written as a bitmap.
TPicture pictureOf(const QImage &img, TGraphicKind kind = TGraphicKind::Bitmap)
{
    TPicture p;
    p.SetGraphic(img, kind);
    return p;
}

// Answers the next kit file dialog with a name and records the dialog.
struct DialogAnswer
{
    // The name returned to the code under test. Left empty, it acts as a cancelled dialog.
    QString answer;
    QString defaultSuffix;
    QStringList nameFilters;
    QString selectedFilter;
    bool confirmOverwrite = false;
    // Set once the hook has run, so a test can prove a dialog was shown.
    bool asked = false;

    // The hook captures `this`, so this object must stay alive while the code under test can open
    // a dialog. It records the dialog's setup before answering, and `confirmOverwrite` is the
    // inverse of the `DontConfirmOverwrite` option.
    void install()
    {
        platform::seams().execFileDialog = [this](QFileDialog &d) {
            asked = true;
            defaultSuffix = d.defaultSuffix();
            nameFilters = d.nameFilters();
            selectedFilter = d.selectedNameFilter();
            confirmOverwrite = !d.testOption(QFileDialog::DontConfirmOverwrite);
            return answer;
        };
    }
};

} // namespace

class TestPicFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before every test slot, so checks on the remembered name never see a value
    // left by an earlier test.
    void init() { GlobalCfg.vDBToolCfg.vpictool_LastFileName.clear(); }

    // The type comes from the last extension, in any case. Extensions not listed, such as `gif`,
    // or no extension at all, give `gtOther`.
    void graphicTypeOfFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TvGraphicType>("type");
        QTest::newRow("upper-case JPEG") << "photo.JPEG" << gtJPG;
        QTest::newRow("jpg") << "/a/photo.jpg" << gtJPG;
        QTest::newRow("gif is other") << "photo.gif" << gtOther;
        QTest::newRow("no extension") << "photo" << gtOther;
        QTest::newRow("last point counts") << "a.b.bmp" << gtBMP;
        QTest::newRow("png") << "x.Png" << gtPNG;
        QTest::newRow("metafile") << "x.emf" << gtEMF;
    }
    void graphicTypeOfFile()
    {
        QFETCH(QString, name);
        QFETCH(TvGraphicType, type);
        QCOMPARE(GraphicTypeOfFile(name), type);
    }

    void graphicTypeExt()
    {
        QCOMPARE(GraphicTypeExt(gtJPG), QStringLiteral(".jpg"));
        QCOMPARE(GraphicTypeExt(gtEMF), QStringLiteral(".emf"));
        // Types without a file format of their own have no extension.
        QVERIFY(GraphicTypeExt(gtNone).isEmpty());
        QVERIFY(GraphicTypeExt(gtOther).isEmpty());
    }

    // Filters are `|`-separated description and pattern pairs. `false` gives three pairs (six
    // parts). `true` puts an all-formats pair in front, making eight, and then ends with the same
    // three pairs.
    void pictureFilter()
    {
        const QString three = PictureFilter(false);
        QCOMPARE(three.split(QLatin1Char('|')).size(), 6);
        QVERIFY(three.startsWith(QStringLiteral("Bitmapy (*.bmp)|*.bmp|Jpeg soubory")));
        const QString four = PictureFilter(true);
        QCOMPARE(four.split(QLatin1Char('|')).size(), 8);
        QVERIFY(four.startsWith(QStringLiteral(
            "Grafické formáty (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png|")));
        QVERIFY(four.endsWith(three));
    }

    // Each pair becomes Qt's `description (patterns)` form, with `;` between patterns turned into
    // blanks. A trailing description without a pattern is dropped.
    void nameFiltersForQt()
    {
        QCOMPARE(FileDialogNameFilters(PictureFilter(false)),
            QStringList(
                { QStringLiteral("Bitmapy (*.bmp)"), QStringLiteral("Jpeg soubory (*.jpg *.jpeg)"),
                    QStringLiteral("PNG soubory (*.png)") }));
        QCOMPARE(FileDialogNameFilters(QStringLiteral("Vše|*.*|half")),
            QStringList({ QStringLiteral("Vše (*.*)") }));
    }

    // `result` is the type reported and `format` is the format detected in the written bytes.
    // `gtNone` writes BMP and reports `gtBMP`, while `gtOther` writes BMP but reports `gtOther`.
    void saveToStream_data()
    {
        QTest::addColumn<TvGraphicType>("asked");
        QTest::addColumn<TvGraphicType>("result");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("none is BMP") << gtNone << gtBMP << QByteArray("bmp");
        QTest::newRow("jpg") << gtJPG << gtJPG << QByteArray("jpeg");
        QTest::newRow("png") << gtPNG << gtPNG << QByteArray("png");
        QTest::newRow("other: a bitmap writes BMP") << gtOther << gtOther << QByteArray("bmp");
    }
    void saveToStream()
    {
        QFETCH(TvGraphicType, asked);
        QFETCH(TvGraphicType, result);
        QFETCH(QByteArray, format);
        TestSeams seams;
        KitDialogTexts dialogs;
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QCOMPARE(SavePictureToStream100(pictureOf(solid(8, 6, Qt::red)), buffer, asked), result);
        QCOMPARE(formatOf(data), format);
        // A successful write shows no message.
        QVERIFY(dialogs.texts.isEmpty());
    }

    // Every failing save returns `gtNone` and writes nothing. It shows exactly one message, which
    // starts with a fixed prefix and contains the row's `message` text.
    void saveFailuresAreShownAndWriteNothing_data()
    {
        QTest::addColumn<TvGraphicType>("asked");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("message");
        QTest::newRow("error type") << gtError << false << "Chybný formát obrázku.";
        QTest::newRow("metafile") << gtEMF << false << "metafile";
        QTest::newRow("empty picture") << gtBMP << true << "prázdný";
    }
    void saveFailuresAreShownAndWriteNothing()
    {
        QFETCH(TvGraphicType, asked);
        QFETCH(bool, empty);
        QFETCH(QString, message);
        TestSeams seams;
        KitDialogTexts dialogs;
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        const TPicture p = empty ? TPicture() : pictureOf(solid(8, 6, Qt::red));
        QCOMPARE(SavePictureToStream(p, buffer, asked, 75), gtNone);
        QVERIFY(data.isEmpty());
        QCOMPARE(dialogs.texts.size(), 1);
        QVERIFY(dialogs.texts.at(0).startsWith(QStringLiteral("Popis chyby:")));
        QVERIFY2(dialogs.texts.at(0).contains(message), qPrintable(dialogs.texts.at(0)));
    }

    // A picture of GIF kind saved with `gtOther` is written as BMP data, as its leading `BM`
    // signature shows.
    void gifIsWrittenAsBitmapAlone()
    {
        TestSeams seams;
        KitDialogTexts dialogs;
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QCOMPARE(SavePictureToStream100(
                     pictureOf(solid(8, 6, Qt::red), TGraphicKind::Gif), buffer, gtOther),
            gtOther);
        QVERIFY(data.startsWith("BM"));
        QCOMPARE(formatOf(data), QByteArray("bmp"));
    }

    // A JPEG loaded from file and saved at quality 100 must reproduce the file byte for byte.
    // Saving at 75 must produce new JPEG data that differs from it.
    void jpegQualityRule()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(QImage(solid(32, 24, Qt::blue)).save(file, "jpeg", 40));
        const QByteArray original = readTestFile(file);
        TPicture p;
        QCOMPARE(LoadPictureFromFile(p, file, true), gtJPG);
        QCOMPARE(p.Kind(), TGraphicKind::Jpeg);

        QByteArray at100;
        QBuffer b100(&at100);
        b100.open(QIODevice::WriteOnly);
        QCOMPARE(SavePictureToStream100(p, b100, gtJPG), gtJPG);
        QCOMPARE(at100, original);

        QByteArray at75;
        QBuffer b75(&at75);
        b75.open(QIODevice::WriteOnly);
        QCOMPARE(SavePictureToStream(p, b75, gtJPG, 75), gtJPG);
        QVERIFY(at75 != original);
        QCOMPARE(formatOf(at75), QByteArray("jpeg"));
    }

    // The file's old content is replaced by PNG data, and the name is remembered after the save.
    void saveToFileReplacesAndRemembersTheName()
    {
        TestSeams seams;
        KitDialogTexts dialogs;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.png"));
        writeTestFile(file, "old");
        QCOMPARE(SavePictureToFile(pictureOf(solid(8, 6, Qt::red)), file, gtPNG), gtPNG);
        QCOMPARE(formatOf(readTestFile(file)), QByteArray("png"));
        QCOMPARE(GlobalCfg.vDBToolCfg.vpictool_LastFileName, file);
    }

    // After a failed save, the old content is intact and no other file is left in the folder. One
    // message is shown.
    void failedSaveLeavesTheOldFileWhole()
    {
        TestSeams seams;
        KitDialogTexts dialogs;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("keep.bmp"));
        writeTestFile(file, "the earlier picture");
        QCOMPARE(SavePictureToFile(TPicture(), file, gtBMP), gtNone);
        QCOMPARE(readTestFile(file), QByteArray("the earlier picture"));
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("keep.bmp") });
        QCOMPARE(dialogs.texts.size(), 1);
        // The name is taken once the file could be created, before writing.
        QCOMPARE(GlobalCfg.vDBToolCfg.vpictool_LastFileName, file);
    }

    // A file that cannot be created throws `EFCreateError` instead of showing a message, and the
    // remembered name keeps its earlier value.
    void uncreatableFileThrowsAndKeepsTheName()
    {
        TestSeams seams;
        KitDialogTexts dialogs;
        QTemporaryDir dir;
        GlobalCfg.vDBToolCfg.vpictool_LastFileName = QStringLiteral("before");
        QVERIFY_THROWS_EXCEPTION(EFCreateError,
            SavePictureToFile(
                pictureOf(solid(4, 4, Qt::red)), dir.filePath("no/such/folder/x.bmp"), gtBMP));
        QCOMPARE(GlobalCfg.vDBToolCfg.vpictool_LastFileName, QStringLiteral("before"));
        QVERIFY(dialogs.texts.isEmpty());
    }

    // The returned type follows the extension, while the picture's kind follows the data. A `.gif`
    // file holding PNG data gives `gtOther` with a PNG kind.
    void loadByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<TvGraphicType>("type");
        QTest::addColumn<TGraphicKind>("kind");
        QTest::newRow("bmp") << "a.bmp" << QByteArray("bmp") << gtBMP << TGraphicKind::Bitmap;
        QTest::newRow("jpeg") << "a.jpeg" << QByteArray("jpeg") << gtJPG << TGraphicKind::Jpeg;
        QTest::newRow("png") << "a.PNG" << QByteArray("png") << gtPNG << TGraphicKind::Png;
        QTest::newRow("gif through the registry")
            << "a.gif" << QByteArray("png") << gtOther << TGraphicKind::Png;
    }
    void loadByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(TvGraphicType, type);
        QFETCH(TGraphicKind, kind);
        TestSeams seams;
        KitDialogTexts dialogs;
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        QVERIFY(solid(7, 5, Qt::green).save(file, format.constData()));
        TPicture p;
        QCOMPARE(LoadPictureFromFile(p, file, true), type);
        QCOMPARE(p.Kind(), kind);
        QCOMPARE(p.Width(), 7);
        QCOMPARE(GlobalCfg.vDBToolCfg.vpictool_LastFileName, file);
        QVERIFY(dialogs.texts.isEmpty());
    }

    // `made` says what sits at the name: nothing, a folder or a named pipe. None of these is a
    // readable file.
    void noFileIsSilent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("made");
        QTest::newRow("missing") << "none.png"
                                 << "";
        QTest::newRow("a folder named like a picture") << "x.png"
                                                       << "folder";
        // Opening it would wait for a writer that never comes.
        QTest::newRow("a pipe named like a picture") << "p.png"
                                                     << "pipe";
    }
    // Even with errors shown, a non-file fails with `gtError` and no message, and the picture
    // keeps its old 4-pixel width.
    void noFileIsSilent()
    {
        QFETCH(QString, name);
        QFETCH(QString, made);
        TestSeams seams;
        KitDialogTexts dialogs;
        if (made == QLatin1String("folder"))
            QVERIFY(QDir(seams.folder()).mkdir(name));
        if (made == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(seams.folder() + name).constData(), 0600), 0);
        TPicture p = pictureOf(solid(4, 4, Qt::red));
        QCOMPARE(LoadPictureFromFile(p, seams.folder() + name, true), gtError);
        QVERIFY(dialogs.texts.isEmpty());
        QCOMPARE(p.Width(), 4);
    }

    // An empty `content` means a real 3-by-3 PNG is written under the row's name. That covers PNG
    // data named `.jpg` and an extension with no reader.
    void badFilesFail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("showErrors");
        QTest::newRow("damaged png, shown")
            << "b.png" << QByteArray("\x89PNG\r\n\x1a\nbroken", 14) << true;
        QTest::newRow("damaged png, silent")
            << "b.png" << QByteArray("\x89PNG\r\n\x1a\nbroken", 14) << false;
        QTest::newRow("png data named jpg") << "c.jpg" << QByteArray() << true;
        QTest::newRow("unknown extension") << "d.xyz" << QByteArray() << true;
        QTest::newRow("metafile") << "e.emf" << QByteArray(64, '\1') << true;
        // Data that break off inside the picture: Qt's readers fill in the rest.
        const QImage picture = testpic::gradient(64, 48);
        const QByteArray bmp = testpic::encodedBy(picture, "bmp");
        const QByteArray jpeg = testpic::encodedBy(picture, "jpeg");
        const QByteArray gif = testpic::greyGif(picture);
        QTest::newRow("bmp cut at half") << "f.bmp" << bmp.left(bmp.size() / 2) << true;
        QTest::newRow("jpeg cut at 70%") << "g.jpg" << jpeg.left(jpeg.size() * 7 / 10) << true;
        QTest::newRow("gif cut at half") << "h.gif" << gif.left(gif.size() / 2) << true;
        QTest::newRow("cut bmp, silent") << "i.bmp" << bmp.left(bmp.size() / 2) << false;
        // A JPEG's start marker alone: no header to tell a size or a format.
        QTest::newRow("jpeg marker alone") << "j.jpg" << QByteArray("\xFF\xD8", 2) << true;
    }
    // On failure the picture keeps its 40-pixel width and bitmap kind. A message appears only when
    // `showErrors` is set, and the name is never remembered.
    void badFilesFail()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, showErrors);
        TestSeams seams;
        KitDialogTexts dialogs;
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        if (content.isEmpty())
            QVERIFY(solid(3, 3, Qt::blue).save(file, "png"));
        else
            writeTestFile(file, content);
        TPicture p = pictureOf(solid(40, 30, Qt::red));
        QCOMPARE(LoadPictureFromFile(p, file, showErrors), gtError);
        QCOMPARE(p.Width(), 40);
        QCOMPARE(p.Kind(), TGraphicKind::Bitmap);
        QCOMPARE(dialogs.texts.size(), showErrors ? 1 : 0);
        QVERIFY(GlobalCfg.vDBToolCfg.vpictool_LastFileName.isEmpty());
    }

    // The load must fail with a single message containing the expected phrase, leaving the picture
    // unchanged.
    void pictureBeyondTheBoundIsRefused()
    {
        TestSeams seams;
        KitDialogTexts dialogs;
        QTemporaryDir dir;
        // A PNG whose header claims 30000 x 30000 RGB pixels (2.7 GB
        // decoded) and an empty data chunk.
        QByteArray header;
        // `QDataStream` writes big-endian by default, which is the byte order PNG chunks need.
        QDataStream out(&header, QIODevice::WriteOnly);
        out << quint32(13);
        out.writeRawData("IHDR", 4);
        // The IHDR fields are width, height, bit depth 8 and colour type 2 (RGB), followed by
        // compression, filter and interlace all set to 0.
        out << quint32(30000) << quint32(30000) << quint8(8) << quint8(2) << quint8(0) << quint8(0)
            << quint8(0);
        // The chunk CRC covers the type and data. Starting 4 bytes in skips the length, and the
        // span is 4 bytes of `IHDR` plus 13 bytes of data, giving 17.
        out << quint32(crc32(0, reinterpret_cast<const Bytef *>(header.constData() + 4), 17));
        // The data chunk is zero-length, and its CRC covers only its type.
        out << quint32(0);
        out.writeRawData("IDAT", 4);
        out << quint32(crc32(0, reinterpret_cast<const Bytef *>("IDAT"), 4));
        const QString file = dir.filePath(QStringLiteral("huge.png"));
        writeTestFile(file, QByteArray("\x89PNG\r\n\x1a\n", 8) + header);
        TPicture p = pictureOf(solid(40, 30, Qt::red));
        QCOMPARE(LoadPictureFromFile(p, file, true), gtError);
        QCOMPARE(p.Width(), 40);
        QCOMPARE(dialogs.texts.size(), 1);
        QVERIFY2(dialogs.texts.at(0).contains(QStringLiteral("příliš velký")),
            qPrintable(dialogs.texts.at(0)));
    }

    // The dialog is opened for `gtPNG`. A name typed without an extension gets the `png` suffix,
    // while a typed `.jpg` writes JPEG and reports `gtJPG`.
    void saveDialogNamesTheFormat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<TvGraphicType>("result");
        QTest::newRow("no extension takes the type's") << "image"
                                                       << "image.png" << QByteArray("png") << gtPNG;
        QTest::newRow("the typed extension decides") << "image.jpg"
                                                     << "image.jpg" << QByteArray("jpeg") << gtJPG;
    }
    void saveDialogNamesTheFormat()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, format);
        QFETCH(TvGraphicType, result);
        TestSeams seams;
        KitDialogTexts dialogs;
        DialogAnswer dialog;
        dialog.answer = seams.folder() + typed;
        dialog.install();
        // The dialog must offer three filters with the PNG one selected and confirm before
        // overwriting.
        QCOMPARE(SavePictureDialog(pictureOf(solid(8, 6, Qt::red)), QString(), gtPNG), result);
        QCOMPARE(dialog.defaultSuffix, QStringLiteral("png"));
        QCOMPARE(dialog.nameFilters.size(), 3);
        QCOMPARE(dialog.selectedFilter, QStringLiteral("PNG soubory (*.png)"));
        QVERIFY(dialog.confirmOverwrite);
        QCOMPARE(formatOf(readTestFile(seams.folder() + written)), format);
    }

    // The hook returns an empty name, so both dialogs count as cancelled: each returns `gtNone`,
    // the picture stays 4 pixels wide and no file is written.
    void dialogsCancelled()
    {
        TestSeams seams;
        KitDialogTexts dialogs;
        DialogAnswer dialog;
        dialog.install();
        TPicture p = pictureOf(solid(4, 4, Qt::red));
        QCOMPARE(SavePictureDialog(p, QString(), gtBMP), gtNone);
        QVERIFY(dialog.asked);
        QCOMPARE(LoadPictureDialog(p, QString(), gtBMP), gtNone);
        QCOMPARE(p.Width(), 4);
        QVERIFY(QDir(seams.folder()).entryList(QDir::Files).isEmpty());
    }

    // The typed `pic` has no extension, yet it is expected to load the existing `pic.jpg`. The
    // open dialog offers four filters and starts on the first one, the all-formats filter, even
    // though `gtJPG` is passed.
    void openDialogStartsOnAllFormats()
    {
        TestSeams seams;
        KitDialogTexts dialogs;
        QVERIFY(solid(9, 9, Qt::red).save(seams.folder() + QStringLiteral("pic.jpg"), "jpeg"));
        DialogAnswer dialog;
        dialog.answer = seams.folder() + QStringLiteral("pic");
        dialog.install();
        TPicture p;
        QCOMPARE(LoadPictureDialog(p, seams.folder(), gtJPG), gtJPG);
        QCOMPARE(p.Width(), 9);
        QCOMPARE(dialog.nameFilters.size(), 4);
        QCOMPARE(dialog.selectedFilter, dialog.nameFilters.constFirst());
    }

    // The dialog classes take their options and init callback from `GlobalCfg`. The inner block
    // destroys both dialogs before the callback and options are restored, so later tests see the
    // saved settings.
    void dialogsTakeTheConfiguredOptions()
    {
        const TOpenOptions saved = GlobalCfg.vDBToolCfg.FileDialog_Options;
        QList<QObject *> initialised;
        GlobalCfg.vDBToolCfg.FileDialog_InitDialogEvent
            = [&](QObject *sender) { initialised.append(sender); };
        GlobalCfg.vDBToolCfg.FileDialog_Options
            = OpenOptions({ ofFileMustExist, ofAllowMultiSelect });
        {
            TvOpenDialog open;
            QCOMPARE(open.Options(), GlobalCfg.vDBToolCfg.FileDialog_Options);
            // With multiple selection allowed, the open dialog takes existing files. The save
            // dialog takes any name and turns off Qt's own overwrite confirmation.
            QCOMPARE(open.fileMode(), QFileDialog::ExistingFiles);
            TvSaveDialog save;
            QCOMPARE(save.fileMode(), QFileDialog::AnyFile);
            QVERIFY(save.testOption(QFileDialog::DontConfirmOverwrite));
            // The callback must get each dialog in the order it was created.
            QCOMPARE(initialised, (QList<QObject *> { &open, &save }));
        }
        GlobalCfg.vDBToolCfg.FileDialog_InitDialogEvent = nullptr;
        GlobalCfg.vDBToolCfg.FileDialog_Options = saved;
    }
};

// The dialog tests create widgets, so this needs a full application and not a core one.
QTEST_MAIN(TestPicFiles)
#include "tst_picfiles.moc"
