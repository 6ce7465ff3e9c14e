#pragma once

class QWidget;

// The combo boxes of a block that lies on a scrolling surface: a wheel turned over a box the user
// has not put the focus in scrolls the surface instead of changing the box's choice, so scrolling
// down the form never changes a model or a fault type by itself.
void leaveWheelToScrolling(QWidget* block);
