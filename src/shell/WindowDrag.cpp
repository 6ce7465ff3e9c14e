/*
 * Moves a window by the distance the pointer travels while the left button is held on the window
 * itself; every release also sets the arrow as override cursor.
 */
#include "shell/WindowDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

void settleArrowCursor()
{
    // Changing an override that is already set, instead of pushing another, keeps the override
    // stack from growing with every release.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::ArrowCursor);
    else
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

WindowDrag::WindowDrag(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            dragPos = mouse->globalPos();
            dragging = true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (dragging) {
            const QPoint now = static_cast<QMouseEvent*>(event)->globalPos();
            // Moving by the step since the last event and then storing the new position keeps the
            // grabbed point under the pointer.
            m_window->move(m_window->pos() + now - dragPos);
            dragPos = now;
        }
        break;
    case QEvent::MouseButtonRelease:
        dragging = false;
        settleArrowCursor();
        break;
    default:
        break;
    }
    return false;
}
