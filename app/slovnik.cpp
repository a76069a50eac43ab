#include "slovnik.h"

#include "souboryveslozce.h"
#include "velkapamet.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>

#include <algorithm>
#include <cstdint>

#include <cstring>

#if defined(__x86_64__)
// GCC 12's 512-bit intrinsics start their results from an undefined value,
// which its checks take for one used uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace slovnik {

QByteArray nactibajty(QFile &soubor)
{
    const qint64 velikost = soubor.size() - soubor.pos();
    if (velikost < qint64(VelkaPamet<char>::velky))
        return soubor.readAll();
    QByteArray data(velikost, Qt::Uninitialized);
    radejivelkestranky(data.data(), std::size_t(velikost));
    qint64 precteno = 0;
    while (precteno < velikost) {
        const qint64 n = soubor.read(data.data() + precteno, velikost - precteno);
        if (n <= 0)
            break;
        precteno += n;
    }
    data.truncate(precteno);
    if (precteno == velikost && soubor.error() == QFileDevice::NoError)
        data += soubor.readAll();
    return data;
}

namespace {

QByteArray precti(const QString &cesta)
{
    // Only a regular file is read: a FIFO or a device in a dictionary's place
    // would block the window, or never end. (Asked in this order, one look
    // at the file answers both.)
    const QFileInfo info(cesta);
    if (!info.isFile() && info.exists())
        throw Chyba(QCoreApplication::translate("slovnik", "Cannot open file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta),
                            QCoreApplication::translate("slovnik", "It is not a regular file.")));
    QFile file(cesta);
    if (!file.open(QIODevice::ReadOnly))
        throw Chyba(QCoreApplication::translate("slovnik", "Cannot open file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta), file.errorString()));
    const QByteArray data = nactibajty(file);
    if (file.error() != QFileDevice::NoError)
        throw Chyba(QCoreApplication::translate("slovnik", "Cannot read file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta), file.errorString()));
    return data;
}

const QByteArray utf8Bom("\xEF\xBB\xBF");

// The default decoding: a byte-order mark decides, else the system encoding.
QString dekodujvychozi(const QByteArray &data)
{
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
    if (auto bom = QStringConverter::encodingForData(data))
        decoder = QStringDecoder(*bom, QStringConverter::Flag::Default);
    return decoder.decode(data);
}

// Whether the default decoding of these bytes gives the text that reading
// them as UTF-8 gives: with a UTF-8 mark, or with no mark where the system
// encoding is UTF-8.
bool vychozijakoutf8(const QByteArray &data)
{
    static const bool systemIsUtf8
        = QByteArray(QStringEncoder(QStringConverter::System).encode(QStringLiteral("ž")))
        == "\xC5\xBE";
    const auto bom = QStringConverter::encodingForData(data);
    return bom ? *bom == QStringConverter::Utf8 : systemIsUtf8;
}

// At least 3 UTF-16 code units in the line's UTF-8 bytes, counted as Qt
// decodes them (an invalid byte counts one replacement character).
bool triznaky(QByteArrayView radek)
{
    // Nothing takes more than 3 bytes a code unit.
    constexpr qsizetype dost = 9;
    if (radek.size() >= dost)
        return true;
    char16_t units[dost];
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return decoder.appendToBuffer(reinterpret_cast<QChar *>(units), radek)
        - reinterpret_cast<QChar *>(units)
        >= 3;
}

// The line ends ("\r", "\n") and "=" signs of 64 bytes of text, a bit each.
struct Znaky
{
    std::uint64_t rovnase;
    std::uint64_t cr;
    std::uint64_t lf;
};

// What a pass over text finds: its lines and whether each is well formed.
struct Souhrn
{
    qsizetype radku = 0;
    bool spravny = true;
};

// Where a pass writes the lines that start before each block of 64 bytes
// (the low 32 bits; `predbloky` holds a place for each block), and the first
// block past each 2^32 lines.
struct Index
{
    quint32 *predbloky;
    std::vector<std::size_t> &kroky;
};

// The pass's state between two blocks.
struct Stav
{
    std::uint64_t konce = std::uint64_t(1) << 63; // of the block before: the text starts a line
    std::uint64_t cr = 0; // 1 when the block before ends with a CR
    std::uint64_t prenos = 0; // 1 when an "=" follows the last line end
    std::uint64_t spatne = 0; // the ends of lines found not well formed
    qsizetype radku = 0;
    qsizetype dalsikrok = qsizetype(1) << 32; // the next 2^32 lines the index marks
};

// Of the lines that end at the bits `kratke` of the block at `zacatekbloku`,
// each fewer than 9 bytes long, the ends of those that hold fewer than 3
// UTF-16 code units; `konce` and `predtim` are the line ends of this block
// and of the one before.
[[gnu::noinline]] std::uint64_t kratkeradky(const char *text, qsizetype zacatekbloku,
    std::uint64_t kratke, std::uint64_t konce, std::uint64_t predtim)
{
    std::uint64_t spatne = 0;
    for (; kratke != 0; kratke &= kratke - 1) {
        const int bit = __builtin_ctzll(kratke);
        const std::uint64_t pred = konce & ((std::uint64_t(1) << bit) - 1);
        const qsizetype zacatek = pred != 0 ? zacatekbloku + 64 - __builtin_clzll(pred)
                                            : zacatekbloku - __builtin_clzll(predtim);
        if (!triznaky(QByteArrayView(text + zacatek, zacatekbloku + bit - zacatek)))
            spatne |= std::uint64_t(1) << bit;
    }
    return spatne;
}

// One block of 64 bytes at `zacatekbloku` (of which `platne` hold text: the
// bits past them are clear): the lines that start in it, and its lines that
// are not well formed. Every step works on all the block's bits at once, so
// the work does not grow with the number of lines.
[[gnu::always_inline]] inline void blok(
    Stav &stav, const Znaky &z, std::uint64_t platne, const char *text, qsizetype zacatekbloku)
{
    const std::uint64_t konce = z.cr | z.lf;
    const std::uint64_t lfpocr = z.lf & ((z.cr << 1) | stav.cr);
    const std::uint64_t konceradku = konce & ~lfpocr; // an LF after a CR ends no line of its own
    const std::uint64_t zacatky = ((konce << 1) | (stav.konce >> 63)) & ~lfpocr & platne;
    stav.radku += qsizetype(__builtin_popcountll(zacatky));
    // An "=" added as a 1 at its place carries through the places that end
    // no line up to the next line end, which it marks: a line end left
    // unmarked ends a line without "=".
#if defined(__x86_64__)
    unsigned long long soucet;
    stav.prenos = _addcarry_u64((unsigned char)stav.prenos, ~konceradku, z.rovnase, &soucet);
#else
    unsigned long long soucet;
    const bool ven = __builtin_uaddll_overflow(~konceradku, z.rovnase, &soucet);
    stav.prenos = __builtin_uaddll_overflow(soucet, stav.prenos, &soucet) | ven;
#endif
    std::uint64_t spatne = konceradku & ~soucet;
    // A line shorter than 9 bytes has another line end (or the text's start)
    // among the 9 bytes before its end; only such a line may hold fewer than
    // 3 UTF-16 code units. The last line end of the block before reaches
    // the first 9 - (its distance from this block) bits.
    std::uint64_t blizko = konce << 1;
    blizko |= blizko << 1;
    blizko |= blizko << 2;
    blizko |= blizko << 4;
    blizko |= konce << 9;
    const int odstup = __builtin_clzll(stav.konce | 1);
    blizko |= (std::uint64_t(1) << (9 - std::min(odstup, 9))) - 1;
    if (const std::uint64_t kratke = konceradku & ~spatne & blizko) [[unlikely]]
        spatne |= kratkeradky(text, zacatekbloku, kratke, konce, stav.konce);
    stav.spatne |= spatne;
    stav.konce = konce;
    stav.cr = z.cr >> 63;
}

// The pass over the text from `i` on, with the state there, `nacti`
// finding the marks of 64 bytes; fills the index when there is one.
template <typename Nacti>
[[gnu::always_inline]] inline Souhrn projdi(
    QByteArrayView text, qsizetype od, qsizetype i, Stav stav, Index *index, Nacti nacti)
{
    const char *const bytes = text.data();
    const qsizetype n = text.size();
    quint32 *predbloky = index ? index->predbloky : nullptr;
    const auto zapis = [&](qsizetype b) {
        if (!predbloky)
            return;
        if (stav.radku >= stav.dalsikrok) [[unlikely]] {
            index->kroky.push_back(std::size_t(b));
            stav.dalsikrok += qsizetype(1) << 32;
        }
        predbloky[b] = quint32(stav.radku);
    };
    for (; i + 64 <= n; i += 64) {
        zapis((i - od) / 64);
        blok(stav, nacti(bytes + i), ~std::uint64_t(0), bytes, i);
    }
    if (i < n) {
        // The last bytes, in a block of their own whose rest holds no marks.
        alignas(64) char posledni[64] = {};
        std::memcpy(posledni, bytes + i, std::size_t(n - i));
        zapis((i - od) / 64);
        blok(stav, nacti(posledni), (std::uint64_t(1) << (n - i)) - 1, bytes, i);
    }
    Souhrn souhrn { stav.radku, stav.spatne == 0 };
    // A last line without an end: it holds "=" when one carries past the
    // last line end.
    if (n > od && bytes[n - 1] != '\n' && bytes[n - 1] != '\r') {
        qsizetype zacatek = n - 1;
        while (zacatek > od && bytes[zacatek - 1] != '\n' && bytes[zacatek - 1] != '\r')
            --zacatek;
        souhrn.spravny = souhrn.spravny && stav.prenos != 0
            && triznaky(QByteArrayView(bytes + zacatek, n - zacatek));
    }
    return souhrn;
}

Znaky znaky(const char *p)
{
    Znaky z = { 0, 0, 0 };
#if defined(__SSE2__)
    const __m128i eq = _mm_set1_epi8('=');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (int part = 0; part < 4; ++part) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * part));
        z.rovnase |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, eq))))
            << (16 * part);
        z.cr |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr))))
            << (16 * part);
        z.lf |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf))))
            << (16 * part);
    }
