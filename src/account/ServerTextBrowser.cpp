#include "account/ServerTextBrowser.h"

#include "account/ServerLink.h"

#include <QImage>

ServerTextBrowser::ServerTextBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& link) { openServerLink(link.toString()); });
}

QVariant ServerTextBrowser::loadResource(int type, const QUrl&)
{
    // Never a null answer: the document would then read the name as a local file itself, and
    // the picture handler would read a picture that stays null once more. A transparent pixel
    // and an empty (not null) text stand in for whatever the text names.
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QString(QLatin1String(""));
}
