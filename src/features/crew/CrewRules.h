#pragma once

#include "model/CrewMember.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The crew screens' rules that need no widget: masking of personal numbers, the country table,
// the three orderings, certificate status words and the age and tenure texts. Every day count
// comes from CrewCertification::daysUntilExpiry (the one day-count helper), so the screens and
// exports agree on what is expired and what expires soon.
namespace CrewRules {

// The value with blanks (spaces and tabs) trimmed at both ends, every user-perceived character
// but the last `showLast` replaced by "•"; a value no longer than `showLast` is masked whole.
QString maskSensitiveValue(const QString &value, int showLast);
// Spaces and tabs (not line breaks) off both ends.
QString trimBlanks(const QString &text);

struct CrewCountry {
    QString code; // ISO 3166-1 two letters, upper case
    QString name;
    friend bool operator==(const CrewCountry &, const CrewCountry &) = default;
};
// The 62 countries the forms offer, by name.
const QList<CrewCountry> &allCountries();
// The entry whose code equals the text upper-cased (never trimmed); none otherwise.
std::optional<CrewCountry> lookupCountry(const QString &text);
// A stored country field as shown: the country's name, the stored text when it is no code of the
// table, `empty` when the field is empty.
QString countryDisplay(const QString &stored, const QString &empty = QStringLiteral("—"));

// Day counts of many certificates against one moment: the same whole-day rule as
// CrewCertification::daysUntilExpiry, with the clock and the calendar's zone read once and each
// expiry moment counted once.
class DayCounter {
public:
    DayCounter();
    std::optional<int> days(const CrewCertification &certification);

private:
    QDateTime m_now;
    QTimeZone m_zone;
    QHash<qint64, int> m_counted;
};

// Stable orderings: by role text (plain code point order), by day count (certificates: 9999 for
// none). The alerts come ordered by day count from certificateAlerts().
QList<CrewMember> sortCrewByRole(QList<CrewMember> members);
struct CertificateAlert {
    QUuid memberID;
    QString memberName;
    CrewCertification certification;
    int days = 0;
};
QList<CrewCertification> sortCertificatesByExpiry(QList<CrewCertification> certifications);

// The crew list of a vessel: its members, the inactive ones left out when `activeOnly`, those
// matching the search (full name, role text, nationality text; case-insensitive, not trimmed),
// in role order. Empty without a vessel.
QList<CrewMember> visibleCrew(
    const QList<CrewMember> &all, const std::optional<QUuid> &vessel, bool activeOnly, const QString &search);
// The same list as the rows of `all` it is made of, in its order.
QList<qsizetype> visibleCrewRows(
    const QList<CrewMember> &all, const std::optional<QUuid> &vessel, bool activeOnly, const QString &search);
// Whether the crew list of `vessel` lists `member`.
bool isListed(const CrewMember &member, const std::optional<QUuid> &vessel, bool activeOnly, const QString &search);
bool matchesSearch(const CrewMember &member, const QString &search);
// The expired and expiring certificates of the vessel's active members, archived ones included,
// most overdue first.
QList<CertificateAlert> certificateAlerts(
    const QList<CrewMember> &all, const std::optional<QUuid> &vessel, DayCounter *counter = nullptr);
bool needsAttention(const CrewMember &member);
bool needsAttention(const CrewMember &member, DayCounter &counter);

// "45 years" is the caller's; this is the number of whole years, 0 for a future birth date.
int age(const QDateTime &birth, const QDateTime &now);
// "2 yr 3 mo", "2 yr", "5 mo", "12 d".
QString tenure(const QDateTime &hire, const QDateTime &now);

// The long date style without time ("December 16, 2026" in US English).
QString longDate(const QDateTime &date);

} // namespace CrewRules
