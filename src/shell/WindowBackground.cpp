/*
 * The brush is made once from the window's size at the call, so a later resize keeps the picture
 * at the old size until the function is called again.
 */
#include "shell/WindowBackground.h"

#include <QPalette>
#include <QPixmap>
#include <QWidget>

void setWindowBackground(QWidget* window, const QString& picture)
{
    QPalette palette = window->palette();
    const QPixmap background(picture);
    palette.setBrush(QPalette::Window, QBrush(background.scaled(window->size(), Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation)));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}