#else
    for (int k = 0; k < 64; ++k) {
        z.rovnase |= std::uint64_t(p[k] == '=') << k;
        z.cr |= std::uint64_t(p[k] == '\r') << k;
        z.lf |= std::uint64_t(p[k] == '\n') << k;
    }
#endif
    return z;
}

[[gnu::flatten]] Souhrn pocitejradky(QByteArrayView text, qsizetype od, Index *index)
{
    return projdi(text, od, od, Stav(), index, znaky);
}

#if defined(__x86_64__)
[[gnu::target("avx512bw,popcnt")]] Znaky znakyavx512(const char *p)
{
    const __m512i block = _mm512_loadu_si512(p);
    return { _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('=')),
        _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('\r')),
        _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('\n')) };
}

[[gnu::target("avx512bw,popcnt"), gnu::flatten]] Souhrn pocitejradkyavx512(
    QByteArrayView text, qsizetype od, Index *index)
{
    return projdi(text, od, od, Stav(), index, znakyavx512);
}

#define MOPIK_SIROKE "avx512f,avx512bw,avx512cd,avx512vpopcntdq,popcnt"

// The steps of blok for eight blocks at once, each in a 64-bit lane of the
// vector registers, over the whole groups of eight blocks from `i` on;
// gives the place after them.
[[gnu::target(MOPIK_SIROKE)]] qsizetype osmbloku(
    const char *bytes, qsizetype od, qsizetype i, qsizetype n, Stav &stav, Index *index)
{
    const __m512i rovnase = _mm512_set1_epi8('=');
    const __m512i cr = _mm512_set1_epi8('\r');
    const __m512i lf = _mm512_set1_epi8('\n');
    const __m512i jedna = _mm512_set1_epi64(1);
    const __m512i nula = _mm512_setzero_si512();
    const __m512i devet = _mm512_set1_epi64(9);
    // The lanes of the group before; only the last counts.
    __m512i predkonce = _mm512_set1_epi64(qint64(stav.konce));
    __m512i predcr = _mm512_set1_epi64(qint64(stav.cr << 63));
    unsigned prenos = unsigned(stav.prenos);
    __m512i spatne = nula;
    // The marks of the blocks go to their lanes through memory: those of up
    // to 16 groups are stored first, and read as vectors once the stores
    // have long been written (a load that met them still on their way would
    // wait for them). Moved into the vectors one by one, through general
    // registers, they took a third of the scan's time.
    constexpr int skupin = 16;
    alignas(64) __mmask64 masky[skupin][3][8];
    while (i + 512 <= n) {
        const int pocet = int(std::min<qsizetype>(skupin, (n - i) / 512));
        for (int g = 0; g < pocet; ++g) {
#pragma GCC unroll 8
            for (int j = 0; j < 8; ++j) {
                const __m512i v = _mm512_loadu_si512(bytes + i + 512 * g + 64 * j);
                _store_mask64(&masky[g][0][j], _mm512_cmpeq_epi8_mask(v, rovnase));
                _store_mask64(&masky[g][1][j], _mm512_cmpeq_epi8_mask(v, cr));
                _store_mask64(&masky[g][2][j], _mm512_cmpeq_epi8_mask(v, lf));
            }
        }
        for (int g = 0; g < pocet; ++g, i += 512) {
            const __m512i R = _mm512_load_si512(masky[g][0]);
            const __m512i C = _mm512_load_si512(masky[g][1]);
            const __m512i L = _mm512_load_si512(masky[g][2]);
            const __m512i konce = _mm512_or_si512(C, L);
            // Each lane's block before: the lane below, or the group before.
            const __m512i koncepred = _mm512_alignr_epi64(konce, predkonce, 7);
            const __m512i crpred = _mm512_alignr_epi64(C, predcr, 7);
            const __m512i lfpocr = _mm512_and_si512(
                L, _mm512_or_si512(_mm512_slli_epi64(C, 1), _mm512_srli_epi64(crpred, 63)));
            const __m512i konceradku = _mm512_andnot_si512(lfpocr, konce);
            const __m512i zacatky = _mm512_andnot_si512(lfpocr,
                _mm512_or_si512(_mm512_slli_epi64(konce, 1), _mm512_srli_epi64(koncepred, 63)));
            // The lines before each block: the sums of the lanes below.
            const __m512i pocty = _mm512_popcnt_epi64(zacatky);
            __m512i soucty = pocty;
            soucty = _mm512_add_epi64(soucty, _mm512_alignr_epi64(soucty, nula, 7));
            soucty = _mm512_add_epi64(soucty, _mm512_alignr_epi64(soucty, nula, 6));
            soucty = _mm512_add_epi64(soucty, _mm512_alignr_epi64(soucty, nula, 4));
            const __m512i pred = _mm512_add_epi64(
                _mm512_sub_epi64(soucty, pocty), _mm512_set1_epi64(qint64(stav.radku)));
            const qint64 vsech = _mm_extract_epi64(_mm512_extracti32x4_epi32(soucty, 3), 1);
            if (index) {
                const auto b = std::size_t((i - od) / 64);
                if (stav.radku + vsech >= stav.dalsikrok) [[unlikely]] {
                    alignas(64) qint64 predy[8];
                    _mm512_store_si512(predy, pred);
                    for (int j = 0; j < 8; ++j)
                        if (predy[j] >= stav.dalsikrok) {
                            index->kroky.push_back(b + std::size_t(j));
                            stav.dalsikrok += qsizetype(1) << 32;
                        }
                }
                _mm256_storeu_si256(
                    reinterpret_cast<__m256i *>(index->predbloky + b), _mm512_cvtepi64_epi32(pred));
            }
            stav.radku += vsech;
            // The "=" signs carry as in blok, and across the lanes as in a sum
            // of many words: a lane passes a carry on when it makes one, or when
            // it is all ones and one comes in.
            const __m512i nekonce
                = _mm512_ternarylogic_epi64(konceradku, konceradku, konceradku, 0x55);
            const __m512i soucet = _mm512_add_epi64(nekonce, R);
            const unsigned vznika = _mm512_cmplt_epu64_mask(soucet, nekonce);
            const unsigned prenasi = _mm512_cmpeq_epi64_mask(soucet, _mm512_set1_epi64(-1));
            const unsigned prichazi = (((vznika << 1) | prenos) + prenasi) ^ prenasi;
            prenos = (prichazi >> 8) & 1;
            const __m512i oznaceno
                = _mm512_mask_add_epi64(soucet, __mmask8(prichazi), soucet, jedna);
            __m512i spatnebloky = _mm512_andnot_si512(oznaceno, konceradku);
            // Short lines as in blok.
            __m512i blizko = _mm512_slli_epi64(konce, 1);
            blizko = _mm512_or_si512(blizko, _mm512_slli_epi64(blizko, 1));
            blizko = _mm512_or_si512(blizko, _mm512_slli_epi64(blizko, 2));
            blizko = _mm512_or_si512(blizko, _mm512_slli_epi64(blizko, 4));
            blizko = _mm512_or_si512(blizko, _mm512_slli_epi64(konce, 9));
            const __m512i odstup
                = _mm512_min_epu64(_mm512_lzcnt_epi64(_mm512_or_si512(koncepred, jedna)), devet);
            blizko = _mm512_or_si512(blizko,
                _mm512_sub_epi64(_mm512_sllv_epi64(jedna, _mm512_sub_epi64(devet, odstup)), jedna));
            const __m512i kratke
                = _mm512_andnot_si512(spatnebloky, _mm512_and_si512(konceradku, blizko));
            if (const unsigned s = _mm512_test_epi64_mask(kratke, kratke)) [[unlikely]] {
                alignas(64) std::uint64_t k[8], t[8], tp[8], sp[8];
                _mm512_store_si512(k, kratke);
                _mm512_store_si512(t, konce);
                _mm512_store_si512(tp, koncepred);
                _mm512_store_si512(sp, spatnebloky);
                for (int j = 0; j < 8; ++j)
                    if (s & (1u << j))
                        sp[j] |= kratkeradky(bytes, i + 64 * j, k[j], t[j], tp[j]);
                spatnebloky = _mm512_load_si512(sp);
            }
            spatne = _mm512_or_si512(spatne, spatnebloky);
            predkonce = konce;
            predcr = C;
        }
    }
    stav.konce = std::uint64_t(_mm_extract_epi64(_mm512_extracti32x4_epi32(predkonce, 3), 1));
    stav.cr = std::uint64_t(_mm_extract_epi64(_mm512_extracti32x4_epi32(predcr, 3), 1)) >> 63;
    stav.prenos = prenos;
    if (_mm512_test_epi64_mask(spatne, spatne) != 0)
        stav.spatne |= 1;
    return i;
}

