/*
 * Gives a crew member's display names, picks out certificates by expiry, and converts the record
 * between memory and JSON. The whole record passes through toJSON and fromJSON, where one required
 * value that cannot be read rejects the member. The cloud pieces, certificates and extended
 * profile, travel as separate texts and are read leniently. Both writers share one helper for the
 * profile fields, but the strict and the lenient reader each spell out the keys, so a new profile
 * field belongs in the helper, in both readers and in qHash.
 */
#include "model/CrewMember.h"

#include "model/Clock.h"
#include "model/HashSupport.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "model/TextSupport.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

// The fields not listed keep the initial values from the class, so each member built here gets its
// own random id, and two built from the same arguments are not equal. Inside the parentheses the
// names mean the parameters, which is why the moves take from the arguments and not from the
// members.
CrewMember::CrewMember(QUuid vesselID, QString firstName, QString lastName, CrewRole role)
    : vesselID(vesselID), firstName(std::move(firstName)), lastName(std::move(lastName)), role(role)
{
}

namespace {

// Spaces and tabs, but not line breaks.
bool isBlank(QChar c)
{
    // Unicode files the tab under control characters, so it needs its own test. The category also
    // takes in the no-break space and other wide or narrow spaces, not just U+0020.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Used instead of QString::trimmed, which would strip line breaks at the ends as well.
QString trimmedOfBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Both loops stop where the two ends meet. For text of three blanks, begin runs to 3, the
    // second loop does not start, and the slice is empty.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// The extended-profile fields in their order; written inside the record's own object and as the
// separate extended-profile object, which must never drift apart.
void writeExtendedProfileFields(JsonWriter &w, const CrewMember &m)
{
    // The caller must have opened an object and must close it; only keys are added here. The key
    // texts have to match those in fromJSON and readExtendedProfile exactly.
    w.field("placeOfBirth"_L1, m.placeOfBirth);
    w.field("maritalStatus"_L1, m.maritalStatus);
    w.field("gender"_L1, m.gender);
    w.field("passportCountry"_L1, m.passportCountry);
    w.field("passportNumber"_L1, m.passportNumber);
    w.optionalField("passportExpiry"_L1, m.passportExpiry);
    w.field("driverLicenseNumber"_L1, m.driverLicenseNumber);
    w.field("driverLicenseState"_L1, m.driverLicenseState);
    w.optionalField("driverLicenseExpiry"_L1, m.driverLicenseExpiry);
    w.field("taxIdCountry"_L1, m.taxIdCountry);
    w.field("taxIdType"_L1, m.taxIdType);
    w.field("taxIdNumber"_L1, m.taxIdNumber);
    w.field("seafarerIdNumber"_L1, m.seafarerIdNumber);
    w.optionalField("seafarerIdExpiry"_L1, m.seafarerIdExpiry);
    w.optionalField("dateOfHire"_L1, m.dateOfHire);
    w.field("employmentType"_L1, m.employmentType);
    w.field("employmentStatus"_L1, m.employmentStatus);
    // JSON has no form for NaN or infinity, so the two pay amounts can put the writer into its
    // failed state. extendedProfileJSON checks for that after writing.
    w.field("dayRate"_L1, m.dayRate);
    w.field("annualSalary"_L1, m.annualSalary);
    w.field("currency"_L1, m.currency);
    w.optionalField("separationDate"_L1, m.separationDate);
    w.field("separationReason"_L1, m.separationReason);
    w.field("homeStreet"_L1, m.homeStreet);
    w.field("homeCity"_L1, m.homeCity);
    w.field("homeState"_L1, m.homeState);
    w.field("homePostal"_L1, m.homePostal);
    w.field("homeCountry"_L1, m.homeCountry);
    w.field("nokName"_L1, m.nokName);
    w.field("nokRelationship"_L1, m.nokRelationship);
    w.field("nokPhone"_L1, m.nokPhone);
    w.field("nokEmail"_L1, m.nokEmail);
    w.field("nokAddress"_L1, m.nokAddress);
    w.field("bankAccountHolder"_L1, m.bankAccountHolder);
    w.field("bankName"_L1, m.bankName);
    w.field("bankAccountNumber"_L1, m.bankAccountNumber);
    w.field("bankRoutingNumber"_L1, m.bankRoutingNumber);
    w.field("bankSwift"_L1, m.bankSwift);
    w.field("bankIban"_L1, m.bankIban);
}

} // namespace

QString CrewMember::fullName() const
{
    // Trimming after joining covers a missing name: an empty first name and "Silva" give " Silva",
    // then "Silva". Two empty names leave a single space, which trims to nothing and becomes
    // "Unknown". Blanks between the names are kept as they are.
    const QString name = trimmedOfBlanks(firstName + u' ' + lastName);
    return name.isEmpty() ? u"Unknown"_s : name;
}

QString CrewMember::initials() const
{
    // An empty name adds nothing, so a single name gives one letter. A name that starts with a
    // space contributes that space, since fullName's trimming is not applied here.
    const QString letters = (firstCharacter(firstName) + firstCharacter(lastName)).toUpper();
    return letters.isEmpty() ? u"?"_s : letters;
}

QList<CrewCertification> CrewMember::expiredCertifications() const
{
    QList<CrewCertification> out;
    for (const CrewCertification &c : certifications) {
        // The optional is tested before it is read, so a certificate without a day count is
        // skipped. A count of -1 is listed here; 0 is not and falls to expiringCertifications.
        if (const auto days = c.daysUntilExpiry(); days && *days < 0)
            out.append(c);
    }
    return out;
}

QList<CrewCertification> CrewMember::expiringCertifications() const
{
    QList<CrewCertification> out;
    for (const CrewCertification &c : certifications) {
        // Both limits are included: 0 and 30 are listed, 31 is not. Negative counts belong to
        // expiredCertifications, so one day count can never satisfy both tests.
        if (const auto days = c.daysUntilExpiry(); days && *days >= 0 && *days <= 30)
            out.append(c);
    }
    return out;
}

void CrewMember::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("firstName"_L1, firstName);
    w.field("lastName"_L1, lastName);
    w.field("role"_L1, role);
    w.field("nationality"_L1, nationality);
    w.optionalField("dateOfBirth"_L1, dateOfBirth);
    w.field("phone"_L1, phone);
    w.field("email"_L1, email);
    w.field("emergencyName"_L1, emergencyName);
    w.field("emergencyPhone"_L1, emergencyPhone);
    w.optionalField("embarkDate"_L1, embarkDate);
    w.optionalField("disembarkDate"_L1, disembarkDate);
    w.field("isActive"_L1, isActive);
    w.field("notes"_L1, notes);
    w.objectArrayField("certifications"_L1, certifications);
    // The profile keys sit at the same level as the name and role, not in a nested object, and
    // fromJSON looks for them there.
    writeExtendedProfileFields(w, *this);
    w.endObject();
}

