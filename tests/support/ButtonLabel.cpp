/*
 * Estimates where a QPushButton draws its label, so tests can check the room around it. drawnLabel
 * adds the text's advance width to the icon's actual width plus spacing, then centres that width
 * horizontally in the button's geometry. sideRoom compares this rectangle with the button's edges.
 */
#include "support/ButtonLabel.h"

#include <QPushButton>

#include <algorithm>

namespace {
// The style puts this much space between a button's icon and its text.
constexpr int IconSpacing = 4;
} // namespace

QRect drawnLabel(QPushButton* button)
{
    // Polishing first makes sure the style's font and icon size are in place before measuring.
    button->ensurePolished();
    int width = button->fontMetrics().horizontalAdvance(button->text());
    if (!button->icon().isNull())
        width += button->icon().actualSize(button->iconSize()).width() + IconSpacing;
    const QRect area = button->geometry();
    // For example, with x = 10, width 100 and a label 60 wide, the label starts at 10 + 20 = 30.
    return QRect(area.x() + (area.width() - width) / 2, area.y(), width, area.height());
}

int sideRoom(QPushButton* button)
{
    const QRect label = drawnLabel(button);
    const QRect area = button->geometry();
    // Continuing the example, QRect::right is 109 for the button and 89 for the label, so the left
    // and right room are both 20.
    return std::min(label.left() - area.left(), area.right() - label.right());
}