[[gnu::target(MOPIK_SIROKE), gnu::flatten]] Souhrn pocitejradkysiroce(
    QByteArrayView text, qsizetype od, Index *index)
{
    Stav stav;
    const qsizetype i = osmbloku(text.data(), od, od, text.size(), stav, index);
    return projdi(text, od, i, stav, index, znakyavx512);
}
#endif

#if defined(__x86_64__)
// Whether MOPIK_NO_CPU_FEATURE (feature names separated by spaces) takes the
// feature away from the scans, so that the narrower ones can be run on a
// processor that has it.
bool odebrano(const char *funkce)
{
    return qEnvironmentVariable("MOPIK_NO_CPU_FEATURE")
        .split(u' ', Qt::SkipEmptyParts)
        .contains(QLatin1StringView(funkce));
}

// How wide the scans of the processor may be: 2 eight blocks at once, 1 one
// block of 64 bytes, 0 SSE2.
int sirkaprocesoru()
{
    const bool bloky = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt")
        && !odebrano("avx512bw");
    const bool osm = bloky && __builtin_cpu_supports("avx512cd")
        && __builtin_cpu_supports("avx512vpopcntdq") && !odebrano("avx512vpopcntdq");
    return osm ? 2 : bloky ? 1 : 0;
}
#endif

