#include "Common/NetworkAccess.h"

#include <QNetworkAccessManager>

QNetworkAccessManager& NetworkAccess::shared()
{
    // A manager serves only the thread it lives on; the services all run on the GUI thread.
    thread_local QNetworkAccessManager* manager = new QNetworkAccessManager;
    return *manager;
}
