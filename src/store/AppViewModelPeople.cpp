// Crew members, guests with their photos, contacts, and the move of legacy ship document bytes.
// The documents attached to crew, guests and contacts are handled in AttachedDocuments.cpp, the
// ship's documents in ShipDocuments.cpp.
//
// Crew and guest operations end with saveAndSyncNow(): save the local copy and, when signed in,
// run a full sync at once (after uploading a new attachment, when there is one).

#include "store/AppViewModel.h"

#include "cloud/sync/SyncRunner.h"
#include "store/CsvReader.h"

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

namespace {
template <typename T>
qsizetype indexOfId(const QList<T> &list, const QUuid &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            return i;
    }
    return -1;
}
} // namespace

// --- Crew -------------------------------------------------------------------------------------

void AppViewModel::addCrewMember(const CrewMember &member)
{
    QList<CrewMember> list = crewMembers();
    list.append(member);
    setCrewMembers(std::move(list));
    saveLocal();
    QString name = CsvReader::trimSpacesAndTabs(QString(member.firstName + u' ' + member.lastName));
    if (name.isEmpty())
        name = u"Unknown"_s;
    qInfo().noquote() << u"✅ Saved crew: %1 — total: %2"_s.arg(name).arg(crewMembers().size());
    saveAndSyncNow();
}

void AppViewModel::updateCrewMember(const CrewMember &member)
{
    QList<CrewMember> list = crewMembers();
    const qsizetype index = indexOfId(list, member.id);
    if (index < 0)
        return;
    list[index] = member;
    setCrewMembers(std::move(list));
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
    QList<GuestProfile> list = guestProfiles();
    list.append(copy);
    setGuestProfiles(std::move(list));
    saveLocal();
    qInfo().noquote() << u"✅ Saved guest: %1 — total: %2"_s.arg(copy.displayName()).arg(guestProfiles().size());
    saveAndSyncNow();
}

void AppViewModel::updateGuestProfile(const GuestProfile &guest)
{
    QList<GuestProfile> list = guestProfiles();
    const qsizetype index = indexOfId(list, guest.id);
    if (index < 0)
        return;
    GuestProfile copy = guest;
    copy.updatedAt = Clock::now();
    persistGuestPhoto(copy);
    list[index] = copy;
    setGuestProfiles(std::move(list));
    saveAndSyncNow();
}

void AppViewModel::deleteGuestProfile(const QUuid &guestID)
{
    QList<GuestProfile> list = guestProfiles();
    list.removeIf([&](const GuestProfile &g) { return g.id == guestID; });
    setGuestProfiles(std::move(list));
    saveAndSyncNow();
}

void AppViewModel::migrateLegacyGuestPhotos()
{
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
    QList<GuestProfile> list = guestProfiles();
    const qsizetype index = indexOfId(list, guestID);
    if (index < 0)
        return;
    list[index].photoData = bytes;
    applyRemote([&] { setGuestProfiles(std::move(list)); });
    saveLocal();
}

// --- Contacts and vendor compliance documents -----------------------------------------------

void AppViewModel::addContact(const ShipContact &contact)
{
    QList<ShipContact> list = contacts();
    list.append(contact);
    setContacts(std::move(list));
}

void AppViewModel::updateContact(const ShipContact &contact)
{
    QList<ShipContact> list = contacts();
    const qsizetype index = indexOfId(list, contact.id);
    if (index < 0)
        return;
    list[index] = contact;
    setContacts(std::move(list));
}

// --- Ship documents ----------------------------------------------------------------------------

void AppViewModel::migrateLegacyShipDocuments()
{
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
