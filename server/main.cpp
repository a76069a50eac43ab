// mopik-server: the maker's web server for the trainer, serving a content
// folder under "/data/mopik/" on loopback by default.

#include "makerserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Lets the process hold a descriptor for every connection the server takes,
// plus its files; when the system allows fewer, serves fewer connections.
unsigned connectionsWithinDescriptorLimit(unsigned wanted)
{
    // A connection holds its socket and, while a file goes out, the file;
    // the engine takes up to twice the limit, and a few more, before it
    // refuses on its own.
    const auto descriptorsFor = [](rlim_t connections) { return connections * 4 + 512; };
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return wanted;
    const rlim_t needed = descriptorsFor(wanted);
    if (limit.rlim_cur < needed) {
        limit.rlim_cur
            = limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur >= needed)
        return wanted;
    return limit.rlim_cur > descriptorsFor(16) ? unsigned((limit.rlim_cur - 512) / 4) : 16;
}

bool isIpAddress(const QString &text)
{
    const QByteArray address = text.toLatin1();
    in6_addr parsed;
    return inet_pton(AF_INET, address.constData(), &parsed) == 1
        || inet_pton(AF_INET6, address.constData(), &parsed) == 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mopik-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The maker's web server for the mopik trainer."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port to listen on; 0 picks a free one "
                       "(default 8642)."),
        QStringLiteral("port"), QStringLiteral("8642"));
    const QCommandLineOption contentOption(QStringLiteral("content"),
        QStringLiteral("Content folder served under "
                       "/data/mopik/ (default: current folder)."),
        QStringLiteral("dir"), QStringLiteral("."));
    const QCommandLineOption logOption(QStringLiteral("log"),
        QStringLiteral("File the posts of logmopik.php are "
                       "appended to (default: log.txt in the "
                       "content folder)."),
        QStringLiteral("file"));
    const QCommandLineOption bindOption(QStringLiteral("bind"),
        QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("address"),
        QStringLiteral("127.0.0.1"));
    parser.addOptions({ portOption, contentOption, logOption, bindOption });
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(
            stderr, "mopik-server: invalid port %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    const QString content = QFileInfo(parser.value(contentOption)).absoluteFilePath();
    if (!QFileInfo(content).isDir()) {
        std::fprintf(stderr, "mopik-server: no content folder %s\n", qPrintable(content));
        return 2;
    }
    const QString log = parser.isSet(logOption)
        ? QFileInfo(parser.value(logOption)).absoluteFilePath()
        : QDir(content).filePath(QStringLiteral("log.txt"));
    const QString address = parser.value(bindOption);
    if (!isIpAddress(address)) {
        std::fprintf(stderr, "mopik-server: invalid address %s\n", qPrintable(address));
        return 2;
    }

    // The worker threads inherit this mask, so the two signals that end the
    // server reach the wait below and nothing else.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    makerserver::ServerLimits limits;
    limits.connections = connectionsWithinDescriptorLimit(limits.connections);
    makerserver::MakerServer server(content, log, limits);
    const quint16 bound = server.listen(address, static_cast<quint16>(port));
    if (bound == 0) {
        std::fprintf(stderr, "mopik-server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // The port alone on the first line, so whoever started us with --port 0
    // can read where we listen.
    std::printf("%u\n", unsigned(bound));
    std::fflush(stdout);

    int received = 0;
    sigwait(&endSignals, &received);
    server.close();
    return 0;
}
