/*
 * Tests how TMemIniFile turns entry text into integers, booleans, floats and date-times and back,
 * along with the platform helpers that convert floats and date-times for a given QLocale. Each
 * document test builds a TMemIniFile in memory with no file behind it and writes an entry as text
 * or through a typed writer. It then reads the entry back through a typed reader whose default
 * shows whether the text was rejected. The float and date conversions are also tested directly per
 * locale, because their text depends on the locale's decimal separator and date format.
 */
#include "inihelpers.h"
#include "initext.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Typed values in the document: what text reads as which value, and the text
// each value is written as. Unreadable text always gives the default.
class TestIniText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // 42 is the default

        QTest::newRow("decimal") << "17" << 17;
        QTest::newRow("negative") << "-5" << -5;
        QTest::newRow("plus sign") << "+5" << 5;
        // Leading blanks are accepted, but a trailing blank rejects the whole text.
        QTest::newRow("leading blanks") << " 7" << 7;
        QTest::newRow("trailing blank") << "7 " << 42;
        // A 0x, 0X or $ prefix marks hexadecimal, and the prefix alone or a sign after it is
        // rejected.
        QTest::newRow("0x prefix") << "0x1F" << 31;
        QTest::newRow("0X prefix") << "0X10" << 16;
        QTest::newRow("0x alone") << "0x" << 42;
        QTest::newRow("0x with sign after") << "0x-1" << 42;
        // "$10" is 1×16 + 0 = 16, and a minus sign before the $ negates it.
        QTest::newRow("dollar") << "$10" << 16;
        QTest::newRow("dollar alone") << "$" << 42;
        QTest::newRow("negative dollar") << "-$10" << -16;
        // Hexadecimal is read as 32 bits and reinterpreted as signed, so 0xFFFFFFFF = 4294967295
        // becomes 4294967295 − 2^32 = −1. 0x100000000 needs 33 bits and is rejected.
        QTest::newRow("hex wraps to negative") << "$FFFFFFFF" << -1;
        QTest::newRow("hex beyond 32 bits") << "0x100000000" << 42;
        QTest::newRow("largest") << "2147483647" << std::numeric_limits<int>::max();
        QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
        // Decimal is range-checked: 2147483648 is INT_MAX + 1 and gives the default.
        QTest::newRow("overflow") << "2147483648" << 42;
        QTest::newRow("long overflow") << "99999999999999999999999" << 42;
        QTest::newRow("trailing letters") << "12abc" << 42;
        QTest::newRow("fraction") << "1.5" << 42;
        QTest::newRow("empty") << "" << 42;
        QTest::newRow("sign alone") << "-" << 42;
        QTest::newRow("word") << "yes" << 42;
        // Arabic-Indic digits are rejected; only ASCII digits count.
        QTest::newRow("other digits") << QString::fromUtf8("١٢") << 42;
    }

    void readsIntegers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        TMemIniFile ini;
        ini.WriteString("s", "k", text);
        // The entry is written under "s"/"k" and read under "S"/"K", so lookups ignore case.
        QCOMPARE(ini.ReadInteger("S", "K", 42), expected);
    }

    void readsBooleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whenDefaultFalse");
        QTest::addColumn<bool>("whenDefaultTrue");

        // Text that reads as an integer gives false for zero and true otherwise. Other text, such
        // as "yes", "true" or empty, gives the default, so the two default columns differ only on
        // those rows.
        QTest::newRow("one") << "1" << true << true;
        QTest::newRow("zero") << "0" << false << false;
        QTest::newRow("two") << "2" << true << true;
        QTest::newRow("minus one") << "-1" << true << true;
        QTest::newRow("hex zero") << "0x0" << false << false;
        QTest::newRow("hex non-zero") << "0x10" << true << true;
        QTest::newRow("yes") << "yes" << false << true;
        QTest::newRow("true") << "true" << false << true;
        QTest::newRow("empty") << "" << false << true;
    }

    void readsBooleans()
    {
        QFETCH(QString, text);
        QFETCH(bool, whenDefaultFalse);
        QFETCH(bool, whenDefaultTrue);
        TMemIniFile ini;
        ini.WriteString("setup", "box", text);
        QCOMPARE(ini.ReadBool("setup", "box", false), whenDefaultFalse);
        QCOMPARE(ini.ReadBool("setup", "box", true), whenDefaultTrue);
    }

    void missingValuesGiveDefaults()
    {
        TMemIniFile ini;
        // The line "bare" has no '='. Whether or not it counts as a key, reads of it return the
        // defaults.
        parseInto(ini, QStringLiteral("[s]\nbare"));
        QCOMPARE(ini.ReadInteger("s", "bare", 3), 3);
        QCOMPARE(ini.ReadBool("s", "missing", true), true);
        QCOMPARE(ini.ReadFloat("none", "k", 2.5), 2.5);
        const QDateTime stamp(QDate(2020, 1, 2), QTime(3, 4, 5));
        QCOMPARE(ini.ReadDateTime("s", "bare", stamp), stamp);
    }

    void writesIntegersAndBooleans()
    {
        TMemIniFile ini;
        ini.WriteInteger("s", "neg", -12);
        ini.WriteInteger("s", "min", std::numeric_limits<int>::min());
        ini.WriteBool("s", "t", true);
        ini.WriteBool("s", "f", false);
        // Booleans are written as 1 and 0.
        QCOMPARE(ini.textForm(), crlf({ "[s]", "neg=-12", "min=-2147483648", "t=1", "f=0", "" }));
    }

    void writesFloats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("simple") << 1.5 << "1.5";
        QTest::newRow("negative") << -2.25 << "-2.25";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("tenth") << 0.1 << "0.1";
        // At most 15 significant digits are written, with trailing zeros dropped.
        QTest::newRow("third, 15 digits") << 1.0 / 3.0 << "0.333333333333333";
        // 123456789012345678 rounds to 1.23456789012346 × 10^17 at 15 digits, and at that size it
        // is written in exponent form.
        QTest::newRow("rounded to 15 digits") << 123456789012345678.0 << "1.23456789012346E17";
        // Plain notation is used up to 1e14, and exponent form from 1e15. At the small end 0.0001
        // is plain and 1e-5 is not. Exponents have no plus sign and no leading zeros.
        QTest::newRow("largest plain") << 1e14 << "100000000000000";
        QTest::newRow("smallest exponent") << 1e15 << "1E15";
        QTest::newRow("large") << 1e20 << "1E20";
        QTest::newRow("smallest plain") << 0.0001 << "0.0001";
        QTest::newRow("small") << 1e-5 << "1E-5";
        QTest::newRow("small fraction") << 1.5e-7 << "1.5E-7";
        QTest::newRow("three-digit exponent") << 2e-300 << "2E-300";
        // Infinity and NaN are written as upper-case words.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "INF";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NAN";
    }

    void writesFloats()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // QLocale::c() fixes the decimal point, so the expected text does not depend on the
        // machine.
        QCOMPARE(platform::iniFloatToText(value, QLocale::c()), text);
    }

    void floatsFollowTheLocale()
    {
        const QLocale czech(QLocale::Czech, QLocale::Czechia);
        // The Czech locale uses a decimal comma, in exponent form too.
        QCOMPARE(platform::iniFloatToText(-1.5e-7, czech), QStringLiteral("-1,5E-7"));
        QCOMPARE(platform::iniTextToFloat(u"2,75", czech), 2.75);
        QCOMPARE(platform::iniTextToFloat(u"1E3", QLocale::c()), 1000.0);
        // Group separators, trailing letters and empty text all give no value rather than a
        // partial number.
        QVERIFY(!platform::iniTextToFloat(u"1,000.5", QLocale::c()));
        QVERIFY(!platform::iniTextToFloat(u"2.5x", QLocale::c()));
        QVERIFY(!platform::iniTextToFloat(u"", QLocale::c()));
    }

    void floatsRoundTripThroughTheDocument()
    {
        TMemIniFile ini;
        // These values read back exactly, so the 15 digits written are enough for each of them.
        for (double v : { 0.1, -123.456, 6.02214076e23, 1e-10 }) {
            ini.WriteFloat("s", "k", v);
            QCOMPARE(ini.ReadFloat("s", "k", 0), v);
        }
        ini.WriteString("s", "k", "abc");
        // Text that is not a number gives the default.
        QCOMPARE(ini.ReadFloat("s", "k", 9.5), 9.5);
    }

    void dateTimes_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addRow("C") << QLocale::c();
        QTest::addRow("Czech") << QLocale(QLocale::Czech, QLocale::Czechia);
        // The three locales differ in date order and separators, and the round trip has to work in
        // each.
        QTest::addRow("US") << QLocale(QLocale::English, QLocale::UnitedStates);
    }

    void dateTimes()
    {
        QFETCH(QLocale, locale);
        const QDateTime stamp(QDate(2031, 7, 9), QTime(14, 5, 6));
        const QString text = platform::iniDateTimeToText(stamp, locale);
        QVERIFY2(text.contains(QStringLiteral("2031")), qPrintable(text)); // century kept
        QCOMPARE(platform::iniTextToDateTime(text, locale), stamp);

        // A time of exactly midnight is written as the date alone, and that text reads back as
        // midnight.
        const QDateTime midnight(QDate(1999, 12, 31), QTime(0, 0));
        const QString dateOnly = platform::iniDateTimeToText(midnight, locale);
        QVERIFY2(!dateOnly.contains(QLatin1Char(':')), qPrintable(dateOnly)); // no time
        QCOMPARE(platform::iniTextToDateTime(dateOnly, locale), midnight);

        QVERIFY(!platform::iniTextToDateTime(u"not a date", locale));
        QVERIFY(!platform::iniTextToDateTime(u"", locale));
    }

    void dateTimesThroughTheDocument()
    {
        TMemIniFile ini;
        const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58));
        ini.WriteDateTime("s", "k", stamp);
        QCOMPARE(ini.ReadDateTime("s", "k", QDateTime()), stamp);
        // 31.31.31 has no valid month in any field order, so the default is returned.
        ini.WriteString("s", "k", "31.31.31");
        QCOMPARE(ini.ReadDateTime("s", "k", stamp), stamp);
    }
};

QTEST_GUILESS_MAIN(TestIniText)
#include "tst_initext.moc"
