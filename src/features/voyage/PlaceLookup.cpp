/*
 * Answers place searches and reverse look-ups with JSON fetched over HTTP from the configured
 * geocoder. Both requests go through get(), which turns a reply into an object, and each then
 * picks its result out of that object. One shared instance sits in slot(), made at the first call
 * of standard() unless another was set.
 */
#include "features/voyage/PlaceLookup.h"

#include "cloud/ServiceEndpoints.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

QString FoundPlace::addressLine() const
{
    QStringList parts;
    // Empty parts are skipped so that no stray comma appears: "Nassau", "" and "Bahamas" give
    // "Nassau, Bahamas".
    for (const QString &part : {locality, administrativeArea, country})
        if (!part.isEmpty())
            parts << part;
    return parts.join(u", "_s);
}

namespace {

// Asks the gazetteer at the configured base URL: /search?q= and /reverse?lat=&lon=.
class GazetteerLookup : public PlaceLookup {
public:
    void search(const QString &query, QObject *context, std::function<void(QList<FoundPlace>)> done) override
    {
        // The base address is read for each request, so a changed setting counts from the next
        // one.
        QUrl url(ServiceEndpoints::current().geocoderBase + u"/search"_s);
        url.setQuery(QUrlQuery {{u"q"_s, query}});
        get(url, context, [done](const QJsonObject &answer) {
            QList<FoundPlace> places;
            // A missing "places" reads as an empty array, so a failed request still reaches
            // `done`, with no places.
            for (const QJsonValue &value : answer.value("places"_L1).toArray()) {
                const QJsonObject o = value.toObject();
                places.append({o.value("name"_L1).toString(), o.value("latitude"_L1).toDouble(),
                    o.value("longitude"_L1).toDouble(), o.value("locality"_L1).toString(),
                    o.value("administrativeArea"_L1).toString(), o.value("country"_L1).toString()});
                if (places.size() == 10)
                    break;
            }
            done(places);
        });
    }

    void reverse(double latitude, double longitude, QObject *context, std::function<void(QString)> done) override
    {
        QUrl url(ServiceEndpoints::current().geocoderBase + u"/reverse"_s);
        url.setQuery(
            QUrlQuery {{u"lat"_s, QString::number(latitude, 'f', 6)}, {u"lon"_s, QString::number(longitude, 'f', 6)}});
        get(url, context, [done](const QJsonObject &answer) {
            // The first key with text wins: a point at sea with only "ocean" filled gets the
            // ocean's name.
            for (const char *key : {"name", "locality", "ocean", "inlandWater"}) {
                const QString text = answer.value(QLatin1StringView(key)).toString();
                if (!text.isEmpty()) {
                    done(text);
                    return;
                }
            }
            done(QString());
        });
    }

private:
    void get(const QUrl &url, QObject *context, std::function<void(const QJsonObject &)> done)
    {
        QNetworkRequest request(url);
        // In milliseconds: after 12 seconds without progress the reply finishes with an error, so
        // the caller still gets its empty answer.
        request.setTransferTimeout(12000);
        QNetworkReply *reply = m_network.get(request);
        QPointer<QObject> alive(context);
        QObject::connect(reply, &QNetworkReply::finished, context, [reply, alive, done] {
            reply->deleteLater();
            if (!alive)
                return;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Anything but a clean 200 becomes an empty object, as does a body that is not a JSON
            // object.
            const QJsonObject answer = reply->error() == QNetworkReply::NoError && status == 200
                ? QJsonDocument::fromJson(reply->readAll()).object()
                : QJsonObject();
            done(answer);
        });
    }

    QNetworkAccessManager m_network;
};

std::shared_ptr<PlaceLookup> &slot()
{
    // Returned by reference, so standard() and setStandard() work on the same pointer.
    static std::shared_ptr<PlaceLookup> lookup;
    return lookup;
}

} // namespace

std::shared_ptr<PlaceLookup> PlaceLookup::standard()
{
    // Setting a null lookup brings the gazetteer back at the next call.
    if (!slot())
        slot() = std::make_shared<GazetteerLookup>();
    return slot();
}

void PlaceLookup::setStandard(std::shared_ptr<PlaceLookup> lookup)
{
    slot() = std::move(lookup);
}
