// Every writer that replaces a file, made to fail part-way as a full disk
// does: the old file stays whole, byte for byte, and the failure is told to
// the caller, in Czech where a learner sees it.

#include "Unit1.h"
#include "filereplacement.h"
#include "filesizelimit.h"
#include "httpclient.h"
#include "kitdialogtexts.h"
#include "memini.h"
#include "owntexts.h"
#include "permissionsbind.h"
#include "rawserver.h"
#include "signing.h"
#include "trainer.h"
#include "vimagelistex.h"
#include "vimageliststream.h"
#include "vpictool.h"
#include "vpicture.h"
#include "zlib_interface.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

namespace {

enum class Writer {
    Settings,
    ErrorTest,
    Download,
    CompressedString,
    ImageList,
    Picture,
    Signature,
};

enum class Failure {
    FileSize, // the limit on the file size
    ReadOnlyFolder, // no temporary file beside the target
};

// Printable bytes that zlib cannot shrink much.
QByteArray noise(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(0x21 + random.bounded(94));
    return bytes;
}

QImage noiseImage(int w, int h, quint32 seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

// Text lines, as an old settings file or dictionary holds them.
QByteArray oldContent(qsizetype size)
{
    QByteArray bytes = "[setup]\n";
    for (int i = 0; bytes.size() < size; ++i)
        bytes += "stary" + QByteArray::number(i) + "=" + QByteArray(40, 'o') + "\n";
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Failure)

class TestFileReplacement : public QObject
{
    Q_OBJECT

    // Writes about `size` new bytes over `path` the way the writer's caller
    // does, while `failure` holds (with `room` bytes a file may take); the
    // failure the caller is told, empty when it is told the write is done.
    QString write(Writer writer, const QString &path, qsizetype size, Failure failure, int room)
    {
        const auto failing = [failure, room](auto &&work) {
            if (failure == Failure::FileSize) {
                FileSizeLimit limit(room);
                QVERIFY(limit.isSet());
                work();
            } else {
                PermissionsBind bind;
                work();
            }
        };
        QString told;
        switch (writer) {
        case Writer::Settings: {
            // The old settings are written again, with the new value.
            TMemIniFile ini(path);
            ini.WriteString(
                "setup", "novy", QString::fromLatin1(noise(size - QFileInfo(path).size(), 1)));
            bool ok = true;
            failing([&] { ok = ini.UpdateFile(); });
            return ok ? QString() : ini.errorString();
        }
        case Writer::ErrorTest: {
            // The learner answers the one line of the test wrongly and saves
            // the error test over the old file.
            Trainer t;
            writeFile(t.folder() + "slova.txt", noise(size, 2).replace('=', '-') + "=b\n");
            writeFile(t.ini(), "[setup]\ntestzchybchb=1\ncfile=slova.txt\n");
            t.start();
            t.seams.saveAnswer = path;
            QTest::mouseClick(t.form->startb(), Qt::LeftButton);
            t.form->prekladle()->setText("x");
            failing([&] { QTest::keyClick(t.form->prekladle(), Qt::Key_Return); });
            if (t.seams.boxes.size() == 2 && t.seams.boxes.at(1).icon == QMessageBox::Critical)
                told = t.seams.boxes.at(1).text;
            t.close();
            return told;
        }
        case Writer::Download: {
            RawServer server("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size)
                    + "\r\n\r\n" + noise(size, 3),
                0, false);
            platform::HttpClient client;
            client.setTimeout(5000);
            bool ok = true;
            failing([&] { ok = client.getToFile(server.url(), path); });
            return ok ? QString() : client.lastError();
        }
        case Writer::CompressedString: {
            const QString text = QString::fromLatin1(noise(size * 5 / 4, 4));
            QString packed;
            failing([&] {
                try {
                    CompressStringZ(text, path, packed);
                } catch (const EZFileError &e) {
                    told = QString::fromUtf8(e.what());
                }
            });
            return told;
        }
        case Writer::ImageList: {
            TestSeams seams;
            QObject form;
            form.setObjectName("DlgMain");
            auto *list = LoadComponent(new TvImageListEx(&form), [&](TvImageListEx &l) {
                l.setObjectName("Obrazky");
                l.SetSize(32, 32);
                for (qsizetype i = 0; i < size / 4096 + 1; ++i)
                    l.Add(TBitmap(noiseImage(32, 32, quint32(i))));
            });
            list->SetExternalFileName(QFileInfo(path).fileName());
            QFile::copy(path, list->GetExternalFilePath(false));
            const QString target = list->GetExternalFilePath(false);
            failing([&] {
                try {
                    list->WriteExternalFile();
                } catch (const std::exception &e) {
                    told = QString::fromUtf8(e.what());
                }
            });
            // The table compares the file at `path`.
            QFile::remove(path);
            QFile::copy(target, path);
            return told;
        }
        case Writer::Picture: {
            KitDialogTexts dialogs;
            TPicture picture;
            const int side = int(std::sqrt(double(size) / 3));
            picture.SetGraphic(noiseImage(side, side, 6), TGraphicKind::Bitmap);
            failing([&] {
                try {
                    if (SavePictureToFile(picture, path, gtBMP) == gtNone)
                        told = dialogs.texts.join('\n');
                } catch (const std::exception &e) {
                    told = QString::fromUtf8(e.what());
                }
            });
            return told;
        }
        case Writer::Signature: {
            // The signature file is small: it replaces one larger than the room.
            const QString secret = m_dir.filePath("secret.key");
            QString error;
            if (!QFileInfo::exists(secret)
                && !signing::writeKeyPair(secret, m_dir.filePath("public.key"), &error))
                return "key pair: " + error;
            const QString signedFile = path.chopped(4);
            writeFile(signedFile, noise(size, 5));
            bool ok = true;
            failing([&] { ok = signing::signFile(secret, signedFile, "soubor", "1.0", &error); });
            return ok ? QString() : error;
        }
        }
        return told;
    }

    QTemporaryDir m_dir;

private Q_SLOTS:
    void aFailedWriteKeepsTheOldFileAndIsTold_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size"); // about the bytes the writer writes
        QTest::addColumn<int>("room"); // the bytes a file may take
        QTest::addColumn<bool>("learner"); // the message is in the interface language
        QTest::addColumn<QString>("reason");

        const QString full = QStringLiteral("Na disku není dost místa.");
        const QString denied = QStringLiteral("Program nemá oprávnění tam zapisovat.");
        // Less than the 16 KB a buffered file keeps before writing, and more.
        const int small = 10 * 1024;
        const int large = 40 * 1024;
        const auto add = [](const char *row, Writer writer, Failure failure, const char *name,
                             int size, bool learner, const QString &reason) {
            // A signature has 64 bytes.
            const int room = writer == Writer::Signature ? 16 : 4096;
            QTest::newRow(row) << writer << failure << QString::fromLatin1(name) << size << room
                               << learner << reason;
        };
        add("settings file, small", Writer::Settings, Failure::FileSize, "mopik.ini", small, true,
            full);
        add("settings file, large", Writer::Settings, Failure::FileSize, "mopik.ini", large, true,
            full);
        add("error test, small", Writer::ErrorTest, Failure::FileSize, "chyby.txt", small, true,
            full);
        add("error test, large", Writer::ErrorTest, Failure::FileSize, "chyby.txt", large, true,
            full);
        add("download, small", Writer::Download, Failure::FileSize, "onlinetests.txt", small, true,
            full);
        add("download, large", Writer::Download, Failure::FileSize, "English.lng", large, true,
            full);
        add("download, read-only folder", Writer::Download, Failure::ReadOnlyFolder, "English.lng",
            small, true, denied);
        add("compressed string, small", Writer::CompressedString, Failure::FileSize,
            "nastaveni.ini.compress", small, true, full);
        add("compressed string, large", Writer::CompressedString, Failure::FileSize,
            "nastaveni.ini.compress", large, true, full);
        add("image list, small", Writer::ImageList, Failure::FileSize, "obrazky.rsc", small, true,
            full);
        add("image list, large", Writer::ImageList, Failure::FileSize, "obrazky.rsc", large, true,
            full);
        add("picture, small", Writer::Picture, Failure::FileSize, "obrazek.bmp", small, true, full);
        add("picture, large", Writer::Picture, Failure::FileSize, "obrazek.bmp", large, true, full);
        add("signature", Writer::Signature, Failure::FileSize, "soubor.sig", 100, false,
            "There is not enough space on the disk.");
        add("signature, read-only folder", Writer::Signature, Failure::ReadOnlyFolder, "soubor.sig",
            100, false, "The program may not write there.");
    }
    void aFailedWriteKeepsTheOldFileAndIsTold()
    {
        QFETCH(Writer, writer);
        QFETCH(Failure, failure);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(int, room);
        QFETCH(bool, learner);
        QFETCH(QString, reason);
        QVERIFY(m_dir.isValid());
        QTemporaryDir rowDir(m_dir.filePath("row"));
        const QString path = rowDir.filePath(name);
        // Larger than the room the limit leaves, so a file cut at the limit
        // differs from it.
        const QByteArray old = oldContent(8 * 1024);
        writeFile(path, old);
        TOwnTexts czech;
        if (learner)
            QCoreApplication::installTranslator(&czech);
        if (failure == Failure::ReadOnlyFolder)
            QFile::setPermissions(rowDir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

        const QString told = write(writer, path, size, failure, room);

        QFile::setPermissions(rowDir.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCoreApplication::removeTranslator(&czech);
        QVERIFY2(readFile(path) == old,
            qPrintable(QStringLiteral("%1 bytes instead of the old %2")
                           .arg(readFile(path).size())
                           .arg(old.size())));
        QVERIFY2(told.contains(reason), qPrintable(told));
    }

    // A folder that takes no temporary file: a file the program keeps is
    // written in place rather than lost, while content that must be whole
    // before it replaces anything (a download) is refused; an old file that
    // may not be written is refused either way.
    void aFolderWithoutRoomForATemporaryFile_data()
    {
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<bool>("written");
        QTest::newRow("writable file, kept data") << true << true << true;
        QTest::newRow("writable file, download") << true << false << false;
        QTest::newRow("read-only file, kept data") << false << true << false;
        QTest::newRow("read-only file, download") << false << false << false;
    }
    void aFolderWithoutRoomForATemporaryFile()
    {
        QFETCH(bool, fileWritable);
        QFETCH(bool, inPlace);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("mopik.ini");
        writeFile(path, "old content");
        QFile::setPermissions(path,
            fileWritable ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                         : QFileDevice::ReadOwner);
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        bool ok = false;
        QString error;
        {
            PermissionsBind bind;
            using platform::FileReplacement;
            FileReplacement file(path,
                inPlace ? FileReplacement::Fallback::WriteInPlace
                        : FileReplacement::Fallback::Refuse);
            ok = file.open() && file.write("new") && file.commit();
            error = file.errorString();
        }
        QFile::setPermissions(
            dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(ok, written);
        QCOMPARE(readFile(path), written ? QByteArray("new") : QByteArray("old content"));
        QCOMPARE(error, written ? QString() : QStringLiteral("The program may not write there."));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "mopik.ini" });
    }

    // A folder in the file's place is no matter of permission: the reason
    // stays as the system gives it.
    void aFolderInTheFilesPlaceIsNotAPermissionMatter()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("chyby.txt"));
        QString error;
        QVERIFY(!platform::replaceFile(dir.filePath("chyby.txt"), "a=b\r\n", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY2(error != platform::fileErrorText(EACCES), qPrintable(error));
        QVERIFY(QFileInfo(dir.filePath("chyby.txt")).isDir());
    }

    // The common reasons in the program's words, in the interface language;
    // any other is left to the system's words.
    void reasonsInTheInterfaceLanguage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("czech");
        const QString full = QStringLiteral("There is not enough space on the disk.");
        const QString denied = QStringLiteral("The program may not write there.");
        QTest::newRow("no space") << ENOSPC << full << "Na disku není dost místa.";
        QTest::newRow("quota") << EDQUOT << full << "Na disku není dost místa.";
        QTest::newRow("file too large") << EFBIG << full << "Na disku není dost místa.";
        QTest::newRow("access") << EACCES << denied << "Program nemá oprávnění tam zapisovat.";
        QTest::newRow("operation") << EPERM << denied << "Program nemá oprávnění tam zapisovat.";
        QTest::newRow("read-only disk") << EROFS << "The disk is read-only."
                                        << "Disk je jen pro čtení.";
        QTest::newRow("other") << EIO << QString() << QString();
    }
    void reasonsInTheInterfaceLanguage()
    {
        QFETCH(int, code);
        QFETCH(QString, english);
        QFETCH(QString, czech);
        QCOMPARE(platform::fileErrorText(code), english);
        TOwnTexts texts;
        QCoreApplication::installTranslator(&texts);
        const QString translated = platform::fileErrorText(code);
        QCoreApplication::removeTranslator(&texts);
        QCOMPARE(translated, czech);
    }
};

QTEST_MAIN(TestFileReplacement)
#include "tst_filereplacement.moc"