// Fields are read one after another without a check in between, and the outcome is decided once at
// the end. Because the reading is strict, making a new key required here turns every record stored
// without it into an error.
Result<CrewMember> CrewMember::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    CrewMember m;
    // A default member already carries a random id, so the stored one must replace it for the
    // person to remain the same record after loading.
    m.id = r.uuid("id"_L1);
    m.vesselID = r.uuid("vesselID"_L1);
    m.firstName = r.text("firstName"_L1);
    m.lastName = r.text("lastName"_L1);
    m.role = r.enumeration<CrewRole>("role"_L1);
    m.nationality = r.text("nationality"_L1);
    m.dateOfBirth = r.optionalDate("dateOfBirth"_L1);
    m.phone = r.text("phone"_L1);
    m.email = r.text("email"_L1);
    m.emergencyName = r.text("emergencyName"_L1);
    m.emergencyPhone = r.text("emergencyPhone"_L1);
    m.embarkDate = r.optionalDate("embarkDate"_L1);
    m.disembarkDate = r.optionalDate("disembarkDate"_L1);
    m.isActive = r.boolean("isActive"_L1);
    m.notes = r.text("notes"_L1);

    // The list itself is required, but its certificates are read one by one and leniently: a
    // damaged certificate never makes the member (and with it the whole crew list) unreadable, and
    // an element that is not even an object is dropped while the others are kept.
    const QJsonValue certs = r.find("certifications"_L1);
    // A missing key, a null and a value of another type are told apart so that the error names the
    // actual cause. An empty array passes and gives a member without certificates.
    if (certs.isUndefined())
        r.fail("certifications"_L1, u"missing"_s);
    else if (certs.isNull())
        r.fail("certifications"_L1, u"null where a value is required"_s);
    else if (!certs.isArray())
        r.fail("certifications"_L1, u"expected an array"_s);
    else {
        for (const QJsonValue &element : certs.toArray()) {
            // A certificate that fails is skipped without telling the reader, so r.failed() stays
            // unaffected. Of three elements whose second is a plain number, the first and third
            // are kept in their order.
            if (auto c = CrewCertification::fromJSON(element, coding))
                m.certifications.append(std::move(c).value());
        }
    }

    m.placeOfBirth = r.text("placeOfBirth"_L1);
    m.maritalStatus = r.enumeration<CrewMaritalStatus>("maritalStatus"_L1);
    m.gender = r.text("gender"_L1);
    m.passportCountry = r.text("passportCountry"_L1);
    m.passportNumber = r.text("passportNumber"_L1);
    m.passportExpiry = r.optionalDate("passportExpiry"_L1);
    m.driverLicenseNumber = r.text("driverLicenseNumber"_L1);
    m.driverLicenseState = r.text("driverLicenseState"_L1);
    m.driverLicenseExpiry = r.optionalDate("driverLicenseExpiry"_L1);
    m.taxIdCountry = r.text("taxIdCountry"_L1);
    m.taxIdType = r.enumeration<CrewTaxIDType>("taxIdType"_L1);
    m.taxIdNumber = r.text("taxIdNumber"_L1);
    m.seafarerIdNumber = r.text("seafarerIdNumber"_L1);
    m.seafarerIdExpiry = r.optionalDate("seafarerIdExpiry"_L1);
    m.dateOfHire = r.optionalDate("dateOfHire"_L1);
    m.employmentType = r.enumeration<CrewEmploymentType>("employmentType"_L1);
    m.employmentStatus = r.enumeration<CrewEmploymentStatus>("employmentStatus"_L1);
    m.dayRate = r.number("dayRate"_L1);
    m.annualSalary = r.number("annualSalary"_L1);
    m.currency = r.text("currency"_L1);
    m.separationDate = r.optionalDate("separationDate"_L1);
    m.separationReason = r.text("separationReason"_L1);
    m.homeStreet = r.text("homeStreet"_L1);
    m.homeCity = r.text("homeCity"_L1);
    m.homeState = r.text("homeState"_L1);
    m.homePostal = r.text("homePostal"_L1);
    m.homeCountry = r.text("homeCountry"_L1);
    m.nokName = r.text("nokName"_L1);
    m.nokRelationship = r.text("nokRelationship"_L1);
    m.nokPhone = r.text("nokPhone"_L1);
    m.nokEmail = r.text("nokEmail"_L1);
    m.nokAddress = r.text("nokAddress"_L1);
    m.bankAccountHolder = r.text("bankAccountHolder"_L1);
    m.bankName = r.text("bankName"_L1);
    m.bankAccountNumber = r.text("bankAccountNumber"_L1);
    m.bankRoutingNumber = r.text("bankRoutingNumber"_L1);
    m.bankSwift = r.text("bankSwift"_L1);
    m.bankIban = r.text("bankIban"_L1);
    // Until this check the member may be only partly filled, so it must not be handed out earlier.
    // On failure it is discarded and just the error goes back.
    if (r.failed())
        return r.error();
    return m;
}

