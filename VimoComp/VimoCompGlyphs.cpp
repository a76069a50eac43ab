/*
 * Loads the built-in glyphs into the shared cache and returns the bitmap to draw for a glyph
 * index. glyphTable maps each index to its resource name and, for most entries, to a TCustomGlyph
 * kind. BmpFromIndex tries the caller's TvCustomGlyphs, then the global one, then the cached
 * built-in glyph, may swap in a style-drawn check box, and scales the result. The check box and
 * the scaled copy are drawn into two work bitmaps in GlobalGlyphs, so a returned pointer shows
 * only the latest drawing of its kind.
 */
#include "VimoCompGlyphs.h"

#include "VimoCompGlobalCfg.h"
#include "vtool.h"

#include <QApplication>
#include <QFile>
#include <QResource>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtDebug>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

// The one shared cache; BmpArray is empty until InitGlyphCache fills it.
TvGlyphsRec GlobalGlyphs;

namespace {

struct GlyphDef
{
    const char *name;
    // Empty when no custom glyph stands in for this entry, so only the built-in bitmap is ever
    // used for it.
    std::optional<TCustomGlyph> replacement;
};

using enum TCustomGlyph;

// An entry's position is its glyph index: the index functions below return these positions, and
// ButtonIndex searches positions 28 to 35.
constexpr std::array<GlyphDef, GlyphCount> glyphTable = { {
    { "VDBMARKUP", SortUp },
    { "VDBMARKDOWN", SortDown },
    { "VDBCHECKEMPTY", CheckFalse },
    { "VDBCHECKED", CheckTrue },
    { "VDBMEMOEMPTY1", MemoEmpty },
    { "VDBMEMOEMPTY2", MemoEmpty },
    { "VDBMEMOEMPTY3", MemoEmpty },
    { "VDBMEMO1", Memo },
    { "VDBMEMO2", Memo },
    { "VDBMEMO3", Memo },
    { "VDBPICTUREEMPTY1", PictureEmpty },
    { "VDBPICTUREEMPTY2", PictureEmpty },
    { "VDBPICTUREEMPTY3", PictureEmpty },
    { "VDBPICTURE1", Picture },
    { "VDBPICTURE2", Picture },
    { "VDBPICTURE3", Picture },
    { "VDBTITLEEXSUM", std::nullopt },
    { "VDBTITLEEXFILTERED", std::nullopt },
    { "VDBINDICBROWSE", std::nullopt },
    { "VDBINDICEDIT", std::nullopt },
    { "VDBINDICINSERT", std::nullopt },
    { "VDBINDICREADONLY", std::nullopt },
    { "VDBINDICSELECTED", std::nullopt },
    { "VDBINDICSELACTIVE", std::nullopt },
    { "VDBFILTERBTN", Filter },
    { "VDBFILTERBTNA", FilterActive },
    { "VDBFILTERBAR", FilterBar },
    { "VDBFILTERBARC", FilterBarClear },
    { "VBTNCBADD12", std::nullopt },
    { "VBTNCBINS12", std::nullopt },
    { "VBTNFORMAT10", BtnFormat },
    { "VBTNEDITWIN10", BtnEditWin },
    { "VBTNSEEK16", std::nullopt },
    { "VBTNERASE16", std::nullopt },
    { "VDBLOOKUPDETAIL12", BtnLookupDetail },
    { "VDBLOOKUPSELECT12", BtnLookupSelect },
} };

// These positions must match glyphTable's order: 2 and 3 are the check-box entries, and 28 to 35
// is the span ButtonIndex searches.
constexpr int CheckEmptyIndex = 2;
constexpr int CheckedIndex = 3;
constexpr int FirstButtonIndex = 28;
constexpr int LastButtonIndex = 35;
// Side of the style-drawn check box in pixels, before any scaling.
constexpr int StyleCheckboxSize = 12;
// No glyph is larger: a ratio that would make one larger gives no bitmap
// rather than one of gigabytes.
constexpr double MaxGlyphSide = 4096;

bool ValidGlyphIndex(int i)
{
    return i >= 0 && i < GlyphCount;
}

// The check boxes are drawn on a background of their own; every other
// glyph leaves out its bottom-left colour.
bool GlyphIsTransparent(int i)
{
    // Only indices 2 and 3 are opaque.
    return i != CheckEmptyIndex && i != CheckedIndex;
}

const TBitmap *ReplacementFrom(const TvCustomGlyphs *glyphs, int glyphIndex)
{
    // A custom glyph is taken only when the entry has a replacement kind and the set's bitmap for
    // that kind has a width; an empty slot falls through to the next source.
    const std::optional<TCustomGlyph> kind = GlyphReplacement(glyphIndex);
    if (!glyphs || !kind)
        return nullptr;
    const TBitmap &bitmap = glyphs->Glyph(*kind);
    return bitmap.Width() > 0 ? &bitmap : nullptr;
}

// Halves to the even neighbour; lengths beyond int are held at its bounds.
int RoundLength(double length)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // e.g. 13.5 gives 14 and 12.5 gives 12 under the default rounding mode; clamping before the
    // cast keeps a huge length inside int.
    return int(std::clamp(std::nearbyint(length), lowest, highest));
}

