/*
 * Tests the extended image list: how a scale ratio turns into a cell size, how images are resized
 * from an unscaled copy taken at load, and how the list names, writes and reads its
 * zlib-compressed external file, including what it reports when that file is missing or damaged.
 * Lists are built from the fixture images, whose pixels encode their own position, and compared
 * pixel by pixel with expected images made by the helpers in the anonymous namespace. initTestCase
 * points HOME at a temporary folder before any list exists. init gives each test fresh seams and
 * hooks the global component event callback to record events; cleanup unhooks it and resets the
 * cursor, so no test leaks state into the next.
 */
#include "VimoCompGlobalCfg.h"
#include "imagelistfixtures.h"
#include "testseams.h"
#include "vImprovedComps.h"
#include "vimageliststream.h"
#include "vpictool.h"
#include "vscreen.h"
#include "zlib_interface.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// How a resized cell is expected to relate to its original: untouched, centred with a margin or a
// crop, stretched by bilinear resampling, or left white because it is too small to draw.
enum class Placement { Unchanged, Centred, Stretched, Blank };

// A list that is being designed in the form designer.
class DesignedList : public TvImageListEx
{
public:
    using TvImageListEx::TvImageListEx;
    // Turns on designing mode, under which namesItsExternalFile expects the path to use the
    // design-time folder, or the documents folder when none is set.
    void design() { SetDesigning(true); }
};

// The sample list loaded as a form would load it.
TvImageListEx *sampleList(QObject *form, const QString &name = QStringLiteral("ImgDlgEna"))
{
    // The setup runs inside LoadComponent, so taking the originals and any reading of the external
    // file happen as part of loading, which keepsTheLoadedListAsItsOriginals and
    // loadsItsImagesFromTheExternalFile rely on.
    return LoadComponent(new TvImageListEx(form), [&](TvImageListEx &l) {
        // Together with the form's name this gives the default external file name, such as
        // DlgMain_ImgDlgEna.rsc.
        l.setObjectName(name);
        fillSample(l);
    });
}

// A list loaded from its external file, built with one image of its own.
TvImageListEx *listFromFile(QObject *form, const QString &name = QStringLiteral("ImgDlgEna"))
{
    // The one 8 x 4 image is what remains when the file is missing or unusable;
    // aFileWithoutImagesKeepsTheBuiltInOnes checks exactly that width and count.
    return LoadComponent(new TvImageListEx(form), [&](TvImageListEx &l) {
        l.setObjectName(name);
        // Set before loading ends, so the load reads the file and its images replace the built-in
        // one.
        l.SetStoreToExternalFile(true);
        l.SetSize(8, 4);
        l.Add(TBitmap(quadrants(8, 4)));
    });
}

// Compresses in memory; used to build both the expected file contents and the damaged files.
QByteArray compressed(const QByteArray &plain)
{
    return ZStreamInMemory(plain, CompressStreamZ);
}

