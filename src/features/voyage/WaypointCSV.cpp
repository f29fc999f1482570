#include "features/voyage/WaypointCSV.h"

#include "store/CsvReader.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace WaypointCSV {

namespace {

QString quoted(const QString &value)
{
    return u'"' + QString(value).replace(u"\""_s, u"\"\""_s) + u'"';
}

std::optional<double> strictNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

QList<SavedWaypoint> exportOrder(QList<SavedWaypoint> waypoints)
{
    std::stable_sort(waypoints.begin(), waypoints.end(), [](const SavedWaypoint &a, const SavedWaypoint &b) {
        return a.name.normalized(QString::NormalizationForm_C) < b.name.normalized(QString::NormalizationForm_C);
    });
    return waypoints;
}

QString write(const QList<SavedWaypoint> &waypoints)
{
    QStringList lines {QString::fromLatin1(header)};
    for (const SavedWaypoint &w : exportOrder(waypoints))
        lines << quoted(w.name) + u',' + QString::asprintf("%.6f,%.6f", w.latitude, w.longitude) + u','
                + quoted(w.category) + u',' + quoted(w.notes);
    return lines.join(u'\n');
}

std::optional<QString> decode(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QList<SavedWaypoint> parse(const QString &text, const QDateTime &now)
{
    const CsvReader::Document document = CsvReader::parse(text);
    QList<SavedWaypoint> waypoints;
    bool first = true;
    for (const CsvReader::Row &row : document.rows) {
        const QStringList &cells = row.cells;
        const bool blank = std::all_of(
            cells.begin(), cells.end(), [](const QString &c) { return CsvReader::trimSpacesAndTabs(c).isEmpty(); });
        if (blank)
            continue;
        if (first) {
            first = false;
            if (CsvReader::trimSpacesAndTabs(cells.value(0)).toLower() == u"name"_s)
                continue;
        }
        if (cells.size() < 3)
            continue;
        const QString name = CsvReader::trimSpacesAndTabs(cells[0]);
        const std::optional<double> latitude = strictNumber(CsvReader::trimSpacesAndTabs(cells[1]));
        const std::optional<double> longitude = strictNumber(CsvReader::trimSpacesAndTabs(cells[2]));
        if (name.isEmpty() || !latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
            continue;
        SavedWaypoint w;
        w.name = name;
        w.latitude = *latitude;
        w.longitude = *longitude;
        w.category = CsvReader::trimSpacesAndTabs(cells.value(3));
        w.notes = CsvReader::trimSpacesAndTabs(cells.value(4));
        w.createdAt = now;
        waypoints << w;
    }
    return waypoints;
}

QSet<QString> nameKeys(const QList<SavedWaypoint> &library)
{
    QSet<QString> keys;
    keys.reserve(library.size());
    for (const SavedWaypoint &w : library)
        keys.insert(w.name.toLower().normalized(QString::NormalizationForm_C));
    return keys;
}

bool isDuplicate(const SavedWaypoint &waypoint, const QSet<QString> &libraryNames)
{
    return libraryNames.contains(waypoint.name.toLower().normalized(QString::NormalizationForm_C));
}

} // namespace WaypointCSV
