#include "features/bunkering/BunkeringDetail.h"

#include "features/bunkering/BunkeringValues.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"

using namespace Qt::Literals::StringLiterals;

namespace BunkeringDetail {

QString quantityText(const BunkeringRecord &record)
{
    return LocaleFormat::number(record.quantityGallons, 1) + u" gal"_s;
}

QString unitPriceText(const BunkeringRecord &record, bool withUnit)
{
    const QString price = BunkeringValues::unitPrice(record);
    return withUnit ? price + u" / gal"_s : price;
}

QList<Section> sections(const BunkeringRecord &record, const QString &vesselName, Place place)
{
    const bool sheet = place == Place::sheet;
    QList<Section> list;

    QString name = record.vesselName.isEmpty() ? vesselName : record.vesselName;
    if (sheet && name.isEmpty())
        name = u"—"_s;
    Section vessel {u"Vessel"_s, {{u"Name"_s, name}}};
    if (!record.vesselIMO.isEmpty())
        vessel.rows.append({u"IMO"_s, record.vesselIMO});
    list.append(vessel);

    Section location {u"Location"_s, {{u"Port"_s, record.port.isEmpty() ? u"—"_s : record.port}}};
    if (!record.location.isEmpty())
        location.rows.append({sheet ? u"Berth / anchorage"_s : u"Berth"_s, record.location});
    list.append(location);

    list.append(Section {u"Fuel"_s,
        {{u"Type"_s, BunkeringValues::fuelText(record.fuelType)},
            {u"Quantity"_s, LocaleFormat::number(record.quantityGallons, 2) + u" US gal"_s},
            {u"Unit price"_s, unitPriceText(record)}, {u"Currency"_s, record.currency},
            {sheet ? u"Total charged"_s : u"Total"_s, record.formattedTotal()}}});

    Section supplier {u"Supplier"_s, {}};
    if (!record.supplierName.isEmpty())
        supplier.rows.append({u"Name"_s, record.supplierName});
    if (!record.supplierContact.isEmpty())
        supplier.rows.append({u"Contact"_s, record.supplierContact});
    if (!record.invoiceNumber.isEmpty())
        supplier.rows.append({u"Invoice #"_s, record.invoiceNumber});
    if (!supplier.rows.isEmpty())
        list.append(supplier);

    if (!record.notes.isEmpty())
        list.append(Section {u"Notes"_s, {{QString(), record.notes}}});
    return list;
}

QString fileName(const BunkeringRecord &record, const QString &vesselName)
{
    QString name = u"Bunkering "_s + vesselName;
    if (!record.port.isEmpty())
        name += u"—"_s + record.port;
    return name + u' ' + record.date.toLocalTime().toString(u"yyyy-MM-dd"_s) + u".pdf"_s;
}

} // namespace BunkeringDetail
