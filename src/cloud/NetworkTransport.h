#pragma once

#include "cloud/HttpTransport.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <memory>

// The real transport: QNetworkAccessManager on the calling thread's event loop.
//
// Each request gets the request's own inactivity time-out and a limit for the whole exchange;
// either one ends it as a time-out. With closeConnections every request says "Connection: close"
// so no connection is kept alive for a later one.
class NetworkTransport : public HttpTransport {
public:
    struct Options {
        std::chrono::milliseconds resourceTimeout {120000};
        bool closeConnections = true;
    };

    explicit NetworkTransport(Options options);
    ~NetworkTransport() override;

    QCoro::Task<HttpReply> send(HttpRequest request) override;

private:
    Options m_options;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
