// The version check on the real window: at start-up and on the about tab,
// against the bundled server on loopback, and a check still running when the
// window goes.

#include "Unit1.h"
#include "updatefixture.h"

#include "hostileserver.h"
#include "httpclient.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QtTest>
#include <atomic>

namespace {

// The server a failing check meets.
enum class Server { NoVersion, Unreachable, Endless };

// Handles the window's events until its start-up check has been started
// (after the first paint), and not one event more; false when it did not
// start within 20 s.
bool handleEventsUntilTheCheckStarts(TForm1 &form)
{
    QEventLoop loop;
    struct Watch : QObject
    {
        QEventLoop *loop = nullptr;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The check is made as a child of the window; the loop ends
            // once the event that made it has been handled.
            if (event->type() == QEvent::ChildAdded)
                loop->quit();
            return false;
        }
    } watch;
    watch.loop = &loop;
    form.installEventFilter(&watch);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QElapsedTimer waited;
    waited.start();
    const auto started = [&form] {
        return form.findChild<Tgetnovaverze *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
    };
    while (!started() && waited.elapsed() < 20000)
        loop.exec();
    form.removeEventFilter(&watch);
    return started();
}

} // namespace

class TestVersionCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameVersionIsUpToDate()
    {
        UpdateScene scene;
        scene.start("2.00.00.02", "a.lng");
        Trainer &t = scene.t;
        QCOMPARE(t.form->verzel()->text(), QStringLiteral("2.00.00.02"));
        QCOMPARE(t.form->dostupnaverzel()->text(), QStringLiteral("2.00.00.02"));
        QCOMPARE(t.form->popism()->toPlainText(), lexikon(20));
        QVERIFY(t.form->aktualizovatb()->isHidden());
        QCOMPARE(t.form->sb1()->currentMessage(), QString());
        QCOMPARE(t.form->sb2()->currentMessage(), QString());
        // The check leaves nothing behind once it has shown its result.
        QVERIFY(t.form->findChildren<QThread *>().isEmpty());
        QVERIFY(scene.s.logLines().isEmpty());
    }

    void anyOtherVersionTextIsAnUpdate_data()
    {
        QTest::addColumn<QByteArray>("offered");
        QTest::addColumn<QByteArray>("popis");
        QTest::addRow("older") << QByteArray("2.00.00.01") << QByteArray("Starší verze.");
        QTest::addRow("newer") << QByteArray("2.00.00.03")
                               << QByteArray("Opravy chyb.\nNové testy.");
        QTest::addRow("other letter case") << QByteArray("2.00.00.02A") << QByteArray("a");
        QTest::addRow("no description") << QByteArray("3.00.00.00") << QByteArray();
    }
    void anyOtherVersionTextIsAnUpdate()
    {
        QFETCH(QByteArray, offered);
        QFETCH(QByteArray, popis);
        UpdateScene scene;
        scene.start(offered, "a.lng", popis);
        Trainer &t = scene.t;
        // The start-up check ends while the test tab is active: its status
        // bars carry the notice too.
        QCOMPARE(t.form->pc1()->currentWidget(), t.form->testts());
        QCOMPARE(t.form->sb1()->currentMessage(),
            lexikon(19) + ", 2.00.00.02 --> " + QString::fromUtf8(offered));
        QCOMPARE(t.form->sb2()->currentMessage(), QString::fromUtf8(popis));
        QCOMPARE(t.form->verzel()->text(), QStringLiteral("2.00.00.02"));
        QCOMPARE(t.form->dostupnaverzel()->text(), QString::fromUtf8(offered));
        QCOMPARE(t.form->popism()->toPlainText(), QString::fromUtf8(popis));
        QVERIFY(!t.form->aktualizovatb()->isHidden());
    }

    void aboutTabChecksAgainWithoutTouchingTheTestTab()
    {
        UpdateScene scene;
        scene.start("2.00.00.02", "");
        Trainer &t = scene.t;
        UpdateServer &s = scene.s;
        QCOMPARE(t.form->popism()->toPlainText(), lexikon(20));

        s.offer("2.00.00.07", "", "Sedmička.");
        t.form->pc1()->setCurrentWidget(t.form->nstavenits());
        QVERIFY(t.form->findChildren<Tgetnovaverze *>().isEmpty());
        t.form->pc1()->setCurrentWidget(t.form->oprogramuts());
        QVERIFY(t.waitForChecks());
        QCOMPARE(t.form->dostupnaverzel()->text(), QStringLiteral("2.00.00.07"));
        QCOMPARE(t.form->popism()->toPlainText(), QStringLiteral("Sedmička."));
        QVERIFY(!t.form->aktualizovatb()->isHidden());
        QCOMPARE(t.form->sb1()->currentMessage(), QString());
        QCOMPARE(t.form->sb2()->currentMessage(), QString());

        // Every showing of the tab asks again.
        s.offer("2.00.00.02", "");
        t.form->pc1()->setCurrentWidget(t.form->testts());
        t.form->pc1()->setCurrentWidget(t.form->oprogramuts());
        QVERIFY(t.waitForChecks());
        QCOMPARE(t.form->popism()->toPlainText(), lexikon(20));
        QVERIFY(t.form->aktualizovatb()->isHidden());
    }

    // A check that fails offers no update: the about tab and, when the test
    // tab is active, its second status bar tell why.
    void failedCheckOffersNoUpdate_data()
    {
        QTest::addColumn<int>("server");
        QTest::addColumn<bool>("onAboutTab");
        QTest::addColumn<QString>("message");
        QTest::addRow("no version answer, test tab")
            << int(Server::NoVersion) << false << "Not Found";
        // Qt's own message, shown in the interface language.
        QTest::addRow("unreachable, test tab")
            << int(Server::Unreachable) << false << "Connection refused";
        QTest::addRow("unreachable, about tab")
            << int(Server::Unreachable) << true << "Connection refused";
        // Read on, it would fill the memory: it is cut off at its bound.
        QTest::addRow("endless version answer")
            << int(Server::Endless) << false << "Odpověď je větší než";
    }
    void failedCheckOffersNoUpdate()
    {
        QFETCH(int, server);
        QFETCH(bool, onAboutTab);
        QFETCH(QString, message);
        Trainer t;
        UpdateServer s; // no version file: the server answers "Not Found"
        ServerUrlGuard guard;
        QTcpServer closed;
        HostileServer endless([](const QByteArray &, const QByteArray &) {
            return HostileServer::Answer { "<v><verzemopik>", HostileServer::Mode::Endless, 200,
                {} };
        });
        switch (Server(server)) {
        case Server::NoVersion:
            s.start();
            break;
        case Server::Unreachable: {
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            const quint16 port = closed.serverPort();
            closed.close();
            setMakerBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
            break;
        }
        case Server::Endless:
            QVERIFY(endless.listen());
            setMakerBaseUrl(endless.baseUrl());
            break;
        }
        runningProgram(t.folder() + "mopik", "2.0.0.2");
        t.start();
        if (onAboutTab) {
            t.form->sb1()->showMessage(QStringLiteral("pes = dog"));
            showAboutTab(t);
        }
        QCOMPARE(t.form->verzel()->text(), QStringLiteral("2.00.00.02"));
        QCOMPARE(t.form->dostupnaverzel()->text(), QString());
        // Qt's texts come in the interface language; the others stay as they are.
        message = QCoreApplication::translate("QHttp", message.toUtf8().constData());
        QVERIFY2(t.form->popism()->toPlainText().contains(message),
            qPrintable(t.form->popism()->toPlainText()));
        QVERIFY(t.form->aktualizovatb()->isHidden());
        if (onAboutTab) {
            QCOMPARE(t.form->sb1()->currentMessage(), QStringLiteral("pes = dog"));
        } else {
            // The first bar says that the check failed, the second why.
            QCOMPARE(t.form->sb1()->currentMessage(),
                QStringLiteral("nepodařilo se zjistit, zda existují aktualizace"));
            QCOMPARE(t.form->sb2()->currentMessage(), t.form->popism()->toPlainText());
        }
    }

    // The learner who chose English while the start-up check ran reads its
    // failure in English; in Czech, in Czech.
    void failedCheckSaysSoInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("failed");
        QTest::addRow("Czech") << "Czech" << "nepodařilo se zjistit, zda existují aktualizace";
        QTest::addRow("English") << "English" << "could not find out whether updates are available";
    }
    void failedCheckSaysSoInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, failed);
        // The check's thread waits here until the language has been chosen.
        QSemaphore gate;
        Trainer t;
        const auto open = qScopeGuard([&gate] { gate.release(100); });
        ServerUrlGuard guard;
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        setMakerBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
        platform::seams().internetConnected = [&gate] {
            if (QThread::currentThread() != qApp->thread())
                gate.acquire();
            return true;
        };
        runningProgram(t.folder() + "mopik", "2.0.0.2");
        t.shipLanguages();
        t.start(false);
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        QVERIFY(handleEventsUntilTheCheckStarts(*t.form));
        t.chooseLanguage(language);
        t.showTab(t.form->testts());
        gate.release();
        QVERIFY(t.waitForChecks());
        QCOMPARE(t.form->sb1()->currentMessage(), failed);
        const QString reason = QCoreApplication::translate("QHttp", "Connection refused");
        QVERIFY2(t.form->sb2()->currentMessage().contains(reason),
            qPrintable(t.form->sb2()->currentMessage()));
        QCOMPARE(t.form->sb2()->currentMessage(), t.form->popism()->toPlainText());
    }

    // The start-up check (its connection test and its thread) waits until
    // the window has been painted, then runs and shows its answer.
    void startUpCheckBeginsAfterTheFirstPaint()
    {
        UpdateScene scene;
        Trainer &t = scene.t;
        scene.s.offer("2.00.00.05", "", "Pětka.");
        scene.s.start();
        struct Paints : QObject
        {
            std::atomic<bool> painted = false;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    painted = true;
                return false;
            }
        } watch;
        // The connection test is the check's first step; the check's thread
        // asks once more.
        std::atomic<int> asked = 0;
        std::atomic<bool> paintedWhenFirstAsked = false;
        platform::seams().internetConnected = [&] {
            if (asked++ == 0)
                paintedWhenFirstAsked = bool(watch.painted);
            return true;
        };
        t.start(false);
        QCOMPARE(int(asked), 0);
        QVERIFY(t.form->findChildren<Tgetnovaverze *>().isEmpty());
        QVERIFY(t.form->kontrolacekanavykresleni());

        t.form->installEventFilter(&watch);
        QVERIFY(QTest::qWaitForWindowExposed(t.form.get()));
        QVERIFY(t.waitForChecks());
        QVERIFY(asked >= 1);
        QVERIFY(paintedWhenFirstAsked);
        QCOMPARE(t.form->dostupnaverzel()->text(), QStringLiteral("2.00.00.05"));
        QCOMPARE(t.form->popism()->toPlainText(), QStringLiteral("Pětka."));

        // Later paints start no further check.
        const int checks = asked;
        t.form->repaint();
        QCoreApplication::processEvents();
        QVERIFY(t.form->findChildren<Tgetnovaverze *>().isEmpty());
        QCOMPARE(int(asked), checks);
    }

    // A window closed before it was ever painted asks nothing.
    void windowClosedBeforeItsFirstPaintStartsNoCheck()
    {
        Trainer t;
        int asked = 0;
        platform::seams().internetConnected = [&asked] {
            ++asked;
            return true;
        };
        t.start(false);
        t.close();
        QVERIFY(!t.form->kontrolacekanavykresleni());
        QTest::qWait(50);
        QCOMPARE(asked, 0);
        QVERIFY(t.form->findChildren<Tgetnovaverze *>().isEmpty());
    }

    void offlineStartsNoCheck()
    {
        Trainer t;
        platform::seams().internetConnected = [] { return false; };
        t.start();
        t.form->pc1()->setCurrentWidget(t.form->oprogramuts());
        QVERIFY(t.form->findChildren<Tgetnovaverze *>().isEmpty());
        QCOMPARE(t.form->verzel()->text(), QStringLiteral("xxx"));
        QCOMPARE(t.form->dostupnaverzel()->text(), QStringLiteral("xxx"));
        QVERIFY(!t.form->aktualizovatb()->isHidden());
        const Tnovaverze nova = TForm1::novaverze();
        QVERIFY(nova.verzemopik.isEmpty() && nova.soubory.isEmpty() && nova.popis.isEmpty());
    }

    void requestCarriesItsHeaders()
    {
        CaptureServer capture("<?xml version=\"1.0\"?><v><verzemopik>9</verzemopik>"
                              "<soubory>x</soubory><popis>p</popis></v>");
        QVERIFY(capture.listen());
        ServerUrlGuard guard;
        setMakerBaseUrl(capture.baseUrl());
        Trainer t;
        t.start();
        QVERIFY(capture.request.startsWith("GET /data/mopik/mopik.php HTTP/1.1\r\n"));
        const QList<QByteArray> lines = capture.request.split('\n');
        const auto header = [&](const QByteArray &name) {
            for (const QByteArray &line : lines) {
                if (line.toLower().startsWith(name.toLower() + ":"))
                    return line.mid(name.size() + 1).trimmed();
            }
            return QByteArray();
        };
        QCOMPARE(header("Accept"), QByteArray("*/*"));
        QCOMPARE(header("Content-Type"), QByteArray("text/xml"));
        QCOMPARE(t.form->dostupnaverzel()->text(), QStringLiteral("9"));
        QCOMPARE(t.form->popism()->toPlainText(), QStringLiteral("p"));
    }

    void windowGoesWhileACheckWaits()
    {
        // The server takes the request and never answers: the check would
        // wait for its whole timeout.
        CaptureServer silent { QByteArray() };
        QVERIFY(silent.listen());
        ServerUrlGuard guard;
        setMakerBaseUrl(silent.baseUrl());
        QElapsedTimer timer;
        {
            Trainer t;
            t.start(false);
            QTRY_VERIFY(silent.request.contains("mopik.php"));
            QVERIFY(!t.form->findChildren<Tgetnovaverze *>().isEmpty());
            t.close();
            timer.start();
        }
        QVERIFY2(timer.elapsed() < platform::HttpClient::defaultTimeoutMs / 3,
            "closing waited for the check's request");
    }

    void windowGoesWhileACheckWaitsToShowItsResult()
    {
        UpdateServer s;
        s.offer("2.00.00.09", "");
        s.start();
        for (int round = 0; round < 3; ++round) {
            Trainer t;
            t.start(false);
            QVERIFY(handleEventsUntilTheCheckStarts(*t.form));
            QPointer<Tgetnovaverze> check = t.form->findChild<Tgetnovaverze *>();
            QVERIFY(check);
            // The window handles no events meanwhile, so an answered check
            // stops at its hand-over and waits for the window: going away
            // then must neither hang nor show anything. Whichever point the
            // check has reached, the window must go cleanly.
            QThread::msleep(100 * round);
            t.form.reset();
            Form1 = nullptr;
            QVERIFY(check.isNull());
        }
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    QApplication app(argc, argv);
    TestVersionCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_versioncheck.moc"
