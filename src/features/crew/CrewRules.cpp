/*
 * Turns crew records into what the crew screens show: masked numbers, country names, filtered and
 * ordered lists, expiry alerts, ages and tenures. The functions keep no state between calls apart
 * from tables built on first use; a DayCounter carries its own clock reading and cache, and can be
 * passed in so that several calls count from the same moment. Filtering runs through isListed(),
 * whose accepted rows visibleCrewRows() orders by role and visibleCrew() copies out.
 */
#include "features/crew/CrewRules.h"

#include "model/Clock.h"
#include "model/TextSupport.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace CrewRules {

namespace {

// The tab needs its own test because Unicode files it under control characters, not spaces.
// Separator_Space also takes in the no-break space, while line and paragraph separators have other
// categories and stay.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Splits at grapheme boundaries, so an "e" followed by a combining accent is one entry although it
// takes two UTF-16 units. Masking by units could cut such a pair and show half a character.
QStringList graphemes(const QString &text)
{
    QStringList parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            parts.append(text.mid(start, end - start));
        start = end;
    }
    return parts;
}

} // namespace

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString maskSensitiveValue(const QString &value, int showLast)
{
    const QString trimmed = trimBlanks(value);
    if (trimmed.isEmpty())
        return {};
    const QStringList characters = graphemes(trimmed);
    const qsizetype count = characters.size();
    const qsizetype shown = std::max(0, showLast);
    // A value too short to hide anything shows none of its characters: with showLast 4, "1234"
    // becomes four bullets, while "123456789" becomes five bullets and "6789".
    if (count <= shown)
        return QString(count, u'•');
    return QString(count - shown, u'•') + characters.mid(count - shown).join(QString());
}

const QList<CrewCountry> &allCountries()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<CrewCountry> table = [] {
        static constexpr const char *rows[][2] = {{"AR", "Argentina"}, {"AU", "Australia"}, {"AT", "Austria"},
            {"BS", "Bahamas"}, {"BE", "Belgium"}, {"BM", "Bermuda"}, {"BR", "Brazil"}, {"BG", "Bulgaria"},
            {"CA", "Canada"}, {"KY", "Cayman Islands"}, {"CL", "Chile"}, {"CO", "Colombia"}, {"HR", "Croatia"},
            {"CY", "Cyprus"}, {"CZ", "Czech Republic"}, {"DK", "Denmark"}, {"EG", "Egypt"}, {"EE", "Estonia"},
            {"FJ", "Fiji"}, {"FI", "Finland"}, {"FR", "France"}, {"DE", "Germany"}, {"GR", "Greece"}, {"GU", "Guam"},
            {"HK", "Hong Kong"}, {"HU", "Hungary"}, {"IS", "Iceland"}, {"IN", "India"}, {"ID", "Indonesia"},
            {"IE", "Ireland"}, {"IL", "Israel"}, {"IT", "Italy"}, {"JM", "Jamaica"}, {"JP", "Japan"}, {"LV", "Latvia"},
            {"LT", "Lithuania"}, {"LU", "Luxembourg"}, {"MT", "Malta"}, {"MX", "Mexico"}, {"MC", "Monaco"},
            {"NL", "Netherlands"}, {"NZ", "New Zealand"}, {"NO", "Norway"}, {"PH", "Philippines"}, {"PL", "Poland"},
            {"PT", "Portugal"}, {"RO", "Romania"}, {"SG", "Singapore"}, {"SK", "Slovakia"}, {"SI", "Slovenia"},
            {"ZA", "South Africa"}, {"KR", "South Korea"}, {"ES", "Spain"}, {"SE", "Sweden"}, {"CH", "Switzerland"},
            {"TH", "Thailand"}, {"TR", "Turkey"}, {"AE", "United Arab Emirates"}, {"GB", "United Kingdom"},
            {"US", "United States"}, {"VE", "Venezuela"}, {"VN", "Vietnam"}};
        QList<CrewCountry> list;
        for (const auto &row : rows)
            list.append({QString::fromLatin1(row[0]), QString::fromUtf8(row[1])});
        return list;
    }();
    return table;
}

std::optional<CrewCountry> lookupCountry(const QString &text)
{
    const QString upper = text.toUpper();
    for (const CrewCountry &country : allCountries()) {
        if (country.code == upper)
            return country;
    }
    return std::nullopt;
}

