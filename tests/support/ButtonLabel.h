#pragma once

#include <QRect>

class QPushButton;

// Where a push button draws its label, icon and text together, centred as the style draws them,
// in the coordinates of the button's parent.
QRect drawnLabel(QPushButton* button);

// Room left between the drawn label and the button's left and right edges (the smaller one).
int sideRoom(QPushButton* button);

// A label that comes closer than this to the edge of its button, or to the next widget, looks
// cramped or runs into it.
constexpr int MinimumRoom = 12;
