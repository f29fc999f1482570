#pragma once

#include "model/CrewMember.h"
#include "model/GuestProfile.h"
#include "model/ShipContact.h"

#include <QUuid>

class AppViewModel;

// The documents attached to a parent record: a crew member's certificates, a guest's documents,
// a contact's vendor compliance documents. One set of operations serves all three: each edits the
// one parent record in its collection, moves new bytes into the kind's attachment folder, saves
// the local copy and, when signed in, syncs at once (uploading a new file first). An operation
// naming a parent or document the store does not hold changes nothing.

void addCertification(AppViewModel &store, const CrewCertification &certification, const QUuid &crewMemberID);
void deleteCertification(AppViewModel &store, const CrewCertification &certification, const QUuid &crewMemberID);
void setCertificationArchived(
    AppViewModel &store, const QUuid &certificationID, bool archived, const QUuid &crewMemberID);

void addGuestDocument(AppViewModel &store, const GuestDocument &document, const QUuid &guestID);
// Uploads again only when the edit brought new bytes.
void updateGuestDocument(AppViewModel &store, const GuestDocument &document, const QUuid &guestID);
void deleteGuestDocument(AppViewModel &store, const GuestDocument &document, const QUuid &guestID);
void setGuestDocumentArchived(AppViewModel &store, const QUuid &documentID, bool archived, const QUuid &guestID);

void addVendorComplianceDocument(AppViewModel &store, const VendorComplianceDocument &document, const QUuid &contactID);
void updateVendorComplianceDocument(
    AppViewModel &store, const VendorComplianceDocument &document, const QUuid &contactID);
void deleteVendorComplianceDocument(
    AppViewModel &store, const VendorComplianceDocument &document, const QUuid &contactID);