QString countryDisplay(const QString &stored, const QString &empty)
{
    if (stored.isEmpty())
        return empty;
    const std::optional<CrewCountry> country = lookupCountry(stored);
    return country ? country->name : stored;
}

// The moment and the zone are fixed here for the counter's whole life, which is what makes caching
// by expiry alone valid. A counter kept past midnight goes on answering for the day it was made.
DayCounter::DayCounter() : m_now(Clock::now()), m_zone(Clock::timeZone()) { }

std::optional<int> DayCounter::days(const CrewCertification &certification)
{
    if (!certification.expiryDate)
        return std::nullopt;
    const qint64 key = certification.expiryDate->toMSecsSinceEpoch();
    const auto found = m_counted.constFind(key);
    if (found != m_counted.cend())
        return *found;
    const int count = wholeDaysBetween(m_now, *certification.expiryDate, m_zone);
    m_counted.insert(key, count);
    return count;
}

namespace {
// The role texts, made once: QString compares by UTF-16 code unit, the plain text order.
const QString &roleText(CrewRole role)
{
    // Indexed by the enum's integer value, so allCases() must list the roles in value order from
    // 0, without gaps.
    static const QList<QString> texts = [] {
        QList<QString> list;
        for (CrewRole r : allCases<CrewRole>())
            list.append(rawValue(r));
        return list;
    }();
    return texts.at(int(role));
}
} // namespace

QList<CrewMember> sortCrewByRole(QList<CrewMember> members)
{
    std::stable_sort(members.begin(), members.end(),
        [](const CrewMember &a, const CrewMember &b) { return roleText(a.role) < roleText(b.role); });
    return members;
}

QList<CrewCertification> sortCertificatesByExpiry(QList<CrewCertification> certifications)
{
    DayCounter counter;
    QList<std::pair<int, CrewCertification>> keyed;
    keyed.reserve(certifications.size());
    // The day count is taken before the certificate is moved into the pair. A certificate without
    // an expiry gets 9999 and lands behind those due sooner; counting up front leaves the sort two
    // integers to compare.
    for (CrewCertification &certification : certifications)
        keyed.append({counter.days(certification).value_or(9999), std::move(certification)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<CrewCertification> sorted;
    sorted.reserve(keyed.size());
    for (auto &entry : keyed)
        sorted.append(std::move(entry.second));
    return sorted;
}

bool matchesSearch(const CrewMember &member, const QString &search)
{
    return containsFolded(member.fullName(), search) || containsFolded(rawValue(member.role), search)
        || containsFolded(member.nationality, search);
}

bool isListed(const CrewMember &member, const std::optional<QUuid> &vessel, bool activeOnly, const QString &search)
{
    if (!vessel || member.vesselID != *vessel || (activeOnly && !member.isActive))
        return false;
    return search.isEmpty() || matchesSearch(member, search);
}

QList<qsizetype> visibleCrewRows(
    const QList<CrewMember> &all, const std::optional<QUuid> &vessel, bool activeOnly, const QString &search)
{
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < all.size(); ++row) {
        if (isListed(all.at(row), vessel, activeOnly, search))
            rows.append(row);
    }
    // Sorts row numbers rather than members, so no record is copied; equal roles stay in the order
    // of `all`.
    std::stable_sort(rows.begin(), rows.end(),
        [&all](qsizetype a, qsizetype b) { return roleText(all.at(a).role) < roleText(all.at(b).role); });
    return rows;
}

QList<CrewMember> visibleCrew(
    const QList<CrewMember> &all, const std::optional<QUuid> &vessel, bool activeOnly, const QString &search)
{
    QList<CrewMember> list;
    for (const qsizetype row : visibleCrewRows(all, vessel, activeOnly, search))
        list.append(all.at(row));
    return list;
}

QList<CertificateAlert> certificateAlerts(const QList<CrewMember> &all, const std::optional<QUuid> &vessel, DayCounter *shared)
{
    if (!vessel)
        return {};
    // Ordered by light keys first; only the alerts themselves copy record text.
    struct Key {
        int days;
        qsizetype member;
        qsizetype certification;
    };
    DayCounter own;
    DayCounter &counter = shared ? *shared : own;
    QList<Key> keys;
    for (qsizetype m = 0; m < all.size(); ++m) {
        const CrewMember &member = all.at(m);
        if (member.vesselID != *vessel || !member.isActive)
            continue;
        for (qsizetype c = 0; c < member.certifications.size(); ++c) {
            const std::optional<int> days = counter.days(member.certifications.at(c));
            // Keeps the same range as needsAttention(): 30 days is in, 31 is out, and there is no
            // lower limit, so long expired certificates stay. No expiry gives no alert.
            if (days && *days < 31)
                keys.append({*days, m, c});
        }
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) { return a.days < b.days; });
    QList<CertificateAlert> alerts;
    alerts.reserve(keys.size());
    for (const Key &key : keys) {
        const CrewMember &member = all.at(key.member);
        alerts.append({member.id, member.fullName(), member.certifications.at(key.certification), key.days});
    }
    return alerts;
}