// The lines of UTF-8 text from `od` on and whether all are well formed, by
// the processor's widest comparisons; fills the index when there is one.
Souhrn radkytextu(QByteArrayView text, qsizetype od, Index *index)
{
#if defined(__x86_64__)
    static const int sirka = sirkaprocesoru();
    if (sirka == 2)
        return pocitejradkysiroce(text, od, index);
    if (sirka == 1)
        return pocitejradkyavx512(text, od, index);
#endif
    return pocitejradky(text, od, index);
}

// Where the text of UTF-8 bytes starts: after a byte-order mark.
qsizetype zacateksutf8(const QByteArray &data)
{
    return data.startsWith(utf8Bom) ? utf8Bom.size() : 0;
}

// Calls f(name) with the third field (the picture) of each line of UTF-8
// text from `od` on that has one, until f gives false. The fields of a line
// are split at every "="; lines end as for Radky.
template <typename Z, typename F>
[[gnu::always_inline]] inline void obrazkyradku(QByteArrayView text, qsizetype od, Z znaky, F &&f)
{
    const char *const bytes = text.data();
    const qsizetype n = text.size();
    // Of the line so far: its "=" signs, up to 3, where its third field
    // starts (after the second) and where it ends (at the third).
    std::uint64_t rovnase = 0;
    qsizetype pole = 0;
    qsizetype konecpole = 0;
    std::uint64_t predcr = 0; // 1 when the block before ends with a CR
    // Where the j-th (0 to 2) of the bits of m is.
    const auto nty = [](std::uint64_t m, std::uint64_t j) {
        const std::uint64_t m1 = m & (m - 1);
        const std::uint64_t m2 = m1 & (m1 - 1);
        return __builtin_ctzll(j == 0 ? m : j == 1 ? m1 : m2);
    };
    // A line at a time, by the marks of 64 bytes: its "=" signs are counted
    // and found among the bits below its end, not one by one.
    const auto blok = [&](const Znaky &z, qsizetype i) {
        std::uint64_t rovnasebloku = z.rovnase;
        // A line ends at each CR and at each LF but that of a CR LF.
        std::uint64_t konce = z.cr | (z.lf & ~(z.cr << 1 | predcr));
        predcr = z.cr >> 63;
        for (; konce != 0; konce &= konce - 1) {
            const int k = __builtin_ctzll(konce);
            const std::uint64_t pod = (std::uint64_t(1) << k) - 1;
            const std::uint64_t radku = rovnasebloku & pod; // this line's signs here
            rovnasebloku &= ~pod;
            const std::uint64_t vsech = rovnase + std::uint64_t(__builtin_popcountll(radku));
            if (vsech >= 2) {
                const qsizetype zacatek = rovnase <= 1 ? i + nty(radku, 1 - rovnase) + 1 : pole;
                const qsizetype konec = vsech < 3 ? i + k
                    : rovnase <= 2                ? i + nty(radku, 2 - rovnase)
                                                  : konecpole;
                if (!f(QByteArrayView(bytes + zacatek, konec - zacatek)))
                    return false;
            }
            rovnase = 0;
        }
        // The signs of the line that goes on into the next block.
        if (rovnasebloku != 0) {
            const std::uint64_t vsech = rovnase + std::uint64_t(__builtin_popcountll(rovnasebloku));
            if (rovnase <= 1 && vsech >= 2)
                pole = i + nty(rovnasebloku, 1 - rovnase) + 1;
            if (rovnase <= 2 && vsech >= 3)
                konecpole = i + nty(rovnasebloku, 2 - rovnase);
            rovnase = std::min<std::uint64_t>(vsech, 3);
        }
        return true;
    };
    qsizetype i = od;
    for (; i + 64 <= n; i += 64)
        if (!blok(znaky(bytes + i), i))
            return;
    if (i < n) {
        alignas(64) char posledni[64] = {};
        std::memcpy(posledni, bytes + i, std::size_t(n - i));
        if (!blok(znaky(posledni), i))
            return;
    }
    if (rovnase >= 2) // the last line, without an end
        f(QByteArrayView(bytes + pole, (rovnase >= 3 ? konecpole : n) - pole));
}