// Reads an uncompressed bottom-up palette bitmap of 4 or 8 bits a pixel, the
// kind the glyphs are drawn as, into the screen's format; a null image for
// anything else. Qt's image reader reads them as well, but its first use in
// a process looks through every image plugin installed, which would cost the
// program's start tens of milliseconds.
QImage ReadPaletteBitmap(const QByteArray &data)
{
    constexpr qint64 infoAt = 14;
    // The 14-byte file header and at least a 40-byte info header must be present before any field
    // is read.
    if (data.size() < infoAt + 40 || !data.startsWith("BM"))
        return {};
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    // Standard BMP header fields at fixed offsets: the pixel data start, info size, width, height,
    // bits per pixel, compression and colours used.
    const qint64 pixelsAt = qFromLittleEndian<quint32>(p + 10);
    const qint64 infoSize = qFromLittleEndian<quint32>(p + infoAt);
    const qint32 width = qFromLittleEndian<qint32>(p + 18);
    const qint32 height = qFromLittleEndian<qint32>(p + 22);
    const int bits = qFromLittleEndian<quint16>(p + 28);
    const quint32 compression = qFromLittleEndian<quint32>(p + 30);
    qint64 colours = qFromLittleEndian<quint32>(p + 46);
    // A height that is not positive (top-down rows) is refused, as is any compression or a side
    // beyond MaxGlyphSide.
    if (infoSize < 40 || compression != 0 || (bits != 4 && bits != 8) || width <= 0
        || width > MaxGlyphSide || height <= 0 || height > MaxGlyphSide)
        return {};
    // A colour count of 0 means the full palette: 16 colours at 4 bits, 256 at 8.
    if (colours == 0)
        colours = qint64(1) << bits;
    const qint64 paletteAt = infoAt + infoSize;
    // Each row is padded to 4 bytes: 13 pixels at 4 bits take (52 + 31) / 32 * 4 = 8 bytes, and at
    // 8 bits (104 + 31) / 32 * 4 = 16 bytes.
    const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
    // Every range is checked against the data size before reading, and the pixels must start after
    // the palette.
    if (colours > (qint64(1) << bits) || paletteAt + 4 * colours > data.size()
        || pixelsAt < paletteAt + 4 * colours || pixelsAt + stride * height > data.size())
        return {};

    // 256 entries suffice, since colours never exceeds 1 << bits past the check above.
    QRgb table[256];
    for (qint64 i = 0; i < colours; ++i) {
        const uchar *c = p + paletteAt + 4 * i;
        // Palette entries are stored as blue, green, red, then a reserved byte.
        table[i] = qRgb(c[2], c[1], c[0]);
    }
    QImage image(width, height, QImageFormatOf(TPixelFormat::pfDevice));
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so image row y reads file row height - 1 - y.
        const uchar *row = p + pixelsAt + stride * (height - 1 - y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // At 4 bits, each byte holds two pixels: x = 0 takes the high nibble (byte >> 4), and
            // x = 1 takes the low nibble.
            const int index = bits == 8 ? row[x] : (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
            // An index past the palette's colour count is drawn black.
            out[x] = index < colours ? table[index] : qRgb(0, 0, 0);
        }
    }
    return image;
}