bool needsAttention(const CrewMember &member)
{
    DayCounter counter;
    return needsAttention(member, counter);
}

// Looks at the certificates alone, so an inactive member can need attention here yet have no entry
// in certificateAlerts().
bool needsAttention(const CrewMember &member, DayCounter &counter)
{
    return std::any_of(member.certifications.cbegin(), member.certifications.cend(),
        [&](const CrewCertification &certification) {
            const std::optional<int> days = counter.days(certification);
            return days && *days <= 30;
        });
}

namespace {
// Years, months and days from `from` to `to` on the calendar, counted as a person would.
struct CalendarSpan {
    int years = 0;
    int months = 0;
    int days = 0;
};
// Counts whole months from the start first, then the days left over. From 31 January to 1 March of
// a common year, at the same time of day, the first guess is 2 months; 31 March is past the end,
// so it drops to 1, and 28 February is the anchor for the remaining days. An end before the start
// gives all zeros.
CalendarSpan spanBetween(const QDateTime &from, const QDateTime &to)
{
    const QTimeZone zone = Clock::timeZone();
    const QDateTime a = from.toTimeZone(zone);
    const QDateTime b = to.toTimeZone(zone);
    CalendarSpan span;
    if (b < a)
        return span;
    QDate start = a.date();
    int months = (b.date().year() - start.year()) * 12 + (b.date().month() - start.month());
    // Each try adds months to the original start, so a day clamped in a short month doesn't carry
    // into the next try. The time of day counts too: a month is complete only once the starting
    // time is reached.
    auto reached = [&](int m) {
        const QDateTime moved(start.addMonths(m), a.time(), zone);
        return moved <= b;
    };
    while (months > 0 && !reached(months))
        --months;
    span.years = months / 12;
    span.months = months % 12;
    const QDateTime anchor(start.addMonths(months), a.time(), zone);
    span.days = wholeDaysBetween(anchor, b, zone);
    return span;
}
} // namespace

// Someone born on 29 February gains a year on 28 February in common years, because addMonths()
// falls back to the month's last day.
int age(const QDateTime &birth, const QDateTime &now)
{
    if (birth > now)
        return 0;
    return spanBetween(birth, now).years;
}

// Days appear only below one month: 27 months read "2 yr 3 mo", 24 read "2 yr", and one month and
// 20 days "1 mo". A hire date in the future gives "0 d".
QString tenure(const QDateTime &hire, const QDateTime &now)
{
    const CalendarSpan span = spanBetween(hire, now);
    if (span.years >= 1 && span.months >= 1)
        return u"%1 yr %2 mo"_s.arg(span.years).arg(span.months);
    if (span.years >= 1)
        return u"%1 yr"_s.arg(span.years);
    if (span.months >= 1)
        return u"%1 mo"_s.arg(span.months);
    return u"%1 d"_s.arg(span.days);
}

QString longDate(const QDateTime &date)
{
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Cuts the full weekday name and the punctuation after it: "dddd, MMMM d, yyyy" becomes "MMMM
    // d, yyyy". The single d for the day of the month isn't touched, since the pattern needs four.
    static const QRegularExpression weekday(u"\\s*d{4}[,.]?\\s*"_s);
    format.remove(weekday);
    return locale.toString(date.toTimeZone(Clock::timeZone()).date(), format.trimmed());
}

} // namespace CrewRules
