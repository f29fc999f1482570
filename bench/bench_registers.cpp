// The equipment and document registers at fleet size: 10,000 equipment items and 10,000 ship
// documents of one vessel. Reports the median time to filter and sort the equipment register (a
// search and a system, sorted by make), and to sort the document register by status, whose key
// is worked out against the clock for every comparison. Then the contacts list's sections over
// 5,000 contacts of one vessel. Targets: 20 ms, 50 ms and 20 ms. It never fails on time.

#include "BenchTiming.h"
#include "features/contacts/ContactSections.h"
#include "features/equipment_documents/DocumentRegisterModel.h"
#include "features/equipment_documents/EquipmentRegisterModel.h"
#include "store/RecordListModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QRandomGenerator rng(11);
    const QUuid vessel = QUuid::createUuid();
    const QString makes[] = {u"Caterpillar"_s, u"Furuno"_s, u"Lewmar"_s, u"Spectra"_s, u"Victron"_s, u"Raymarine"_s};
    const auto systems = allCases<EquipmentSystem>();

    QList<EquipmentItem> items;
    for (int i = 0; i < 10'000; ++i) {
        EquipmentItem item;
        item.vesselID = vessel;
        item.component = u"Component %1"_s.arg(rng.bounded(5000));
        item.make = makes[rng.bounded(6)];
        item.model = u"M-%1"_s.arg(rng.bounded(900));
        item.serialNumber = u"SN-%1"_s.arg(rng.bounded(1'000'000));
        item.system = systems[rng.bounded(int(systems.size()))];
        item.isCritical = rng.bounded(5) == 0;
        items.append(std::move(item));
    }
    RecordListModel<EquipmentItem> equipment({u"equipment"_s, u"equipment"_s});
    equipment.assign(items);
    EquipmentRegisterModel register_(equipment);
    register_.setVessel(vessel);
    const double equipmentMs = medianMilliseconds(21, [&](int round) {
        register_.setSearch(round % 2 ? u"comp"_s : u"component 1"_s);
        register_.setSystem(round % 3 ? std::optional(EquipmentSystem::electrical) : std::nullopt);
        register_.toggleSort(EquipmentRegisterModel::SortColumn::make);
    });

    QList<ShipDocument> list;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 10'000; ++i) {
        ShipDocument document;
        document.vesselID = vessel;
        document.title = u"Certificate %1"_s.arg(rng.bounded(5000));
        if (rng.bounded(6) != 0)
            document.expiryDate = now.addSecs(qint64(rng.bounded(800)) * 86400 - 200 * 86400);
        list.append(std::move(document));
    }
    RecordListModel<ShipDocument> documents({u"ship_documents"_s, u"documents"_s});
    documents.assign(list);
    DocumentRegisterModel documentRegister(documents);
    documentRegister.setVessel(vessel);
    const double documentMs
        = medianMilliseconds(11, [&](int) { documentRegister.toggleSort(DocumentRegisterModel::SortColumn::status); });

    const QString names[] = {u"Anna"_s, u"bob"_s, u"Émile"_s, u"Zed"_s, u"Marie"_s, u"Olaf"_s, u"7 Seas"_s, QString()};
    const auto roles = allCases<ContactRole>();
    QList<ShipContact> contacts;
    for (int i = 0; i < 5'000; ++i) {
        ShipContact contact = ShipContact::newForVessel(vessel);
        contact.firstName = names[rng.bounded(8)] + QString::number(rng.bounded(1000));
        contact.company = u"Marine %1"_s.arg(rng.bounded(300));
        contact.role = roles[rng.bounded(int(roles.size()))];
        contact.isFavorite = rng.bounded(8) == 0;
        contacts.append(std::move(contact));
    }
    ContactFilter filter;
    filter.vessel = vessel;
    qsizetype sectionCount = 0;
    const double contactsMs = medianMilliseconds(21, [&](int round) {
        filter.search = round % 2 ? u"a"_s : QString();
        sectionCount += ContactSections::build(contacts, filter).size();
    });

    std::printf("equipment register, 10,000 items, filter and sort: %.1f ms (target 20 ms)\n", equipmentMs);
    std::printf("document register, 10,000 documents, sort by status: %.1f ms (target 50 ms)\n", documentMs);
    std::printf("contact sections, 5,000 contacts: %.1f ms (target 20 ms; %lld sections built)\n", contactsMs,
        static_cast<long long>(sectionCount));
    return 0;
}
