// mopik-sign: the maker's signing tool for updates.
//
//   mopik-sign keygen <secret-key-file> <public-key-file>
//   mopik-sign sign <secret-key-file> <file>...
//
// keygen makes an Ed25519 key pair; the public key (hexadecimal) is what the
// trainer is built with. sign writes each file's detached signature to the
// file's name + ".sig", to be uploaded next to it.

#include "signing.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: mopik-sign keygen <secret-key-file> <public-key-file>\n"
               "       mopik-sign sign <secret-key-file> <file>...\n",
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
    if (args.size() >= 3 && args.at(0) == QLatin1String("sign")) {
        for (const QString &file : args.mid(2)) {
            if (!signing::signFile(args.at(1), file, &error))
                return fail(error);
        }
        return 0;
    }
    return usage();
}
