#pragma once

#include <QString>

class QWidget;

// The file dialogs the pages open. A dialog takes the style sheets of every ancestor of its
// parent: the main window's page stack makes all its descendants transparent and borderless,
// which leaves a file dialog opened from a page black, with names and labels that cannot be read.
// The dialogs therefore hang on the outermost window of the page, outside the pages' styles, and
// open over it.
namespace FileDialogs {

QString openFileName(QWidget* from, const QString& caption, const QString& dir,
                     const QString& filter = QString());
QString saveFileName(QWidget* from, const QString& caption, const QString& dir,
                     const QString& filter = QString());

} // namespace FileDialogs
