// The trainer's main program: the kit, the style, the data module, the main
// window and the hidden picture window; then the event loop until the main
// window closes.

#include "Unit1.h"
#include "dmunit.h"
#include "imageunit.h"
#include "stylemanager.h"
#include "vkitstartup.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mopik"));
    QApplication::setQuitOnLastWindowClosed(false);
    TVimoCompKit kit;

    TStyleManager::TrySetStyle(QStringLiteral("Golden Graphite"));

    // The data module holds Qt's translation for the interface language,
    // which it takes out of the application as it goes: it must go first.
    const std::unique_ptr<Tdm> data = std::make_unique<Tdm>();
    dm = data.get();
    Form1 = new TForm1;
    QObject::connect(Form1, &TForm1::zavreno, &app, &QCoreApplication::quit);
    imagef = new Timagef(Form1);

    // The updater copy that has put itself in place ends here, without its
    // window and without writing the settings.
    int result = 0;
    if (!Form1->ukoncit()) {
        Form1->show();
        result = app.exec();
    }
    delete imagef;
    delete Form1;
    return result;
}
