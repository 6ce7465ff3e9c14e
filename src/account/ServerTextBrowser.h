#pragma once

#include <QTextBrowser>

// A box for rich text from the server (the home notice, FAQ questions and answers, the contact
// texts). It loads nothing the text names: pictures, style sheets and pages come back empty, so
// the text can make it read neither a local file or device nor a web address. It never follows
// a link itself; a clicked link goes to the desktop's browser only when it is a web link.
class ServerTextBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit ServerTextBrowser(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
};
