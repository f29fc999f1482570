/*
 * Copies the current member's three rights for the tasks module; without a member the struct's
 * defaults, all true, stand.
 */
#include "features/tasks/TaskRights.h"

#include "store/AppViewModel.h"

TaskRights TaskRights::of(const AppViewModel &vm)
{
    const std::optional<AccountMember> member = vm.currentMember();
    if (!member)
        return {};
    return {member->canAdd(AppTabPermissionKey::tasks), member->canEdit(AppTabPermissionKey::tasks),
        member->canDelete(AppTabPermissionKey::tasks)};
}
