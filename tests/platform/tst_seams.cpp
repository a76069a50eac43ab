/*
 * Checks the TestSeams guard. While a guard lives, platform::programFolder() reports the guard's
 * own folder, and the real folder comes back once the guard is gone. Message boxes are not shown:
 * each is recorded and answered from the queued replies, and once the queue is used up the next
 * box answers Yes.
 */
#include "testseams.h"

#include <QtTest>

class TestSeamsGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void guardRestoresProgramFolder()
    {
        const QString real = platform::programFolder();
        QVERIFY(real.endsWith(QLatin1Char('/')));
        {
            TestSeams seams;
            QCOMPARE(platform::programFolder(), seams.folder());
            QVERIFY(platform::programFolder() != real);
        }
        QCOMPARE(platform::programFolder(), real);
    }

    void recordedBoxesAnswerFromQueue()
    {
        TestSeams seams;
        seams.replies.push_back(QMessageBox::No);
        QCOMPARE(platform::messageBox(nullptr, QMessageBox::Question, QStringLiteral("q"),
                                      QStringLiteral("t"), QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::No);
        QCOMPARE(platform::messageBox(nullptr, QMessageBox::Question, QStringLiteral("q"),
                                      QStringLiteral("t"), QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::Yes);
        // Both boxes are recorded in the order they were asked.
        QCOMPARE(seams.boxes.size(), 2);
        QCOMPARE(seams.boxes.at(0).text, QStringLiteral("t"));
    }
};

QTEST_MAIN(TestSeamsGuard)
#include "tst_seams.moc"
