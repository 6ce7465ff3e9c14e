#pragma once

#include <QIcon>
#include <QString>

class QPushButton;

// Icons of the program's own compiled-in pictures, one icon per picture for the whole run.
// Qt keeps what an icon is drawn at in its pixmap cache under that icon's own key; a window that
// made a new icon from the same picture each time it was built or hovered (a QIcon from a file
// name, or "qproperty-icon: url(...)" in a style sheet) added new cache entries every time, so
// memory grew over a long session. GUI thread only.
namespace ResourceIcons {

QIcon icon(const QString& picture);

// Shows `picture` on the button, and `hoverPicture` while the pointer is over the enabled button.
void setWithHover(QPushButton* button, const QString& picture, const QString& hoverPicture);

} // namespace ResourceIcons
