// Unpacks one archive into a folder as the trainer installs a test, in a
// process of its own, so that a test can cut an unpacking off (kill it) or
// run one beside another program's.
//
// unpackprobe <archive> <folder>

#include "zipextract.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    QString error;
    if (platform::extractZip(
            QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &error))
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}