// Whether the bytes are well-formed UTF-8; names of ASCII characters alone,
// as most are, are seen to be so after a few words.
bool jeutf8(QByteArrayView bajty)
{
    const char *const p = bajty.data();
    const qsizetype n = bajty.size();
    std::uint64_t vse = 0;
    const auto slovo = [p](qsizetype od) {
        std::uint64_t s;
        std::memcpy(&s, p + od, 8);
        return s;
    };
    if (n >= 8) {
        for (qsizetype i = 0; i + 8 < n; i += 8)
            vse |= slovo(i);
        vse |= slovo(n - 8); // the last 8 bytes, read overlapping the others
    } else {
        for (qsizetype i = 0; i < n; ++i)
            vse |= std::uint8_t(p[i]);
    }
    return (vse & 0x8080808080808080ull) == 0 || bajty.isValidUtf8();
}

// The pictures the lines name, into `hledane` when the listing can hold
// them as they stand, else into `chybi`; by the marks `znaky` gives.
template <typename Z>
[[gnu::always_inline]] inline void rozdelobrazky(const QByteArray &text, qsizetype od, Z znaky,
    RozdeleneNazvy &hledane, std::vector<std::string_view> &chybi)
{
    obrazkyradku(text, od, znaky, [&](QByteArrayView obrazek) {
        const std::string_view nazev(obrazek.data(), std::size_t(obrazek.size()));
        if (nazev.size() <= RozdeleneNazvy::nejdelsi && jeutf8(obrazek))
            hledane.pridej(nazev, RozdeleneNazvy::hash(nazev));
        else
            chybi.push_back(nazev);
        return true;
    });
}

