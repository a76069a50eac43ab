// mopik-sign: the maker's signing tool for updates.
//
//   mopik-sign keygen <secret-key-file> <public-key-file>
//   mopik-sign sign <secret-key-file> <version> <file>...
//
// keygen makes an Ed25519 key pair; the public key (hexadecimal) is what the
// trainer is built with. sign, run in the server's content folder, signs
// each file as a file of the update to `version` under its path there (the
// name the trainer asks for it by, "lng/English.lng", "mopika.exe") and
// writes the detached signature to the file's name + ".sig", to be uploaded
// next to it. A signature holds only for that name and that version.

#include "signing.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: mopik-sign keygen <secret-key-file> <public-key-file>\n"
               "       mopik-sign sign <secret-key-file> <version> <file>...\n"
               "(run sign in the content folder: each file is signed under its path there)\n",
        stderr);
    return 2;
}

int fail(const QString &error)
{
    std::fprintf(stderr, "mopik-sign: %s\n", qPrintable(error));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QString error;
    if (args.size() == 3 && args.at(0) == QLatin1String("keygen")) {
        if (!signing::writeKeyPair(args.at(1), args.at(2), &error))
            return fail(error);
        return 0;
    }
    if (args.size() >= 4 && args.at(0) == QLatin1String("sign")) {
        const QString version = args.at(2);
        if (version.isEmpty())
            return fail(QStringLiteral("the version to sign for is empty"));
        for (const QString &file : args.mid(3)) {
            const QString name = signing::signedName(file);
            if (name.isEmpty())
                return fail(
                    file + QStringLiteral(": name the file by its path inside the content folder"));
            if (!signing::signFile(args.at(1), file, name, version, &error))
                return fail(error);
        }
        return 0;
    }
    return usage();
}
