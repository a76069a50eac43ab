#include "vcolor.h"

#include <QGuiApplication>
#include <QHash>

namespace {

// Which palette entry plays each system colour; the table follows the
// system colour indexes 0 to 30 (25 is unused there).
struct SystemRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr SystemRole systemRoles[31] = {
    { QPalette::Active, QPalette::Button }, // scroll bar
    { QPalette::Active, QPalette::Window }, // desktop background
    { QPalette::Active, QPalette::Highlight }, // active caption
    { QPalette::Inactive, QPalette::Mid }, // inactive caption
    { QPalette::Active, QPalette::Window }, // menu
    { QPalette::Active, QPalette::Base }, // window
    { QPalette::Active, QPalette::WindowText }, // window frame
    { QPalette::Active, QPalette::WindowText }, // menu text
    { QPalette::Active, QPalette::Text }, // window text
    { QPalette::Active, QPalette::HighlightedText }, // caption text
    { QPalette::Active, QPalette::Button }, // active border
    { QPalette::Inactive, QPalette::Button }, // inactive border
    { QPalette::Active, QPalette::Dark }, // application workspace
    { QPalette::Active, QPalette::Highlight }, // highlight
    { QPalette::Active, QPalette::HighlightedText }, // highlight text
    { QPalette::Active, QPalette::Button }, // button face
    { QPalette::Active, QPalette::Dark }, // button shadow
    { QPalette::Disabled, QPalette::Text }, // grey text
    { QPalette::Active, QPalette::ButtonText }, // button text
    { QPalette::Inactive, QPalette::Text }, // inactive caption text
    { QPalette::Active, QPalette::Light }, // button highlight
    { QPalette::Active, QPalette::Shadow }, // 3D dark shadow
    { QPalette::Active, QPalette::Midlight }, // 3D light
    { QPalette::Active, QPalette::ToolTipText }, // info text
    { QPalette::Active, QPalette::ToolTipBase }, // info background
    { QPalette::Active, QPalette::Window }, // (unused index)
    { QPalette::Active, QPalette::Link }, // hot light
    { QPalette::Active, QPalette::Highlight }, // gradient active caption
    { QPalette::Inactive, QPalette::Mid }, // gradient inactive caption
    { QPalette::Active, QPalette::Highlight }, // menu highlight
    { QPalette::Active, QPalette::Window }, // menu bar
};

QPalette applicationPalette()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::palette()
        : QPalette();
}

} // namespace

TColor QColorToColor(const QColor &c)
{
    return RGBColor(c.red(), c.green(), c.blue());
}

TColor ColorToRGB(TColor c, const QPalette &palette)
{
    if (c == clNone || c == clDefault)
        return clBlack;
    if (IsSystemColor(c)) {
        const int index = c & 0xFF;
        if (index > 30)
            return clBlack;
        const SystemRole r = systemRoles[index];
        return QColorToColor(palette.color(r.group, r.role));
    }
    return c & 0xFFFFFF;
}

TColor ColorToRGB(TColor c)
{
    return ColorToRGB(c, applicationPalette());
}

QColor ColorToQColor(TColor c, const QPalette &palette)
{
    if (c == clNone)
        return QColor(0, 0, 0, 0);
    const TColor rgb = ColorToRGB(c, palette);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QColor ColorToQColor(TColor c)
{
    return ColorToQColor(c, applicationPalette());
}

namespace {

struct ColorIdent
{
    const char *name;
    TColor color;
};

constexpr ColorIdent colorIdents[] = {
    { "clBlack", clBlack },
    { "clMaroon", clMaroon },
    { "clGreen", clGreen },
    { "clOlive", clOlive },
    { "clNavy", clNavy },
    { "clPurple", clPurple },
    { "clTeal", clTeal },
    { "clGray", clGray },
    { "clSilver", clSilver },
    { "clRed", clRed },
    { "clLime", clLime },
    { "clYellow", clYellow },
    { "clBlue", clBlue },
    { "clFuchsia", clFuchsia },
    { "clAqua", clAqua },
    { "clWhite", clWhite },
    { "clMoneyGreen", clMoneyGreen },
    { "clSkyBlue", clSkyBlue },
    { "clCream", clCream },
    { "clMedGray", clMedGray },
    { "clNone", clNone },
    { "clDefault", clDefault },
    { "clScrollBar", clScrollBar },
    { "clBackground", clBackground },
    { "clActiveCaption", clActiveCaption },
    { "clInactiveCaption", clInactiveCaption },
    { "clMenu", clMenu },
    { "clWindow", clWindow },
    { "clWindowFrame", clWindowFrame },
    { "clMenuText", clMenuText },
    { "clWindowText", clWindowText },
    { "clCaptionText", clCaptionText },
    { "clActiveBorder", clActiveBorder },
    { "clInactiveBorder", clInactiveBorder },
    { "clAppWorkSpace", clAppWorkSpace },
    { "clHighlight", clHighlight },
    { "clHighlightText", clHighlightText },
    { "clBtnFace", clBtnFace },
    { "clBtnShadow", clBtnShadow },
    { "clGrayText", clGrayText },
    { "clBtnText", clBtnText },
    { "clInactiveCaptionText", clInactiveCaptionText },
    { "clBtnHighlight", clBtnHighlight },
    { "cl3DDkShadow", cl3DDkShadow },
    { "cl3DLight", cl3DLight },
    { "clInfoText", clInfoText },
    { "clInfoBk", clInfoBk },
    { "clHotLight", clHotLight },
    { "clGradientActiveCaption", clGradientActiveCaption },
    { "clGradientInactiveCaption", clGradientInactiveCaption },
    { "clMenuHighlight", clMenuHighlight },
    { "clMenuBar", clMenuBar },
};

// Named and system colours by upper-cased identifier, then the web colours
// (the SVG colour names that Qt knows, the same set of names and values),
// which a named colour of the same name keeps out.
const QHash<QString, TColor> &identTable()
{
    static const QHash<QString, TColor> table = [] {
        QHash<QString, TColor> t;
        for (const ColorIdent &c : colorIdents)
            t.insert(QString::fromLatin1(c.name).toUpper(), c.color);
        for (const QString &web : QColor::colorNames()) {
            const TColor c = QColorToColor(QColor::fromString(web));
            const QString upper = web.toUpper();
            t.insert(QStringLiteral("CLWEB") + upper, c);
            if (!t.contains(QStringLiteral("CL") + upper))
                t.insert(QStringLiteral("CL") + upper, c);
        }
        // Qt's list names the transparent colour too; it is no web colour.
        t.remove(QStringLiteral("CLWEBTRANSPARENT"));
        t.remove(QStringLiteral("CLTRANSPARENT"));
        return t;
    }();
    return table;
}

} // namespace

bool IdentToColor(const QString &ident, TColor &color)
{
    const auto it = identTable().constFind(ident.toUpper());
    if (it == identTable().constEnd())
        return false;
    color = *it;
    return true;
}
