/*
 * Tests the glyph cache GlobalGlyphs, which a TVimoCompKit fills when it is created and empties
 * when it is destroyed. The cache holds one bitmap per glyph index loaded from the BMP resources.
 * BmpFromIndex gives either the cached bitmap, a replacement, or a copy scaled into the shared
 * ResizedBmp or StyleBmp. Replacements come from a TvCustomGlyphs component passed to the call or
 * from the one registered as global in GlobalCfg.Global_CustomGlyphs. The index methods map grid
 * states and button names onto glyph indexes. The grid look style table is checked too: names and
 * colours, and system colours resolved through a palette.
 */
#include "VimoCompGlobalCfg.h"
#include "VimoCompGlyphs.h"
#include "VimoCompGridStyles.h"
#include "testseams.h"
#include "vcanvas.h"
#include "vkitstartup.h"

#include <QApplication>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

// Declared as metatypes so the two enums can be QTest data columns.
Q_DECLARE_METATYPE(TDataSetState)
Q_DECLARE_METATYPE(TGridLookStyles)

namespace {

TBitmap Filled(int width, int height, TColor colour)
{
    TBitmap bitmap(width, height);
    // The default pixel format of TBitmap is used; only the colour matters to these tests.
    bitmap.Image().fill(ColorToQColor(colour));
    return bitmap;
}

// A component with every replacement glyph set to a 5 x 5 bitmap.
std::unique_ptr<TvCustomGlyphs> AllReplaced(TColor colour)
{
    auto glyphs = std::make_unique<TvCustomGlyphs>();
    // Covers each of the CustomGlyphCount kinds, so the tests can check which indexes take no
    // replacement at all.
    for (int kind = 0; kind < CustomGlyphCount; ++kind)
        glyphs->SetGlyph(TCustomGlyph(kind), Filled(5, 5, colour));
    return glyphs;
}

// The bits per pixel and the compression stored in a glyph resource's header.
struct BmpHeader
{
    // The defaults differ from every expected value, so a resource that can't be read fails both
    // comparisons.
    int bitsPerPixel = 0;
    int compression = -1;
};

BmpHeader ReadHeader(const QString &name)
{
    QFile file(QStringLiteral(":/vimocomp/glyphs/%1.bmp").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // 54 bytes are the 14-byte BMP file header plus the 40-byte info header.
    const QByteArray data = file.read(54);
    if (data.size() < 54 || !data.startsWith("BM"))
        return {};
    // In that layout the 16-bit bits-per-pixel field is at offset 28 and the 32-bit compression
    // field at offset 30.
    return { qFromLittleEndian<quint16>(data.constData() + 28),
        int(qFromLittleEndian<quint32>(data.constData() + 30)) };
}

} // namespace

class TestKitGlyphs : public QObject
{
    Q_OBJECT

    TestSeams m_seams;
    // Each test gets a fresh kit; the first test shows that creating one loads the cache and sets
    // these values.
    std::unique_ptr<TVimoCompKit> m_kit;

private Q_SLOTS:
    void init() { m_kit = std::make_unique<TVimoCompKit>(); }
    void cleanup() { m_kit.reset(); }

    // The glyph cache

    void startupLoadsTheCacheAndShutdownFreesIt()
    {
        // Values the kit's startup sets.
        QCOMPARE(GlobalGlyphs.MinScaleRatioWhenResized, 1.5);
        QCOMPARE(GlobalGlyphs.ScaleRatioStepForResize, 0.5);
        QVERIFY(!GlobalGlyphs.UseStyleCheckbox);
        QCOMPARE(int(GlobalGlyphs.BmpArray.size()), GlyphCount);
        QCOMPARE(GridLookStyles[TGridLookStyles::grsKhaki].StyleName, QStringLiteral("Khaki"));
        // Destroying the kit empties the cache, drops both shared bitmaps and clears the style
        // names.
        m_kit.reset();
        QVERIFY(GlobalGlyphs.BmpArray.empty());
        QVERIFY(!GlobalGlyphs.ResizedBmp && !GlobalGlyphs.StyleBmp);
        QVERIFY(GridLookStyles[TGridLookStyles::grsKhaki].StyleName.isEmpty());
        // With the cache empty, a lookup gives null rather than failing.
        QVERIFY(!GlobalGlyphs.BmpFromIndex(0, 1.0, nullptr));
    }