std::optional<QByteArray> CrewMember::certificationsCloudJSON() const
{
    QList<CrewCertification> withoutBytes = certifications;
    // Works on a copy: looping over it by mutable reference detaches the shared list, so the
    // member's own certificates keep their attachment bytes.
    for (CrewCertification &c : withoutBytes)
        c.documentData.reset();
    return encodeJSONArray(withoutBytes, JsonCoding::cloud());
}

void CrewMember::writeExtendedProfile(JsonWriter &w) const
{
    w.beginObject();
    writeExtendedProfileFields(w, *this);
    // Added here and not in the shared helper because toJSON already writes this key among the
    // basic fields; in the helper it would appear twice in the full record.
    w.optionalField("dateOfBirth"_L1, dateOfBirth);
    w.endObject();
}

std::optional<QByteArray> CrewMember::extendedProfileJSON(JsonCoding coding) const
{
    JsonWriter w(coding);
    writeExtendedProfile(w);
    // Checked before the data is taken, so a text with an unwritable value never reaches the
    // caller.
    if (w.failed())
        return std::nullopt;
    return w.takeData();
}

Result<QList<CrewCertification>> CrewMember::certificationsFromCloudJSON(const QByteArray &text)
{
    Result<QJsonValue> parsed = parseJSON(text);
    if (!parsed)
        return parsed.error();
    // An empty array is a success with an empty list, which lets the caller tell "no certificates"
    // from "unreadable text".
    if (!parsed->isArray())
        return DecodingError {QString(), u"expected an array"_s};
    QList<CrewCertification> out;
    for (const QJsonValue &element : parsed->toArray()) {
        // Texts made by certificationsCloudJSON carry no attachment bytes, so replacing a member's
        // certificates with this list loses the bytes held there.
        if (auto c = CrewCertification::fromJSON(element, JsonCoding::cloud()))
            out.append(std::move(c).value());
    }
    return out;
}