[[gnu::flatten]] void rozdelobrazky(const QByteArray &text, qsizetype od, RozdeleneNazvy &hledane,
    std::vector<std::string_view> &chybi)
{
    rozdelobrazky(text, od, znaky, hledane, chybi);
}

#if defined(__x86_64__)
[[gnu::target("avx512bw,popcnt"), gnu::flatten]] void rozdelobrazkyavx512(const QByteArray &text,
    qsizetype od, RozdeleneNazvy &hledane, std::vector<std::string_view> &chybi)
{
    rozdelobrazky(text, od, znakyavx512, hledane, chybi);
}
#endif

// Every picture the lines name exists in the picture folder `obrazky`
// (ending with "/").
bool obrazkyexistuji(const QString &obrazky, const Radky &radky)
{
    // File names are UTF-8 here: a name of valid UTF-8 is looked for in one
    // listing of the folder as its bytes stand. A name the listing does not
    // hold that way may still name a file: a path below the folder, a name
    // whose invalid bytes the decoding replaces, or one on a file system
    // that ignores letter case; such names are asked of the file system.
    // The lines a test appends repeat lines of the file: the file's lines
    // name every picture.
    const QByteArray &text = radky.data();
    const qsizetype od = zacateksutf8(text);
    RozdeleneNazvy hledane(
        RozdeleneNazvy::bityprocasti(std::size_t(radky.size())), std::size_t(text.size() - od) / 2);
    std::vector<std::string_view> chybi; // and those to ask of the file system
#if defined(__x86_64__)
    static const bool siroce = sirkaprocesoru() > 0;
    if (siroce)
        rozdelobrazkyavx512(text, od, hledane, chybi);
    else
#endif
        rozdelobrazky(text, od, hledane, chybi);
    if (hledane.pocet() == 0 && chybi.empty())
        return true;
    const std::vector<std::string_view> nenalezene
        = SouboryVeSlozce(obrazky, hledane.bity()).chybejici(hledane);
    chybi.insert(chybi.end(), nenalezene.begin(), nenalezene.end());
    // The first that is no file ends the check.
    for (const std::string_view nazev : chybi) {
        if (!QFileInfo(obrazky + QString::fromUtf8(nazev.data(), qsizetype(nazev.size()))).isFile())
            return false;
    }
    return true;
}

} // namespace

