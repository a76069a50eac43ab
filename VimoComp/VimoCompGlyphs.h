#pragma once

// The glyphs of the kit's grid and data-field controls: a cache of 36 small
// bitmaps loaded once at start-up from the program's resources, the index
// methods that turn a control's state into a glyph index, and the lookup that
// gives the bitmap for an index after the replacement glyphs, the style's own
// check box and scaling. A TvCustomGlyphs replaces glyphs with bitmaps of its
// own, for the controls given it or, as the global one, for the whole program.

#include "vbitmap.h"
#include "vcomponent.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The state of a data set, as far as the record indicator tells them apart.
enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

constexpr int GlyphCount = 36;
// Not a cached glyph: only a replacement (BtnEllipsis) can show it.
constexpr int EllipsisGlyphIndex = 101;

// The kinds of glyph a TvCustomGlyphs replaces, in the order of its properties.
enum class TCustomGlyph {
    SortUp,
    SortDown,
    Filter,
    FilterActive,
    FilterBar,
    FilterBarClear,
    CheckFalse,
    CheckTrue,
    MemoEmpty,
    Memo,
    PictureEmpty,
    Picture,
    BtnFormat,
    BtnEditWin,
    BtnLookupSelect,
    BtnLookupDetail,
    BtnEllipsis,
};
constexpr int CustomGlyphCount = 17;

// The resource name of a cached glyph (0 to 35), empty for other indexes.
QString GlyphResourceName(int glyphIndex);
// The kind of replacement that stands for a glyph index, if any.
std::optional<TCustomGlyph> GlyphReplacement(int glyphIndex);

// A component with replacement glyphs. A bitmap of width 0, as after
// construction, replaces nothing. The last one switched to UseAsGlobalGlyphs
// is the global one, whose glyphs every control gets that has none given.
class TvCustomGlyphs : public QObject, public TvComponent
{
    Q_OBJECT
public:
    explicit TvCustomGlyphs(QObject *owner = nullptr);
    // The global one leaves the configuration when it goes.
    ~TvCustomGlyphs() override;

    const TBitmap &Glyph(TCustomGlyph kind) const { return m_glyphs[int(kind)]; }
    // Copies the bitmap into the component's own, which is drawn transparent.
    void SetGlyph(TCustomGlyph kind, const TBitmap &bitmap);

#define VCUSTOMGLYPH_PROPERTY(Name)                                                                \
    const TBitmap &Name() const                                                                    \
    {                                                                                              \
        return Glyph(TCustomGlyph::Name);                                                          \
    }                                                                                              \
    void Set##Name(const TBitmap &bitmap)                                                          \
    {                                                                                              \
        SetGlyph(TCustomGlyph::Name, bitmap);                                                      \
    }
    VCUSTOMGLYPH_PROPERTY(SortUp)
    VCUSTOMGLYPH_PROPERTY(SortDown)
    VCUSTOMGLYPH_PROPERTY(Filter)
    VCUSTOMGLYPH_PROPERTY(FilterActive)
    VCUSTOMGLYPH_PROPERTY(FilterBar)
    VCUSTOMGLYPH_PROPERTY(FilterBarClear)
    VCUSTOMGLYPH_PROPERTY(CheckFalse)
    VCUSTOMGLYPH_PROPERTY(CheckTrue)
    VCUSTOMGLYPH_PROPERTY(MemoEmpty)
    VCUSTOMGLYPH_PROPERTY(Memo)
    VCUSTOMGLYPH_PROPERTY(PictureEmpty)
    VCUSTOMGLYPH_PROPERTY(Picture)
    VCUSTOMGLYPH_PROPERTY(BtnFormat)
    VCUSTOMGLYPH_PROPERTY(BtnEditWin)
    VCUSTOMGLYPH_PROPERTY(BtnLookupSelect)
    VCUSTOMGLYPH_PROPERTY(BtnLookupDetail)
    VCUSTOMGLYPH_PROPERTY(BtnEllipsis)
#undef VCUSTOMGLYPH_PROPERTY

    bool UseAsGlobalGlyphs() const
    {
        return m_useAsGlobalGlyphs;
    }
    // On: this becomes the global one. Off: it stops being the global one
    // (the configuration then holds none).
    void SetUseAsGlobalGlyphs(bool value);

private:
    std::array<TBitmap, CustomGlyphCount> m_glyphs;
    bool m_useAsGlobalGlyphs = false;
};

struct TvGlyphsRec
{
    // The cached glyphs by index; empty before InitGlyphCache and after
    // FreeGlyphCache.
    std::vector<std::unique_ptr<TBitmap>> BmpArray;
    // Work bitmaps: a scaled glyph, and the style's check box (never
    // transparent). Each lookup that scales or draws overwrites them.
    std::unique_ptr<TBitmap> ResizedBmp;
    std::unique_ptr<TBitmap> StyleBmp;
    // Glyphs are scaled from this ratio on, by ratios cut down to multiples
    // of the step, so that small ratios draw them unscaled.
    double MinScaleRatioWhenResized = 0;
    double ScaleRatioStepForResize = 0;
    // Check boxes drawn by the application's style instead of glyphs 2 and 3.
    bool UseStyleCheckbox = false;

    // The ratio the glyphs are scaled by for the caller's ratio (1.0: none).
    double RecalcScaleRatio(double scaleRatio) const;
    // The bitmap for a glyph index: a replacement from customGlyphs, else
    // from the global custom glyphs, else the cached glyph; then the style's
    // check box when asked for, then scaled into ResizedBmp. Null when there
    // is none. The result is valid until the next call.
    const TBitmap *BmpFromIndex(
        int glyphIndex, double scaleRatio, const TvCustomGlyphs *customGlyphs);

    int SortIndex(bool desc) const { return desc ? 1 : 0; }
    int CheckIndex(bool checked) const { return checked ? 3 : 2; }
    // typeIndex 0 to 2 picks the look; other values give -1.
    int MemoIndex(bool empty, int typeIndex) const;
    int PictureIndex(bool empty, int typeIndex) const;
    int FilterIndex(bool active) const { return active ? 25 : 24; }
    int FilterBarIndex(bool active) const { return active ? 27 : 26; }
    int TitleExIndex(bool filterActive) const { return filterActive ? 17 : 16; }
    int EllipsisIndex() const { return EllipsisGlyphIndex; }
    int RecordIndicatorIndex(
        bool activeRecord, bool multiselected, bool readOnly, TDataSetState state) const;
    // The last of the button glyphs 28 to 35 whose resource name contains
    // the name, upper-cased; -1 when none does or the name is empty.
    int ButtonIndex(const QString &buttonName) const;

    // The scaled widths of the cached sort and filter glyphs.
    int SortWidth(double scaleRatio) const;
    int FilterWidth(double scaleRatio) const;

private:
    int CachedWidth(int glyphIndex) const;
    const TBitmap *StyleCheckbox(bool checked, const TBitmap *fallback);
    const TBitmap *Scaled(const TBitmap &bitmap, double ratio);
};

extern TvGlyphsRec GlobalGlyphs;

// Sets the glyph record's settings and loads the 36 glyphs; a glyph that
// cannot be read stays an empty bitmap.
void InitGlyphCache();
// Frees the glyphs and the work bitmaps.
void FreeGlyphCache();
