#include "model/BunkeringRecord.h"

#include "model/Formatting.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "model/LocaleFormat.h"

#include <QHashFunctions>
#include <QLocale>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

QString BunkeringRecord::csvHeader()
{
    return u"Date,Vessel Name,Vessel IMO,Supplier,Supplier Contact,Port,Location,Fuel Type,Quantity (Gal),Price/Gal,"
           "Currency,Total Cost,Invoice Number,Notes"_s;
}

double BunkeringRecord::chargedAmount() const
{
    return totalCharge > 0 ? totalCharge : quantityGallons * pricePerGallon;
}

QString BunkeringRecord::formattedTotal() const
{
    return LocaleFormat::money(chargedAmount(), currency);
}

QString BunkeringRecord::csvRow() const
{
    const QStringList values {
        Formatting::isoDate(date, Clock::timeZone()), vesselName, vesselIMO, supplierName, supplierContact, port,
        location, rawValue(fuelType), Formatting::storedNumber(quantityGallons, 1),
        Formatting::storedNumber(pricePerGallon, 3), currency,
        Formatting::number(chargedAmount(), 2), // money, in cents as every page shows it
        invoiceNumber,
        notes, // commas and line breaks stay: the field is quoted
    };
    return Formatting::csvLine(values);
}

void BunkeringRecord::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("vesselName"_L1, vesselName);
    w.field("vesselIMO"_L1, vesselIMO);
    w.field("supplierName"_L1, supplierName);
    w.field("supplierContact"_L1, supplierContact);
    w.field("date"_L1, date);
    w.field("port"_L1, port);
    w.field("location"_L1, location);
    w.field("fuelType"_L1, fuelType);
    w.field("quantityGallons"_L1, quantityGallons);
    w.field("pricePerGallon"_L1, pricePerGallon);
    w.field("totalCharge"_L1, totalCharge);
    w.field("currency"_L1, currency);
    w.field("invoiceNumber"_L1, invoiceNumber);
    w.field("notes"_L1, notes);
    w.endObject();
}

Result<BunkeringRecord> BunkeringRecord::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    BunkeringRecord b;
    b.id = r.uuid("id"_L1);
    b.vesselID = r.uuid("vesselID"_L1);
    b.vesselName = r.text("vesselName"_L1);
    b.vesselIMO = r.text("vesselIMO"_L1);
    b.supplierName = r.text("supplierName"_L1);
    b.supplierContact = r.text("supplierContact"_L1);
    b.date = r.date("date"_L1);
    b.port = r.text("port"_L1);
    b.location = r.text("location"_L1);
    b.fuelType = r.enumeration<FuelType>("fuelType"_L1);
    b.quantityGallons = r.number("quantityGallons"_L1);
    b.pricePerGallon = r.number("pricePerGallon"_L1);
    b.totalCharge = r.number("totalCharge"_L1);
    b.currency = r.text("currency"_L1);
    b.invoiceNumber = r.text("invoiceNumber"_L1);
    b.notes = r.text("notes"_L1);
    if (r.failed())
        return r.error();
    return b;
}

size_t qHash(const BunkeringRecord &record, size_t seed)
{
    return qHash(record.id, seed);
}