QImage ReadGlyph(const char *name)
{
    // Straight from the resource: the start reads every glyph, and a file
    // object for each costs more than the reading.
    const QResource resource(
        QStringLiteral(":/vimocomp/glyphs/%1.bmp").arg(QLatin1StringView(name)));
    // A missing resource gives a null image, which InitGlyphCache reports with a warning.
    if (!resource.isValid())
        return {};
    return ReadPaletteBitmap(resource.uncompressedData());
}

} // namespace

QString GlyphResourceName(int glyphIndex)
{
    return ValidGlyphIndex(glyphIndex) ? QString::fromLatin1(glyphTable[glyphIndex].name)
                                       : QString();
}

std::optional<TCustomGlyph> GlyphReplacement(int glyphIndex)
{
    // Tested before the range check, so this index maps to BtnEllipsis without consulting the
    // table.
    if (glyphIndex == EllipsisGlyphIndex)
        return BtnEllipsis;
    return ValidGlyphIndex(glyphIndex) ? glyphTable[glyphIndex].replacement : std::nullopt;
}

TvCustomGlyphs::TvCustomGlyphs(QObject *owner)
    : QObject(owner)
{
    // Every slot starts transparent, as SetGlyph keeps it.
    for (TBitmap &glyph : m_glyphs)
        glyph.SetTransparent(true);
}

TvCustomGlyphs::~TvCustomGlyphs()
{
    // Clears the global pointer only while it still points here, so GlobalCfg does not keep a
    // destroyed set, and another set made global is left alone.
    if (GlobalCfg.Global_CustomGlyphs == this)
        GlobalCfg.Global_CustomGlyphs = nullptr;
}

void TvCustomGlyphs::SetGlyph(TCustomGlyph kind, const TBitmap &bitmap)
{
    TBitmap &own = m_glyphs[int(kind)];
    own.Assign(bitmap);
    // Set again after Assign, so the slot is transparent whatever the source bitmap was.
    own.SetTransparent(true);
}

void TvCustomGlyphs::SetUseAsGlobalGlyphs(bool value)
{
    if (value == m_useAsGlobalGlyphs)
        return;
    m_useAsGlobalGlyphs = value;
    // Switching on takes over from any other set; switching off clears the global slot only if
    // this set still holds it.
    if (value)
        GlobalCfg.Global_CustomGlyphs = this;
    else if (GlobalCfg.Global_CustomGlyphs == this)
        GlobalCfg.Global_CustomGlyphs = nullptr;
}

double TvGlyphsRec::RecalcScaleRatio(double scaleRatio) const
{
    // e.g. with the defaults 1.5 and 0.5: 1.2 gives 1.0 (no scaling), 1.8 gives trunc(3.6) * 0.5 =
    // 1.5, and 2.4 gives 2.0; NaN or infinity gives 1.0.
    if (!std::isfinite(scaleRatio) || MinScaleRatioWhenResized > scaleRatio)
        return 1.0;
    // A step that is not positive would divide by zero; ratios then stay uncut.
    if (!(ScaleRatioStepForResize > 0))
        return scaleRatio;
    return std::trunc(scaleRatio / ScaleRatioStepForResize) * ScaleRatioStepForResize;
}

