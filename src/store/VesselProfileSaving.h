#pragma once

#include "model/VesselProfile.h"

#include <QString>

#include <optional>

class AppViewModel;

// Saving a vessel profile from the profile screen, where a photo that cannot be written must be
// told to the user. The chosen photo is written to the vessel's photo file first; only once it is
// there does the stored profile name it. When the write fails, the profile is stored without the
// new photo (keeping the photo it named before) and the reason is returned, so the screen can say
// so and keep its unsaved photo for another try.
namespace VesselProfileSaving {

// The file a vessel's photo is kept in: the vessel id in lower case, ".jpg".
QString photoFileName(const QUuid &vesselID);

// Stores the profile; the reason the chosen photo could not be written, none when all was stored.
std::optional<QString> save(AppViewModel &store, const VesselProfile &profile);

} // namespace VesselProfileSaving
