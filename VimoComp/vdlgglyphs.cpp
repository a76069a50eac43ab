/*
 * Draws the kit's dialog pictures with QPainter into transparent images. DlgGlyph and ZoomGlyph
 * draw a fresh 16 x 16 image on every call by handing a switch-on-index routine to render.
 * DlgKindPicture and DlgButtonGlyph draw their 48 x 48 and 24 x 24 pictures once through drawn,
 * keep them in function-local static arrays and return references to them. The shared helpers set
 * their own pen and brush, and each shape covers whatever was drawn before it, so the order of the
 * calls decides what lies on top.
 */
#include "vdlgglyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor outline(40, 40, 40);
const QColor folderYellow(240, 200, 80);
const QColor paper(250, 250, 250);
const QColor glass(170, 210, 250);

// The image starts with undefined pixels, so it is filled with transparency before anything is
// drawn; the 16 x 16 size matches the image lists the base form builds.
QImage blank()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// The half-pixel coordinates put one-pixel lines on pixel centres, so they stay sharp under
// antialiasing. The brush stays set to the folder fill when this returns.
void folder(QPainter &p)
{
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(folderYellow);
    p.drawPolygon(QPolygonF(
        { { 1.5, 4.5 }, { 5.5, 4.5 }, { 7, 6 }, { 13.5, 6 }, { 13.5, 13.5 }, { 1.5, 13.5 } }));
}

// The handle is drawn before the lens so the lens covers the handle's inner end. For centre (9, 8)
// and radius 3 the handle runs from (11.25, 10.25) to (14.75, 13.75).
void magnifier(QPainter &p, QPointF centre, double radius)
{
    p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF handle = centre + QPointF(radius * 0.75, radius * 0.75);
    p.drawLine(handle, handle + QPointF(3.5, 3.5));
    p.setPen(QPen(outline, 1.5));
    p.setBrush(glass);
    p.drawEllipse(centre, radius, radius);
}