// The list serialized without compression, which is what the external file must hold once
// inflated.
QByteArray storedBytes(const TImageList &list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteImageListStream(list, &buffer);
    return bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, so reading it again compares equal to
    // empty contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // In a void helper QVERIFY returns only from here: the failure is recorded, but the calling
    // test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The picture moved by shift pixels right and down in a cell of the given
// edge, white where the picture does not reach.
QImage shifted(const QImage &picture, int cell, int shift)
{
    // White RGB32 to match the background onWhite draws on, so expected and actual pixels compare
    // exactly.
    QImage result(cell, cell, QImage::Format_RGB32);
    result.fill(Qt::white);
    // A negative shift draws the picture up and left, so the cell crops both sides equally: 16
    // pixels in a cell of 8 with shift -4 keep columns and rows 4 to 11.
    QPainter(&result).drawImage(shift, shift, picture);
    return result;
}

// The original mask as drawn: black all over for an image without one.
QImage maskOf(const TImageList &list, int index)
{
    // The stored mask is converted to RGB32 so it compares with the black fallback in the same
    // format.
    if (!list.Mask(index).Empty())
        return list.Mask(index).Image().convertToFormat(QImage::Format_RGB32);
    // Per the fixture's own comments black is opaque, so a missing mask means the whole image
    // shows.
    QImage black(list.Width(), list.Height(), QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
}

// Expected stretch made with the same ResampleBilinear call at 24 bits, so exact pixel equality
// can be asked of the list.
QImage resampled(const QImage &picture, int cell)
{
    TBitmap source(picture.copy());
    TBitmap result(cell, cell, TPixelFormat::pf24bit);
    ResampleBilinear(source, result);
    return result.Image();
}

// The expected image and mask of a cell too small to draw; white is transparent in a mask.
QImage white(int cell)
{
    QImage image(cell, cell, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Compares count, size and each image as shown on white; masks are not compared directly.
bool sameImagesShown(const TImageList &a, const TImageList &b)
{
    if (a.Count() != b.Count() || a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int i = 0; i < a.Count(); ++i) {
        if (!samePixels(a.ShownImage(i), b.ShownImage(i)))
            return false;
    }
    return true;
}

} // namespace

class TestImageListEx : public QObject
{
    Q_OBJECT
private:
    // Temporary home; startsWithItsDefaults expects the documents folder to resolve to its
    // Documents subfolder.
    QTemporaryDir m_home;
    // Remade for each test; folder() is where lists resolve application-relative external files,
    // and boxes collects reported message boxes.
    std::unique_ptr<TestSeams> m_seams;
    // Sender and event id pairs recorded by the global event hook that init installs.
    QList<QPair<QObject *, int>> m_events;

private Q_SLOTS:
    void initTestCase()
    {
        // The documents folder is looked up by every new list; it must not
        // be the real one.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // Config lookups are moved under the temporary home as well.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + "/.config"));
    }

    void init()
    {
        // A new instance per test, so a message box shown in one test never counts in another.
        m_seams = std::make_unique<TestSeams>();
        m_events.clear();
        // The hook captures this and must be cleared in cleanup before the test object goes away.
        GlobalCfg.Global_OnVimoCompGeneralEvent
            = [this](QObject *sender, int id, QObject *, QObject *, QVariant &) {
                  m_events.append({ sender, id });
              };
    }

    void cleanup()
    {
        GlobalCfg.Global_OnVimoCompGeneralEvent = nullptr;
        // Several tests set crCross, and the resize tests expect crDefault afterwards, so the
        // cursor is put back to a known state.
        Screen::SetCursor(crDefault);
        m_seams.reset();
    }

    // ---- cell size

    void cellSizeFollowsTheRatio_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("expected"); // 0: no size, nothing to do

        // Ratio times edge, rounded, gives the cell: 16 by 1.5 gives 24.
        QTest::addRow("same") << 16 << 1.0 << 16;
        QTest::addRow("half again") << 16 << 1.5 << 24;
        QTest::addRow("threshold") << 16 << 1.75 << 28;
        QTest::addRow("half") << 16 << 0.5 << 8;
        // 5 by 1.5 is 7.5, and half rounds to even, giving 8.
        QTest::addRow("half up to even") << 5 << 1.5 << 8; // 7.5
        // 3 by 1.5 is 4.5, rounded to even giving 4, not 5.
        QTest::addRow("half down to even") << 3 << 1.5 << 4; // 4.5
        // 16 by 1.53125 is exactly 24.5, which rounds to even at 24.
        QTest::addRow("24.5 to even") << 16 << 1.53125 << 24;
        // 16 by 0.01 is 0.16, which rounds to 0 but is raised to one pixel.
        QTest::addRow("at least a pixel") << 16 << 0.01 << 1;
        QTest::addRow("zero") << 16 << 0.0 << 0;
        QTest::addRow("negative") << 16 << -2.0 << 0;
        // NaN, infinity and 16 by 2e8, which is 3.2e9 and beyond an int, all give no size.
        QTest::addRow("not a number") << 16 << qQNaN() << 0;
        QTest::addRow("infinite") << 16 << qInf() << 0;
        QTest::addRow("beyond an int") << 16 << 2e8 << 0;
    }

    void cellSizeFollowsTheRatio()
    {
        QFETCH(int, edge);
        QFETCH(double, ratio);
        QFETCH(int, expected);
        // An empty optional means the ratio gives no usable size.
        const std::optional<QSize> size = ResizedCellSize(edge, edge, ratio);
        QCOMPARE(size.has_value(), expected > 0);
        if (size)
            QCOMPARE(*size, QSize(expected, expected));
    }

    // ---- resizing

    void resizesFromTheUnscaledImages_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("minScale");
        QTest::addColumn<int>("cell");
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<int>("shift"); // of a centred image: margin, or crop when negative

        // A ratio of 1 keeps the 16-pixel cell, so the test expects no change signal and untouched
        // images.
        QTest::addRow("same size") << 1.0 << 1.75 << 16 << Placement::Unchanged << 0;
        // Below minScale the image keeps its size and is centred: (24 - 16) / 2 = 4 pixels of
        // margin.
        QTest::addRow("larger cells") << 1.5 << 1.75 << 24 << Placement::Centred << 4;
        // 16 by 1.7 is 27.2, so the cell is 27 and the margin (27 - 16) / 2 = 5.5 is drawn at 5.
        QTest::addRow("odd margin") << 1.7 << 1.75 << 27 << Placement::Centred << 5;
        QTest::addRow("rounded to even") << 1.53125 << 1.75 << 24 << Placement::Centred << 4;
        // Cells smaller than the image crop it equally on both sides: (8 - 16) / 2 = -4.
        QTest::addRow("smaller cells crop") << 0.5 << 1.75 << 8 << Placement::Centred << -4;
        QTest::addRow("slightly smaller") << 0.75 << 1.75 << 12 << Placement::Centred << -2;
        // A ratio equal to minScale already stretches rather than centring.
        QTest::addRow("threshold stretches") << 1.75 << 1.75 << 28 << Placement::Stretched << 0;
        QTest::addRow("double") << 2.0 << 1.75 << 32 << Placement::Stretched << 0;
        // Lowering minScale to 1.2 makes the same 1.5 that centred above stretch instead.
        QTest::addRow("lower threshold") << 1.5 << 1.2 << 24 << Placement::Stretched << 0;
        // With minScale at 0.25 a shrink to half is stretched too, since 0.5 is at least 0.25.
        QTest::addRow("shrinking when allowed") << 0.5 << 0.25 << 8 << Placement::Stretched << 0;
        // 16 by 0.125 is a 2-pixel cell, for which image and mask are expected to be all white.
        QTest::addRow("too small to draw") << 0.125 << 1.75 << 2 << Placement::Blank << 0;
    }

    void resizesFromTheUnscaledImages()
    {
        QFETCH(double, ratio);
        QFETCH(double, minScale);
        QFETCH(int, cell);
        QFETCH(Placement, placement);
        QFETCH(int, shift);
        QObject form;
        TvImageListEx *list = sampleList(&form);
        // Set after loading; it changes only how ResizeImages treats later ratios.
        list->SetMinScaleToResize(minScale);
        const TImageList &originals = list->OriginalImages();
        QSignalSpy changes(list, &TImageList::Change);

        list->ResizeImages(ratio);

        QCOMPARE(list->Width(), cell);
        QCOMPARE(list->Height(), cell);
        QCOMPARE(list->Count(), 2);
        // One change signal per real resize, none when the size stays the same.
        QCOMPARE(changes.count(), placement == Placement::Unchanged ? 0 : 1);
        for (int i = 0; i < 2; ++i) {
            QImage image, mask;
            switch (placement) {
            case Placement::Unchanged:
                QVERIFY(samePixels(list->Image(i).Image(), originals.Image(i).Image()));
                // Skips the image and mask comparison at the end of the loop body, which is only
                // for cells that changed.
                continue;
            case Placement::Centred:
                image = shifted(onWhite(originals, i), cell, shift);
                // The mask is shifted onto white too, so the area the picture does not reach is
                // transparent as well as white.
                mask = shifted(maskOf(originals, i), cell, shift);
                break;
            case Placement::Stretched:
                image = resampled(onWhite(originals, i), cell);
                mask = resampled(maskOf(originals, i), cell);
                // The corners stay where they were.
                QCOMPARE(list->Image(i).Image().pixel(0, 0), onWhite(originals, i).pixel(0, 0));
                break;
            case Placement::Blank:
                image = mask = white(cell);
                break;
            }
            QVERIFY2(samePixels(list->Image(i).Image(), image), qPrintable(QString::number(i)));
            QVERIFY2(samePixels(list->Mask(i).Image(), mask), qPrintable(QString::number(i)));
        }
        // The unscaled copy is untouched.
        QCOMPARE(originals.Width(), 16);
        QCOMPARE(originals.Count(), 2);
    }

    void resizingAgainStartsFromTheOriginals()
    {
        QObject form;
        TvImageListEx *list = sampleList(&form);
        TImageList loaded;
        fillSample(loaded);

        // A half-size step loses detail, so doubling again matches the first doubling only if
        // every resize starts from the unscaled images.
        list->ResizeImages(2.0);
        const QImage doubled = list->Image(0).Image();
        list->ResizeImages(0.5);
        list->ResizeImages(2.0);
        QVERIFY(samePixels(list->Image(0).Image(), doubled));

        // Back at a ratio of 1 the list shows exactly what it loaded.
        list->ResizeImages(1.0);
        QVERIFY(sameImagesShown(*list, loaded));
    }

    void resizingUsesTheOriginalsTakenAtLoad()
    {
        QObject form;
        TvImageListEx *list = sampleList(&form);
        // Added after load, this image is not among the originals, so resizing gives two images
        // again.
        list->Add(TBitmap(quadrants(16, 16)));
        list->ResizeImages(1.5);
        QCOMPARE(list->Count(), 2);

        list->ResizeImages(1.0);
        list->Add(TBitmap(quadrants(16, 16)));
        // Taken at ratio 1 with three images, these become the new originals, so the next resize
        // keeps all three.
        list->StoreAsOriginalImages();
        list->ResizeImages(1.5);
        QCOMPARE(list->Count(), 3);
    }

    void resizingShowsTheHourglassThenTheDefaultCursor()
    {
        QObject form;
        TvImageListEx *list = sampleList(&form);
        Screen::SetCursor(crCross);
        QList<TCursor> whileChanging;
        // Records the cursor at each change signal, that is, while the update is in progress.
        connect(list, &TImageList::Change, [&] { whileChanging.append(Screen::Cursor()); });

        list->ResizeImages(1.5);
        // The test expects the hourglass during the change and crDefault after it, not the crCross
        // set before.
        QCOMPARE(whileChanging, QList<TCursor> { crHourGlass });
        QCOMPARE(Screen::Cursor(), crDefault);
    }

    void aFailedResizeEndsTheUpdateAndTheHourglass()
    {
        QObject form;
        TvImageListEx *list = sampleList(&form);
        Screen::SetCursor(crCross);
        QSignalSpy changes(list, &TImageList::Change);

        // Cells far too large for memory.
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, list->ResizeImages(1e7));
        // The cursor is reset even though the resize threw.
        QCOMPARE(Screen::Cursor(), crDefault);
        QCOMPARE(changes.count(), 1);
        // A change signal for this means no update was left open by the failed resize.
        list->SetBkColor(clRed);
        QCOMPARE(changes.count(), 2); // no update left open

        // The list can still be resized back from its unharmed originals.
        list->ResizeImages(1.0);
        TImageList loaded;
        fillSample(loaded);
        QVERIFY(sameImagesShown(*list, loaded));
    }

    // ---- life cycle

    void keepsTheLoadedListAsItsOriginals()
    {
        QObject form;
        auto *list = LoadComponent(new TvImageListEx(&form), [](TvImageListEx &l) {
            l.SetSize(20, 12);
            l.SetColorDepth(TColorDepth::cd24Bit);
            l.SetBkColor(clRed);
            l.SetBlendColor(clBlue);
            l.SetMasked(false);
            l.Add(TBitmap(quadrants(20, 12)), TBitmap(cornerMask(20, 12)));
        });
        const TImageList &originals = list->OriginalImages();
        // The unscaled copy is a child object of the list.
        QCOMPARE(originals.parent(), list);
        QCOMPARE(originals.ColorDepth(), TColorDepth::cd24Bit);
        QCOMPARE(originals.BkColor(), clRed);
        QCOMPARE(originals.BlendColor(), clBlue);
        QCOMPARE(originals.Masked(), false);
        QVERIFY(sameImagesShown(originals, *list));
        QVERIFY(samePixels(originals.Mask(0).Image(), list->Mask(0).Image()));
    }

    void startsWithItsDefaults()
    {
        TvImageListEx list;
        QCOMPARE(list.StoreToDFM(), true);
        QCOMPARE(list.StoreToExternalFile(), false);
        QCOMPARE(list.ExternalFileName(), QString());
        // The design-time folder defaults to the documents folder under the temporary home.
        QCOMPARE(list.ExternalFileDesignTimeDir(), m_home.path() + "/Documents/");
        QCOMPARE(list.MinScaleToResize(), 1.75);
        QCOMPARE(list.OriginalImages().Count(), 0);
    }

    void announcesCreationAndLoading()
    {
        QObject form;
        // Creation is announced from the constructor, loading only when Loaded is called.
        auto *list = new TvImageListEx(&form);
        QCOMPARE(m_events, (QList<QPair<QObject *, int>> { { list, VCGE_ComponentCreated } }));
        list->Loaded();
        QCOMPARE(m_events,
            (QList<QPair<QObject *, int>> {
                { list, VCGE_ComponentCreated }, { list, VCGE_ComponentLoaded } }));
    }

    // ---- external file

    void namesItsExternalFile_data()
    {
        QTest::addColumn<QString>("owner"); // empty: no owner
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("designing");
        QTest::addColumn<QString>("designDir");
        QTest::addColumn<QString>("expected"); // "app/", "design/" or "documents/" + name

        // Builds one data row from plain strings; the expected value's prefix is replaced with a
        // real folder in the test.
        auto row = [](const char *name, const char *owner, const char *fileName, bool designing,
                       const char *designDir, const char *expected) {
            QTest::addRow("%s", name) << QString(owner) << QString(fileName) << designing
                                      << QString(designDir) << QString(expected);
        };
        // Without its own file name the list uses owner, underscore, list name and .rsc in the
        // application folder.
        row("owner and list", "DlgMain", "", false, "", "app/DlgMain_ImgDlgEna.rsc");
        row("own name", "DlgMain", "buttons.rsc", false, "", "app/buttons.rsc");
        row("own name in a subfolder", "DlgMain", "pics/b.rsc", false, "", "app/pics/b.rsc");
        // With no owner only the list's name is used.
        row("no owner", "", "", false, "", "app/ImgDlgEna.rsc");
        row("designing", "DlgMain", "", true, "design", "design/DlgMain_ImgDlgEna.rsc");
        row("designing, own name", "DlgMain", "b.rsc", true, "design", "design/b.rsc");
        // Designing with no design-time folder falls back to the documents folder.
        row("designing, no folder", "DlgMain", "", true, "", "documents/DlgMain_ImgDlgEna.rsc");
    }

    void namesItsExternalFile()
    {
        QFETCH(QString, owner);
        QFETCH(QString, fileName);
        QFETCH(bool, designing);
        QFETCH(QString, designDir);
        QFETCH(QString, expected);
        QTemporaryDir design;
        QObject form;
        form.setObjectName(owner);
        // An empty owner gives the list no parent at all.
        DesignedList list(owner.isEmpty() ? nullptr : &form);
        list.setObjectName(QStringLiteral("ImgDlgEna"));
        list.SetExternalFileName(fileName);
        if (designing)
            list.design();
        list.SetExternalFileDesignTimeDir(
            designDir.isEmpty() ? QString() : design.path() + "/" + designDir);

        // The placeholders become the seams folder, the temporary design folder and the temporary
        // documents folder.
        expected.replace(QLatin1String("app/"), m_seams->folder());
        expected.replace(QLatin1String("design/"), design.path() + "/design/");
        expected.replace(QLatin1String("documents/"), m_home.path() + "/Documents/");
        QCOMPARE(list.GetExternalFilePath(false), expected);
        // Its folder is made on the way, also for reading.
        QVERIFY(QFileInfo(expected).dir().exists());
    }

    void writesOneZlibStreamOfTheStoredList()
    {
        QObject form;
        form.setObjectName(QStringLiteral("DlgMain"));
        TvImageListEx *list = sampleList(&form);
        // The write returns the path it used.
        const QString path = list->WriteExternalFile();
        QCOMPARE(path, m_seams->folder() + "DlgMain_ImgDlgEna.rsc");

        const QByteArray packed = fileBytes(path);
        QCOMPARE(packed.left(2), QByteArray("\x78\x9C")); // zlib, default level
        bool wholeFile = false;
        // Inflating the file must give back exactly the uncompressed stored list, with wholeFile
        // set.
        QCOMPARE(ZStreamInMemory(packed, DecompressStreamZ, &wholeFile), storedBytes(*list));
        QVERIFY(wholeFile);
        // The file is byte for byte what in-memory compression of the stored list produces.
        QCOMPARE(packed, compressed(storedBytes(*list)));
        // No other file is left in the folder beside the written one.
        QCOMPARE(QDir(m_seams->folder()).entryList(QDir::Files),
            QStringList { "DlgMain_ImgDlgEna.rsc" });
    }

    void loadsItsImagesFromTheExternalFile()
    {
        QObject form;
        form.setObjectName(QStringLiteral("DlgMain"));
        // A first list writes the file; a second list of the same names, set to use the file, then
        // loads it.
        sampleList(&form)->WriteExternalFile();

        TvImageListEx *list = listFromFile(&form);
        TImageList sample;
        fillSample(sample);
        QVERIFY(sameImagesShown(*list, sample));
        QVERIFY(sameImagesShown(list->OriginalImages(), sample));
        // A successful read reports nothing.
        QVERIFY(m_seams->boxes.isEmpty());
        // The images loaded from the file are the ones resizing starts from.
        list->ResizeImages(1.5);
        QCOMPARE(list->Count(), 2);
    }

    void ignoresTheFileUnlessAskedTo()
    {
        QObject form;
        form.setObjectName(QStringLiteral("DlgMain"));
        // The file exists, but this list is not set to use it, so it keeps its own single image.
        sampleList(&form)->WriteExternalFile();
        auto *list = LoadComponent(new TvImageListEx(&form), [](TvImageListEx &l) {
            l.setObjectName(QStringLiteral("ImgDlgEna"));
            l.Add(TBitmap(quadrants(16, 16)));
        });
        QCOMPARE(list->Count(), 1);
    }

    void twoListsOnOneFormUseTwoFiles()
    {
        QObject form;
        form.setObjectName(QStringLiteral("DlgMain"));
        TvImageListEx *enabled = sampleList(&form, QStringLiteral("ImgDlgEna"));
        auto *disabled = LoadComponent(new TvImageListEx(&form), [](TvImageListEx &l) {
            l.setObjectName(QStringLiteral("ImgDlgDis"));
            l.SetSize(10, 10);
            l.Add(TBitmap(quadrants(10, 10)));
        });
        enabled->WriteExternalFile();
        disabled->WriteExternalFile();

        QObject later;
        later.setObjectName(QStringLiteral("DlgMain"));
        // A later form with the same name finds each list's own file by the list's name.
        QVERIFY(sameImagesShown(*listFromFile(&later, QStringLiteral("ImgDlgEna")), *enabled));
        QVERIFY(sameImagesShown(*listFromFile(&later, QStringLiteral("ImgDlgDis")), *disabled));
    }

    void storesItsFileOnlyWithImages_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<int>("images");
        QTest::addColumn<bool>("stored");
        // The test expects the file counted as stored only when the list uses it and has images.
        QTest::addRow("file and images") << true << 2 << true;
        QTest::addRow("file, no images") << true << 0 << false;
        QTest::addRow("images, no file") << false << 2 << false;
    }

    void storesItsFileOnlyWithImages()
    {
        QFETCH(bool, toFile);
        QFETCH(int, images);
        QFETCH(bool, stored);
        TvImageListEx list;
        list.SetStoreToExternalFile(toFile);
        for (int i = 0; i < images; ++i)
            list.Add(TBitmap(quadrants(16, 16)));
        QCOMPARE(list.ExternalFileStored(), stored);
    }

    void aFailedWriteKeepsTheOldFile()
    {
        QObject form;
        form.setObjectName(QStringLiteral("DlgMain"));
        const QString path = sampleList(&form)->WriteExternalFile();
        const QByteArray before = fileBytes(path);

        // A cell wider than the stored form holds cannot be written.
        auto *tooWide = new TvImageListEx(&form);
        tooWide->setObjectName(QStringLiteral("ImgDlgEna"));
        // A width of 32768 with a one-pixel height keeps the image small in memory while still
        // exceeding what the stored form holds.
        tooWide->SetSize(32768, 1);
        tooWide->Add(TBitmap(quadrants(32768, 1)));
        try {
            tooWide->WriteExternalFile();
            QFAIL("the write succeeded");
        } catch (const EWriteError &e) {
            // The failure surfaces as EWriteError with this message.
            QCOMPARE(QString::fromUtf8(e.what()), "Failed to write ImageList data to stream");
        }
        // The earlier file keeps its bytes and is still the only file in the folder.
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(m_seams->folder()).entryList(QDir::Files),
            QStringList { "DlgMain_ImgDlgEna.rsc" });
    }

    void aFolderThatCannotBeMadeFailsOnlyTheWrite()
    {
        // A plain file named blocker sits where the folder blocker/ would have to be made.
        writeFile(m_seams->folder() + "blocker", "a file in the folder's way");
        QObject form;
        TvImageListEx *list = sampleList(&form);
        list->SetExternalFileName(QStringLiteral("blocker/buttons.rsc"));
        try {
            list->WriteExternalFile();
            QFAIL("the write succeeded");
        } catch (const EWriteError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), "Failed to write ImageList data to stream");
        }
        // Reading from the same unusable path does not throw here and leaves both images in place.
        list->ReadExternalFile();
        QCOMPARE(list->Count(), 2);
    }

    void aFileWithoutImagesKeepsTheBuiltInOnes_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message"); // what is reported; empty: nothing

        TImageList sample;
        fillSample(sample);
        // A valid compressed sample list, from which the damaged rows are cut.
        const QByteArray packed = compressed(storedBytes(sample));
        const QString readFail = QStringLiteral("Failed to read ImageList data from stream");
        auto row = [](const char *name, bool present, const QByteArray &file, QString message) {
            QTest::addRow("%s", name) << present << file << message;
        };
        // A missing file and an empty stream are the only silent cases.
        row("missing", false, QByteArray(), QString());
        row("holding nothing", true, compressed(QByteArray()), QString());
        // Text that is no zlib data reports the inflater's header error.
        row("not zlib data", true, "this is no image list", "incorrect header check");
        const QString endsEarly = QStringLiteral("Komprimovaná data končí předčasně.");
        row("zlib stream cut short", true, packed.left(packed.size() / 2), endsEarly);
        // An empty file reports the same message as a stream that ends early.
        row("empty file", true, QByteArray(), endsEarly);
        // Valid zlib holding something that is not an image list fails at reading the list.
        row("other data", true, compressed("hello"), readFail);
        // 64 << 20 is 67108864 bytes; one byte more inflates past the limit named in the message.
        row("inflating without end", true, compressed(QByteArray((64 << 20) + 1, '\0')),
            QStringLiteral("Obsah je větší než 67108864 bajtů."));
        // The first 100 bytes of a real stored list: it starts correctly but ends too soon.
        row("stored list cut short", true, compressed(storedBytes(sample).left(100)), readFail);
    }

    void aFileWithoutImagesKeepsTheBuiltInOnes()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        if (present)
            writeFile(m_seams->folder() + "DlgMain_ImgDlgEna.rsc", file);
        QObject form;
        form.setObjectName(QStringLiteral("DlgMain"));

        TvImageListEx *list = listFromFile(&form);
        // Whatever went wrong, the built-in 8 x 4 image stays, in the list and in its originals.
        QCOMPARE(list->Width(), 8);
        QCOMPARE(list->Count(), 1);
        QCOMPARE(list->OriginalImages().Count(), 1);
        // Loading is still announced after a failed read.
        QCOMPARE(m_events.last(), (QPair<QObject *, int> { list, VCGE_ComponentLoaded }));
        if (message.isEmpty()) {
            QVERIFY(m_seams->boxes.isEmpty());
            return;
        }
        // Each damaged file is reported once, as a critical message box containing the cause.
        QCOMPARE(m_seams->boxes.size(), 1);
        QCOMPARE(m_seams->boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(m_seams->boxes[0].text.contains(message), qPrintable(m_seams->boxes[0].text));

        // Read on its own, the file's failure passes to the caller.
        try {
            list->ReadExternalFile();
            QFAIL("the damaged file was read");
        } catch (const std::exception &e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(message));
        }
        // The failed read leaves the single built-in image in place.
        QCOMPARE(list->Count(), 1);
    }
};

QTEST_MAIN(TestImageListEx)
#include "tst_imagelistex.moc"
