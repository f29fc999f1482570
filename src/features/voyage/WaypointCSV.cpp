#include "features/voyage/WaypointCSV.h"

#include "store/CsvReader.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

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

std::optional<CsvReader::Decoded> decode(const QByteArray &bytes)
{
    return CsvReader::decode(bytes);
}

namespace {

bool isBlank(const QStringList &cells)
{
    return std::all_of(
        cells.begin(), cells.end(), [](const QString &c) { return CsvReader::trimSpacesAndTabs(c).isEmpty(); });
}

bool isHeader(const QStringList &cells)
{
    return CsvReader::trimSpacesAndTabs(cells.value(0)).toLower() == u"name"_s;
}

std::optional<SavedWaypoint> waypointOf(const QStringList &cells, QChar separator, const QDateTime &now)
{
    if (cells.size() < 3)
        return std::nullopt;
    const auto number = [separator](const QString &cell) {
        const QString text = CsvReader::trimSpacesAndTabs(cell);
        return strictNumber(separator == u';' ? CsvReader::withDecimalPoint(text) : text);
    };
    const QString name = CsvReader::trimSpacesAndTabs(cells[0]);
    const std::optional<double> latitude = number(cells[1]);
    const std::optional<double> longitude = number(cells[2]);
    if (name.isEmpty() || !latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    SavedWaypoint w;
    w.name = name;
    w.latitude = *latitude;
    w.longitude = *longitude;
    w.category = CsvReader::trimSpacesAndTabs(cells.value(3));
    w.notes = CsvReader::trimSpacesAndTabs(cells.value(4));
    w.createdAt = now;
    return w;
}

// Whether the first row that holds anything is the header or a waypoint.
bool firstRowReads(const CsvReader::Document &document, QChar separator)
{
    for (const CsvReader::Row &row : document.rows)
        if (!isBlank(row.cells))
            return isHeader(row.cells) || waypointOf(row.cells, separator, QDateTime()).has_value();
    return false;
}

} // namespace

Reading read(const QString &text, const QDateTime &now)
{
    Reading reading;
    QChar separator = u',';
    CsvReader::Document document;
    if (const std::optional<QChar> shown = CsvReader::separatorOf(text)) {
        separator = *shown;
        document = CsvReader::parse(text, separator);
    } else {
        CsvReader::Document commas = CsvReader::parse(text, u',');
        CsvReader::Document semicolons = CsvReader::parse(text, u';');
        const bool byCommas = firstRowReads(commas, u',');
        const bool bySemicolons = firstRowReads(semicolons, u';');
        if (bySemicolons && !byCommas) {
            separator = u';';
            document = std::move(semicolons);
        } else {
            document = std::move(commas);
            if (byCommas == bySemicolons)
                reading.note = u"The first line holds both commas and semicolons, so the file's separator cannot "
                               u"be told; it was read as separated by commas."_s;
        }
    }
    bool first = true;
    for (const CsvReader::Row &row : document.rows) {
        if (isBlank(row.cells))
            continue;
        if (std::exchange(first, false) && isHeader(row.cells))
            continue;
        if (const std::optional<SavedWaypoint> w = waypointOf(row.cells, separator, now))
            reading.waypoints << *w;
    }
    return reading;
}

QList<SavedWaypoint> parse(const QString &text, const QDateTime &now)
{
    return read(text, now).waypoints;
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
