/*
 * Turns stored ISM values into what the screens show and prepare, using plain functions that hold
 * no state of their own. Crew lists pass through vesselCrew before crewOptions reduces them to
 * sorted names. Participant texts and names are joined and split through one space-and-tab
 * trimmer. completionRecord copies a check definition into a record and leaves the due date to
 * addCalendarDays, which can come back empty.
 */
#include "features/ism/ISMValues.h"

#include "model/Clock.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ISMValues {

namespace {
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Spaces and tabs only: a line break is part of the text.
QString trimBlanks(const QString &text)
{
    // The two ends close in on each other and stop when they meet, so a text of blanks alone gives
    // an empty result.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString capitalised(const QString &text)
{
    // Lowering first makes the result independent of the typed case: "ANNA.berg2" becomes
    // "Anna.Berg2". A digit counts as part of the word, so a letter right after one stays small.
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isLetterOrNumber()) {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return result;
}
} // namespace

QString defaultCompleterName(const std::optional<QString> &email)
{
    if (!email)
        return {};
    // An address starting with "@" gives an empty name; a text without one is used whole.
    const qsizetype at = email->indexOf(u'@');
    return capitalised(at < 0 ? *email : email->left(at));
}

QString joinParticipants(const QStringList &participants)
{
    QStringList names;
    for (const QString &participant : participants) {
        const QString name = trimBlanks(participant);
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(u", "_s);
}

QStringList splitParticipants(const QString &crewPresent)
{
    QStringList pieces = crewPresent.split(u',');
    // "Ann,, Bob" gives "Ann", "" and "Bob".
    for (QString &piece : pieces)
        piece = trimBlanks(piece);
    return pieces;
}

QString joinAllParticipants(const QStringList &participants)
{
    return participants.join(u", "_s);
}

QList<CrewMember> vesselCrew(const QList<CrewMember> &crew, const std::optional<QUuid> &vesselID)
{
    if (!vesselID)
        return crew;
    QList<CrewMember> members;
    for (const CrewMember &member : crew) {
        if (member.vesselID == *vesselID)
            members.append(member);
    }
    return members;
}

QStringList crewOptions(const QList<CrewMember> &crew, const std::optional<QUuid> &vesselID, bool activeOnly)
{
    QStringList names;
    for (const CrewMember &member : vesselCrew(crew, vesselID)) {
        if (activeOnly && !member.isActive)
            continue;
        const QString name = member.fullName();
        // Namesakes are not merged: two members with one name give two entries.
        if (!name.isEmpty() && name != u"Unknown"_s)
            names.append(name);
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return names;
}

std::optional<QDateTime> addCalendarDays(const QDateTime &now, int days)
{
    // The zone is set before the days are added, so a day is a calendar day there and not 24
    // hours.
    const QDateTime date = now.toTimeZone(Clock::timeZone()).addDays(days);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

ISMRecord completionRecord(const ISMCheckDefinition &definition, const std::optional<QUuid> &vesselID,
    const QString &completedBy, const QDateTime &now)
{
    ISMRecord record;
    record.vesselID = vesselID.value_or(QUuid::createUuid());
    record.checkDefinitionID = definition.id;
    record.checkTitle = definition.title;
    record.checkCategory = definition.category;
    record.checkIcon = definition.icon;
    record.completedDate = now;
    record.completedBy = completedBy;
    record.passed = true;
    record.nextDueDate = addCalendarDays(now, definition.intervalDays);
    return record;
}

QString dueText(const ISMScheduleItem &item)
{
    // The missing date is tested first, so daysDue is read only when there is a due date.
    if (!item.nextDue)
        return u"Never logged"_s;
    if (item.daysDue < 0)
        return QString::number(-item.daysDue) + u"d overdue"_s;
    if (item.daysDue == 0)
        return u"Due today"_s;
    return u"Due in "_s + QString::number(item.daysDue) + u"d"_s;
}

bool matchesSearch(const ISMRecord &record, const QString &search)
{
    if (search.isEmpty())
        return true;
    return record.displayTitle().contains(search, Qt::CaseInsensitive)
        || record.completedBy.contains(search, Qt::CaseInsensitive)
        || record.notes.contains(search, Qt::CaseInsensitive);
}

} // namespace ISMValues
