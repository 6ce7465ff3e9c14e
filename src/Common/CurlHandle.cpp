#include "Common/CurlHandle.h"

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