const TBitmap *TvGlyphsRec::BmpFromIndex(
    int glyphIndex, double scaleRatio, const TvCustomGlyphs *customGlyphs)
{
    // The caller's set comes first, then the global set, then the cached built-in glyph; each step
    // runs only when the earlier ones found nothing.
    const TBitmap *taken = ReplacementFrom(customGlyphs, glyphIndex);
    if (!taken)
        taken = ReplacementFrom(GlobalCfg.Global_CustomGlyphs, glyphIndex);
    if (!taken && ValidGlyphIndex(glyphIndex) && glyphIndex < int(BmpArray.size()))
        taken = BmpArray[glyphIndex].get();
    // With UseStyleCheckbox the style drawing replaces whatever was found; the found bitmap is
    // kept only when there is no style.
    if (UseStyleCheckbox && (glyphIndex == CheckEmptyIndex || glyphIndex == CheckedIndex))
        taken = StyleCheckbox(glyphIndex == CheckedIndex, taken);

    const double s = RecalcScaleRatio(scaleRatio);
    // Scaling happens only above 1.0, and Scaled gives null for a glyph that would exceed
    // MaxGlyphSide.
    if (taken && s > 1.0)
        return Scaled(*taken, s);
    return taken;
}

const TBitmap *TvGlyphsRec::StyleCheckbox(bool checked, const TBitmap *fallback)
{
    QStyle *style = StyleSvc();
    if (!style)
        return fallback;
    if (!StyleBmp)
        StyleBmp = std::make_unique<TBitmap>();
    TBitmap &bitmap = *StyleBmp;
    // The same work bitmap serves every call, so a pointer from an earlier call now shows the
    // latest box.
    bitmap.SetTransparent(false);
    bitmap.SetSize(StyleCheckboxSize, StyleCheckboxSize);

    const QPalette palette = QApplication::palette();
    // The window colour fill gives the opaque background the box is drawn on.
    bitmap.Image().fill(palette.color(QPalette::Window));
    QStyleOptionButton option;
    option.rect = QRect(0, 0, StyleCheckboxSize, StyleCheckboxSize);
    option.palette = palette;
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QPainter painter(&bitmap.Image());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    return &bitmap;
}

const TBitmap *TvGlyphsRec::Scaled(const TBitmap &bitmap, double ratio)
{
    const double width = bitmap.Width() * ratio;
    const double height = bitmap.Height() * ratio;
    // e.g. a 16-pixel glyph at ratio 300 would be 4800 pixels wide, so the result is null.
    if (width > MaxGlyphSide || height > MaxGlyphSide)
        return nullptr;
    if (!ResizedBmp)
        ResizedBmp = std::make_unique<TBitmap>();
    TBitmap &out = *ResizedBmp;
    out.SetTransparent(false);

    // The work bitmap keeps its pixels while the size and format stay.
    const TPixelFormat format
        = bitmap.Image().hasAlphaChannel() ? TPixelFormat::pf32bit : TPixelFormat::pfDevice;
    const int w = RoundLength(width);
    const int h = RoundLength(height);
    // e.g. 16 x 16 at 1.5 gives 24 x 24; the work bitmap is remade only when that size or the
    // format differs from the last call.
    if (out.Width() != w || out.Height() != h || out.PixelFormat() != format)
        out = TBitmap(w, h, format);
    if (!out.Empty() && !bitmap.Empty()) {
        // Every pixel is copied as it is, by its nearest source pixel, so the
        // copy keeps the colour that a transparent glyph leaves out.
        QPainter painter(&out.Image());
        // Source mode replaces each target pixel, alpha included, instead of blending over what
        // the work bitmap held before.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(0, 0, w, h), bitmap.Image());
    }
    out.SetTransparent(bitmap.Transparent());
    // A fixed transparent colour is carried over to the copy; otherwise clDefault is set.
    out.SetTransparentColor(bitmap.TransparentMode() == TTransparentMode::tmFixed
            ? bitmap.TransparentColor()
            : clDefault);
    return &out;
}

int TvGlyphsRec::MemoIndex(bool empty, int typeIndex) const
{
    if (typeIndex < 0 || typeIndex > 2)
        return -1;
    // e.g. MemoIndex(true, 1) is 5, "VDBMEMOEMPTY2", and MemoIndex(false, 2) is 9, "VDBMEMO3"; a
    // type outside 0 to 2 gives -1.
    return (empty ? 4 : 7) + typeIndex;
}

