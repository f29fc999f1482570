/*
 * Moves guest profiles between the model, the flat cloud row and JSON, with the nested parts of a
 * guest packed into text columns. On a push, toRow encodes the preference groups and documents
 * first, then fills the row that toJSON writes. On a pull, fromJSON checks only the columns, and
 * fromRow later unpacks the nested texts leniently, so a damaged text does not reject the guest.
 * File bytes stay out of the row, and fromRow takes them from the local copy of the guest when one
 * is passed.
 */
#include "cloud/rows/SBGuestProfileRow.h"

#include "model/Clock.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

void SBGuestProfileRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::firstName, firstName);
    w.put(C::lastName, lastName);
    w.put(C::title, title);
    w.put(C::nationality, nationality);
    w.put(C::dateOfBirth, dateOfBirth);
    w.put(C::phone, phone);
    w.put(C::email, email);
    w.put(C::passportNumber, passportNumber);
    w.put(C::passportCountry, passportCountry);
    w.put(C::passportExpiry, passportExpiry);
    w.put(C::isVip, isVip);
    w.put(C::partyGroup, partyGroup);
    w.put(C::likes, likes);
    w.put(C::dislikes, dislikes);
    w.put(C::notes, notes);
    w.put(C::medical, medical);
    w.put(C::foodJson, foodJson);
    w.put(C::allergiesJson, allergiesJson);
    w.put(C::watersportsJson, watersportsJson);
    w.put(C::sundriesJson, sundriesJson);
    w.put(C::beveragesJson, beveragesJson);
    w.put(C::photoPath, photoPath);
    w.put(C::documentsJson, documentsJson);
    w.put(C::createdAt, createdAt);
    w.put(C::updatedAt, updatedAt);
}

// The JSON text columns are read as plain strings and their contents are not parsed here. A food
// text of "abc" therefore passes, and it is fromRow that turns it into default preferences. A
// failure recorded by the reader on any column makes the whole row an error.
Result<SBGuestProfileRow> SBGuestProfileRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBGuestProfileRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.firstName = r.text(C::firstName);
    row.lastName = r.text(C::lastName);
    row.title = r.text(C::title);
    row.nationality = r.text(C::nationality);
    row.dateOfBirth = r.optionalDate(C::dateOfBirth);
    row.phone = r.text(C::phone);
    row.email = r.text(C::email);
    // The optional readers must match the columns marked optional in the column table; the fields
    // they fill are std::optional, so a missing value stays distinct from an empty text.
    row.passportNumber = r.optionalText(C::passportNumber);
    row.passportCountry = r.optionalText(C::passportCountry);
    row.passportExpiry = r.optionalDate(C::passportExpiry);
    row.isVip = r.boolean(C::isVip);
    row.partyGroup = r.text(C::partyGroup);
    row.likes = r.text(C::likes);
    row.dislikes = r.text(C::dislikes);
    row.notes = r.text(C::notes);
    row.medical = r.text(C::medical);
    row.foodJson = r.text(C::foodJson);
    row.allergiesJson = r.text(C::allergiesJson);
    row.watersportsJson = r.text(C::watersportsJson);
    row.sundriesJson = r.text(C::sundriesJson);
    row.beveragesJson = r.text(C::beveragesJson);
    row.photoPath = r.optionalText(C::photoPath);
    row.documentsJson = r.optionalText(C::documentsJson);
    row.createdAt = r.date(C::createdAt);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

namespace {
// Encodes one preference group as the text of its column. The result may hold an error instead of
// a text, so toRow tests each one before it takes the value.
template <typename Group>
Result<QString, RowEncodingError> groupText(SBGuestProfileColumn column, const Group &group)
{
    return RowCoding::jsonTextColumn(columnName(column), preferenceGroupText(group));
}

// Key by key: one unreadable value costs only that value.
template <typename Group>
Group groupFromText(const QString &text)
{
    // A text that is not JSON at all ends here with a default group, so the caller has no error to
    // handle.
    const Result<QJsonValue> parsed = parseJSON(text.toUtf8());
    if (!parsed)
        return Group {};
    // The nested texts use the cache coding although the row around them defaults to the cloud
    // coding; reading them with the row's coding would look for the wrong keys and date form.
    return Group::fromJSONLenient(parsed.value(), JsonCoding::cache());
}
} // namespace