// Rules run every 2 pixels from top + 3 while they stay above bottom - 1. For the rectangle (1.5,
// 1.5, 8, 10) the bottom is 11.5, so rules fall at y 4.5, 6.5 and 8.5, each from x 3.5 to 7.5.
void document(QPainter &p, QRectF r)
{
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(paper);
    p.drawRect(r);
    p.setPen(QPen(QColor(120, 150, 200), 1));
    for (double y = r.top() + 3; y < r.bottom() - 1; y += 2)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// An index outside 0 to 8 reaches default and leaves the image fully transparent.
void drawDlg(QPainter &p, int index)
{
    switch (index) {
    case 0: // tick
        p.setPen(QPen(QColor(30, 150, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({ { 2.5, 8.5 }, { 6, 12 }, { 13.5, 3.5 } }));
        break;
    case 1: // cross
        p.setPen(QPen(QColor(210, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case 2: // an arrow leaving a folder
        folder(p);
        p.setPen(QPen(QColor(30, 110, 200), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(5, 9.5), QPointF(14, 9.5));
        p.drawPolyline(QPolygonF({ { 11, 6.5 }, { 14, 9.5 }, { 11, 12.5 } }));
        break;
    case 3: // folder with a magnifier
        folder(p);
        magnifier(p, { 9, 8 }, 3);
        break;
    case 4: { // floppy disk
        p.setPen(QPen(QColor(20, 40, 90), 1));
        p.setBrush(QColor(50, 90, 170));
        p.drawPolygon(QPolygonF(
            { { 1.5, 1.5 }, { 12.5, 1.5 }, { 14.5, 3.5 }, { 14.5, 14.5 }, { 1.5, 14.5 } }));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(4.5, 1.5, 7, 4));
        p.setBrush(paper);
        p.drawRect(QRectF(3.5, 8.5, 9, 6));
        break;
    }
    case 5: // two documents
        // The second document is drawn later and overlaps the lower right of the first.
        document(p, QRectF(1.5, 1.5, 8, 10));
        document(p, QRectF(6.5, 4.5, 8, 10));
        break;
    case 6: // scissors
        p.setPen(QPen(QColor(120, 120, 130), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 1.5), QPointF(10, 10));
        p.drawLine(QPointF(12, 1.5), QPointF(6, 10));
        p.setPen(QPen(QColor(200, 40, 40), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        break;
    case 7: // folder with a document
        // The document comes before the folder, so the folder covers its lower part.
        document(p, QRectF(5.5, 1.5, 8, 9));
        folder(p);
        break;
    case 8: { // calendar
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(paper);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setBrush(QColor(200, 50, 50));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 80, 80));
        // Three rows of four 1.5-pixel squares, at x 3, 6, 9 and 12 and y 7, 9.5 and 12.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(3 + 3 * col, 7 + 2.5 * row, 1.5, 1.5));
        break;
    }
    default:
        break;
    }
}

void drawZoom(QPainter &p, int index)
{
    // An unknown index draws nothing and returns a transparent image.
    switch (index) {
    case 0: // magnifier over a frame
        p.setPen(QPen(QColor(30, 110, 200), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        magnifier(p, { 6.5, 6.5 }, 3.5);
        break;
    case 1: // magnifier with plus
    // Cases 1 and 2 share the lens and the horizontal bar; only index 1 adds the vertical bar that
    // makes the plus.
    case 2: // magnifier with minus
        magnifier(p, { 6.5, 6.5 }, 5);
        p.setPen(QPen(outline, 1.5));
        p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
        if (index == 1)
            p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
        break;
    case 3: { // picture with a pencil
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(QColor(150, 200, 250));
        p.drawRect(QRectF(0.5, 2.5, 12, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 150, 60));
        p.drawPolygon(QPolygonF({ { 1, 12 }, { 5, 7 }, { 8, 10 }, { 10, 8 }, { 12, 12 } }));
        p.setPen(QPen(QColor(230, 150, 30), 2.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(8, 14.5), QPointF(15, 7.5));
        break;
    }
    default:
        break;
    }
}

// Antialiasing is switched on before the routine draws, so every glyph gets smooth edges.
QImage render(void (*draw)(QPainter &, int), int index)
{
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, index);
    return img;
}

} // namespace

// There is no caching here: every call paints a new image.
QImage DlgGlyph(int index)
{
    return render(drawDlg, index);
}

QImage ZoomGlyph(int index)
{
    return render(drawZoom, index);
}

// ---- the message dialogs' pictures and button glyphs

namespace {

// A transparent square picture of the size, drawn smoothly by the routine.
QImage drawn(int size, void (*draw)(QPainter &))
{
    // Ending the painter before returning finishes all painting before the image is handed out.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return image;
}

QPen roundPen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A disc with a darker rim and a lighter top, the base of the round signs.
void drawDisc(QPainter &p, const QRectF &r, const QColor &colour)
{
    // The gradient centre sits at the horizontal middle, 30% down from the top, and the radius is
    // three quarters of the width. For (3, 3, 42, 42) that gives a centre of (24, 15.6) and a
    // radius of 31.5, so the lighter colour sits near the top.
    QRadialGradient fill(r.center().x(), r.top() + r.height() * 0.3, r.width() * 0.75);
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(140), 1.5));
    p.setBrush(fill);
    p.drawEllipse(r);
}

void informationPicture(QPainter &p)
{
    drawDisc(p, QRectF(3, 3, 42, 42), QColor(0x1E, 0x64, 0xC8));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(21, 10, 6, 6));
    p.drawRoundedRect(QRectF(21, 19, 6, 19), 2, 2);
}

void warningPicture(QPainter &p)
{
    // The apex is at (24, 4) and the base at y 42; the vertical gradient spans the same 4 to 42.
    QPainterPath triangle;
    triangle.moveTo(24, 4);
    triangle.lineTo(45, 42);
    triangle.lineTo(3, 42);
    triangle.closeSubpath();
    QLinearGradient fill(0, 4, 0, 42);
    fill.setColorAt(0, QColor(0xFF, 0xE0, 0x50));
    fill.setColorAt(1, QColor(0xF2, 0xB8, 0x00));
    p.setPen(roundPen(QColor(0xA8, 0x7A, 0x00), 2));
    p.setBrush(fill);
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(21.5, 15, 5, 15), 2, 2);
    p.drawEllipse(QRectF(21.5, 33, 5, 5));
}

void questionPicture(QPainter &p)
{
    const QColor blue(0x1E, 0x64, 0xC8);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(3, 4, 42, 32), 10, 10);
    QPainterPath tail;
    tail.moveTo(12, 33);
    tail.lineTo(10, 45);
    tail.lineTo(24, 34);
    tail.closeSubpath();
    // The tail is united with the rounded rectangle, so a single outline is stroked around both
    // with no seam between them.
    bubble = bubble.united(tail);
    QLinearGradient fill(0, 4, 0, 40);
    fill.setColorAt(0, blue.lighter(135));
    fill.setColorAt(1, blue);
    p.setPen(roundPen(blue.darker(140), 1.5));
    p.setBrush(fill);
    p.drawPath(bubble);
    QPainterPath mark;
    mark.moveTo(18.5, 15);
    mark.cubicTo(18.5, 8.5, 30, 8.5, 30, 15);
    mark.cubicTo(30, 19.5, 24, 19.5, 24, 24.5);
    p.setPen(roundPen(Qt::white, 4.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(21.5, 27.5, 5, 5));
}

void errorPicture(QPainter &p)
{
    drawDisc(p, QRectF(3, 3, 42, 42), QColor(0xD0, 0x20, 0x20));
    p.setPen(roundPen(Qt::white, 5));
    p.drawLine(QPointF(16, 16), QPointF(32, 32));
    p.drawLine(QPointF(32, 16), QPointF(16, 32));
}

// The same path is stroked twice, first wide and dark and then narrow and light, which gives the
// line a darker border.
void tickGlyph(QPainter &p)
{
    QPainterPath tick;
    tick.moveTo(4, 12.5);
    tick.lineTo(9.5, 18);
    tick.lineTo(20, 6);
    p.setPen(roundPen(QColor(0x1B, 0x7A, 0x1B), 4.5));
    p.drawPath(tick);
    p.setPen(roundPen(QColor(0x3C, 0xC0, 0x3C), 2.5));
    p.drawPath(tick);
}

void crossGlyph(QPainter &p)
{
    // Each pair is a colour and a width, taken wide and dark first and then narrow and light, as
    // in the tick.
    for (const auto &[pen, width] : { std::pair { QColor(0x90, 0x10, 0x10), 4.5 },
             std::pair { QColor(0xE8, 0x30, 0x30), 2.5 } }) {
        p.setPen(roundPen(pen, width));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    }
}

void noEntryGlyph(QPainter &p)
{
    drawDisc(p, QRectF(2, 2, 20, 20), QColor(0xD0, 0x20, 0x20));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 10, 12, 4));
}

} // namespace

// Callers pass 0 to 3; the index goes straight into the array. The static array is built once on
// first use, and C++ makes that initialisation run only once even across threads.
const QImage &DlgKindPicture(int index)
{
    // Drawn once, at their first use.
    static const QImage pictures[DlgKindPictureCount] = { drawn(48, informationPicture),
        drawn(48, warningPicture), drawn(48, questionPicture), drawn(48, errorPicture) };
    return pictures[index];
}

// Callers pass 0 to 2; the array is indexed directly.
const QImage &DlgButtonGlyph(int index)
{
    static const QImage glyphs[DlgButtonGlyphCount]
        = { drawn(24, tickGlyph), drawn(24, crossGlyph), drawn(24, noEntryGlyph) };
    return glyphs[index];
}
