#pragma once

class QWidget;

// A frameless dialog that really blocks the windows beneath it: without a window type a
// frameless dialog with a parent becomes a panel inside that parent and blocks nothing.
void makeModalFrameless(QWidget* dialog);

// Centres a top-level window over the main window when one exists; otherwise leaves it.
void centreOverMainWindow(QWidget* window);

// Centres a top-level window over every top-level window of the class `className` (by its
// meta-object name, so callers need not know the class); leaves it when none exists.
void centreOverTopLevel(QWidget* window, const char* className);

// Centres a top-level window over a widget wherever that widget is on the screen.
void centreOverWidget(QWidget* window, const QWidget* over);

// The first top-level window of the class `className`, or null.
QWidget* topLevelOfClass(const char* className);
