/*
 * Answers from the store's current member: an empty optional gives true in both checks, and the
 * owner flag passes whatever role is set beside it.
 */
#include "store/VesselRights.h"

#include "store/AppViewModel.h"

namespace VesselRights {

bool canChange(const AppViewModel &store)
{
    const std::optional<AccountMember> member = store.currentMember();
    return !member || member->isOwner || member->role == TeamRole::admin || member->role == TeamRole::editor;
}

bool canDelete(const AppViewModel &store)
{
    const std::optional<AccountMember> member = store.currentMember();
    return !member || member->isOwner || member->role == TeamRole::admin;
}

} // namespace VesselRights