RowResult<SBGuestProfileRow> toRow(const GuestProfile &guest, const QString &userId, const QString &accountId)
{
    using C = SBGuestProfileColumn;
    // Everything that can fail on its own is encoded before the row is filled, and the first
    // failure ends the conversion. If both food and beverages fail, the caller sees only the food
    // error.
    auto food = groupText(C::foodJson, guest.food);
    if (!food)
        return food.error();
    auto allergies = groupText(C::allergiesJson, guest.allergies);
    if (!allergies)
        return allergies.error();
    auto watersports = groupText(C::watersportsJson, guest.watersports);
    if (!watersports)
        return watersports.error();
    auto sundries = groupText(C::sundriesJson, guest.sundries);
    if (!sundries)
        return sundries.error();
    auto beverages = groupText(C::beveragesJson, guest.beverages);
    if (!beverages)
        return beverages.error();
    // Works on a copy because the loop clears the file bytes in each document. Clearing them in
    // the guest itself is not possible through the const reference, and the caller still needs
    // them.
    QList<GuestDocument> documents = guest.documents;
    for (GuestDocument &d : documents)
        d.documentData.reset();
    // Must come after the loop above, otherwise the file bytes would still be in the documents
    // when they are encoded.
    auto documentsText = RowCoding::plainArrayText(columnName(C::documentsJson), documents);
    if (!documentsText)
        return documentsText.error();

    SBGuestProfileRow row;
    row.id = RowCoding::uuidText(guest.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(guest.vesselID);
    row.firstName = guest.firstName;
    row.lastName = guest.lastName;
    row.title = guest.title;
    row.nationality = guest.nationality;
    row.dateOfBirth = guest.dateOfBirth;
    row.phone = guest.phone;
    row.email = guest.email;
    // fromRow undoes this by turning a null back into an empty string, so an empty passport number
    // survives the round trip as empty.
    row.passportNumber = RowCoding::nonEmpty(guest.passportNumber);
    row.passportCountry = RowCoding::nonEmpty(guest.passportCountry);
    row.passportExpiry = guest.passportExpiry;
    row.isVip = guest.isVIP;
    row.partyGroup = guest.partyGroup;
    row.likes = guest.likes;
    row.dislikes = guest.dislikes;
    row.notes = guest.notes;
    row.medical = guest.medical;
    row.foodJson = food.value();
    row.allergiesJson = allergies.value();
    row.watersportsJson = watersports.value();
    row.sundriesJson = sundries.value();
    row.beveragesJson = beverages.value();
    row.photoPath = RowCoding::nonEmpty(guest.photoPath);
    row.documentsJson = documentsText.value();
    row.createdAt = guest.createdAt;
    row.updatedAt = Clock::now();
    // Comes last because the row is moved away here; a field set afterwards would not reach the
    // result.
    return RowCoding::encodable(std::move(row));
}

// Keeps "no documents" apart from "not a documents text": "[]" gives an empty list, while "{}" or
// broken JSON gives no value. Callers that treat both alike, as fromRow does, have to supply the
// fallback themselves.
std::optional<QList<GuestDocument>> decodeGuestDocuments(const QString &text)
{
    const Result<QJsonValue> parsed = parseJSON(text.toUtf8());
    if (!parsed || !parsed->isArray())
        return std::nullopt;
    QList<GuestDocument> documents;
    for (const QJsonValue &element : parsed->toArray()) {
        // An element that fails to decode is skipped without ending the loop, so [valid, 5, valid]
        // gives two documents in their original order.
        if (auto d = GuestDocument::fromJSON(element, JsonCoding::cache()))
            documents.append(std::move(d).value());
    }
    return documents;
}

// Builds the guest from the row alone, then adds bytes from the existing guest if there is one.
// With a null pointer the second step is skipped and no file bytes are filled in.
GuestProfile fromRow(const SBGuestProfileRow &row, const GuestProfile *existing)
{
    GuestProfile g(RowCoding::uuidOrNew(row.vesselId));
    g.id = RowCoding::uuidOrNew(row.id);
    g.firstName = row.firstName;
    g.lastName = row.lastName;
    g.title = row.title;
    g.nationality = row.nationality;
    g.dateOfBirth = row.dateOfBirth;
    g.phone = row.phone;
    g.email = row.email;
    g.passportNumber = row.passportNumber.value_or(QString());
    g.passportCountry = row.passportCountry.value_or(QString());
    g.passportExpiry = row.passportExpiry;
    g.isVIP = row.isVip;
    g.partyGroup = row.partyGroup;
    g.likes = row.likes;
    g.dislikes = row.dislikes;
    g.notes = row.notes;
    g.medical = row.medical;
    // The group type has to be named at each call, since it appears only in the return type and
    // cannot be deduced from the text.
    g.food = groupFromText<GuestFoodPreferences>(row.foodJson);
    g.allergies = groupFromText<GuestAllergyInfo>(row.allergiesJson);
    g.watersports = groupFromText<GuestWatersportsPrefs>(row.watersportsJson);
    g.sundries = groupFromText<GuestSundriesPrefs>(row.sundriesJson);
    g.beverages = groupFromText<GuestBeveragePrefs>(row.beveragesJson);
    g.photoPath = row.photoPath.value_or(QString());
    // Two fallbacks meet here: a null column is read as "[]", and a text that is not an array
    // gives an empty list as well.
    g.documents = decodeGuestDocuments(row.documentsJson.value_or(u"[]"_s)).value_or(QList<GuestDocument>());
    g.createdAt = row.createdAt;
    g.updatedAt = row.updatedAt;
    // Bytes held in memory never travel: keep them where the row still names the same stored file.
    if (existing) {
        // Two empty paths also count as equal, so a photo that exists only in memory, with no
        // stored path yet, is kept when the row has no path either.
        if (existing->photoPath == g.photoPath)
            g.photoData = existing->photoData;
        // Walks the row's documents, not the local ones, so a document known only locally is not
        // added to the result.
        for (GuestDocument &d : g.documents) {
            for (const GuestDocument &local : existing->documents) {
                // Both the id and the path must match. A document with the same id but a new path
                // refers to another stored file, and the old bytes would no longer belong to it.
                if (local.id == d.id && local.documentPath == d.documentPath) {
                    d.documentData = local.documentData;
                    // The first match wins; later local documents with the same id and path are
                    // not looked at.
                    break;
                }
            }
        }
    }
    return g;
}
