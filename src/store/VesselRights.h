#pragma once

class AppViewModel;

// Who may change the fleet. Adding and editing vessels, saving a profile, setting meters and
// changing history events: anyone without a member record, else the owner, admins and editors.
// Deleting a vessel: anyone without a member record, else the owner and admins. The server refuses
// the rest; these only keep the screens from offering it.
namespace VesselRights {
bool canChange(const AppViewModel &store);
bool canDelete(const AppViewModel &store);
} // namespace VesselRights
