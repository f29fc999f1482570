/*
 * Turns stored posts into what the board shows and keeps no state: the posts and the current time
 * are passed in. filteredPosts drops expired and unselected posts and puts the rest in board
 * order; sections expects that order, deals the posts out to seven fixed section cards and
 * reorders only the schedule. The remaining functions derive short texts and symbols for a post.
 * The new-post sheet and the detail sheet use some of them too, so a change here also affects
 * those.
 */
#include "features/crew_board/CrewBoardLists.h"

#include "model/LocaleFormat.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using Type = CrewBoardPost::PostType;

namespace CrewBoardLists {

// Filter groups differ from section groups: a safety notice appears in the Announcements section,
// yet BoardFilter::announcements leaves it out.
bool selects(BoardFilter filter, const CrewBoardPost &post)
{
    switch (filter) {
    case BoardFilter::all: return true;
    case BoardFilter::pinned: return post.isPinned;
    case BoardFilter::announcements: return post.type == Type::announcement || post.type == Type::birthday;
    case BoardFilter::tasks: return post.type == Type::todo || post.type == Type::checklist;
    case BoardFilter::requests: return post.type == Type::provisioning || post.type == Type::guestRequest;
    case BoardFilter::reminders:
        return post.type == Type::watchNote || post.type == Type::dockingNote || post.type == Type::agenda;
    case BoardFilter::safety: return post.type == Type::safetyNotice;
    }
    return false;
}

QList<CrewBoardPost> activePosts(const QList<CrewBoardPost> &posts, const QDateTime &now)
{
    QList<CrewBoardPost> active;
    active.reserve(posts.size());
    for (const CrewBoardPost &post : posts) {
        if (!post.expiresAt || *post.expiresAt >= now)
            active.append(post);
    }
    return active;
}

// Works on small keys that point into `posts`, so that list must stay unchanged until the final
// copy. The expiry test repeats the one in activePosts, and the two have to agree.
QList<CrewBoardPost> filteredPosts(const QList<CrewBoardPost> &posts, BoardFilter filter, const QDateTime &now)
{
    // Sort keys, then copy once: posts are large records and comparing date-times is not cheap.
    struct Key {
        bool pinned;
        qint64 created;
        const CrewBoardPost *post;
    };
    QList<Key> kept;
    kept.reserve(posts.size());
    for (const CrewBoardPost &post : posts) {
        if ((!post.expiresAt || *post.expiresAt >= now) && selects(filter, post))
            kept.append({post.isPinned, post.createdAt.toMSecsSinceEpoch(), &post});
    }
    // Pinned posts come before unpinned ones whatever their age. With an unpinned post created at
    // 100, a pinned one at 50 and an unpinned one at 200, the order becomes 50, 200, 100.
    std::stable_sort(kept.begin(), kept.end(), [](const Key &a, const Key &b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        return a.created > b.created;
    });
    QList<CrewBoardPost> list;
    list.reserve(kept.size());
    for (const Key &key : std::as_const(kept))
        list.append(*key.post);
    return list;
}

QList<BoardSection> sections(QList<CrewBoardPost> filtered)
{
    struct SectionLook {
        const char *title;
        const char *icon;
        const char *color;
        BoardRowStyle style;
        QList<Type> types;
    };
    // The order is the display order, and two places below depend on it: postsOfSection has one
    // slot for each of the seven entries, and the schedule is taken from index 1.
    static const QList<SectionLook> looks {
        {"Announcements", "megaphone.fill", "blue", BoardRowStyle::announcementCard,
            {Type::announcement, Type::birthday, Type::safetyNotice}},
        {"Today's Schedule", "calendar", "indigo", BoardRowStyle::scheduleRow, {Type::agenda}},
        {"Tasks & Reminders", "checkmark.square.fill", "green", BoardRowStyle::taskRow, {Type::todo, Type::checklist}},
        {"Requests", "cart.fill", "orange", BoardRowStyle::noteRow, {Type::provisioning, Type::guestRequest}},
        {"Safety & Notices", "exclamationmark.triangle.fill", "red", BoardRowStyle::noteRow, {Type::safetyNotice}},
        {"Watch Notes", "clock.fill", "purple", BoardRowStyle::noteRow, {Type::watchNote}},
        {"Docking Notes", "ferry.fill", "teal", BoardRowStyle::noteRow, {Type::dockingNote}},
    };
    // One pass over the posts: a type goes to every section that lists it.
    QList<BoardSection> result;
    // Indexed by the enum's integer value, so each PostType must lie below 10. A safety notice
    // maps to sections 0 and 4, the other listed types to one section each.
    std::array<QList<int>, 10> sectionsOfType;
    for (int s = 0; s < looks.size(); ++s) {
        const SectionLook &look = looks[s];
        result.append({QString::fromUtf8(look.title), QString::fromUtf8(look.icon), QString::fromUtf8(look.color),
            look.style, {}});
        for (Type type : look.types)
            sectionsOfType[static_cast<size_t>(type)].append(s);
    }
    // Each list sized first: growing it moves every large record already in it.
    std::array<qsizetype, 10> postsOfType {};
    for (const CrewBoardPost &post : std::as_const(filtered))
        ++postsOfType[static_cast<size_t>(post.type)];
    // Three announcements and two safety notices reserve five places in section 0 and two in
    // section 4.
    std::array<qsizetype, 7> postsOfSection {};
    for (size_t type = 0; type < sectionsOfType.size(); ++type) {
        for (int s : std::as_const(sectionsOfType[type]))
            postsOfSection[static_cast<size_t>(s)] += postsOfType[type];
    }
    for (size_t s = 0; s < postsOfSection.size() && s < size_t(result.size()); ++s)
        result[qsizetype(s)].posts.reserve(postsOfSection[s]);
    // Posts are large records: each goes to its last section by move, to any other by copy.
    for (CrewBoardPost &post : filtered) {
        const QList<int> &targets = sectionsOfType[static_cast<size_t>(post.type)];
        // The move must come last, because it empties the record that earlier targets still copy
        // from.
        for (qsizetype t = 0; t < targets.size(); ++t) {
            if (t + 1 < targets.size())
                result[targets[t]].posts.append(post);
            else
                result[targets[t]].posts.append(std::move(post));
        }
    }
    // The schedule oldest first: the instants read once, the records moved once into their order.
    QList<CrewBoardPost> &schedule = result[1].posts;
    QList<std::pair<qint64, qsizetype>> order;
    order.reserve(schedule.size());
    for (qsizetype i = 0; i < schedule.size(); ++i)
        order.append({schedule[i].createdAt.toMSecsSinceEpoch(), i});
    // Pairs compare by instant, then by index, and the indexes already ascend, so equal instants
    // count as sorted. The sort below looks at the instant alone; being stable, it keeps board
    // order for ties. Pinning no longer matters here.
    if (!std::is_sorted(order.cbegin(), order.cend())) {
        std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<CrewBoardPost> sorted;
        sorted.reserve(schedule.size());
        for (const auto &entry : std::as_const(order))
            sorted.append(std::move(schedule[entry.second]));
        schedule = std::move(sorted);
    }
    return result;
}

// 3599 s gives 59m, 3600 s gives 1h, and 90000 s, which is 25 hours, gives 1d. A date 90 s ahead
// gives -1.5 minutes, which the cast cuts to -1.
QString relativeAge(const QDateTime &date, const QDateTime &now)
{
    const double seconds = static_cast<double>(date.msecsTo(now)) / 1000.0;
    double count = 0;
    QString unit;
    if (seconds < 3600) {
        count = seconds / 60;
        unit = u"m ago"_s;
    } else if (seconds < 86400) {
        count = seconds / 3600;
        unit = u"h ago"_s;
    } else {
        count = seconds / 86400;
        unit = u"d ago"_s;
    }
    return LocaleFormat::count(static_cast<qint64>(count)) + unit;
}

QString heading(const CrewBoardPost &post)
{
    return post.title.isEmpty() ? post.body : post.title;
}

// Text without an "@" comes back whole, and a stored but empty e-mail gives an empty name rather
// than "Crew".
QString authorName(const std::optional<QString> &email)
{
    if (!email)
        return u"Crew"_s;
    return email->section(u'@', 0, 0);
}

QString departmentIcon(CrewBoardPost::Department department)
{
    switch (department) {
    case CrewBoardPost::Department::all: return u"person.3.fill"_s;
    case CrewBoardPost::Department::deck: return u"wind"_s;
    case CrewBoardPost::Department::interior: return u"house.fill"_s;
    case CrewBoardPost::Department::engineering: return u"wrench.and.screwdriver.fill"_s;
    case CrewBoardPost::Department::galley: return u"fork.knife"_s;
    case CrewBoardPost::Department::bridge: return u"binoculars.fill"_s;
    }
    return {};
}

// Empty text gives false. Other Unicode space separators, such as the no-break space, count as
// spaces too.
bool hasText(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
        [](QChar c) { return c != u'\t' && c.category() != QChar::Separator_Space; });
}

} // namespace CrewBoardLists
