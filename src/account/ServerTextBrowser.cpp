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
    // Never an empty answer: for one, the document reads the name as a local file itself, and
    // the picture handler reads a picture that stays empty once more. A transparent pixel and
    // an empty text stand in for whatever the text names.
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QString(QLatin1String(""));
}
