#pragma once

class QWidget;

// Draws the placeholder texts of every line edit in `window` visibly dimmer than typed text, also
// after any later styling: a style sheet that gives a line edit a text colour paints its
// placeholder in that very colour (an empty field then looks filled), and does so again
// whenever it polishes the edit.
void dimPlaceholders(QWidget* window);
