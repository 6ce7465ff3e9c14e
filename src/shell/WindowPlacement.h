#pragma once

class QWidget;

// A frameless dialog that really blocks the windows beneath it: without a window type a
// frameless dialog with a parent becomes a panel inside that parent and blocks nothing.
void makeModalFrameless(QWidget* dialog);

// Centres a top-level window over the main window when one exists; otherwise leaves it.
void centreOverMainWindow(QWidget* window);
