// A whole picture quiz answered by the keyboard alone: every key goes to the
// window that has the focus, as the platform delivers it, so the picture
// window showing must leave the typing in the answer field.

#include "trainer.h"

#include <QApplication>
#include <QImage>
#include <QtTest>

namespace {

bool savePicture(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QImage(40, 20, QImage::Format_RGB32).save(path);
}

// Types into whatever window has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *window = QGuiApplication::focusWindow();
    QVERIFY(window);
    QTest::keyClick(window, key, modifiers);
}

// Types an answer and Enter, as a person types: never within the millisecond
// in which the last Enter came up, which only a held key's repeat does.
void type(const QString &text)
{
    QTest::qWait(2);
    for (const QChar c : text) {
        QWindow *window = QGuiApplication::focusWindow();
        QVERIFY(window);
        QTest::keyClick(window, c.toLatin1());
    }
    press(Qt::Key_Return);
}

} // namespace

class TestKeyboardQuiz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureQuizByKeyboardAlone()
    {
        Trainer t;
        writeFile(t.folder() + "zvirata.txt", "pes=dog=pes.png\nkocka=cat=kocka.png\nkun=horse=kun.png\n");
        for (const char *name : {"pes.png", "kocka.png", "kun.png"})
            QVERIFY(savePicture(t.folder() + "zvirata/" + name));
        writeFile(t.ini(), "[setup]\ncfile=zvirata.txt\npoznavackachb=1\n");
        t.start();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        QCOMPARE(QApplication::focusWidget(), t.form->prekladle());

        // Back to the start button and press it.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), t.form->startb());
        press(Qt::Key_Space);
        QVERIFY(t.form->testbezi());
        QVERIFY(imagef->isVisible());
        QCOMPARE(t.form->originall()->text(), QStringLiteral("co je na obrázku?"));

        // Each press of Enter answers at once.
        type("dog");
        QCOMPARE(t.form->pozicehl()->text(), QString("2"));
        type("mouse");
        QCOMPARE(t.form->pocetchybhl()->text(), QString("1"));
        type("horse");
        QVERIFY(!t.form->testbezi());
        QVERIFY(!imagef->isVisible());
        QCOMPARE(t.form->hodnocenihl()->text(), QString("67"));
        QVERIFY(t.seams.boxes.isEmpty());
    }
};

QTEST_MAIN(TestKeyboardQuiz)
#include "tst_keyboardquiz.moc"
