#pragma once

class QString;
class QWidget;

// Paints `picture` as the window's background: scaled to the window's present size (aspect ratio
// ignored, smooth scaling) as the window brush of its palette, filled automatically.
void setWindowBackground(QWidget* window, const QString& picture);
