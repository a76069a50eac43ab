// Trim as the program understands it: every character up to code 32 goes.

#include "trim.h"

#include <QtTest>

class TestTrim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows cover ends made of spaces and control codes, inner blanks, a non-breaking space (code
    // 0xA0, above 32, so it stays) and blanks only, which trim to an empty string.
    void trim_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks") << " pes " << "pes";
        QTest::newRow("controls") << QString("\t\x01pes\x1f") << "pes";
        QTest::newRow("inner kept") << "  a b  " << "a b";
        QTest::newRow("non-breaking space kept") << QString(QChar(0xA0)) + "pes" << QString(QChar(0xA0)) + "pes";
        QTest::newRow("only blanks") << "   " << "";
    }
    void trim()
    {
        QFETCH(QString, input);
        QFETCH(QString, trimmed);
        QCOMPARE(platform::Trim(input), trimmed);
    }

    // Each call strips one end only: the inner space and the \x01 at the far end stay. Both return
    // a view, hence toString().
    void oneEnd()
    {
        QCOMPARE(platform::trimControlLeft(u"\t a \x01").toString(), QString("a \x01"));
        QCOMPARE(platform::trimControlRight(u"\t a \x01").toString(), QString("\t a"));
    }
};

QTEST_GUILESS_MAIN(TestTrim)
#include "tst_trim.moc"
