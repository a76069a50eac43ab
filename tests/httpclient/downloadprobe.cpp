// Downloads one URL into a file as the trainer downloads a test archive
// (with the file bounds) and reports the
// process's memory: the peak before and after the download and what stays
// resident afterwards, in kB, and the download's outcome.
//
// downloadprobe <warm-up URL> <URL> <target file>

#include "httpclient.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include <cstdio>

namespace {

long statusField(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    platform::HttpClient client;
    // A first small request sets up libcurl, whose memory is the
    // idle state the download is measured against.
    QByteArray small;
    client.get(QUrl(args[1]), &small);
    const long idlePeak = statusField("VmHWM");
    const long idleResident = statusField("VmRSS");
    const bool ok = client.getToFile(QUrl(args[2]), args[3]);
    std::printf("idle-peak %ld\nidle-resident %ld\npeak %ld\nresident %ld\nok %d\nerror %s\n",
        idlePeak, idleResident, statusField("VmHWM"), statusField("VmRSS"), int(ok),
        qPrintable(client.lastError()));
    return 0;
}
