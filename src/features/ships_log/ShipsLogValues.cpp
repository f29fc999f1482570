/*
 * Turns the fields of a passage into the texts of table cells, with a dash standing for what is
 * absent. The figure functions test for a missing value, not for zero, so a stored 0 is written as
 * a figure; the suffix follows figures only.
 */
#include "features/ships_log/ShipsLogValues.h"

#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"

using namespace Qt::Literals::StringLiterals;

namespace ShipsLogValues {

QString fixed(std::optional<double> value, int decimals, const QString &suffix)
{
    if (!value)
        return u"—"_s;
    return LocaleFormat::number(*value, decimals) + suffix;
}

QString measure(std::optional<double> value, const QString &suffix)
{
    if (!value)
        return u"—"_s;
    return LocaleFormat::measure(*value) + suffix;
}

QString meter(std::optional<double> value, const QString &suffix)
{
    if (!value)
        return u"—"_s;
    return LocaleFormat::hours(*value) + suffix;
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? u"—"_s : text;
}

// Replacement keeps the length, then leading dots are cut: "../a:b" becomes "..-a-b" and ends as
// "-a-b". A name of dots alone comes out empty.
QString safeFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe.append(c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control ? u'-' : c);
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    return safe;
}

// Eleven titles in the same order as the texts of cells(); the log's screen also counts on the
// notes being last, at index 10.
QStringList columnTitles()
{
    return {u"Date"_s, u"From"_s, u"To"_s, u"Distance"_s, u"Hrs Underway"_s, u"Fuel (gal)"_s, u"Eng Hrs"_s,
        u"Weather"_s, u"Sea"_s, u"Captain"_s, u"Notes"_s};
}

QStringList cells(const ShipsLogEntry &entry)
{
    return {Formatting::mediumDate(entry.date), orDash(entry.departurePort), orDash(entry.arrivalPort),
        measure(entry.distanceNM, u" nm"_s), measure(entry.hoursUnderway), measure(entry.fuelUsedGallons),
        meter(entry.engineHours), rawValue(entry.weather), rawValue(entry.seaState), orDash(entry.skipper),
        orDash(entry.notes)};
}

} // namespace ShipsLogValues
