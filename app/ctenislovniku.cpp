#include "ctenislovniku.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace slovnik {
namespace {

// At least 3 UTF-16 code units in a line of fewer than 9 bytes, counted as
// Qt decodes them (an invalid byte counts one replacement character).
[[gnu::noinline]] bool kratkyatriznaky(QByteArrayView radek)
{
    char16_t units[9]; // nothing takes more than 3 bytes a code unit
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return decoder.appendToBuffer(reinterpret_cast<QChar *>(units), radek)
        - reinterpret_cast<QChar *>(units)
        >= 3;
}

// At least 3 UTF-16 code units in the line's UTF-8 bytes.
bool triznaky(QByteArrayView radek)
{
    return radek.size() >= 9 || kratkyatriznaky(radek);
}

// A pass over the text, told of each "=" and each line end in order.
class Pruchod
{
public:
    Pruchod(QByteArrayView text, qsizetype od)
        : m_text(text.data())
        , m_od(od)
        , m_zacatek(od)
    {
    }

    // An "=" at i.
    void rovnase(qsizetype i) { m_rovnase = i; }

    // A line ends at i: a CR, or an LF that follows no CR.
    [[gnu::always_inline]] void konec(qsizetype i)
    {
        preskoclf();
        m_nalez.zacatky.push_back(m_zacatek);
        if (m_nalez.spravny)
            m_nalez.spravny = m_rovnase >= m_zacatek
                && triznaky(QByteArrayView(m_text + m_zacatek, i - m_zacatek));
        m_zacatek = i + 1;
    }

    // The text ends at n.
    Nalez vysledek(qsizetype n) &&
    {
        if (m_zacatek < n)
            preskoclf();
        if (m_zacatek < n)
            konec(n);
        return std::move(m_nalez);
    }

private:
    // A line that starts with the LF of a CR LF starts past it.
    void preskoclf()
    {
        if (m_zacatek > m_od && m_text[m_zacatek] == '\n' && m_text[m_zacatek - 1] == '\r')
            ++m_zacatek;
    }

    const char *m_text;
    qsizetype m_od;
    qsizetype m_zacatek; // of the line the pass is in
    qsizetype m_rovnase = -1; // the last "=" so far
    Nalez m_nalez;
};

// The bytes [i, n) of the text, one by one.
void pobajtech(Pruchod &pruchod, const char *text, qsizetype od, qsizetype i, qsizetype n)
{
    for (; i < n; ++i) {
        if (text[i] == '=')
            pruchod.rovnase(i);
        else if (text[i] == '\r' || (text[i] == '\n' && !(i > od && text[i - 1] == '\r')))
            pruchod.konec(i);
    }
}

#if defined(__SSE2__)
// The CRs, LFs and "=" signs of 64 bytes, a bit a byte.
struct Znaky
{
    std::uint64_t cr;
    std::uint64_t lf;
    std::uint64_t rovnase;
};

Znaky znaky(const char *p)
{
    const auto nacti = [p](int j) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * j));
    };
    const __m128i a = nacti(0), b = nacti(1), c = nacti(2), d = nacti(3);
    const auto bity = [&](char znak) {
        const __m128i z = _mm_set1_epi8(znak);
        const auto maska = [&z](__m128i v) {
            return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, z))));
        };
        return maska(a) | maska(b) << 16 | maska(c) << 32 | maska(d) << 48;
    };
    return { bity('\r'), bity('\n'), bity('=') };
}
#endif

} // namespace

Nalez najdiradkypobajtech(QByteArrayView text, qsizetype od)
{
    Pruchod pruchod(text, od);
    pobajtech(pruchod, text.data(), od, od, text.size());
    return std::move(pruchod).vysledek(text.size());
}

Nalez najdiradky(QByteArrayView text, qsizetype od)
{
#if defined(__SSE2__)
    Pruchod pruchod(text, od);
    const char *const p = text.data();
    const qsizetype n = text.size();
    qsizetype i = od;
    // Blocks of 64 bytes, a bit a byte: the line ends in order, with the
    // last "=" before each.
    std::uint64_t predcr = 0; // the block before ends with a CR
    for (; i + 64 <= n; i += 64) {
        const auto [cr, lf, rovnase] = znaky(p + i);
        std::uint64_t konce = cr | (lf & ~((cr << 1) | predcr));
        predcr = cr >> 63;
        for (; konce != 0; konce &= konce - 1) {
            const int k = __builtin_ctzll(konce);
            if (const std::uint64_t pred = rovnase & ((std::uint64_t(1) << k) - 1))
                pruchod.rovnase(i + 63 - __builtin_clzll(pred));
            pruchod.konec(i + k);
        }
        if (rovnase != 0)
            pruchod.rovnase(i + 63 - __builtin_clzll(rovnase));
    }
    pobajtech(pruchod, p, od, i, n);
    return std::move(pruchod).vysledek(n);
#else
    return najdiradkypobajtech(text, od);
#endif
}

Radky::Radky(QByteArray utf8)
    : m_data(std::move(utf8))
{
    Nalez nalez = najdiradky(m_data, zacateksutf8(m_data));
    m_zacatky = std::move(nalez.zacatky);
    m_spravnyformat = nalez.spravny;
}

QByteArrayView Radky::bajty(qsizetype i) const
{
    const char *const text = m_data.constData();
    const char *const zacatek = text + m_zacatky[std::size_t(puvodni(i))];
    const char *const konec = std::find_if(
        zacatek, text + m_data.size(), [](char c) { return c == '\n' || c == '\r'; });
    return QByteArrayView(zacatek, konec);
}

QByteArray nactibajty(QFile &soubor)
{
    const qint64 velikost = std::max<qint64>(soubor.size() - soubor.pos(), 0);
    QByteArray data(velikost, Qt::Uninitialized);
    const qint64 precteno = soubor.read(data.data(), velikost);
    data.truncate(std::max<qint64>(precteno, 0));
    if (precteno == velikost)
        data += soubor.readAll();
    return data;
}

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
    // Unbuffered: the bytes go straight into the block.
    QFile file(cesta);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Chyba(QCoreApplication::translate("slovnik", "Cannot open file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta), file.errorString()));
    const QByteArray data = nactibajty(file);
    if (file.error() != QFileDevice::NoError)
        throw Chyba(QCoreApplication::translate("slovnik", "Cannot read file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta), file.errorString()));
    return data;
}

qsizetype zacateksutf8(QByteArrayView data)
{
    return data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

Slovnik nactislovnik(const QString &cesta)
{
    return Slovnik { cesta, Radky(precti(cesta)) };
}

Radky nactiradky(const QString &cesta)
{
    return Radky(precti(cesta));
}

QStringList polozky(const QString &radek)
{
    return radek.split(QLatin1Char('='));
}

QByteArrayView tretipole(QByteArrayView radek)
{
    const qsizetype prvni = radek.indexOf('=');
    const qsizetype druhe = prvni < 0 ? -1 : radek.indexOf('=', prvni + 1);
    if (druhe < 0)
        return {};
    const QByteArrayView pole = radek.sliced(druhe + 1);
    const qsizetype treti = pole.indexOf('=');
    return treti < 0 ? pole : pole.first(treti);
}

} // namespace slovnik