// The result is reversed compared with Result: a filled optional is the error, an empty one means
// success. Parsing comes first, so a text that is not JSON changes no field.
std::optional<DecodingError> CrewMember::readExtendedProfile(const QByteArray &text, JsonCoding coding)
{
    Result<QJsonValue> parsed = parseJSON(text);
    if (!parsed)
        return parsed.error();
    return readExtendedProfile(parsed.value(), coding);
}

std::optional<DecodingError> CrewMember::readExtendedProfile(const QJsonValue &value, JsonCoding coding)
{
    // The only way to fail, placed before the first assignment so that an error leaves the member
    // as it was.
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    // From here on each profile field is overwritten, even when its key is absent: a member with a
    // next-of-kin phone loses it if the object has no "nokPhone". Names, role and certificates are
    // not touched.
    placeOfBirth = r.text("placeOfBirth"_L1);
    maritalStatus = r.enumeration("maritalStatus"_L1, CrewMaritalStatus::unspecified);
    gender = r.text("gender"_L1);
    passportCountry = r.text("passportCountry"_L1);
    passportNumber = r.text("passportNumber"_L1);
    passportExpiry = r.optionalDate("passportExpiry"_L1);
    driverLicenseNumber = r.text("driverLicenseNumber"_L1);
    driverLicenseState = r.text("driverLicenseState"_L1);
    driverLicenseExpiry = r.optionalDate("driverLicenseExpiry"_L1);
    taxIdCountry = r.text("taxIdCountry"_L1);
    taxIdType = r.enumeration("taxIdType"_L1, CrewTaxIDType::other);
    taxIdNumber = r.text("taxIdNumber"_L1);
    seafarerIdNumber = r.text("seafarerIdNumber"_L1);
    seafarerIdExpiry = r.optionalDate("seafarerIdExpiry"_L1);
    dateOfHire = r.optionalDate("dateOfHire"_L1);
    employmentType = r.enumeration("employmentType"_L1, CrewEmploymentType::fullTime);
    employmentStatus = r.enumeration("employmentStatus"_L1, CrewEmploymentStatus::active);
    dayRate = r.number("dayRate"_L1);
    annualSalary = r.number("annualSalary"_L1);
    // The fallbacks given here and for the enumerations repeat the initial values in the class, so
    // a member read from an empty object has the same profile as a new one. Change them together.
    currency = r.text("currency"_L1, u"USD"_s);
    separationDate = r.optionalDate("separationDate"_L1);
    separationReason = r.text("separationReason"_L1);
    homeStreet = r.text("homeStreet"_L1);
    homeCity = r.text("homeCity"_L1);
    homeState = r.text("homeState"_L1);
    homePostal = r.text("homePostal"_L1);
    homeCountry = r.text("homeCountry"_L1);
    nokName = r.text("nokName"_L1);
    nokRelationship = r.text("nokRelationship"_L1);
    nokPhone = r.text("nokPhone"_L1);
    nokEmail = r.text("nokEmail"_L1);
    nokAddress = r.text("nokAddress"_L1);
    bankAccountHolder = r.text("bankAccountHolder"_L1);
    bankName = r.text("bankName"_L1);
    bankAccountNumber = r.text("bankAccountNumber"_L1);
    bankRoutingNumber = r.text("bankRoutingNumber"_L1);
    bankSwift = r.text("bankSwift"_L1);
    bankIban = r.text("bankIban"_L1);
    // Belongs to the basic record too, so a profile without a birth date must not erase the one
    // already held.
    if (auto born = r.optionalDate("dateOfBirth"_L1))
        dateOfBirth = born;
    return std::nullopt;
}

