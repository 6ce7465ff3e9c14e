/*
 * Tracks a drag as a global point that each move advances, so the window follows the cursor's
 * displacement since the last event.
 */
#include "account/WindowDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

bool WindowDrag::press(const QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    dragPos = event->globalPos();
    dragging = true;
    return true;
}

void WindowDrag::move(QWidget* window, const QMouseEvent* event)
{
    if (!dragging)
        return;
    const QPoint now = event->globalPos();
    // Example: with the window at (100,100) and the cursor moving from (300,300) to (310,305), the
    // window moves to (110,105).
    window->move(window->pos() + now - dragPos);
    dragPos = now;
}

void WindowDrag::release()
{
    dragging = false;
    // One arrow on the override stack, however many drags there were.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::ArrowCursor);
    else
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}