    void glyphLoadedAtItsSize_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bits");
        const struct
        {
            const char *name;
            int width, height, bits;
        } glyphs[GlyphCount] = {
            { "VDBMARKUP", 11, 11, 4 },
            { "VDBMARKDOWN", 11, 11, 4 },
            { "VDBCHECKEMPTY", 11, 11, 4 },
            { "VDBCHECKED", 11, 11, 4 },
            { "VDBMEMOEMPTY1", 16, 11, 8 },
            { "VDBMEMOEMPTY2", 16, 11, 8 },
            { "VDBMEMOEMPTY3", 16, 11, 8 },
            { "VDBMEMO1", 16, 11, 8 },
            { "VDBMEMO2", 16, 11, 8 },
            { "VDBMEMO3", 16, 11, 8 },
            { "VDBPICTUREEMPTY1", 16, 11, 8 },
            { "VDBPICTUREEMPTY2", 16, 11, 8 },
            { "VDBPICTUREEMPTY3", 16, 11, 8 },
            { "VDBPICTURE1", 16, 11, 8 },
            { "VDBPICTURE2", 16, 11, 8 },
            { "VDBPICTURE3", 16, 11, 8 },
            { "VDBTITLEEXSUM", 6, 11, 4 },
            { "VDBTITLEEXFILTERED", 6, 11, 4 },
            { "VDBINDICBROWSE", 6, 11, 4 },
            { "VDBINDICEDIT", 6, 11, 4 },
            { "VDBINDICINSERT", 6, 11, 4 },
            { "VDBINDICREADONLY", 6, 11, 4 },
            { "VDBINDICSELECTED", 6, 11, 4 },
            { "VDBINDICSELACTIVE", 6, 11, 4 },
            { "VDBFILTERBTN", 12, 10, 8 },
            { "VDBFILTERBTNA", 12, 10, 8 },
            { "VDBFILTERBAR", 8, 8, 8 },
            { "VDBFILTERBARC", 8, 8, 8 },
            { "VBTNCBADD12", 12, 12, 4 },
            { "VBTNCBINS12", 12, 12, 4 },
            { "VBTNFORMAT10", 12, 10, 4 },
            { "VBTNEDITWIN10", 12, 10, 4 },
            { "VBTNSEEK16", 16, 16, 8 },
            { "VBTNERASE16", 16, 16, 8 },
            { "VDBLOOKUPDETAIL12", 12, 12, 8 },
            { "VDBLOOKUPSELECT12", 12, 12, 4 },
        };
        for (int i = 0; i < GlyphCount; ++i)
            QTest::newRow(glyphs[i].name)
                << i << glyphs[i].width << glyphs[i].height << glyphs[i].bits;
    }
    void glyphLoadedAtItsSize()
    {
        QFETCH(int, index);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bits);
        // The data tag is the resource name, so it checks GlyphResourceName too.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QCOMPARE(GlyphResourceName(index), name);

        const BmpHeader header = ReadHeader(name);
        QCOMPARE(header.bitsPerPixel, bits);
        // Compression 0 is the uncompressed BMP form.
        QCOMPARE(header.compression, 0);

        const TBitmap &glyph = *GlobalGlyphs.BmpArray[index];
        QCOMPARE(glyph.Width(), width);
        QCOMPARE(glyph.Height(), height);
        // Every pixel as Qt's own reader reads the resource.
        const QImage byQt(QStringLiteral(":/vimocomp/glyphs/%1.bmp").arg(name), "BMP");
        // The glyph may be stored in another format, so Qt's reading is converted to it before
        // comparing every pixel.
        QCOMPARE(glyph.Image(), byQt.convertToFormat(glyph.Image().format()));
        // Indexes 2 and 3 are the two check-box glyphs, the only ones drawn opaque.
        const bool checkBox = index == 2 || index == 3;
        QCOMPARE(glyph.Transparent(), !checkBox);

