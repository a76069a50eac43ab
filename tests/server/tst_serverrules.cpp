#include "contentpath.h"
#include "makerserver.h"
#include "versionfile.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestServerRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString root = m_dir.path() + QStringLiteral("/content");
        QVERIFY(QDir().mkpath(root + QStringLiteral("/testy")));
        writeFile(root + QStringLiteral("/onlinetests.txt"));
        writeFile(root + QStringLiteral("/testy/zvirata.zip"));
        writeFile(m_dir.path() + QStringLiteral("/secret.txt"));
        // A link out of the folder and a link that stays inside it.
        QVERIFY(QFile::link(
            m_dir.path() + QStringLiteral("/secret.txt"), root + QStringLiteral("/out.txt")));
        QVERIFY(QFile::link(
            root + QStringLiteral("/onlinetests.txt"), root + QStringLiteral("/in.txt")));
        QVERIFY(QFile::link(m_dir.path(), root + QStringLiteral("/up")));
    }

    void resolvesOnlyFilesInsideTheFolder_data()
    {
        QTest::addColumn<QString>("urlPath");
        QTest::addColumn<QString>("expected"); // relative to the root, "" when refused

        QTest::addRow("catalogue") << "/data/mopik/onlinetests.txt"
                                   << "onlinetests.txt";
        QTest::addRow("archive") << "/data/mopik/testy/zvirata.zip"
                                 << "testy/zvirata.zip";
        QTest::addRow("link inside") << "/data/mopik/in.txt"
                                     << "onlinetests.txt";
        QTest::addRow("missing") << "/data/mopik/nic.txt"
                                 << "";
        QTest::addRow("folder") << "/data/mopik/testy"
                                << "";
        QTest::addRow("prefix only") << "/data/mopik/"
                                     << "";
        QTest::addRow("other prefix") << "/data/mopikx/onlinetests.txt"
                                      << "";
        QTest::addRow("no prefix") << "/onlinetests.txt"
                                   << "";
        QTest::addRow("parent") << "/data/mopik/../secret.txt"
                                << "";
        QTest::addRow("parent inside") << "/data/mopik/testy/../onlinetests.txt"
                                       << "";
        QTest::addRow("dot") << "/data/mopik/./onlinetests.txt"
                             << "";
        QTest::addRow("double slash") << "/data/mopik//onlinetests.txt"
                                      << "";
        QTest::addRow("absolute after prefix") << "/data/mopik//etc/passwd"
                                               << "";
        QTest::addRow("backslash") << "/data/mopik/testy\\..\\..\\secret.txt"
                                   << "";
        QTest::addRow("link out") << "/data/mopik/out.txt"
                                  << "";
        QTest::addRow("folder link out") << "/data/mopik/up/secret.txt"
                                         << "";
        QTest::addRow("nul") << QStringLiteral("/data/mopik/onlinetests.txt") + QChar(0) << "";
    }

    void resolvesOnlyFilesInsideTheFolder()
    {
        QFETCH(QString, urlPath);
        QFETCH(QString, expected);
        const QString root = m_dir.path() + QStringLiteral("/content");
        const QString resolved = makerserver::resolveContentFile(root, urlPath);
        if (expected.isEmpty())
            QCOMPARE(resolved, QString());
        else
            QCOMPARE(resolved, QFileInfo(root + QLatin1Char('/') + expected).canonicalFilePath());
    }

    void parsesVersionFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("verzemopik");
        QTest::addColumn<QString>("soubory");
        QTest::addColumn<QString>("popis");

        QTest::addRow("full") << QByteArray("verzemopik: 2.00.00.02\nsoubory: a.lng;b.gif\n\n"
                                            "Nová verze.\nDruhý řádek.\n\n")
                              << "2.00.00.02"
                              << "a.lng;b.gif"
                              << "Nová verze.\nDruhý řádek.";
        QTest::addRow("crlf and bom")
            << QByteArray("\xef\xbb\xbfverzemopik: 1.00\r\nsoubory:\r\n\r\nx\r\n") << "1.00"
            << ""
            << "x";
        QTest::addRow("no description") << QByteArray("verzemopik: 1\n") << "1"
                                        << ""
                                        << "";
        QTest::addRow("unknown names ignored") << QByteArray("autor: já\nverzemopik:  3 \n") << "3"
                                               << ""
                                               << "";
        QTest::addRow("empty") << QByteArray() << ""
                               << ""
                               << "";
        QTest::addRow("colon in value") << QByteArray("soubory: a:b\n") << ""
                                        << "a:b"
                                        << "";
    }

    void parsesVersionFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, verzemopik);
        QFETCH(QString, soubory);
        QFETCH(QString, popis);
        const auto version = makerserver::parseVersionFile(content);
        QCOMPARE(version.verzemopik, verzemopik);
        QCOMPARE(version.soubory, soubory);
        QCOMPARE(version.popis, popis);
    }

    void versionXmlReadsBackWithMarkupInTexts()
    {
        const makerserver::OfferedVersion version { QStringLiteral("1.00 <beta> & \"x\""),
            QStringLiteral("Řádek 1\nŘádek 2 </popis>"), QStringLiteral("a;b") };
        QDomDocument document;
        QVERIFY(document.setContent(makerserver::versionXml(version)));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.firstChildElement(QStringLiteral("verzemopik")).text(), version.verzemopik);
        QCOMPARE(root.firstChildElement(QStringLiteral("popis")).text(), version.popis);
        QCOMPARE(root.firstChildElement(QStringLiteral("soubory")).text(), version.soubory);
    }

    void logLineStaysOneLine()
    {
        const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        QCOMPARE(makerserver::logLine(when, QStringLiteral("free"), QStringLiteral("1.00.00.00")),
            QStringLiteral("2026-01-02T03:04:05Z\tklic=free\tverze=1.00.00.00"));
        const QString line
            = makerserver::logLine(when, QStringLiteral("a\nb\r"), QStringLiteral("x\ty"));
        QCOMPARE(line, QStringLiteral("2026-01-02T03:04:05Z\tklic=a b \tverze=x y"));
    }

private:
    static void writeFile(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestServerRules)
#include "tst_serverrules.moc"
