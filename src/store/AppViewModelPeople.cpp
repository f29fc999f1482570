// Crew members, guests with their photos, contacts, and the move of legacy ship document bytes.
// The documents attached to crew, guests and contacts are handled in AttachedDocuments.cpp, the
// ship's documents in ShipDocuments.cpp.
//
// Crew and guest operations end with saveAndSyncNow(): save the local copy and, when signed in,
// run a full sync at once (after uploading a new attachment, when there is one).

#include "store/AppViewModel.h"

#include "cloud/sync/SyncRunner.h"
#include "store/CollectionEdits.h"
#include "store/CsvReader.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

void AppViewModel::saveAndSyncNow(std::optional<UploadRequest> upload)
{
    saveLocal();
    if (!m_isAuthenticated)
        return;
    QPointer<AppViewModel> self(this);
    auto run = [self] {
        if (self)
            self->m_sync->requestFullSync();
    };
    if (upload && m_uploader)
        m_uploader(*upload, run);
    else
        run();
}

void AppViewModel::requestUpload(const UploadRequest &request, std::function<void()> then)
{
    if (m_uploader)
        m_uploader(request, std::move(then));
    else if (then)
        then();
}

// --- Crew -------------------------------------------------------------------------------------

void AppViewModel::addCrewMember(const CrewMember &member)
{
    m_crewMembers.add(member);
    saveLocal();
    QString name = CsvReader::trimSpacesAndTabs(QString(member.firstName + u' ' + member.lastName));
    if (name.isEmpty())
        name = u"Unknown"_s;
    qInfo().noquote() << u"✅ Saved crew: %1 — total: %2"_s.arg(name).arg(crewMembers().size());
    saveAndSyncNow();
}

void AppViewModel::updateCrewMember(const CrewMember &member)
{
    if (!m_crewMembers.find(member.id))
        return;
    editAndAnnounce(m_crewMembers, [&] { m_crewMembers.update(member); });
    saveAndSyncNow();
}

void AppViewModel::migrateLegacyCertAttachments()
{
    QList<CrewMember> list = crewMembers();
    bool moved = false;
    for (CrewMember &member : list) {
        for (CrewCertification &certification : member.certifications)
            moved = moveDocumentBytes(certification, u"cert_attachments"_s) || moved;
    }
    if (!moved)
        return;
    setCrewMembers(std::move(list));
    saveLocal();
    qInfo().noquote() << "📦 migrated legacy cert attachments to disk";
}

// --- Guests -----------------------------------------------------------------------------------

void AppViewModel::addGuestProfile(const GuestProfile &guest)
{
    GuestProfile copy = guest;
    copy.updatedAt = Clock::now();
    persistGuestPhoto(copy);
    m_guestProfiles.add(copy);
    saveLocal();
    qInfo().noquote() << u"✅ Saved guest: %1 — total: %2"_s.arg(copy.displayName()).arg(guestProfiles().size());
    saveAndSyncNow();
}

void AppViewModel::updateGuestProfile(const GuestProfile &guest)
{
    if (!m_guestProfiles.find(guest.id))
        return;
    GuestProfile copy = guest;
    copy.updatedAt = Clock::now();
    persistGuestPhoto(copy);
    editAndAnnounce(m_guestProfiles, [&] { m_guestProfiles.update(copy); });
    saveAndSyncNow();
}

void AppViewModel::deleteGuestProfile(const QUuid &guestID)
{
    editAndAnnounce(m_guestProfiles, [&] { m_guestProfiles.remove(guestID); });
    saveAndSyncNow();
}

void AppViewModel::migrateLegacyGuestPhotos()
{
    // Looked for without copying the list, as the task photos are.
    if (std::ranges::none_of(guestProfiles(), [](const GuestProfile &guest) { return guest.photoData.has_value(); }))
        return;
    QList<GuestProfile> list = guestProfiles();
    bool handled = false;
    for (GuestProfile &guest : list) {
        if (guest.photoData) {
            persistGuestPhoto(guest);
            handled = true;
        }
    }
    if (!handled)
        return;
    setGuestProfiles(std::move(list));
    saveLocal();
    qInfo().noquote() << "📦 migrated legacy guest photos to disk";
}

void AppViewModel::setGuestPhotoData(const QUuid &guestID, const QByteArray &bytes)
{
    const GuestProfile *guest = m_guestProfiles.find(guestID);
    if (!guest || (guest->photoData ? *guest->photoData == bytes : bytes.isEmpty()))
        return;
    // Other bytes are another record: no need to encode both, photos and all, to know it.
    applyRemote([&] {
        editAndAnnounce(m_guestProfiles,
            [&] { m_guestProfiles.modify(guestID, [&](GuestProfile &guest) { guest.photoData = bytes; }, false); });
    });
    saveLocal();
}

// --- Contacts and vendor compliance documents -----------------------------------------------

void AppViewModel::addContact(const ShipContact &contact)
{
    m_contacts.add(contact);
}

void AppViewModel::updateContact(const ShipContact &contact)
{
    if (m_contacts.find(contact.id))
        editAndAnnounce(m_contacts, [&] { m_contacts.update(contact); });
}

// --- Ship documents ----------------------------------------------------------------------------

void AppViewModel::migrateLegacyShipDocuments()
{
    // Looked for without copying the list, as the task photos are.
    if (std::ranges::none_of(documents(), [](const ShipDocument &document) { return document.fileData.has_value(); }))
        return;
    QList<ShipDocument> list = documents();
    bool handled = false;
    for (ShipDocument &document : list) {
        if (document.fileData) {
            persistShipDocumentFile(document);
            handled = true;
        }
    }
    if (!handled)
        return;
    setDocuments(std::move(list));
    saveLocal();
    qInfo().noquote() << "📦 migrated legacy ship documents to disk";
}
