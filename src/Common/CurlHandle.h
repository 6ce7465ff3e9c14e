#pragma once

#include <curl/curl.h>

class QString;

// Sets libcurl up for the whole process, once. The set-up is not thread-safe: call it on the
// thread that prepares a transfer, before any other thread may use libcurl.
void prepareCurl();

// One libcurl easy handle and the string list its request names (the FTP commands sent after
// log-in, the mail's recipients); both are freed with it.
struct CurlHandle
{
    CurlHandle() = default;
    ~CurlHandle()
    {
        curl_slist_free_all(list);
        curl_easy_cleanup(handle);
    }
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    // What every transfer sets: libcurl's error text into error (CURL_ERROR_SIZE bytes that
    // outlive the transfer), the account, a bound on connecting and on each server reply, and no
    // signals (a transfer may run on a worker thread).
    void prepare(char* error, const QString& user, const QString& password, long connectMs,
                 long replySeconds);
    // TLS on the connection: CURLUSESSL_ALL makes it a condition (no login ever goes out in
    // clear), CURLUSESSL_TRY takes it when the server offers it. The server's certificate is
    // always checked, against the system's authorities and the authority file caFile when one
    // is named.
    void useTls(curl_usessl level, const QString& caFile);

    CURL* handle = curl_easy_init();
    curl_slist* list = nullptr;
};
