#pragma once

#include "model/CrewMember.h"
#include "model/GuestProfile.h"
#include "model/MaintenanceTask.h"
#include "model/ShipContact.h"
#include "model/ShipDocument.h"
#include "model/VesselProfile.h"

#include <QList>
#include <QString>

#include <concepts>

// One attached file as storage keeps it: the local attachment folder and file name, and the object
// it becomes, "<bucket>/<account>/<recordSegment>/<objectName>".
struct StoredFile {
    QString folder; // local attachment folder
    QString bucket;
    QString recordSegment; // the object path's middle segment
    QString fileName; // local file name
    QString objectName; // the object path's last segment
    QString contentType;
    friend bool operator==(const StoredFile &, const StoredFile &) = default;
};

// The files a synchronised record names, one table for every record kind that has any. The uploads
// and the store's change hook read it, so a file goes up the same way whichever operation named it.
//
// A guest's photo is not listed: the guest form uploads it before the guest names its object path.
// Crew board attachments stay on the machine that posted them.
namespace StoredFiles {
StoredFile taskPhoto(const QUuid &taskID, const QString &name);
StoredFile vesselPhoto(const VesselProfile &profile);
StoredFile shipDocument(const ShipDocument &document);
StoredFile certificate(const CrewCertification &certification);
StoredFile guestDocument(const GuestDocument &document);
StoredFile complianceDocument(const VendorComplianceDocument &document);

QList<StoredFile> of(const MaintenanceTask &task);
QList<StoredFile> of(const VesselProfile &profile);
QList<StoredFile> of(const ShipDocument &document);
QList<StoredFile> of(const CrewMember &member);
QList<StoredFile> of(const GuestProfile &guest);
QList<StoredFile> of(const ShipContact &contact);

// The files `now` names that `before` did not (all of them when there was no `before`).
template <typename Record>
QList<StoredFile> added(const Record &now, const Record *before)
{
    QList<StoredFile> files = of(now);
    if (before) {
        const QList<StoredFile> old = of(*before);
        files.removeIf([&](const StoredFile &file) { return old.contains(file); });
    }
    return files;
}
} // namespace StoredFiles

// The record kinds that name files in storage.
template <typename Record>
concept NamesStoredFiles = requires(const Record &record) {
    { StoredFiles::of(record) } -> std::same_as<QList<StoredFile>>;
};
