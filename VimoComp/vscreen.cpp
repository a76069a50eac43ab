/*
 * Maps the kit's cursor ids to Qt cursor shapes and keeps one application-wide cursor id in a
 * file-local value. While that id differs from crDefault, it is shown through Qt's override cursor
 * stack. SetCursor uses the stored id to decide whether to push, swap or pop that override, so the
 * kit never holds more than one. PixelsPerInch only passes the question on to the platform seam.
 */
#include "vscreen.h"

#include "seams.h"

#include <QCursor>
#include <QGuiApplication>

Qt::CursorShape CursorShapeOf(TCursor cursor)
{
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    // crDefault, crArrow and any id not listed above all show the plain arrow.
    default:
        return Qt::ArrowCursor;
    }
}

namespace Screen {
namespace {
TCursor current = crDefault;
}

TCursor Cursor()
{
    return current;
}

void SetCursor(TCursor cursor)
{
    // An unchanged id returns early, so repeated calls never push a second override that a single
    // crDefault could not pop.
    if (cursor == current)
        return;
    // Without a QGuiApplication the override calls are skipped, but the id is still recorded
    // below.
    const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    // One override of our own at most: replaced while a cursor is shown,
    // removed when the default comes back.
    if (gui) {
        if (current == crDefault)
            QGuiApplication::setOverrideCursor(QCursor(CursorShapeOf(cursor)));
        else if (cursor == crDefault)
            QGuiApplication::restoreOverrideCursor();
        else
            QGuiApplication::changeOverrideCursor(QCursor(CursorShapeOf(cursor)));
    }
    current = cursor;
}

int PixelsPerInch()
{
    return platform::seams().screenPpi();
}

} // namespace Screen
