#include "features/voyage/WaypointCSV.h"

#include "store/CsvReader.h"

#include "model/LocaleFormat.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace WaypointCSV {

namespace {

QString quoted(const QString &value)
{
    return u'"' + QString(value).replace(u"\""_s, u"\"\""_s) + u'"';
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

CsvReader::Decoded decode(const QByteArray &bytes, const QLocale &locale)
{
    return CsvReader::decode(bytes, locale);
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

// The waypoint a row gives, or why it gives none.
std::variant<SavedWaypoint, QString> waypointOf(
    const QStringList &cells, const CsvReader::NumberForms &numbers, const QDateTime &now)
{
    if (cells.size() < 3)
        return u"it has no latitude and longitude"_s;
    const QString name = CsvReader::cellValue(cells[0]);
    if (name.isEmpty())
        return u"it has no name"_s;
    const QString latitudeText = CsvReader::cellValue(cells[1]);
    const QString longitudeText = CsvReader::cellValue(cells[2]);
    // A plain number in the file's form: no hemisphere letter, degree sign or word ("26°N", "inf").
    const std::optional<double> latitude = numbers.read(latitudeText);
    const std::optional<double> longitude = numbers.read(longitudeText);
    if (!latitude)
        return u"its latitude \"%1\" is no number"_s.arg(latitudeText);
    if (!longitude)
        return u"its longitude \"%1\" is no number"_s.arg(longitudeText);
    if (std::abs(*latitude) > 90)
        return u"its latitude %1 lies beyond 90°"_s.arg(latitudeText);
    if (std::abs(*longitude) > 180)
        return u"its longitude %1 lies beyond 180°"_s.arg(longitudeText);
    SavedWaypoint w;
    w.name = name;
    w.latitude = *latitude;
    w.longitude = *longitude;
    w.category = CsvReader::cellValue(cells.value(3));
    w.notes = CsvReader::cellValue(cells.value(4));
    w.createdAt = now;
    return w;
}

// The row that is the header, if any: the first that holds anything, when its first field is "name".
qsizetype headerRow(const CsvReader::Document &document)
{
    for (qsizetype r = 0; r < document.rows.size(); ++r) {
        if (!isBlank(document.rows[r].cells))
            return isHeader(document.rows[r].cells) ? r : -1;
    }
    return -1;
}

CsvReader::NumberForms numberFormsOf(const CsvReader::Document &document, const QLocale &locale)
{
    QStringList numbers;
    numbers.reserve(2 * document.rows.size());
    const qsizetype header = headerRow(document);
    for (qsizetype r = 0; r < document.rows.size(); ++r) {
        const QStringList &cells = document.rows[r].cells;
        if (r != header && cells.size() >= 3)
            numbers << CsvReader::cellValue(cells[1]) << CsvReader::cellValue(cells[2]);
    }
    return CsvReader::NumberForms(document.separator, numbers, locale, CsvReader::NumberForms::Grouping::ungrouped);
}

// Whether the first row that holds anything is the header or a waypoint.
bool firstRowReads(const CsvReader::Document &document, const QLocale &locale)
{
    const CsvReader::NumberForms numbers = numberFormsOf(document, locale);
    for (const CsvReader::Row &row : document.rows)
        if (!isBlank(row.cells))
            return isHeader(row.cells) || std::holds_alternative<SavedWaypoint>(waypointOf(row.cells, numbers, {}));
    return false;
}

} // namespace

Reading read(const QString &text, const QDateTime &now, const QLocale &locale)
{
    Reading reading;
    const CsvReader::Document document
        = CsvReader::split(text, [&](const CsvReader::Document &d) { return firstRowReads(d, locale); });
    reading.problems = document.problems;
    const CsvReader::NumberForms numbers = numberFormsOf(document, locale);
    const qsizetype header = headerRow(document);
    for (qsizetype r = 0; r < document.rows.size(); ++r) {
        const CsvReader::Row &row = document.rows[r];
        if (r == header || isBlank(row.cells))
            continue;
        std::variant<SavedWaypoint, QString> found = waypointOf(row.cells, numbers, now);
        if (SavedWaypoint *w = std::get_if<SavedWaypoint>(&found)) {
            reading.waypoints << std::move(*w);
            // A value past the notes (a comma not quoted in them) has no field to go to.
            if (const QStringList beyond = CsvReader::cellsBeyond(row.cells, 5); !beyond.isEmpty())
                reading.problems << u"Line %1: \"%2\" stands beyond the Notes column and was left out."_s.arg(row.line).arg(
                    beyond.join(u"\", \""_s));
        } else
            reading.problems << u"Line %1 was left out: %2."_s.arg(row.line).arg(std::get<QString>(found));
    }
    return reading;
}

QString Reading::note(qsizetype shown) const
{
    QStringList lines = problems;
    if (lines.size() > shown + 1) {
        const qsizetype more = lines.size() - shown;
        lines.resize(shown);
        lines << u"… and %1 more lines left out."_s.arg(LocaleFormat::count(more));
    }
    return lines.join(u'\n');
}

QList<SavedWaypoint> parse(const QString &text, const QDateTime &now, const QLocale &locale)
{
    return read(text, now, locale).waypoints;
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
