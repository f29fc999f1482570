#include "features/bunkering/BunkeringForm.h"

#include "model/LocaleFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// What a form shows for a stored number: nothing for 0 or less.
std::optional<double> aboveZero(double value)
{
    return value > 0 ? std::optional(value) : std::nullopt;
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
    form.quantity = aboveZero(record.quantityGallons);
    form.price = aboveZero(record.pricePerGallon);
    form.totalCharge = aboveZero(record.totalCharge);
    form.currency = record.currency;
    form.invoiceNumber = record.invoiceNumber;
    form.notes = record.notes;
    return form;
}

bool BunkeringForm::canSave() const
{
    return !vesselName.isEmpty() && !port.isEmpty() && quantity && *quantity != 0;
}

QString BunkeringForm::quantityProblem(bool quantityTyped) const
{
    if (!quantityTyped)
        return {};
    if (!quantity)
        return u"The quantity is not a number"_s;
    if (*quantity == 0)
        return u"The quantity cannot be 0"_s;
    return {};
}

std::optional<QString> BunkeringForm::calculatedTotal() const
{
    if (!quantity || *quantity <= 0 || !price || *price <= 0 || (totalCharge && *totalCharge != 0))
        return std::nullopt;
    return LocaleFormat::money(*quantity * *price, currency);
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
    record.quantityGallons = quantity.value_or(0);
    record.pricePerGallon = price.value_or(0);
    record.totalCharge = totalCharge.value_or(0);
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
    // A number left as shown keeps the stored value, also one of 0 or less that shows empty.
    if (quantity != seeded.quantity)
        record.quantityGallons = quantity.value_or(0);
    if (price != seeded.price)
        record.pricePerGallon = price.value_or(0);
    if (totalCharge != seeded.totalCharge)
        record.totalCharge = totalCharge.value_or(0);
    writeChanged(record.currency, currency, seeded.currency);
    writeChanged(record.invoiceNumber, invoiceNumber, seeded.invoiceNumber);
    writeChanged(record.notes, notes, seeded.notes);
    return record;
}
