#pragma once

#include "model/GuestProfile.h"

// An edit made on a copy of a guest, applied to the guest as it is stored now: only the fields the
// form changed (against the copy it opened with) are taken; everything else keeps the stored
// value, so a document added or a field changed by a sync while the form was open is not lost.
namespace GuestEdits {

GuestProfile applied(const GuestProfile &stored, const GuestProfile &opened, const GuestProfile &edited);

} // namespace GuestEdits
