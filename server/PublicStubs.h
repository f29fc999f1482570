#pragma once

#include "HttpExchange.h"

class ServerContext;

// Stand-ins for the public services, so the application runs with no internet: current weather
// under /stub/owm, tide predictions and stations under /stub/noaa, seamark and base-map tiles
// under /stub/tiles, a gazetteer of ports and anchorages under /stub/geocoder. They answer in
// the real services' shapes from the built-in samples and never call out. Open endpoints, so
// each client address is rate-limited.
class PublicStubs {
public:
    explicit PublicStubs(ServerContext &context) : m_context(context) { }
    HttpReply handle(const HttpRequest &request, const QString &path);

private:
    HttpReply weather(const HttpRequest &request);
    HttpReply tidePredictions(const HttpRequest &request);
    HttpReply tile(const QString &layer, const QString &rest);
    // A small recorded gazetteer of ports and anchorages: place search and reverse look-up.
    HttpReply geocoderSearch(const HttpRequest &request);
    HttpReply geocoderReverse(const HttpRequest &request);

    ServerContext &m_context;
};
