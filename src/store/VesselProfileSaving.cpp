/*
 * Writes a chosen photo to the vessel's file, then hands the profile to the store whether or not
 * that write worked.
 */
#include "store/VesselProfileSaving.h"

#include "platform/AttachmentStore.h"
#include "store/AppViewModel.h"

using namespace Qt::Literals::StringLiterals;

namespace VesselProfileSaving {

QString photoFileName(const QUuid &vesselID)
{
    return vesselID.toString(QUuid::WithoutBraces).toLower() + u".jpg"_s;
}

std::optional<QString> save(AppViewModel &store, const VesselProfile &profile)
{
    VesselProfile stored = profile;
    std::optional<QString> failure;
    if (profile.photoData && !profile.photoData->isEmpty()) {
        QString error;
        if (store.attachments().writeAttachmentFile(
                photoFileName(profile.vesselID), u"vessel_photos"_s, store.currentStorageUserKey(), *profile.photoData, &error))
            stored.photoPath = photoFileName(profile.vesselID);
        else
            failure = error.isEmpty() ? u"The photo file could not be written."_s : error;
        // Cleared after a failed write too, so the store is not handed the bytes; the caller's own
        // profile keeps them, as only the copy is changed.
        stored.photoData.reset();
    }
    store.saveVesselProfile(stored);
    return failure;
}

} // namespace VesselProfileSaving
