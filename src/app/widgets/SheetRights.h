#pragma once

#include "model/AppTabPermissionKey.h"

#include <functional>

class AppViewModel;
class QAbstractButton;

// An edit sheet's confirming button (Save, Add, Create, Log...) follows the signed-in member's
// rights while the sheet is up: once the account's members are read again and the member may no
// longer make the change (a demotion during a sync run), the button is off and its tooltip says
// why; it comes back with the right. The sheet goes on enabling the button by its own rules (a
// title typed, a number that reads): the rights switch a frame laid around the button in its
// place, so the two never undo each other. What the button leads to still checks the rights.
namespace SheetRights {

// `allowed` is asked at once and after every change of the account's members.
void follow(QAbstractButton *confirm, AppViewModel &store, std::function<bool()> allowed);
// The usual rule: adding a record of `module`, or editing one (`editing`).
void follow(QAbstractButton *confirm, AppViewModel &store, AppTabPermissionKey module, bool editing);

} // namespace SheetRights
