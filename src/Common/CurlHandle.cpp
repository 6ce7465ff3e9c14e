#include "Common/CurlHandle.h"

#include <QFile>
#include <QString>

void prepareCurl()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

void CurlHandle::prepare(char* error, const QString& user, const QString& password, long connectMs,
                         long replySeconds)
{
    // libcurl keeps its own copies of the strings.
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_USERNAME, user.toUtf8().constData());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, password.toUtf8().constData());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, replySeconds);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
}

void CurlHandle::useTls(curl_usessl level, const QString& caFile)
{
    curl_easy_setopt(handle, CURLOPT_USE_SSL, long(level));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // The file takes the place of the system's bundle; the system's folder of authorities
    // stays trusted.
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, QFile::encodeName(caFile).constData());
}
