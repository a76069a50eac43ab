// The online tab on the real window against the bundled server on loopback:
// the catalogue and its status line, the popup, the question and the
// installation of tests, hostile archives and servers that fail.

#include "fce_import_mo.h"
#include "hostileserver.h"
#include "httpclient.h"
#include "makerserverprocess.h"
#include "rawserver.h"
#include "serverurl.h"
#include "testfiles.h"
#include "testzip.h"
#include "trainer.h"

#include <QContextMenuEvent>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QList<ZipMember>)

namespace {

// The date and time in the interface language's form.
const QString stavAktualizovan
    = QStringLiteral("Seznam online testů byl aktualizován. 13.12.26 9:05:03");
const QString stavNestazen = QStringLiteral("Nepodařilo se stáhnout informace o testech.");
const QString stavNainstalovan = QStringLiteral("Test byl nainstalován.");
const QString stavNenainstalovan = QStringLiteral("Test se nepodařilo nainstalovat.");

// The tree as text: siblings separated by ",", children in "[...]".
QString strom(const QList<QTreeWidgetItem *> &items)
{
    QStringList parts;
    for (const QTreeWidgetItem *item : items) {
        QList<QTreeWidgetItem *> children;
        for (int i = 0; i < item->childCount(); ++i)
            children.append(item->child(i));
        parts.append(item->text(0)
            + (children.isEmpty() ? QString() : QLatin1Char('[') + strom(children) + QLatin1Char(']')));
    }
    return parts.join(QLatin1Char(','));
}

// A port on loopback where nothing listens.
quint16 deadPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The trainer in its temporary program folder, its own temporary folder and
// the maker's server serving a content folder of the test's making.
struct Online : Trainer
{
    QTemporaryDir work;
    MakerServerProcess server;
    QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    QString savedBase = makerBaseUrl();

    Online()
    {
        QDir().mkpath(content() + "testy");
        // The trainer's download folder (catalogue, archives) lies in the
        // user's cache folder: the test's own.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(work.path() + "/cache"));
        platform::seams().now = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 5, 3)); };
    }
    ~Online()
    {
        qputenv("XDG_CACHE_HOME", savedCache);
        setMakerBaseUrl(savedBase);
        sharedHttpClient().setTimeout(platform::HttpClient::defaultTimeoutMs);
        sharedHttpClient().setDeadlineLimit(0);
    }

    QString content() const { return work.path() + "/content/"; }
    QString tmp() const { return tempslozka(); }

    void serve()
    {
        QVERIFY2(server.start(content(), work.path() + "/log.txt"), qPrintable(server.error()));
        setMakerBaseUrl(server.baseUrl());
    }
    void catalogue(const QByteArray &text) { writeFile(content() + "onlinetests.txt", text); }
    void archive(const QString &name, const QList<ZipMember> &members)
    {
        QVERIFY(makeZip(content() + "testy/" + name + ".zip", members));
    }

    // Serves a catalogue with the one test "pes" whose archive holds
    // `members` (no archive when there are none), starts the window, shows the
    // tab and selects the test.
    void showTest(const QList<ZipMember> &members)
    {
        catalogue("Zvířata\n\tpes Psi\n");
        if (!members.isEmpty())
            archive("pes", members);
        serve();
        start();
        showTab();
        select("pes Psi");
    }

    // Serves a catalogue whose one group holds `entry`, shows the tab on the
    // active window and opens the group from the keyboard, as the learner does.
    void openGroupWith(const QString &entry)
    {
        catalogue("Zvířata\n\t" + entry.toUtf8() + "\n");
        serve();
        start();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Trainer::showTab(form->onlinetestyts());
        QTreeWidget *tree = form->tv1();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
            tree->visualItemRect(tree->topLevelItem(0)).center());
        QTest::keyClick(tree, Qt::Key_Right);
    }

    // Shows the online tab, leaving another tab first when it is current.
    void showTab()
    {
        if (form->pc1()->currentWidget() == form->onlinetestyts())
            form->pc1()->setCurrentWidget(form->testts());
        form->pc1()->setCurrentWidget(form->onlinetestyts());
    }
    QString status() const { return form->zdrojesb()->SimpleText(); }
    QString tree() const
    {
        QList<QTreeWidgetItem *> top;
        for (int i = 0; i < form->tv1()->topLevelItemCount(); ++i)
            top.append(form->tv1()->topLevelItem(i));
        return strom(top);
    }
    QTreeWidgetItem *node(const QString &text) const
    {
        const auto found = form->tv1()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }
    void select(const QString &text)
    {
        QTreeWidgetItem *item = node(text);
        QVERIFY2(item, qPrintable(text));
        form->tv1()->setCurrentItem(item);
    }
    // A right click on the node: true when the popup opened, which stays open.
    bool openPopup(const QString &text)
    {
        form->tv1()->expandAll();
        const QPoint at = form->tv1()->viewport()->mapTo(
            form.get(), form->tv1()->visualItemRect(node(text)).center());
        // Through the window, as the platform delivers a click: that is where
        // a right click turns into the context menu request.
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, at);
        return form->tvpopup()->isVisible();
    }
    // A right click on the node: true when the popup opened; leaves it closed.
    bool rightClick(const QString &text)
    {
        const bool opened = openPopup(text);
        form->tvpopup()->hide();
        return opened;
    }
    // Opens the popup on the selected node and clicks its item.
    void install()
    {
        QVERIFY(form->tv1()->currentItem());
        QVERIFY(openPopup(form->tv1()->currentItem()->text(0)));
        QVERIFY(form->instalovatmi()->isVisible());
        QMenu *popup = form->tvpopup();
        QTest::mouseClick(
            popup, Qt::LeftButton, {}, popup->actionGeometry(form->instalovatmi()).center());
        QVERIFY(!popup->isVisible());
    }
};

} // namespace

