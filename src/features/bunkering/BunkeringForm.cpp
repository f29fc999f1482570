#include "features/bunkering/BunkeringForm.h"

#include "features/bunkering/BunkeringValues.h"
#include "model/Formatting.h"

using namespace Qt::Literals::StringLiterals;

namespace {

double numberOrZero(const QString &text)
{
    return BunkeringValues::typedNumber(text).value_or(0);
}

template <typename T>
void writeChanged(T &field, const T &value, const T &original)
{
    if (!(value == original))
        field = value;
}

} // namespace

QStringList BunkeringForm::currencies()
{
    return {u"USD"_s, u"EUR"_s, u"GBP"_s, u"SGD"_s, u"AED"_s, u"JPY"_s, u"NOK"_s, u"DKK"_s};
}

BunkeringForm BunkeringForm::forNew(const std::optional<Vessel> &selected, const QDateTime &now)
{
    BunkeringForm form;
    form.date = now;
    if (selected) {
        form.vesselID = selected->id;
        form.vesselName = selected->name;
    }
    return form;
}

BunkeringForm BunkeringForm::forEdit(const BunkeringRecord &record)
{
    BunkeringForm form;
    form.editing = record;
    form.vesselID = record.vesselID;
    form.date = record.date;
    form.vesselName = record.vesselName;
    form.vesselIMO = record.vesselIMO;
    form.supplierName = record.supplierName;
    form.supplierContact = record.supplierContact;
    form.port = record.port;
    form.location = record.location;
    form.fuelType = record.fuelType;
    form.quantity = BunkeringValues::editText(record.quantityGallons);
    form.price = BunkeringValues::editText(record.pricePerGallon);
    form.totalCharge = BunkeringValues::editText(record.totalCharge);
    form.currency = record.currency;
    form.invoiceNumber = record.invoiceNumber;
    form.notes = record.notes;
    return form;
}

bool BunkeringForm::canSave() const
{
    const std::optional<double> gallons = BunkeringValues::typedNumber(quantity);
    return !vesselName.isEmpty() && !port.isEmpty() && gallons && *gallons != 0;
}

std::optional<QString> BunkeringForm::calculatedTotal() const
{
    const std::optional<double> gallons = BunkeringValues::typedNumber(quantity);
    const std::optional<double> unit = BunkeringValues::typedNumber(price);
    const std::optional<double> total = BunkeringValues::typedNumber(totalCharge);
    if (!gallons || *gallons <= 0 || !unit || *unit <= 0 || (total && *total != 0))
        return std::nullopt;
    return currency + u' ' + Formatting::number(*gallons * *unit, 2);
}

std::optional<BunkeringRecord> BunkeringForm::newRecord() const
{
    if (!vesselID)
        return std::nullopt;
    BunkeringRecord record;
    record.vesselID = *vesselID;
    record.vesselName = vesselName;
    record.vesselIMO = vesselIMO;
    record.supplierName = supplierName;
    record.supplierContact = supplierContact;
    record.date = date;
    record.port = port;
    record.location = location;
    record.fuelType = fuelType;
    record.quantityGallons = numberOrZero(quantity);
    record.pricePerGallon = numberOrZero(price);
    record.totalCharge = numberOrZero(totalCharge);
    record.currency = currency;
    record.invoiceNumber = invoiceNumber;
    record.notes = notes;
    return record;
}

BunkeringRecord BunkeringForm::editedRecord(const BunkeringRecord &stored) const
{
    const BunkeringRecord original = editing.value_or(stored);
    const BunkeringForm seeded = forEdit(original);
    BunkeringRecord record = stored;
    writeChanged(record.vesselName, vesselName, seeded.vesselName);
    writeChanged(record.vesselIMO, vesselIMO, seeded.vesselIMO);
    writeChanged(record.supplierName, supplierName, seeded.supplierName);
    writeChanged(record.supplierContact, supplierContact, seeded.supplierContact);
    writeChanged(record.date, date, seeded.date);
    writeChanged(record.port, port, seeded.port);
    writeChanged(record.location, location, seeded.location);
    writeChanged(record.fuelType, fuelType, seeded.fuelType);
    // A number whose text was not touched keeps the stored value, unrounded.
    if (quantity != seeded.quantity)
        record.quantityGallons = numberOrZero(quantity);
    if (price != seeded.price)
        record.pricePerGallon = numberOrZero(price);
    if (totalCharge != seeded.totalCharge)
        record.totalCharge = numberOrZero(totalCharge);
    writeChanged(record.currency, currency, seeded.currency);
    writeChanged(record.invoiceNumber, invoiceNumber, seeded.invoiceNumber);
    writeChanged(record.notes, notes, seeded.notes);
    return record;
}
