#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

// The frameless windows' drag: a left-button press on the window's free area starts it, each
// move shifts the window by the cursor's displacement, the release ends it and leaves the arrow
// as the application's cursor.
class WindowDrag
{
public:
    // True when the press started a drag (left button only).
    bool press(const QMouseEvent* event);
    void move(QWidget* window, const QMouseEvent* event);
    void release();

    QPoint dragPos;
    bool dragging = false;
};
