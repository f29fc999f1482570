#pragma once

#include "model/CrewBoardPost.h"
#include "model/RawEnum.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The crew board's filter chips, in chip order.
enum class BoardFilter { all, pinned, announcements, tasks, requests, reminders, safety };

struct BoardFilterRow {
    BoardFilter value;
    const char *raw;
    const char *icon;
};

template <>
struct RawEnumTable<BoardFilter> {
    using T = BoardFilter;
    static constexpr std::array rows {
        BoardFilterRow {T::all, "All Notes", "square.grid.2x2"},
        BoardFilterRow {T::pinned, "Pinned", "pin.fill"},
        BoardFilterRow {T::announcements, "Announcements", "megaphone.fill"},
        BoardFilterRow {T::tasks, "Tasks", "checkmark.square.fill"},
        BoardFilterRow {T::requests, "Requests", "cart.fill"},
        BoardFilterRow {T::reminders, "Reminders", "bell.fill"},
        BoardFilterRow {T::safety, "Safety", "exclamationmark.triangle.fill"},
    };
};

// How a section draws its rows.
enum class BoardRowStyle { announcementCard, scheduleRow, taskRow, noteRow };

// One of the board's seven section cards with the posts it lists.
struct BoardSection {
    QString title;
    QString icon;
    QString color; // the platform colour name
    BoardRowStyle style = BoardRowStyle::noteRow;
    QList<CrewBoardPost> posts;
};

namespace CrewBoardLists {

bool selects(BoardFilter filter, const CrewBoardPost &post);
// Posts without those whose expiry lies strictly before `now`, in stored order.
QList<CrewBoardPost> activePosts(const QList<CrewBoardPost> &posts, const QDateTime &now);
// The active posts the filter selects in board order: pinned first, then the newest first; equal
// posts keep their stored order.
QList<CrewBoardPost> filteredPosts(const QList<CrewBoardPost> &posts, BoardFilter filter, const QDateTime &now);
// The seven sections in display order, each with its posts out of `filtered` (board order; the
// schedule oldest first). Empty sections are included: the layout skips them.
QList<BoardSection> sections(QList<CrewBoardPost> filtered);

// "5m ago", "3h ago", "2d ago": whole units cut toward zero; a date ahead of `now` counts minutes.
QString relativeAge(const QDateTime &date, const QDateTime &now);
// The title, or the body when the title is empty.
QString heading(const CrewBoardPost &post);
// The text before the first "@" of the stored e-mail; "Crew" when none is stored.
QString authorName(const std::optional<QString> &email);
// The symbol of a department.
QString departmentIcon(CrewBoardPost::Department department);
// True when the text has something besides spaces and tabs (line breaks count as text).
bool hasText(const QString &text);

} // namespace CrewBoardLists
