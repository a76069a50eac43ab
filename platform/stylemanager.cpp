/*
 * Loads a named style from two resources, a style sheet and a palette text, and applies it only
 * when both can be read. The palette text is parsed line by line into a QPalette, then Fusion is
 * installed as the base style with that palette. The sheet goes on last.
 */
#include "stylemanager.h"

#include "seams.h"

#include <QApplication>
#include <QFile>
#include <QMetaEnum>
#include <QPalette>
#include <QStyleFactory>

namespace {

QString readResource(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

QPalette parsePalette(const QString &text)
{
    QPalette palette;
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with no '=' (-1) or starting with '=' (0) names no role and is skipped.
        if (eq <= 0)
            continue;
        bool known = false;
        // Role names match the enum keys exactly and case-sensitively: "Window=#202020" sets
        // Window, "window=#202020" is ignored.
        const int role = roles.keyToValue(line.left(eq).trimmed().toLatin1().constData(), &known);
        const QColor color = QColor::fromString(line.mid(eq + 1).trimmed());
        // A line with an unknown role or an invalid colour is dropped; when a role appears twice,
        // the later line wins. setColor sets the role in every colour group.
        if (known && color.isValid())
            palette.setColor(static_cast<QPalette::ColorRole>(role), color);
    }
    return palette;
}

} // namespace

bool TStyleManager::TrySetStyle(const QString &name, bool showError)
{
    bool sheetFound = false;
    bool paletteFound = false;
    const QString base = QStringLiteral(":/styles/") + name;
    const QString sheet = readResource(base + QStringLiteral(".qss"), &sheetFound);
    const QString palette = readResource(base + QStringLiteral(".palette"), &paletteFound);
    // If either file is missing or there is no application object, nothing is changed.
    if (!sheetFound || !paletteFound || !qApp) {
        if (showError)
            platform::messageBox(nullptr, QMessageBox::Critical, QApplication::applicationName(),
                                 QStringLiteral("Style '%1' not found").arg(name));
        return false;
    }
    // Fusion draws every control from the palette, so the palette alone
    // gives a consistent look; the sheet adds the accents.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(parsePalette(palette));
    // The sheet is set after the style and palette, so its rules are applied on top of them.
    qApp->setStyleSheet(sheet);
    return true;
}
