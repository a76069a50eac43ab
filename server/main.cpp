// mopik-server: the maker's web server for the trainer, serving a content
// folder under "/data/mopik/" on loopback by default.

#include "makerserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>

#include <cstdio>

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
    const QHostAddress address(parser.value(bindOption));
    if (address.isNull()) {
        std::fprintf(
            stderr, "mopik-server: invalid address %s\n", qPrintable(parser.value(bindOption)));
        return 2;
    }

    makerserver::MakerServer server(content, log);
    const quint16 bound = server.listen(address, static_cast<quint16>(port));
    if (bound == 0) {
        std::fprintf(stderr, "mopik-server: cannot listen on %s port %u\n",
            qPrintable(address.toString()), port);
        return 1;
    }
    // The port alone on the first line, so whoever started us with --port 0
    // can read where we listen.
    std::printf("%u\n", unsigned(bound));
    std::fflush(stdout);
    return app.exec();
}
