/*
 * Opens the standard open and save dialogs over the outermost window above `from`. Each returns
 * the chosen path, or an empty string when the user cancels.
 */
#include "shell/FileDialogs.h"

#include <QFileDialog>
#include <QWidget>

namespace {

// Climbs the parentWidget links to the top; a null `from` gives a dialog with no parent.
QWidget* dialogParent(QWidget* from)
{
    QWidget* outer = from;
    while (outer && outer->parentWidget())
        outer = outer->parentWidget();
    return outer;
}

} // namespace

QString FileDialogs::openFileName(QWidget* from, const QString& caption, const QString& dir,
                                  const QString& filter)
{
    return QFileDialog::getOpenFileName(dialogParent(from), caption, dir, filter);
}

QString FileDialogs::saveFileName(QWidget* from, const QString& caption, const QString& dir,
                                  const QString& filter)
{
    return QFileDialog::getSaveFileName(dialogParent(from), caption, dir, filter);
}
