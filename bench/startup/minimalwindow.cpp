// The least a Qt Widgets program does to show a window with text, the
// baseline of the start-up benchmark: a window holding one label. Text is
// what every real window shows, and its first use sets up the fonts.

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("mopik"));
    window.resize(344, 441);
    window.show();
    return app.exec();
}
