#pragma once

class QNetworkAccessManager;

// The one network access of the thread for the maker's web servers: the table API, file
// information, size requests and download parts all go through it, so its kept-alive
// connections (up to six per host) are reused instead of paying a new connect per request.
namespace NetworkAccess {

// Created on first use on the calling thread and kept until the process ends.
QNetworkAccessManager& shared();

} // namespace NetworkAccess