Radky::Radky(QByteArray utf8)
    : m_data(std::move(utf8))
    , m_od(zacateksutf8(m_data))
{
    m_predbloky.resize(std::size_t((m_data.size() - m_od + 63) / 64));
    Index index { m_predbloky.data(), m_kroky };
    const Souhrn souhrn = radkytextu(m_data, m_od, &index);
    m_pocet = souhrn.radku;
    m_spravnyformat = souhrn.spravny;
}

qsizetype Radky::predblokem(std::size_t b) const
{
    const auto krok = std::upper_bound(m_kroky.begin(), m_kroky.end(), b) - m_kroky.begin();
    return (qsizetype(krok) << 32) + m_predbloky[b];
}

QByteArrayView Radky::bajty(qsizetype i) const
{
    const qsizetype radek = puvodni(i);
    // The block where the line starts: the last one with no more lines
    // before it, among the blocks that count the same 2^32 lines.
    const auto krok = std::size_t(radek >> 32);
    const std::size_t od = krok == 0 ? 0 : m_kroky[krok - 1];
    const std::size_t po = krok < m_kroky.size() ? m_kroky[krok] : m_predbloky.size();
    const std::size_t b = std::size_t(std::upper_bound(m_predbloky.begin() + qsizetype(od),
                                          m_predbloky.begin() + qsizetype(po), quint32(radek))
                              - m_predbloky.begin())
        - 1;
    // Its start among the starts in that block.
    const char *const text = m_data.constData();
    const qsizetype n = m_data.size();
    qsizetype zbyva = radek - predblokem(b);
    qsizetype zacatek = m_od + qsizetype(b) * 64;
    for (;; ++zacatek) {
        const bool zacina = zacatek == m_od
            || ((text[zacatek - 1] == '\n' || text[zacatek - 1] == '\r')
                && !(text[zacatek - 1] == '\r' && text[zacatek] == '\n'));
        if (zacina && zbyva-- == 0)
            break;
    }
    const char *const konec
        = std::find_if(text + zacatek, text + n, [](char c) { return c == '\n' || c == '\r'; });
    return QByteArrayView(text + zacatek, konec);
}

