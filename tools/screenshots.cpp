// Starts the trainer's windows as the program does, then saves a picture of
// the main window with each tab in front: <folder>/tab-<n>-<name>.png.
// Run under a real display (scripts/screenshots.sh starts one with Xvfb).

#include "Unit1.h"
#include "dmunit.h"
#include "imageunit.h"
#include "stylemanager.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QThread>
#include <QWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mopik"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);

    TStyleManager::TrySetStyle(QStringLiteral("Golden Graphite"));
    dm = new Tdm(&app);
    Form1 = new TForm1;
    imagef = new Timagef(Form1);
    Form1->show();

    int saved = 0;
    QTimer::singleShot(500, &app, [&] {
        for (int i = 0; i < Form1->pc1()->count(); ++i) {
            Form1->pc1()->setCurrentIndex(i);
            QApplication::processEvents();
            QThread::msleep(200);
            QApplication::processEvents();
            QPixmap shot = Form1->screen()->grabWindow(Form1->winId());
            if (shot.isNull() || shot.size().isEmpty())
                shot = Form1->grab();
            const QString name = QStringLiteral("%1/tab-%2-%3.png")
                                     .arg(out)
                                     .arg(i + 1)
                                     .arg(Form1->pc1()->widget(i)->objectName());
            if (shot.save(name)) {
                std::printf("%s\n", qPrintable(name));
                ++saved;
            }
        }
        app.quit();
    });
    app.exec();
    delete imagef;
    delete Form1;
    return saved == 4 ? 0 : 1;
}
