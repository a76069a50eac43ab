/*
 * Table tests for platform::MulDiv and platform::roundHalfEven. MulDiv computes a×b/c with a
 * 64-bit product, rounds halves away from zero, and returns -1 for a zero divisor or a result
 * outside int. roundHalfEven rounds ties to the even neighbour and saturates at the int limits.
 */
#include "arith.h"

#include <QtTest>

#include <limits>

class TestArith : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mulDiv_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << 10 << 6 << 3 << 20;
        QTest::newRow("half up away from zero") << 5 << 1 << 2 << 3;
        QTest::newRow("half negative away from zero") << -5 << 1 << 2 << -3;
        // A negative divisor gives a negative result, and the half is still rounded away from
        // zero.
        QTest::newRow("negative divisor") << 5 << 1 << -2 << -3;
        QTest::newRow("below half") << 7 << 1 << 3 << 2;
        QTest::newRow("above half") << 8 << 1 << 3 << 3;
        // 100000 × 100000 = 10^10 does not fit in int, but the quotient 100000 does.
        QTest::newRow("64-bit intermediate") << 100000 << 100000 << 100000 << 100000;
        QTest::newRow("zero divisor") << 1 << 2 << 0 << -1;
        QTest::newRow("result too large") << std::numeric_limits<int>::max() << 2 << 1 << -1;
        QTest::newRow("result too small") << std::numeric_limits<int>::min() << 2 << 1 << -1;
    }
    void mulDiv()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QTEST(platform::MulDiv(a, b, c), "expected");
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("12.5") << 12.5 << 12;
        // 37.5 lies between 37 and 38, and 38 is even, so it rounds up, while 12.5 rounds down to
        // 12.
        QTest::newRow("37.5") << 37.5 << 38;
        QTest::newRow("2.51") << 2.51 << 3;
        QTest::newRow("saturates") << 1e12 << std::numeric_limits<int>::max();
        QTest::newRow("saturates low") << -1e12 << std::numeric_limits<int>::min();
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QTEST(platform::roundHalfEven(value), "expected");
    }
};

// No application object is needed for pure arithmetic.
QTEST_APPLESS_MAIN(TestArith)
#include "tst_arith.moc"