Slovnik nactislovnik(const QString &cesta)
{
    Slovnik slovnik { cesta, {} };
    slovnik.radky = Radky(precti(cesta));
    return slovnik;
}

Radky nactiradky(const QString &cesta)
{
    return Radky(precti(cesta));
}

QStringList polozky(const QString &radek)
{
    return radek.split(QLatin1Char('='));
}

QStringList seznamslovniku(const QString &slozka)
{
    const QDir dir(slozka);
    if (slozka.isEmpty() || !dir.exists())
        throw Chyba(QCoreApplication::translate("slovnik", "The folder \"%1\" was not found.")
                        .arg(QDir::toNativeSeparators(slozka)));
    // Only regular files: FIFOs, devices and sockets are left out by the
    // filter, links that lead to one by the check below. The names that end
    // with ".txt" in any case are picked here, before anything else is
    // asked of an entry (a pattern per name cost more than the listing).
    QDirIterator it(slozka, QDir::Files | QDir::Hidden);
    QStringList names;
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && it.fileInfo().isFile())
            names.append(name);
    }
    std::sort(names.begin(), names.end()); // QString's operator< is ordinal by UTF-16 units
    return names;
}

bool spravnyformat(const QString &nazevsouboru)
{
    // Checked on the file's bytes directly: a large dictionary is not cut
    // into lines only to be looked at once.
    const QByteArray data = precti(nazevsouboru);
    return radkytextu(data, zacateksutf8(data), nullptr).spravny;
}

QString vslozce(const QString &slozka, const QString &nazev)
{
    if (slozka.isEmpty() || slozka.endsWith(QLatin1Char('/')))
        return slozka + nazev;
    return slozka + QLatin1Char('/') + nazev;
}

QString slozkaobrazku(const QString &cdir, const QString &nazevslovniku)
{
    return vslozce(cdir, QFileInfo(nazevslovniku).completeBaseName());
}

bool validnitest(const QString &cdir, const QString &nazevslovniku)
{
    const QString path = vslozce(cdir, nazevslovniku);
    if (!QFileInfo(path).isFile())
        return false;
    // The lines are looked at as UTF-8, the encoding file names have here.
    return obrazkyexistuji(slozkaobrazku(cdir, nazevslovniku) + QLatin1Char('/'),
        Radky(dekodujvychozi(precti(path)).toUtf8()));
}

bool validnitest(const QString &cdir, const QString &nazevslovniku, const Slovnik &nacteny)
{
    if (QDir::cleanPath(vslozce(cdir, nazevslovniku)) != QDir::cleanPath(nacteny.cesta)
        || !vychozijakoutf8(nacteny.radky.data()))
        return validnitest(cdir, nazevslovniku);
    return obrazkyexistuji(slozkaobrazku(cdir, nazevslovniku) + QLatin1Char('/'), nacteny.radky);
}

void ulozradky(const QString &cesta, const QStringList &radky)
{
    QByteArray data("\xEF\xBB\xBF");
    for (const QString &line : radky) {
        data += line.toUtf8();
        data += "\r\n";
    }
    QSaveFile file(cesta);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Chyba(QCoreApplication::translate("slovnik", "Cannot write file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta), file.errorString()));
}

} // namespace slovnik
