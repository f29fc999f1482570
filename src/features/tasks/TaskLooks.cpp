/*
 * Maps a task's status and kind to their texts, symbols and inks. The inks name a colour role or
 * tint, not a finished colour, so neither function needs a palette or widget. Each switch lists
 * the enumerators without a `default`, and the return after it covers any other value.
 */
#include "features/tasks/TaskLooks.h"

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;

namespace TaskLooks {

ui::Ink statusInk(TaskDueStatus status)
{
    switch (status) {
    case TaskDueStatus::overdue: return Tint::red;
    case TaskDueStatus::dueSoon: return Tint::orange;
    case TaskDueStatus::onTrack:
    case TaskDueStatus::notDue: return Tint::green;
    case TaskDueStatus::completed: return ColorRole::secondaryText;
    }
    return ColorRole::secondaryText;
}

KindLook kindLook(TaskKind kind)
{
    switch (kind) {
    case TaskKind::plannedMaintenance:
        return {u"calendar.badge.clock"_s, u"Planned"_s, u"Planned Maintenance"_s, ColorRole::secondaryText};
    case TaskKind::deficiencySquawk:
        return {u"exclamationmark.triangle.fill"_s, u"Squawk"_s, u"Deficiency / Squawk"_s, Tint::red};
    case TaskKind::warranty: return {u"shield.checkered"_s, u"Warranty"_s, u"Warranty"_s, Tint::blue};
    }
    return {QString(), QString(), QString(), ColorRole::secondaryText};
}

} // namespace TaskLooks
