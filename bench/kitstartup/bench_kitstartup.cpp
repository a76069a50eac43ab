// The kit's start-up and shutdown with the glyph cache against the same
// without it: the difference is what the 36 glyphs cost every program start
// (the aim: no more than 2 ms). The first run of the whole start-up in the
// process is measured on its own as well: it pays for what Qt sets up on
// first use (the style, fonts, the resource files).

#include "VimoCompGlobalCfg.h"
#include "VimoCompGlyphs.h"
#include "VimoCompGridStyles.h"
#include "qtbenchmain.h"
#include "vkitstartup.h"
#include "vpictool.h"

namespace {

void BM_KitStartupFirstInProcess(benchmark::State &state)
{
    for (auto _ : state) {
        VimoCompStartup();
        VimoCompShutdown();
    }
}
BENCHMARK(BM_KitStartupFirstInProcess)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_KitStartupWithoutGlyphCache(benchmark::State &state)
{
    for (auto _ : state) {
        InitColorNameTable();
        InitConfigDefaults();
        InitGridLookStyles();
        FreeGridLookStyles();
        FreeConfig();
        FreeColorNameTable();
    }
}
BENCHMARK(BM_KitStartupWithoutGlyphCache)->Unit(benchmark::kMicrosecond);

void BM_KitStartup(benchmark::State &state)
{
    for (auto _ : state) {
        VimoCompStartup();
        VimoCompShutdown();
    }
}
BENCHMARK(BM_KitStartup)->Unit(benchmark::kMicrosecond);

MOPIK_BENCH_RATIO(BM_KitStartup, BM_KitStartupWithoutGlyphCache, Cpu);

} // namespace

MOPIK_QT_BENCHMARK_MAIN()
