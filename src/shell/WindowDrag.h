#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Makes the arrow the application's cursor with one entry at most on the override stack:
// replacing the entry instead of pushing another on every mouse release keeps the stack from
// growing.
void settleArrowCursor();

// The frameless windows' drag, watching the window it is made for: a left-button press on the
// window's free area (not taken by a child) starts it, each move shifts the window by the
// cursor's displacement, the release ends it and leaves the arrow as the application's cursor.
class WindowDrag : public QObject
{
public:
    explicit WindowDrag(QWidget* window);

    QPoint dragPos;
    bool dragging = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};
