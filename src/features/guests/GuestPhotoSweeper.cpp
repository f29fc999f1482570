/*
 * Compares guests' photo paths with the ones last seen whenever records change in place. A path
 * that turned empty during a reload has the local photo file deleted at once and the photo data
 * dropped in a later step. Inserts, removals, resets and layout changes only refill the table of
 * paths.
 */
#include "features/guests/GuestPhotoSweeper.h"

#include "features/guests/GuestFiles.h"
#include "platform/AttachmentStore.h"
#include "store/AppViewModel.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

GuestPhotoSweeper::GuestPhotoSweeper(AppViewModel &vm, QObject *parent) : QObject(parent), m_vm(vm)
{
    RecordListModel<GuestProfile> &guests = vm.collection<GuestProfile>();
    // Filled before the connections, so the first change already has an earlier path to compare
    // with.
    remember();
    connect(&guests, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &to) { sweep(from.row(), to.row()); });
    connect(&guests, &QAbstractItemModel::rowsInserted, this, [this] { remember(); });
    connect(&guests, &QAbstractItemModel::rowsRemoved, this, [this] { remember(); });
    connect(&guests, &QAbstractItemModel::modelReset, this, [this] { remember(); });
    connect(&guests, &QAbstractItemModel::layoutChanged, this, [this] { remember(); });
}

void GuestPhotoSweeper::remember()
{
    m_paths.clear();
    for (const GuestProfile &guest : m_vm.guestProfiles())
        m_paths.insert(guest.id, guest.photoPath);
}

void GuestPhotoSweeper::sweep(int first, int last)
{
    const RecordListModel<GuestProfile> &guests = m_vm.collection<GuestProfile>();
    const bool pulled = m_vm.isReloading();
    for (int row = std::max(0, first); row <= last && row < guests.count(); ++row) {
        const GuestProfile &guest = guests.at(row);
        const QString before = m_paths.value(guest.id);
        // Stored before the test, so local edits keep the table current and a removal counts once:
        // "a.jpg" to "" deletes, a second signal finds "" and skips.
        m_paths.insert(guest.id, guest.photoPath);
        if (!pulled || before.isEmpty() || !guest.photoPath.isEmpty())
            continue;
        const QUuid id = guest.id;
        m_vm.attachments().deleteAttachmentFile(
            GuestFiles::photoFileName(id), GuestFiles::photoFolder, m_vm.currentStorageUserKey());
        qInfo().noquote() << u"🗑️ guest photo removed elsewhere: "_s + id.toString(QUuid::WithoutBraces);
        // The downloaded copy goes once the pull is over, without marking the guest changed.
        QPointer<AppViewModel> store(&m_vm);
        m_vm.applyRemoteLater([store, id] {
            if (!store)
                return;
            // The path is tested again inside, since the guest may have been given a new photo
            // before this runs.
            store->collection<GuestProfile>().modify(id, [](GuestProfile &g) {
                if (g.photoPath.isEmpty())
                    g.photoData.reset();
            });
            store->saveLocal();
        });
    }
}
