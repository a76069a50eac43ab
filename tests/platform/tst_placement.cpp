// Where a window centred on the screen or on another window goes: centred
// where it fits, moved onto the screen's available area where the centring
// alone would take it off, and never past that area's left or top edge.

#include "placement.h"

#include <QtTest>

class TestPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centredPlacement_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("centre");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("corner");
        const QRect screen(0, 0, 1366, 768);
        QTest::addRow("centred on the screen")
            << screen << screen << QSize(366, 168) << QPoint(500, 300);
        QTest::addRow("odd remainder rounds towards the corner")
            << screen << screen << QSize(365, 167) << QPoint(500, 300);
        QTest::addRow("centred on a window that leaves room")
            << screen << QRect(100, 100, 400, 300) << QSize(200, 100) << QPoint(200, 200);
        QTest::addRow("exactly the size of the area")
            << screen << screen << QSize(1366, 768) << QPoint(0, 0);
        // The image editor on the picture window at 1366 x 768 and 150 %.
        QTest::addRow("past the right edge") << QRect(0, 0, 910, 512) << QRect(348, 0, 562, 482)
                                             << QSize(618, 440) << QPoint(292, 21);
        QTest::addRow("past the bottom edge")
            << screen << QRect(0, 700, 400, 168) << QSize(200, 100) << QPoint(100, 668);
        QTest::addRow("past the bottom right corner")
            << screen << QRect(1300, 700, 200, 200) << QSize(300, 300) << QPoint(1066, 468);
        QTest::addRow("past the left edge")
            << screen << QRect(-300, 100, 200, 200) << QSize(300, 100) << QPoint(0, 150);
        QTest::addRow("past the top edge")
            << screen << QRect(100, -300, 200, 200) << QSize(100, 300) << QPoint(150, 0);
        // The main window at 1024 x 600 and 150 %: too high for the screen,
        // it starts at the top and stays centred across.
        QTest::addRow("higher than the area")
            << QRect(0, 0, 683, 400) << QRect(0, 0, 683, 400) << QSize(346, 463) << QPoint(168, 0);
        QTest::addRow("larger than the area both ways")
            << QRect(0, 0, 683, 400) << QRect(0, 0, 683, 400) << QSize(800, 500) << QPoint(0, 0);
        QTest::addRow("an area that does not start at the origin") << QRect(50, 30, 1316,
            738) << QRect(0, 0, 1366, 768) << QSize(1366, 100) << QPoint(50, 334);
        QTest::addRow("on a second screen to the right")
            << QRect(1366, 0, 1920, 1080) << QRect(3000, 900, 200, 200) << QSize(400, 300)
            << QPoint(2886, 780);
    }

    void centredPlacement()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, centre);
        QFETCH(QSize, size);
        QFETCH(QPoint, corner);
        QCOMPARE(platform::centredPlacement(area, centre, size), corner);
    }
};

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