// Covers the same fields as the defaulted operator==, so equal members hash alike. Editing any
// field changes the hash, so a member must not be altered while it serves as a key in a hashed
// container. Each step feeds its result into the next as the seed.
size_t qHash(const CrewMember &m, size_t seed)
{
    seed = qHashMulti(seed, m.id, m.vesselID, m.firstName, m.lastName, static_cast<int>(m.role), m.nationality);
    seed = hashOptional(m.dateOfBirth, seed);
    seed = qHashMulti(seed, m.phone, m.email, m.emergencyName, m.emergencyPhone);
    seed = hashOptional(m.embarkDate, seed);
    seed = hashOptional(m.disembarkDate, seed);
    seed = qHashMulti(seed, m.isActive, m.notes, m.certifications, m.placeOfBirth, static_cast<int>(m.maritalStatus),
        m.gender, m.passportCountry, m.passportNumber);
    seed = hashOptional(m.passportExpiry, seed);
    seed = qHashMulti(seed, m.driverLicenseNumber, m.driverLicenseState);
    seed = hashOptional(m.driverLicenseExpiry, seed);
    seed = qHashMulti(seed, m.taxIdCountry, static_cast<int>(m.taxIdType), m.taxIdNumber, m.seafarerIdNumber);
    seed = hashOptional(m.seafarerIdExpiry, seed);
    seed = hashOptional(m.dateOfHire, seed);
    seed = qHashMulti(seed, static_cast<int>(m.employmentType), static_cast<int>(m.employmentStatus), m.dayRate,
        m.annualSalary, m.currency);
    seed = hashOptional(m.separationDate, seed);
    seed = qHashMulti(seed, m.separationReason, m.homeStreet, m.homeCity, m.homeState, m.homePostal, m.homeCountry,
        m.nokName, m.nokRelationship, m.nokPhone, m.nokEmail, m.nokAddress);
    return qHashMulti(
        seed, m.bankAccountHolder, m.bankName, m.bankAccountNumber, m.bankRoutingNumber, m.bankSwift, m.bankIban);
}