class TestOnline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheCatalogueAndItsStatus()
    {
        Online t;
        t.catalogue("\xEF\xBB\xBFZvířata\n\tpes Psi a kočky\n\tkocka\nJídlo\n\tovoce Ovoce – deset druhů\n");
        t.serve();
        t.start();
        // The status line while the catalogue is on its way.
        QString during;
        platform::seams().now = [&] {
            during = t.status();
            return QDateTime(QDate(2026, 12, 13), QTime(9, 5, 3));
        };
        t.showTab();
        QCOMPARE(t.form->zdrojememo()->toPlainText(),
            QStringLiteral(
                "Kliknutím na test je možné test vybrat a pravým tlačítkem nainstalovat, "
                "existující test je možné přeinstalovat. V takovém případě bude původní "
                "test přepsán."));
        QCOMPARE(during, QStringLiteral("Aktualizuje se seznam dostupných testů."));
        QCOMPARE(t.status(), stavAktualizovan);
        // The help's four lines need no scroll bar.
        QVERIFY(!t.form->zdrojememo()->verticalScrollBar()->isVisible());
        QCOMPARE(t.tree(), QStringLiteral("Zvířata[pes Psi a kočky,kocka],Jídlo[ovoce Ovoce – deset druhů]"));
        QVERIFY(QFile::exists(t.tmp() + "onlinetests.txt"));
        QVERIFY(t.seams.boxes.isEmpty());

        // Each showing fetches the catalogue afresh and replaces the nodes.
        t.catalogue("Nový\n");
        t.showTab();
        QCOMPARE(t.tree(), QStringLiteral("Nový"));
    }

    // The status line shows its whole text inside the window, the longest
    // times of day and the other language too.
    void statusLineShowsItsWholeText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("status");
        const QDateTime evening(QDate(2026, 12, 28), QTime(19, 5, 3));
        QTest::newRow("Czech, morning")
            << "Czech" << QDateTime(QDate(2026, 12, 13), QTime(9, 5, 3)) << stavAktualizovan;
        QTest::newRow("Czech, evening")
            << "Czech" << evening
            << QStringLiteral("Seznam online testů byl aktualizován. 28.12.26 19:05:03");
        QTest::newRow("English, evening") << "English" << evening
                                          << "The list of online tests was updated. "
                + QLocale(QLocale::English).toString(evening.date(), QLocale::ShortFormat);
    }
    void statusLineShowsItsWholeText()
    {
        QFETCH(QString, language);
        QFETCH(QDateTime, now);
        QFETCH(QString, status);
        Online t;
        t.catalogue("Zvířata\n\tpes Psi\n");
        t.serve();
        t.shipLanguages();
        t.start();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        t.chooseLanguage(language);
        platform::seams().now = [now] { return now; };
        t.Trainer::showTab(t.form->onlinetestyts());
        QVERIFY2(t.status().startsWith(status), qPrintable(t.status()));
        const QLabel *line = t.form->zdrojesb()->findChild<QLabel *>();
        QVERIFY(line && line->isVisible() && line->text() == t.status());
        const int needed = line->fontMetrics().horizontalAdvance(line->text());
        QVERIFY2(line->contentsRect().width() >= needed,
            qPrintable(QStringLiteral("%1 px for a text of %2 px")
                           .arg(line->contentsRect().width())
                           .arg(needed)));
        const QRect shown(
            line->mapTo(t.form.get(), line->contentsRect().topLeft()), line->contentsRect().size());
        QVERIFY(t.form->rect().contains(shown));
    }

    // A node's whole text can be read: the column is as wide as the widest
    // entry, and the tree scrolls sideways when that is wider than the tab.
    void longEntriesScrollSideways_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("short") << QStringLiteral("Psi") << false;
        QTest::newRow("long") << QStringLiteral("Psi, jejich plemena, povahy, péče o ně a všechno, "
                                                "co se o nich ještě dá říct, až do konce")
                              << true;
    }
    void longEntriesScrollSideways()
    {
        QFETCH(QString, description);
        QFETCH(bool, scrolls);
        Online t;
        const QString entry = QStringLiteral("pes ") + description;
        t.openGroupWith(entry);
        QTreeWidget *tree = t.form->tv1();
        QTreeWidgetItem *item = t.node(entry);
        QVERIFY(item && item->parent()->isExpanded());
        const int needed = tree->fontMetrics().horizontalAdvance(entry);
        QTRY_COMPARE(tree->horizontalScrollBar()->isVisible(), scrolls);
        const QRect shown = tree->visualItemRect(item);
        QVERIFY2(shown.width() >= needed,
            qPrintable(QStringLiteral("%1 px for a text of %2 px").arg(shown.width()).arg(needed)));
        if (scrolls) {
            // Scrolled to its end, the entry's end lies inside the tree.
            QTest::keyClick(tree->horizontalScrollBar(), Qt::Key_End);
            QVERIFY(tree->viewport()->rect().contains(tree->visualItemRect(item).topRight()));
        }
    }

    // The menu key opens the popup where the learner looks: inside the tree,
    // beside the selected entry, however far its column reaches sideways.
    void popupFromTheKeyboardShowsInTheTree_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("short") << QStringLiteral("Psi");
        QTest::newRow("long") << QStringLiteral("Psi, jejich plemena, povahy, péče o ně, výcvik, "
                                                "nemoci a všechno, co se o nich ještě dá říct, "
                                                "až do úplného konce");
    }
    void popupFromTheKeyboardShowsInTheTree()
    {
        QFETCH(QString, description);
        Online t;
        const QString entry = QStringLiteral("pes ") + description;
        t.openGroupWith(entry);
        QTreeWidget *tree = t.form->tv1();
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->currentItem(), t.node(entry));
        // The menu key: the window system asks the focused control for its
        // menu at the middle of its current entry.
        QWidget *focused = QApplication::focusWidget();
        QCOMPARE(focused, tree);
        const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
        QApplication::sendEvent(focused, &menuKey);
        QMenu *popup = t.form->tvpopup();
        QVERIFY(popup->isVisible());
        const QRect shown(tree->viewport()->mapToGlobal(QPoint(0, 0)), tree->viewport()->size());
        QVERIFY2(shown.contains(popup->pos()),
            qPrintable(QStringLiteral("the popup at %1,%2, the tree from %3,%4 to %5,%6")
                           .arg(popup->x())
                           .arg(popup->y())
                           .arg(shown.left())
                           .arg(shown.top())
                           .arg(shown.right())
                           .arg(shown.bottom())));
        popup->hide();
    }

    void catalogueWithAndWithoutConnection_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QByteArray>("localCopy");
        const QByteArray fresh = "Nový\n\tnovy Nový test\n";
        const QByteArray old = "Starý\n\tstary Starý test\n";
        QTest::addRow("online") << true << true << stavAktualizovan << "Nový[novy Nový test]" << fresh;
        QTest::addRow("online, server down") << true << false << stavNestazen << "" << QByteArray();
        QTest::addRow("offline, server reachable") << false << true << stavAktualizovan
                                                   << "Nový[novy Nový test]" << fresh;
        QTest::addRow("offline with an old catalogue") << false << false << stavNestazen
                                                       << "Starý[stary Starý test]" << old;
    }

    void catalogueWithAndWithoutConnection()
    {
        QFETCH(bool, online);
        QFETCH(bool, serverUp);
        QFETCH(QString, status);
        QFETCH(QString, tree);
        QFETCH(QByteArray, localCopy);
        Online t;
        t.catalogue("Nový\n\tnovy Nový test\n");
        writeFile(t.tmp() + "onlinetests.txt", "Starý\n\tstary Starý test\n");
        if (serverUp)
            t.serve();
        else
            setMakerBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
        platform::seams().internetConnected = [online] { return online; };
        t.start();
        t.showTab();
        QCOMPARE(t.status(), status);
        QCOMPARE(t.tree(), tree);
        QCOMPARE(readFile(t.tmp() + "onlinetests.txt"), localCopy);
        QCOMPARE(QFile::exists(t.tmp() + "onlinetests.txt"), !localCopy.isEmpty());
    }

    void catalogueIsBoundInSize()
    {
        Online t;
        t.catalogue("Staré\n\tstare\n");
        t.serve();
        t.start();
        t.showTab();
        // Far more than any catalogue: it is not downloaded, nor loaded.
        t.catalogue("Velký\n" + QByteArray(5 * 1024 * 1024, 'x') + "\n");
        t.showTab();
        QCOMPARE(t.status(), stavNestazen);
        QCOMPARE(t.tree(), QStringLiteral("Staré[stare]"));
        QVERIFY(!QFile::exists(t.tmp() + "onlinetests.txt"));
    }

    void badCatalogueIsReported_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("updated");
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("message");
        const QString english = QStringLiteral("The list of online tests was updated. ");
        const QByteArray deeper("A\n\tB\n\t\t\tC\nD\n");
        const QByteArray notText("Zv\xF8\xED"
                                 "ata\n");
        QTest::addRow("line two levels deeper") << "Czech" << stavAktualizovan << deeper << "A[B]"
                                                << "Neplatná úroveň (3) u položky \"C\"";
        QTest::addRow("not text") << "Czech" << stavAktualizovan << notText << "Staré[stare]"
                                  << "onlinetests.txt: seznam testů není text";
        QTest::addRow("line two levels deeper, English") << "English" << english << deeper << "A[B]"
                                                         << "Invalid level (3) for item \"C\"";
        QTest::addRow("not text, English") << "English" << english << notText << "Staré[stare]"
                                           << "onlinetests.txt: the catalogue is not text";
    }

    void badCatalogueIsReported()
    {
        QFETCH(QString, language);
        QFETCH(QString, updated);
        QFETCH(QByteArray, bad);
        QFETCH(QString, tree);
        QFETCH(QString, message);
        Online t;
        t.catalogue("Staré\n\tstare\n");
        t.serve();
        t.shipLanguages();
        t.start();
        t.showTab();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        t.chooseLanguage(language);
        t.catalogue(bad);
        t.showTab();
        // The catalogue came: the status line says so, and the box says why it
        // was not taken whole.
        QVERIFY2(t.status().startsWith(updated), qPrintable(t.status()));
        QCOMPARE(t.tree(), tree);
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.seams.boxes.at(0).icon, QMessageBox::Critical);
        QVERIFY2(t.seams.boxes.at(0).text.contains(message), qPrintable(t.seams.boxes.at(0).text));
    }

    void popupOffersOnlyTestsWithTheirWord()
    {
        Online t;
        t.catalogue("Skupina\n\tpes Psi a kočky\n");
        t.serve();
        t.start();
        t.showTab();
        // Nothing is selected after loading: no item, and the click selects nothing.
        QVERIFY(!t.rightClick("Skupina"));
        QVERIFY(t.form->tv1()->selectedItems().isEmpty());

        t.select("Skupina");
        QVERIFY(!t.rightClick("Skupina"));
        QVERIFY(!t.form->instalovatmi()->isVisible());
        // A right click on the test still works on the selected group.
        QVERIFY(!t.rightClick("pes Psi a kočky"));
        QCOMPARE(t.form->tv1()->currentItem(), t.node("Skupina"));
        QCOMPARE(t.form->tv1()->selectedItems(), QList<QTreeWidgetItem *> { t.node("Skupina") });

        t.select("pes Psi a kočky");
        QVERIFY(t.rightClick("Skupina"));
        QVERIFY(t.form->instalovatmi()->isVisible());
        QCOMPARE(t.form->instalovatmi()->text(), QStringLiteral("nainstalovat"));

        writeFile(t.folder() + "pes.txt", "pes=dog\n");
        QVERIFY(t.rightClick("pes Psi a kočky"));
        QCOMPARE(t.form->instalovatmi()->text(), QStringLiteral("přeinstalovat"));
        QVERIFY(t.seams.boxes.isEmpty());
    }

    void nothingToInstallWithoutANamedNode()
    {
        Online t;
        t.catalogue("A\n\n");
        t.serve();
        t.start();
        t.showTab();
        QCOMPARE(t.tree(), QStringLiteral("A,"));
        // No node selected.
        t.form->instalovatmiClick();
        // A node with an empty text.
        t.form->tv1()->setCurrentItem(t.form->tv1()->topLevelItem(1));
        t.form->tvpopupPopup();
        QVERIFY(!t.form->instalovatmi()->isVisible());
        t.form->instalovatmiClick();
        QVERIFY(t.seams.boxes.isEmpty());
        QCOMPARE(t.status(), stavAktualizovan);
    }

    void installsAndReinstallsATest()
    {
        Online t;
        t.catalogue("Zvířata\n\tpes Psi a kočky\n");
        t.archive("pes", { { "pes.txt", "pes=dog\n" }, { "pes/", {}, ZipMember::Folder },
                             { "pes/obr.png", QByteArray(40000, 'o') } });
        t.serve();
        t.start();
        t.showTab();
        t.select("pes Psi a kočky");

        QList<int> positions;
        QString during;
        QObject::connect(t.form->pb1(), &QProgressBar::valueChanged, [&](int value) {
            positions.append(value);
            during = t.status();
        });
        t.install();

        QCOMPARE(t.seams.boxes.size(), 1);
        const RecordedBox box = t.seams.boxes.at(0);
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.title, QStringLiteral("otázka"));
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.text, QStringLiteral("opravdu nainstalovat pes ? V případě přeinstalace bude "
                                          "stejnojmenný test na disku nahrazen testem z internetu."));
        QCOMPARE(during, QStringLiteral("instaluje se pes prosím čekejte"));
        QCOMPARE(t.status(), stavNainstalovan);
        QCOMPARE(folderListing(t.folder()),
            (QStringList { "pes.txt=pes=dog\n", "pes/", "pes/obr.png=" + QString(40000, 'o') }));
        // The archive is gone from the download folder, the catalogue stays
        // for an offline start; the bar went to its end and back.
        const QByteArray zip = readFile(t.content() + "testy/pes.zip");
        QVERIFY(!QFile::exists(t.tmp() + "pes.zip"));
        QVERIFY(QFile::exists(t.tmp() + "onlinetests.txt"));
        QCOMPARE(t.form->pb1()->maximum(), zip.size());
        QVERIFY(positions.contains(zip.size()));
        QCOMPARE(positions.last(), 0);
        QCOMPARE(t.form->pb1()->value(), 0);

        // Installed: the popup and the question speak of reinstalling, and
        // the new archive replaces the files.
        QVERIFY(t.rightClick("pes Psi a kočky"));
        QCOMPARE(t.form->instalovatmi()->text(), QStringLiteral("přeinstalovat"));
        t.archive("pes", { { "pes.txt", "pes=hound\n" } });
        t.install();
        QCOMPARE(t.seams.boxes.last().text,
            QStringLiteral("opravdu přeinstalovat pes ? V případě přeinstalace bude "
                           "stejnojmenný test na disku nahrazen testem z internetu."));
        QCOMPARE(t.status(), stavNainstalovan);
        QCOMPARE(readFile(t.folder() + "pes.txt"), QByteArray("pes=hound\n"));
    }

    void answeringNoChangesNothing()
    {
        Online t;
        t.showTest({ { "pes.txt", "pes=dog\n" } });
        t.seams.replies.push_back(QMessageBox::No);
        t.install();
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.status(), stavAktualizovan);
        QVERIFY(folderListing(t.folder()).isEmpty());
        QVERIFY(!QFile::exists(t.tmp() + "pes.zip"));
    }

    void failedInstallations_data()
    {
        QTest::addColumn<QList<ZipMember>>("members"); // none: no archive on the server
        QTest::addColumn<QByteArray>("damage");         // replaces the archive's bytes
        QTest::addColumn<qint64>("claimedSize");        // 0: the true sizes
        QTest::addColumn<bool>("earlierDictionary");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("added");         // in the program folder
        const QList<ZipMember> dictionary { { "pes.txt", "pes=dog\n" } };
        QTest::addRow("dictionary only in a subfolder")
            << QList<ZipMember> { { "sub/pes.txt", "pes=dog\n" } } << QByteArray() << qint64(0)
            << false << stavNenainstalovan << QStringList { "sub/", "sub/pes.txt=pes=dog\n" };
        QTest::addRow("no dictionary")
            << QList<ZipMember> { { "jiny.txt", "a=b\n" } } << QByteArray() << qint64(0) << false
            << stavNenainstalovan << QStringList { "jiny.txt=a=b\n" };
        QTest::addRow("no dictionary, an earlier one still there")
            << QList<ZipMember> { { "jiny.txt", "a=b\n" } } << QByteArray() << qint64(0) << true
            << stavNainstalovan << QStringList { "jiny.txt=a=b\n" };
        // "%" stands for the program folder's own name, "@" for the test's folder.
        QTest::addRow("dot dot entry")
            << (dictionary + QList<ZipMember> { { "../%-venku.txt", "x" } }) << QByteArray()
            << qint64(0) << false << stavNenainstalovan << QStringList();
        QTest::addRow("absolute path")
            << (dictionary + QList<ZipMember> { { "@/venku.txt", "x" } }) << QByteArray()
            << qint64(0) << false << stavNenainstalovan << QStringList();
        QTest::addRow("symlink")
            << (dictionary + QList<ZipMember> { { "odkaz", "/etc/passwd", ZipMember::Link } })
            << QByteArray() << qint64(0) << false << stavNenainstalovan << QStringList();
        QTest::addRow("oversized") << dictionary << QByteArray() << qint64(300) * 1024 * 1024
                                   << false << stavNenainstalovan << QStringList();
        // Files of the program itself: the archive is refused whole.
        const QList<ZipMember> programFiles { { "mopik", "#!/bin/sh\n", ZipMember::Program },
            { "mopik.ini", "[server]\nurl=http://127.0.0.1:1\n" }, { "lng/x.lng", "x" },
            { "platforms/libqxcb.so", "ELF" } };
        for (const ZipMember &m : programFiles)
            QTest::addRow("holds %s", m.name.constData())
                << (dictionary + QList<ZipMember> { m }) << QByteArray() << qint64(0) << false
                << stavNenainstalovan << QStringList();
        QTest::addRow("holds them all, an earlier dictionary there")
            << (dictionary + programFiles) << QByteArray() << qint64(0) << true
            << stavNenainstalovan << QStringList();
        QTest::addRow("damaged, earlier dictionary there")
            << dictionary << QByteArray("PK\x03\x04 broken") << qint64(0) << true
            << stavNenainstalovan << QStringList();
        QTest::addRow("missing on the server") << QList<ZipMember>() << QByteArray() << qint64(0)
                                               << false << stavNenainstalovan << QStringList();
    }

    void failedInstallations()
    {
        QFETCH(QList<ZipMember>, members);
        QFETCH(QByteArray, damage);
        QFETCH(qint64, claimedSize);
        QFETCH(bool, earlierDictionary);
        QFETCH(QString, status);
        QFETCH(QStringList, added);
        Online t;
        const QString programName = QDir(t.folder()).dirName();
        for (ZipMember &m : members) {
            m.name.replace('%', programName.toUtf8());
            m.name.replace('@', QFile::encodeName(t.work.path()));
        }
        t.showTest(members);
        const QString zip = t.content() + "testy/pes.zip";
        if (!damage.isEmpty())
            writeFile(zip, damage);
        if (claimedSize > 0)
            QVERIFY(claimUnpackedSize(zip, quint32(claimedSize)));
        if (earlierDictionary)
            writeFile(t.folder() + "pes.txt", "pes=old\n");
        const QStringList before = folderListing(t.folder());
        t.install();

        QCOMPARE(t.status(), status);
        QStringList expected = before + added;
        expected.sort();
        QCOMPARE(folderListing(t.folder()), expected);
        QVERIFY(!QFile::exists(t.work.path() + "/venku.txt"));
        QVERIFY(!QFile::exists(t.folder() + "../" + programName + "-venku.txt"));
        QCOMPARE(t.form->pb1()->value(), 0);
        // A refused archive does not stay in the download folder.
        QVERIFY(!QFile::exists(t.tmp() + "pes.zip"));
    }

    void serverFailsAfterTheCatalogue_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addRow("server down") << "down";
        QTest::addRow("server never answers") << "silent";
        // Never silent for the timeout, always past the deadline.
        QTest::addRow("server trickles") << "trickle";
    }

    void serverFailsAfterTheCatalogue()
    {
        QFETCH(QString, server);
        Online t;
        t.showTest({ { "pes.txt", "pes=dog\n" } });
        QTcpServer mute;
        HostileServer trickle([](const QByteArray &, const QByteArray &) {
            return HostileServer::Answer { QByteArray(1000, 't'), HostileServer::Mode::Trickle, 200,
                {} };
        });
        quint16 port = deadPort();
        if (server == QLatin1String("silent")) {
            QVERIFY(mute.listen(QHostAddress::LocalHost, 0));
            sharedHttpClient().setTimeout(300);
            port = mute.serverPort();
        } else if (server == QLatin1String("trickle")) {
            QVERIFY(trickle.listen());
            sharedHttpClient().setDeadlineLimit(700);
            port = QUrl(trickle.baseUrl()).port();
        }
        setMakerBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));

        // The catalogue fails: the copy was deleted, the tree keeps its nodes.
        t.showTab();
        QCOMPARE(t.status(), stavNestazen);
        QCOMPARE(t.tree(), QStringLiteral("Zvířata[pes Psi]"));
        QVERIFY(!QFile::exists(t.tmp() + "onlinetests.txt"));

        // The test's download fails.
        t.install();
        QCOMPARE(t.status(), stavNenainstalovan);
        QVERIFY(folderListing(t.folder()).isEmpty());
        QCOMPARE(t.form->pb1()->value(), 0);
        QVERIFY(!QFile::exists(t.tmp() + "pes.zip"));
    }

    // An archive sent without its length leaves the bar busy while it comes
    // (no total to measure it by); a failed installation does not leave it so.
    void failedInstallationWithoutALengthStopsTheBar_data()
    {
        QTest::addColumn<QByteArray>("answer");
        const QByteArray ok = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        QTest::addRow("chunked, cut off")
            << ok + "Transfer-Encoding: chunked\r\n\r\n4\r\nPK\x03\x04\r\n";
        QTest::addRow("until close, a broken archive") << ok + "\r\nPK\x03\x04 broken";
    }
    void failedInstallationWithoutALengthStopsTheBar()
    {
        QFETCH(QByteArray, answer);
        Online t;
        t.showTest({ { "pes.txt", "pes=dog\n" } });
        RawServer server(answer, 0, false);
        setMakerBaseUrl(server.baseUrl());
        QList<int> maxima;
        QObject::connect(t.form->pb1(), &QProgressBar::valueChanged,
            [&] { maxima.append(t.form->pb1()->maximum()); });
        t.install();
        QCOMPARE(t.status(), stavNenainstalovan);
        QVERIFY(maxima.contains(0)); // busy while the archive came
        QVERIFY(t.form->pb1()->maximum() > t.form->pb1()->minimum());
        QCOMPARE(t.form->pb1()->value(), 0);
        QVERIFY(folderListing(t.folder()).isEmpty());
    }

    void clicksDoNothingWhileTheCatalogueComes()
    {
        // The catalogue trickles in until its deadline; meanwhile the window
        // is painted, but a click on another tab does nothing.
        Online t;
        t.showTest({ { "pes.txt", "pes=dog\n" } });
        HostileServer trickle([](const QByteArray &, const QByteArray &) {
            return HostileServer::Answer { QByteArray(1000, 't'), HostileServer::Mode::Trickle, 200,
                {} };
        });
        QVERIFY(trickle.listen());
        sharedHttpClient().setDeadlineLimit(700);
        setMakerBaseUrl(trickle.baseUrl());
        QTabBar *tabs = t.form->pc1()->tabBar();
        bool clicked = false;
        QTimer::singleShot(300, t.form.get(), [&] {
            QTest::mouseClick(tabs, Qt::LeftButton, {},
                tabs->tabRect(t.form->pc1()->indexOf(t.form->testts())).center());
            clicked = true;
        });
        t.showTab();
        QVERIFY(clicked);
        QCOMPARE(t.status(), stavNestazen);
        QCOMPARE(t.form->pc1()->currentWidget(), t.form->onlinetestyts());
    }

    void refusesTestNamesThatNameOtherFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("dot dot") << "..zly";
        QTest::addRow("slash") << "a/b";
    }

    void refusesTestNamesThatNameOtherFolders()
    {
        QFETCH(QString, name);
        Online t;
        t.catalogue("Testy\n\t" + name.toUtf8() + " Zlý test\n");
        // The server does offer such an archive, with the dictionary in it.
        QDir().mkpath(t.content() + "testy/a");
        // Were the name taken, the archive would find the folder to land in.
        QDir().mkpath(t.tmp() + "a");
        t.archive(name, { { name.toUtf8() + ".txt", "x=y\n" }, { "b.txt", "x=y\n" } });
        t.serve();
        t.start();
        t.showTab();
        t.select(name + " Zlý test");
        t.install();
        QCOMPARE(t.status(), stavNenainstalovan);
        QVERIFY(folderListing(t.folder()).isEmpty());
        QCOMPARE(folderListing(t.tmp()),
            (QStringList { "a/", "onlinetests.txt=Testy\n\t" + name + " Zlý test\n" }));
    }
};

int main(int argc, char *argv[])
{
    // The download folder lies in the user's cache folder: point that at a
    // temporary folder before anything asks for it.
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    QApplication app(argc, argv);
    TestOnline test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_online.moc"