int TvGlyphsRec::PictureIndex(bool empty, int typeIndex) const
{
    if (typeIndex < 0 || typeIndex > 2)
        return -1;
    // e.g. PictureIndex(true, 0) is 10 and PictureIndex(false, 2) is 15.
    return (empty ? 10 : 13) + typeIndex;
}

int TvGlyphsRec::RecordIndicatorIndex(
    bool activeRecord, bool multiselected, bool readOnly, TDataSetState state) const
{
    // The order of tests decides: an inactive record gets only 22 or -1. On the active record,
    // edit (19) and insert (20) beat multiselect (23), which beats read-only (21), else 18.
    if (!activeRecord)
        return multiselected ? 22 : -1;
    if (state == TDataSetState::dsEdit)
        return 19;
    if (state == TDataSetState::dsInsert)
        return 20;
    if (multiselected)
        return 23;
    if (readOnly)
        return 21;
    return 18;
}

int TvGlyphsRec::ButtonIndex(const QString &buttonName) const
{
    if (buttonName.isEmpty())
        return -1;
    // Only ASCII letters are uppercased, matching the table names' capitals.
    QString upper = buttonName;
    for (QChar &c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    int found = -1;
    for (int i = FirstButtonIndex; i <= LastButtonIndex; ++i)
        if (QLatin1StringView(glyphTable[i].name).contains(upper))
            found = i;
    return found;
}

int TvGlyphsRec::CachedWidth(int glyphIndex) const
{
    // A missing slot or an index past the array gives 0, so widths are real only after
    // InitGlyphCache.
    return glyphIndex < int(BmpArray.size()) && BmpArray[glyphIndex] ? BmpArray[glyphIndex]->Width()
                                                                     : 0;
}

int TvGlyphsRec::SortWidth(double scaleRatio) const
{
    // The wider of entries 0 and 1, scaled as BmpFromIndex would scale it: a width of 9 at ratio
    // 1.8 gives 9 * 1.5 = 13.5, rounded to 14.
    return RoundLength(std::max(CachedWidth(0), CachedWidth(1)) * RecalcScaleRatio(scaleRatio));
}

int TvGlyphsRec::FilterWidth(double scaleRatio) const
{
    // Same as SortWidth, for entries 24 and 25.
    return RoundLength(std::max(CachedWidth(24), CachedWidth(25)) * RecalcScaleRatio(scaleRatio));
}

void InitGlyphCache()
{
    TvGlyphsRec &g = GlobalGlyphs;
    g.MinScaleRatioWhenResized = 1.5;
    g.ScaleRatioStepForResize = 0.5;
    g.UseStyleCheckbox = false;

    g.BmpArray.clear();
    g.BmpArray.resize(GlyphCount);
    for (int i = 0; i < GlyphCount; ++i) {
        const QImage image = ReadGlyph(glyphTable[i].name);
        if (image.isNull())
            qWarning("The glyph %s cannot be read", glyphTable[i].name);
        g.BmpArray[i] = std::make_unique<TBitmap>(image);
        g.BmpArray[i]->SetTransparent(GlyphIsTransparent(i));
    }
    g.ResizedBmp = std::make_unique<TBitmap>();
    // Made up front, although StyleCheckbox and Scaled also recreate these work bitmaps when they
    // are missing.
    g.StyleBmp = std::make_unique<TBitmap>();
    g.StyleBmp->SetTransparent(false);
}

void FreeGlyphCache()
{
    TvGlyphsRec &g = GlobalGlyphs;
    // Afterwards CachedWidth gives 0, and BmpFromIndex finds no built-in glyph until
    // InitGlyphCache runs again; custom sets are untouched.
    g.BmpArray.clear();
    g.ResizedBmp.reset();
    g.StyleBmp.reset();
}
