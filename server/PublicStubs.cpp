#include "PublicStubs.h"

#include "Fixtures.h"
#include "ServerContext.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

HttpReply PublicStubs::handle(const HttpRequest &request, const QString &path)
{
    if (!m_context.publicLimiter().allow(u"stub:"_s + request.remoteAddress,
            m_context.settings().publicLimitPerAddress * 20, QDateTime::currentSecsSinceEpoch()))
        return HttpReply::raw(429, "text/plain; charset=utf-8", "Too many requests");
    if (request.method != "GET")
        return HttpReply::raw(405, "text/plain; charset=utf-8", "Method not allowed");
    if (path == "owm/data/2.5/weather"_L1)
        return weather(request);
    if (path == "noaa/api/prod/datagetter"_L1)
        return tidePredictions(request);
    if (path == "noaa/mdapi/prod/webapi/stations.json"_L1)
        return HttpReply::raw(200, "application/json", Fixtures::stations());
    if (path.startsWith("tiles/seamark/"_L1))
        return tile(u"seamark"_s, path.mid(14));
    if (path.startsWith("tiles/base/"_L1))
        return tile(u"base"_s, path.mid(11));
    return HttpReply::raw(404, "text/plain; charset=utf-8", "Not found");
}

HttpReply PublicStubs::weather(const HttpRequest &request)
{
    thread_local const QRegularExpression key(u"^[0-9a-fA-F]{32}$"_s);
    if (!key.match(request.queryValue(u"appid"_s).value_or(QString())).hasMatch())
        return HttpReply::json(401,
            QJsonObject {{"cod"_L1, 401},
                {"message"_L1,
                    "Invalid API key. Please see https://openweathermap.org/faq#error401 for more info."_L1}});
    const auto sample = Fixtures::weather(request.queryValue(u"q"_s).value_or(QString()));
    if (!sample)
        return HttpReply::json(404, QJsonObject {{"cod"_L1, "404"_L1}, {"message"_L1, "city not found"_L1}});
    return HttpReply::json(200, *sample);
}

HttpReply PublicStubs::tidePredictions(const HttpRequest &request)
{
    const QJsonObject noData {{"error"_L1,
        QJsonObject {{"message"_L1, "No Predictions data was found. Please make sure the Datum input is valid."_L1}}}};
    const QDate begin = QDate::fromString(request.queryValue(u"begin_date"_s).value_or(QString()), u"yyyyMMdd"_s);
    const QDate end = QDate::fromString(request.queryValue(u"end_date"_s).value_or(QString()), u"yyyyMMdd"_s);
    const auto pattern = Fixtures::tidePattern(request.queryValue(u"station"_s).value_or(QString()));
    if (!begin.isValid() || !end.isValid() || end < begin || begin.daysTo(end) > 31 || !pattern)
        return HttpReply::json(200, noData);
    // The station's recorded day, repeated for each day asked for, shifted 50 minutes a day as
    // real tides drift.
    QJsonArray predictions;
    for (QDate day = begin; day <= end; day = day.addDays(1)) {
        const qint64 drift = begin.daysTo(day) * 50;
        for (const QJsonValue &entry : *pattern) {
            const QJsonObject point = entry.toObject();
            const QTime time = QTime::fromString(point.value("time"_L1).toString(), u"HH:mm"_s);
            const QDateTime at = QDateTime(day, time, Qt::UTC).addSecs(drift * 60);
            if (at.date() > end)
                continue;
            predictions.append(QJsonObject {{"t"_L1, at.toString(u"yyyy-MM-dd HH:mm"_s)},
                {"v"_L1, point.value("v"_L1).toString()}, {"type"_L1, point.value("type"_L1).toString()}});
        }
    }
    return HttpReply::json(200, QJsonObject {{"predictions"_L1, predictions}});
}

HttpReply PublicStubs::tile(const QString &layer, const QString &rest)
{
    thread_local const QRegularExpression form(u"^(\\d{1,2})/(\\d{1,7})/(\\d{1,7})\\.png$"_s);
    const auto match = form.match(rest);
    if (!match.hasMatch())
        return HttpReply::raw(404, "text/plain; charset=utf-8", "Not found");
    const int z = match.captured(1).toInt();
    const qint64 x = match.captured(2).toLongLong();
    const qint64 y = match.captured(3).toLongLong();
    const int minimumZoom = layer == "seamark"_L1 ? 3 : 0;
    const int maximumZoom = layer == "seamark"_L1 ? 18 : 19;
    if (z < minimumZoom || z > maximumZoom || x >= (qint64(1) << z) || y >= (qint64(1) << z))
        return HttpReply::raw(404, "text/plain; charset=utf-8", "Not found");
    const auto recorded = Fixtures::tile(layer, z, static_cast<int>(x), static_cast<int>(y));
    return HttpReply::raw(200, "image/png", recorded ? *recorded : Fixtures::emptyTile(layer));
}
