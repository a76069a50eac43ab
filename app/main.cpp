// The trainer's main program: style, data module, main window, picture
// window, then the event loop until the main window closes.

#include "Unit1.h"
#include "dmunit.h"
#include "imageunit.h"
#include "stylemanager.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mopik"));
    QApplication::setQuitOnLastWindowClosed(false);

    TStyleManager::TrySetStyle(QStringLiteral("Golden Graphite"));

    dm = new Tdm(&app);
    Form1 = new TForm1;
    QObject::connect(Form1, &TForm1::zavreno, &app, &QCoreApplication::quit);
    imagef = new Timagef;
    Form1->show();

    const int result = app.exec();
    delete imagef;
    delete Form1;
    return result;
}
