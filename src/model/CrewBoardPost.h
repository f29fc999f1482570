#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/Result.h"
#include "model/SBCrewBoardPostRow.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// One note on the account's crew notice board.
//
// The crew board reads and writes the cloud table directly and converts each post to and from its
// row here. The conversions never fail: an id, enumeration or path text that cannot be read falls
// back (a new id, the first case, no paths) instead of losing the post. Acknowledgements live in
// a table of their own and never travel in the row.
struct CrewBoardPost {
    enum class PostType {
        announcement,
        agenda,
        todo,
        provisioning,
        watchNote,
        safetyNotice,
        dockingNote,
        guestRequest,
        checklist,
        birthday,
    };
    enum class Department { all, deck, interior, engineering, galley, bridge };
    enum class PostPriority { normal, important, urgent };
    // The expiry choices offered when a post is written; not stored in the post.
    enum class ExpireOption { never, one, four, twelve, day, two, week };

    QUuid id = QUuid::createUuid();
    QString userID;
    QString authorName;
    PostType type = PostType::announcement;
    Department department = Department::all;
    PostPriority priority = PostPriority::normal;
    QString title;
    QString body;
    bool isPinned = false;
    std::optional<QDateTime> expiresAt;
    bool requiresAcknowledgment = false;
    QList<QString> photoPaths;
    QList<QString> documentPaths;
    QDateTime createdAt = Clock::now();
    QDateTime updatedAt = Clock::now();
    QList<QString> acknowledgments;

    static CrewBoardPost fromRow(const SBCrewBoardPostRow &row);
    // The row written for the account's board; the UUID is written in upper case.
    SBCrewBoardPostRow toRow(const QString &accountId) const;

    void toJSON(JsonWriter &writer) const;
    // Strict: every key but "expiresAt" must be present with its type and a valid enumeration text.
    static Result<CrewBoardPost> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const CrewBoardPost &, const CrewBoardPost &) = default;
};

struct CrewBoardPostTypeRow {
    CrewBoardPost::PostType value;
    const char *raw;
    const char *color; // the platform's standard colour name
    const char *icon; // symbol name
};

template <>
struct RawEnumTable<CrewBoardPost::PostType> {
    using T = CrewBoardPost::PostType;
    static constexpr std::array rows {
        CrewBoardPostTypeRow {T::announcement, "Announcement", "blue", "megaphone.fill"},
        CrewBoardPostTypeRow {T::agenda, "Daily Agenda", "indigo", "calendar"},
        CrewBoardPostTypeRow {T::todo, "To-Do", "green", "checkmark.square.fill"},
        CrewBoardPostTypeRow {T::provisioning, "Provisioning", "orange", "cart.fill"},
        CrewBoardPostTypeRow {T::watchNote, "Watch Note", "purple", "clock.fill"},
        CrewBoardPostTypeRow {T::safetyNotice, "Safety Notice", "red", "exclamationmark.triangle.fill"},
        CrewBoardPostTypeRow {T::dockingNote, "Docking Note", "teal", "ferry.fill"},
        CrewBoardPostTypeRow {T::guestRequest, "Guest Request", "pink", "person.fill.questionmark"},
        CrewBoardPostTypeRow {T::checklist, "Checklist", "mint", "list.bullet.clipboard.fill"},
        CrewBoardPostTypeRow {T::birthday, "Birthday / Event", "yellow", "gift.fill"},
    };
};

struct CrewBoardDepartmentRow {
    CrewBoardPost::Department value;
    const char *raw;
};

template <>
struct RawEnumTable<CrewBoardPost::Department> {
    using T = CrewBoardPost::Department;
    static constexpr std::array rows {
        CrewBoardDepartmentRow {T::all, "All"},
        CrewBoardDepartmentRow {T::deck, "Deck"},
        CrewBoardDepartmentRow {T::interior, "Interior"},
        CrewBoardDepartmentRow {T::engineering, "Engineering"},
        CrewBoardDepartmentRow {T::galley, "Galley"},
        CrewBoardDepartmentRow {T::bridge, "Bridge"},
    };
};

struct CrewBoardPostPriorityRow {
    CrewBoardPost::PostPriority value;
    const char *raw;
};

template <>
struct RawEnumTable<CrewBoardPost::PostPriority> {
    using T = CrewBoardPost::PostPriority;
    static constexpr std::array rows {
        CrewBoardPostPriorityRow {T::normal, "Normal"},
        CrewBoardPostPriorityRow {T::important, "Important"},
        CrewBoardPostPriorityRow {T::urgent, "Urgent"},
    };
};

struct CrewBoardExpireOptionRow {
    CrewBoardPost::ExpireOption value;
    const char *raw;
    qint64 lifetimeSeconds; // 0: the post does not expire
};

template <>
struct RawEnumTable<CrewBoardPost::ExpireOption> {
    using T = CrewBoardPost::ExpireOption;
    static constexpr std::array rows {
        CrewBoardExpireOptionRow {T::never, "Never", 0},
        CrewBoardExpireOptionRow {T::one, "1 hour", 3600},
        CrewBoardExpireOptionRow {T::four, "4 hours", 14400},
        CrewBoardExpireOptionRow {T::twelve, "12 hours", 43200},
        CrewBoardExpireOptionRow {T::day, "24 hours", 86400},
        CrewBoardExpireOptionRow {T::two, "48 hours", 172800},
        CrewBoardExpireOptionRow {T::week, "1 week", 604800},
    };
};

inline QString color(CrewBoardPost::PostType type)
{
    return QString::fromUtf8(enumRow(type).color);
}

inline QString icon(CrewBoardPost::PostType type)
{
    return QString::fromUtf8(enumRow(type).icon);
}

// The expiry of a post written now with this option: plain elapsed seconds from the current
// moment, never calendar arithmetic; nothing for `never`.
std::optional<QDateTime> expiryDate(CrewBoardPost::ExpireOption option);
