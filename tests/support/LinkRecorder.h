#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Takes the place of the desktop's handlers for the given schemes while it lives and records
// every link handed to them, so that tests see what the program would open.
class LinkRecorder : public QObject
{
    Q_OBJECT
public:
    explicit LinkRecorder(const QStringList& schemes = {"http", "https", "file"})
        : m_schemes(schemes)
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~LinkRecorder() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }

private:
    QStringList m_schemes;
};