        // Drawn onto a surface, a transparent glyph leaves its bottom-left
        // corner alone and still shows something; a check box covers all.
        const TColor surface = RGBColor(1, 2, 3);
        TBitmap target = Filled(width, height, surface);
        {
            TCanvas canvas(target);
            canvas.Draw(0, 0, glyph);
        }
        int drawn = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                drawn += target.Pixel(x, y) != surface;
        if (checkBox) {
            QCOMPARE(drawn, width * height);
        } else {
            QCOMPARE(target.Pixel(0, height - 1), surface);
            QVERIFY(drawn > 0);
        }
    }

    void recalcScaleRatio_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("expected");
        QTest::newRow("1.0") << 1.0 << 1.0;
        // Ratios below the 1.5 minimum fall back to 1.0, so 1.49 gives 1.0.
        QTest::newRow("1.49") << 1.49 << 1.0;
        QTest::newRow("1.5") << 1.5 << 1.5;
        // Others are cut down to a multiple of the 0.5 step: 1.99 gives 1.5 and 3.7 gives 3.5.
        QTest::newRow("1.99") << 1.99 << 1.5;
        QTest::newRow("2.0") << 2.0 << 2.0;
        QTest::newRow("3.7") << 3.7 << 3.5;
        QTest::newRow("below 1") << 0.5 << 1.0;
        // Invalid or infinite ratios also give 1.0.
        QTest::newRow("not a number") << std::nan("") << 1.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0;
    }
    void recalcScaleRatio()
    {
        QFETCH(double, ratio);
        QTEST(GlobalGlyphs.RecalcScaleRatio(ratio), "expected");
    }

    void zeroStepLeavesRatiosUncut()
    {
        GlobalGlyphs.ScaleRatioStepForResize = 0;
        // With a zero step nothing is cut: 1.7 is at least the minimum and stays as it is.
        QCOMPARE(GlobalGlyphs.RecalcScaleRatio(1.7), 1.7);
    }

    void scaledWidths_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("sortWidth");
        QTest::addColumn<int>("filterWidth");
        // The sort glyph is 11 wide and the filter button 12 wide; both are multiplied by the
        // ratio and rounded half to even.
        QTest::newRow("unscaled") << 1.0 << 11 << 12;
        QTest::newRow("1.5: 16.5 rounds to the even 16") << 1.5 << 16 << 18;
        QTest::newRow("2.5: 27.5 rounds to the even 28") << 2.5 << 28 << 30;
    }
    void scaledWidths()
    {
        QFETCH(double, ratio);
        QTEST(GlobalGlyphs.SortWidth(ratio), "sortWidth");
        QTEST(GlobalGlyphs.FilterWidth(ratio), "filterWidth");
    }

    void widthsIgnoreReplacements()
    {
        TvCustomGlyphs global;
        global.SetSortUp(Filled(40, 11, clRed));
        global.SetUseAsGlobalGlyphs(true);
        // The width comes from the cached glyph even when the global replacement is 40 wide.
        QCOMPARE(GlobalGlyphs.SortWidth(1.0), 11);
    }

    void smallRatioGivesTheCachedGlyph()
    {
        // Below the minimum ratio the cached bitmap itself is returned, not a copy.
        QCOMPARE(GlobalGlyphs.BmpFromIndex(0, 1.25, nullptr), GlobalGlyphs.BmpArray[0].get());
    }

    void ratioTwoGivesAScaledCopy()
    {
        const TBitmap &glyph = *GlobalGlyphs.BmpArray[0];
        const TBitmap *scaled = GlobalGlyphs.BmpFromIndex(0, 2.0, nullptr);
        QVERIFY(scaled);
        // The scaled copy lives in the cache's one shared ResizedBmp.
        QCOMPARE(scaled, GlobalGlyphs.ResizedBmp.get());
        QCOMPARE(scaled->Width(), 22);
        QCOMPARE(scaled->Height(), 22);
        QVERIFY(scaled->Transparent());
        QCOMPARE(scaled->TransparentColor(), glyph.TransparentColor());
        for (int y = 0; y < glyph.Height(); ++y)
            for (int x = 0; x < glyph.Width(); ++x)
                QCOMPARE(scaled->Pixel(2 * x + 1, 2 * y + 1), glyph.Pixel(x, y));
    }

    void scaledCopyFollowsEachCall()
    {
        // Index 32 is 16 wide, so the copy is 32 wide.
        const TBitmap *first = GlobalGlyphs.BmpFromIndex(32, 2.0, nullptr);
        QCOMPARE(first->Width(), 32);
        const TBitmap *second = GlobalGlyphs.BmpFromIndex(3, 1.5, nullptr);
        // The second call reuses the same ResizedBmp and overwrites the first result, so a caller
        // must use a result before the next call.
        QCOMPARE(second, first);
        QCOMPARE(second->Width(), 16); // 11 x 1.5 = 16.5, halves to even
        // The copy takes the transparency of its source, the opaque check box.
        QVERIFY(!second->Transparent());
    }

    void scaledReplacementKeepsItsAlpha()
    {
        TBitmap source(4, 4, TPixelFormat::pf32bit);
        source.Image().fill(QColor(200, 0, 0, 0));
        source.Image().setPixelColor(1, 1, QColor(0, 0, 255, 128));
        TvCustomGlyphs given;
        given.SetSortDown(source);
        // A replacement is scaled in the same way as a cached glyph.
        const TBitmap *scaled = GlobalGlyphs.BmpFromIndex(1, 2.0, &given);
        QCOMPARE(scaled->Width(), 8);
        QCOMPARE(scaled->Image().pixelColor(0, 0).alpha(), 0);
        // Source pixel (1, 1) turns into the block from (2, 2) to (3, 3), with its partial alpha
        // kept.
        QCOMPARE(scaled->Image().pixelColor(3, 3), QColor(0, 0, 255, 128));
    }

    void hugeRatioGivesNoBitmap()
    {
        // A ratio this large gives no bitmap, and the width saturates at the largest int instead
        // of overflowing.
        QVERIFY(!GlobalGlyphs.BmpFromIndex(0, 1e12, nullptr));
        QCOMPARE(GlobalGlyphs.SortWidth(1e12), std::numeric_limits<int>::max());
    }

    void indexWithoutGlyph_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("ellipsis") << 101;
        // 36 is GlyphCount, one past the last cached index.
        QTest::newRow("one past the last") << 36;
        QTest::newRow("negative") << -1;
    }
    void indexWithoutGlyph()
    {
        QFETCH(int, index);
        QVERIFY(!GlobalGlyphs.BmpFromIndex(index, 1.0, nullptr));
        // The scaled path gives null as well, not only the cached one.
        QVERIFY(!GlobalGlyphs.BmpFromIndex(index, 2.0, nullptr));
    }

    void ellipsisFromTheGlobalGlyphs()
    {
        TvCustomGlyphs global;
        global.SetUseAsGlobalGlyphs(true);
        // The ellipsis has no cached glyph, so while no replacement is set it gives null.
        QVERIFY(!GlobalGlyphs.BmpFromIndex(101, 1.0, nullptr));
        global.SetBtnEllipsis(Filled(7, 5, clRed));
        QCOMPARE(GlobalGlyphs.BmpFromIndex(101, 1.0, nullptr), &global.BtnEllipsis());
        // A replacement scales like any glyph: 7 x 2 gives 14.
        QCOMPARE(GlobalGlyphs.BmpFromIndex(101, 2.0, nullptr)->Width(), 14);
    }

    void glyphsWithoutPropertyAreNeverReplaced_data()
    {
        QTest::addColumn<int>("index");
        // Title, some indicator and some button glyphs, which take no replacement even when a
        // given and a global component replace every kind.
        for (int i : { 16, 17, 18, 23, 28, 29, 32, 33 })
            QTest::newRow(qPrintable(GlyphResourceName(i))) << i;
    }
    void glyphsWithoutPropertyAreNeverReplaced()
    {
        QFETCH(int, index);
        auto given = AllReplaced(clRed);
        auto global = AllReplaced(clBlue);
        global->SetUseAsGlobalGlyphs(true);
        QCOMPARE(
            GlobalGlyphs.BmpFromIndex(index, 1.0, given.get()), GlobalGlyphs.BmpArray[index].get());
    }

    void replacementOrder_data()
    {
        QTest::addColumn<bool>("givenSet");
        QTest::addColumn<bool>("globalSet");
        QTest::addColumn<QString>("expected");
        QTest::newRow("given wins over global") << true << true << "given";
        // An empty replacement, one never set, counts as absent, so the lookup goes on to the
        // global one.
        QTest::newRow("global when the given one is empty") << false << true << "global";
        QTest::newRow("cached when both are empty") << false << false << "cached";
        QTest::newRow("given alone") << true << false << "given";
    }
    void replacementOrder()
    {
        QFETCH(bool, givenSet);
        QFETCH(bool, globalSet);
        QFETCH(QString, expected);
        TvCustomGlyphs given;
        TvCustomGlyphs global;
        global.SetUseAsGlobalGlyphs(true);
        if (givenSet)
            given.SetFilterActive(Filled(12, 10, clRed));
        if (globalSet)
            global.SetFilterActive(Filled(12, 10, clBlue));
        // Index 25 is the active filter button.
        const TBitmap *result = GlobalGlyphs.BmpFromIndex(25, 1.0, &given);
        const TBitmap *wanted = expected == QLatin1String("given") ? &given.FilterActive()
            : expected == QLatin1String("global")                  ? &global.FilterActive()
                                                  : GlobalGlyphs.BmpArray[25].get();
        QCOMPARE(result, wanted);
    }

    void everyPropertyReplacesItsGlyphs_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("kind");
        const struct
        {
            int index;
            TCustomGlyph kind;
        } rows[] = {
            { 0, TCustomGlyph::SortUp },
            { 1, TCustomGlyph::SortDown },
            { 2, TCustomGlyph::CheckFalse },
            { 3, TCustomGlyph::CheckTrue },
            { 4, TCustomGlyph::MemoEmpty },
            { 6, TCustomGlyph::MemoEmpty },
            { 7, TCustomGlyph::Memo },
            { 9, TCustomGlyph::Memo },
            { 10, TCustomGlyph::PictureEmpty },
            { 12, TCustomGlyph::PictureEmpty },
            { 13, TCustomGlyph::Picture },
            { 15, TCustomGlyph::Picture },
            { 24, TCustomGlyph::Filter },
            { 25, TCustomGlyph::FilterActive },
            { 26, TCustomGlyph::FilterBar },
            { 27, TCustomGlyph::FilterBarClear },
            { 30, TCustomGlyph::BtnFormat },
            { 31, TCustomGlyph::BtnEditWin },
            { 34, TCustomGlyph::BtnLookupDetail },
            { 35, TCustomGlyph::BtnLookupSelect },
            { 101, TCustomGlyph::BtnEllipsis },
        };
        for (const auto &r : rows)
            QTest::newRow(qPrintable(QString::number(r.index))) << r.index << int(r.kind);
    }
    void everyPropertyReplacesItsGlyphs()
    {
        QFETCH(int, index);
        QFETCH(int, kind);
        TvCustomGlyphs given;
        given.SetGlyph(TCustomGlyph(kind), Filled(5, 5, clRed));
        QCOMPARE(GlobalGlyphs.BmpFromIndex(index, 1.0, &given), &given.Glyph(TCustomGlyph(kind)));
    }

    void styleCheckboxWinsOverReplacement()
    {
        auto given = AllReplaced(clRed);
        GlobalGlyphs.UseStyleCheckbox = true;
        const TBitmap *unchecked = GlobalGlyphs.BmpFromIndex(2, 1.0, given.get());
        // With the style check box on, indexes 2 and 3 are drawn into the shared StyleBmp instead
        // of using the replacement.
        QCOMPARE(unchecked, GlobalGlyphs.StyleBmp.get());
        QCOMPARE(unchecked->Width(), 12);
        QCOMPARE(unchecked->Height(), 12);
        QVERIFY(!unchecked->Transparent());
        // Both calls return the same StyleBmp, so its image is copied before the second call
        // redraws it.
        const QImage uncheckedImage = unchecked->Image().copy();

        const TBitmap *checked = GlobalGlyphs.BmpFromIndex(3, 1.0, given.get());
        QCOMPARE(checked, GlobalGlyphs.StyleBmp.get());
        QVERIFY(checked->Image() != uncheckedImage);

        const TBitmap *scaled = GlobalGlyphs.BmpFromIndex(3, 2.0, given.get());
        // Scaling this drawn check box uses ResizedBmp: 12 x 2 gives 24.
        QCOMPARE(scaled, GlobalGlyphs.ResizedBmp.get());
        QCOMPARE(scaled->Width(), 24);
        QVERIFY(!scaled->Transparent());

        // Other glyphs keep their replacements.
        QCOMPARE(GlobalGlyphs.BmpFromIndex(0, 1.0, given.get()), &given->SortUp());
    }

    // The index methods

    void recordIndicatorIndex_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("multiselected");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<TDataSetState>("state");
        QTest::addColumn<int>("expected");
        using enum TDataSetState;
        // On the active row, editing and inserting come before multiselection and read-only.
        QTest::newRow("active, editing beats everything") << true << true << true << dsEdit << 19;
        QTest::newRow("active, inserting") << true << true << true << dsInsert << 20;
        QTest::newRow("active, multiselected") << true << true << true << dsBrowse << 23;
        QTest::newRow("active, read-only browsing") << true << false << true << dsBrowse << 21;
        QTest::newRow("active, browsing") << true << false << false << dsBrowse << 18;
        // An inactive data set shows the same glyph as browsing.
        QTest::newRow("active, inactive data set") << true << false << false << dsInactive << 18;
        QTest::newRow("other, multiselected") << false << true << false << dsEdit << 22;
        // A row that is neither active nor multiselected has no indicator, so -1.
        QTest::newRow("other, read-only editing") << false << false << true << dsEdit << -1;
    }
    void recordIndicatorIndex()
    {
        QFETCH(bool, active);
        QFETCH(bool, multiselected);
        QFETCH(bool, readOnly);
        QFETCH(TDataSetState, state);
        QTEST(
            GlobalGlyphs.RecordIndicatorIndex(active, multiselected, readOnly, state), "expected");
    }

    void buttonIndex_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("format") << "format" << 30;
        // Matching ignores ASCII case.
        QTest::newRow("FoRmAt") << "FoRmAt" << 30;
        // A name is found as part of a resource name; when two buttons match, the later index is
        // returned.
        QTest::newRow("cb: the later of two") << "cb" << 29;
        QTest::newRow("lookup: the later of two") << "lookup" << 35;
        QTest::newRow("16: the later of two") << "16" << 33;
        QTest::newRow("seek") << "Seek" << 32;
        QTest::newRow("whole resource name") << "VDBLOOKUPDETAIL12" << 34;
        // Only button glyphs are searched, so a match among the sort glyphs gives -1.
        QTest::newRow("sort glyph name is no button") << "markup" << -1;
        QTest::newRow("unknown") << "tlacitko" << -1;
        // The non-ASCII letter is not reduced to an ASCII one, so nothing matches.
        QTest::newRow("non-ASCII letter stays") << "formát" << -1;
        // An empty name matches no button.
        QTest::newRow("empty") << "" << -1;
    }
    void buttonIndex()
    {
        QFETCH(QString, name);
        QTEST(GlobalGlyphs.ButtonIndex(name), "expected");
    }

    void memoAndPictureIndex_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<int>("memo");
        QTest::addColumn<int>("picture");
        // Empty memos start at 4 and filled ones at 7; pictures start at 10 and 13; the look is
        // added to that start.
        QTest::newRow("empty, first look") << true << 0 << 4 << 10;
        QTest::newRow("empty, last look") << true << 2 << 6 << 12;
        QTest::newRow("filled, first look") << false << 0 << 7 << 13;
        QTest::newRow("filled, last look") << false << 2 << 9 << 15;
        // Only looks 0 to 2 exist; anything else gives -1.
        QTest::newRow("look 3 names no glyph") << true << 3 << -1 << -1;
        QTest::newRow("negative look") << false << -1 << -1 << -1;
    }
    void memoAndPictureIndex()
    {
        QFETCH(bool, empty);
        QFETCH(int, typeIndex);
        QTEST(GlobalGlyphs.MemoIndex(empty, typeIndex), "memo");
        QTEST(GlobalGlyphs.PictureIndex(empty, typeIndex), "picture");
    }

    void twoStateIndexes()
    {
        const TvGlyphsRec &g = GlobalGlyphs;
        QCOMPARE(std::pair(g.SortIndex(false), g.SortIndex(true)), std::pair(0, 1));
        QCOMPARE(std::pair(g.CheckIndex(false), g.CheckIndex(true)), std::pair(2, 3));
        QCOMPARE(std::pair(g.FilterIndex(false), g.FilterIndex(true)), std::pair(24, 25));
        QCOMPARE(std::pair(g.FilterBarIndex(false), g.FilterBarIndex(true)), std::pair(26, 27));
        QCOMPARE(std::pair(g.TitleExIndex(false), g.TitleExIndex(true)), std::pair(16, 17));
        // The ellipsis index lies outside the cache, which is why only replacements can supply it.
        QCOMPARE(g.EllipsisIndex(), 101);
    }

    // The custom-glyph component

    void setterKeepsItsOwnCopy()
    {
        TvCustomGlyphs glyphs;
        // Until set, a glyph is an empty bitmap that is already marked transparent.
        QCOMPARE(glyphs.Memo().Width(), 0);
        QVERIFY(glyphs.Memo().Transparent());
        TBitmap source = Filled(16, 11, clRed);
        glyphs.SetMemo(source);
        source.Image().fill(Qt::blue);
        source.SetSize(3, 3);
        // The setter stored its own copy: later changes to the source, in pixels or in size, don't
        // reach it.
        QCOMPARE(glyphs.Memo().Width(), 16);
        QCOMPARE(glyphs.Memo().Pixel(0, 0), clRed);
        QVERIFY(glyphs.Memo().Transparent());
    }

    void theLastSwitchedOnIsGlobal()
    {
        // Each test starts with no global component.
        QVERIFY(!GlobalCfg.Global_CustomGlyphs);
        TvCustomGlyphs first;
        auto second = std::make_unique<TvCustomGlyphs>();
        first.SetUseAsGlobalGlyphs(true);
        second->SetUseAsGlobalGlyphs(true);
        // The last component switched on becomes the global one.
        QCOMPARE(GlobalCfg.Global_CustomGlyphs, second.get());
        // Setting it again changes nothing: the value did not change.
        first.SetUseAsGlobalGlyphs(true);
        QCOMPARE(GlobalCfg.Global_CustomGlyphs, second.get());
        // Switching off one that is not the global one leaves the global one.
        first.SetUseAsGlobalGlyphs(false);
        QCOMPARE(GlobalCfg.Global_CustomGlyphs, second.get());
        first.SetUseAsGlobalGlyphs(true);
        // Switching it off and on again makes it global once more, because the value changed.
        QCOMPARE(GlobalCfg.Global_CustomGlyphs, &first);
    }

    void destroyingTheGlobalOneLeavesNoReference()
    {
        auto global = std::make_unique<TvCustomGlyphs>();
        global->SetBtnFormat(Filled(12, 10, clRed));
        global->SetUseAsGlobalGlyphs(true);
        {
            // Destroying a component that is not the global one leaves the global reference alone.
            TvCustomGlyphs other;
        }
        QCOMPARE(GlobalCfg.Global_CustomGlyphs, global.get());
        global.reset();
        // Destroying the global one clears the reference, so lookups fall back to the cache.
        QVERIFY(!GlobalCfg.Global_CustomGlyphs);
        QCOMPARE(GlobalGlyphs.BmpFromIndex(30, 1.0, nullptr), GlobalGlyphs.BmpArray[30].get());
    }

    void switchingOffTheGlobalOneLeavesNone()
    {
        TvCustomGlyphs global;
        global.SetUseAsGlobalGlyphs(true);
        global.SetUseAsGlobalGlyphs(false);
        QVERIFY(!GlobalCfg.Global_CustomGlyphs);
    }

    void ownerDestroysTheComponent()
    {
        auto owner = std::make_unique<QObject>();
        auto *glyphs = new TvCustomGlyphs(owner.get());
        glyphs->SetUseAsGlobalGlyphs(true);
        // The QObject owner deletes its child, and the child's destructor clears the global
        // reference.
        owner.reset();
        QVERIFY(!GlobalCfg.Global_CustomGlyphs);
    }

    // The grid look styles

    void styleColours_data()
    {
        QTest::addColumn<TGridLookStyles>("style");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("gradientStart");
        QTest::addColumn<QColor>("titleFont");
        QTest::addColumn<QColor>("textFont");
        QTest::addColumn<QColor>("activeRow");
        QTest::addColumn<QColor>("oddRow");
        const QPalette p = QApplication::palette();
        // The colour clNone converts to, as the next test shows for the odd-row background.
        const QColor none(0, 0, 0, 0);
        using enum TGridLookStyles;
        QTest::newRow("default") << grs_Default << "(default)" << QColor(255, 255, 255)
                                 << p.color(QPalette::Text) << p.color(QPalette::Text)
                                 << p.color(QPalette::ToolTipBase) << none;
        QTest::newRow("blue navy")
            << grsBlueNavy << "Blue Nave" << QColor(160, 203, 229) << p.color(QPalette::Text)
            << QColor(0, 105, 175) << QColor(190, 213, 228) << QColor(229, 238, 244);
        QTest::newRow("yellow") << grsYellow << "Yellow" << QColor(255, 231, 77)
                                << QColor(141, 46, 28) << QColor(51, 51, 51)
                                << QColor(187, 204, 102) << none;
        QTest::newRow("khaki") << grsKhaki << "Khaki" << QColor(151, 136, 111)
                               << QColor(217, 217, 187) << QColor(77, 68, 51)
                               << QColor(204, 193, 163) << none;
    }
    void styleColours()
    {
        QFETCH(TGridLookStyles, style);
        const TGridLookStyleDef &s = GridLookStyles[style];
        QTEST(s.StyleName, "name");
        QTEST(ColorToQColor(s.GradientStartColor), "gradientStart");
        QTEST(ColorToQColor(s.TitleFontColor), "titleFont");
        QTEST(ColorToQColor(s.TextFontColor), "textFont");
        QTEST(ColorToQColor(s.TextBkColorActiveRow), "activeRow");
        QTEST(ColorToQColor(s.TextBkColorOddRow), "oddRow");
    }

    void systemColoursFollowThePalette()
    {
        const TGridLookStyleDef &s = GridLookStyles[TGridLookStyles::grs_Default];
        // Stored as the system colour clWindow, not as fixed values.
        QCOMPARE(s.TextBkColor, clWindow);
        QPalette palette;
        palette.setColor(QPalette::Base, QColor(10, 20, 30));
        // ColorToQColor resolves clWindow through the Base role of the palette given.
        QCOMPARE(ColorToQColor(s.TextBkColor, palette), QColor(10, 20, 30));
        QCOMPARE(s.TextBkColorOddRow, clNone);
    }

    void everyStyleHasItsName()
    {
        const QStringList names = { "(default)", "Blue Office", "Blue Nave", "Blue Vista",
            "Silver Light", "Silver Dark", "Silver Monochrome", "Black Office", "Olive", "Yellow",
            "Orange", "Green", "Brown", "Khaki" };
        // The names are in enum order, one for each of the GridLookStyleCount styles.
        for (int i = 0; i < GridLookStyleCount; ++i)
            QCOMPARE(GridLookStyles[TGridLookStyles(i)].StyleName, names[i]);
    }
};

QTEST_MAIN(TestKitGlyphs)
#include "tst_kitglyphs.moc"
