// The libraries only an archive install, an update or a network request
// needs are opened at their first use, not at the start, and a library or
// routine that cannot be found is told, never a crash.

#include "ondemandlibrary.h"
#include "signature.h"
#include "zipextract.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Whether a library whose file name starts with `name` is mapped into this
// process.
bool mapped(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.lastIndexOf('/');
        if (slash >= 0 && line.mid(slash + 1).startsWith(name))
            return true;
    }
    return false;
}

} // namespace

class TestOnDemandLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(mapped("libQt6Core.so"));
        // Nothing has unpacked or checked a signature yet.
        QVERIFY(!mapped("libzip.so"));
        QVERIFY(!mapped("libsodium.so"));
    }

    void openedAtTheFirstUse()
    {
        QTemporaryDir folder;
        QString error;
        QVERIFY(!platform::extractZip(folder.filePath("none.zip"), folder.path(), &error));
        // The library was there: the error is about the archive.
        QVERIFY2(error.startsWith(folder.filePath("none.zip")), qPrintable(error));
        QVERIFY(mapped("libzip.so"));

        QVERIFY(!platform::verifySignature("text", QByteArray(64, 'x'), QByteArray(32, 'k')));
        QVERIFY(mapped("libsodium.so"));
    }

    // The trainer's start loads none of them: the dynamic loader lists what
    // the program needs before it runs.
    void trainerStartsWithoutThem()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/mopik"), {});
        QVERIFY(program.waitForFinished(30000));
        const QByteArray loaded = program.readAllStandardOutput();
        QVERIFY2(loaded.contains("libQt6Widgets.so"), loaded.constData());
        for (const char *rare : { "libzip.so", "libsodium.so", "libQt6Network.so", "libcrypto.so",
                 "libgssapi_krb5.so", "mopik_network" })
            QVERIFY2(!loaded.contains(rare), rare);
    }

    void missingLibraryOrRoutineIsTold_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("routine");
        QTest::addColumn<QString>("message");
        QTest::addRow("no such library") << QByteArray("libmopik-missing.so.0") << QByteArray("any")
                                         << "Cannot load the library libmopik-missing.so.0";
        QTest::addRow("no such routine")
            << QByteArray("libc.so.6") << QByteArray("mopik_missing_routine")
            << "The library has no routine mopik_missing_routine.";
    }
    void missingLibraryOrRoutineIsTold()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, routine);
        QFETCH(QString, message);
        platform::OnDemandLibrary library(file.constData());
        int (*function)() = reinterpret_cast<int (*)()>(1);
        library.resolve(function, routine.constData());
        QVERIFY(!function);
        QVERIFY(!library.isLoaded());
        QVERIFY2(library.errorString().startsWith(message), qPrintable(library.errorString()));
    }

    void foundRoutineWorks()
    {
        platform::OnDemandLibrary library("libc.so.6");
        std::size_t (*length)(const char *) = nullptr;
        library.resolve(length, "strlen");
        QVERIFY(library.isLoaded());
        QVERIFY(library.errorString().isEmpty());
        QCOMPARE(length("mopik"), std::size_t(5));
    }
};

QTEST_GUILESS_MAIN(TestOnDemandLibrary)

#include "tst_ondemandlibrary.moc"
