/*
 * Turns authentication replies into records of optional fields and writes those records back as
 * JSON. Each fromJSON() wraps its value in a ReplyReader, pulls the members out by key, and checks
 * failed() once at the end, so the record is handed out only if no member was of the wrong type.
 * Nested records go through their own fromJSON(), and their errors travel up through the outer
 * reader.
 */
#include "cloud/AuthResponse.h"

#include "model/JsonReader.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads the optional members of one reply object; the first member of the wrong type fails it.
class ReplyReader {
public:
    explicit ReplyReader(const QJsonValue &value)
    {
        // The error has an empty key because the value itself is wrong, not a member. toObject()
        // then gives an empty object, so the reads that follow find nothing and add no error.
        if (!value.isObject())
            m_error = DecodingError {{}, u"expected an object"_s};
        m_object = value.toObject();
    }

    std::optional<QString> text(QLatin1StringView key) { return read<QString>(key, JsonRead::text, "a text"); }
    std::optional<qint64> integer(QLatin1StringView key) { return read<qint64>(key, JsonRead::integer, "an integer"); }
    template <typename T>
    std::optional<T> record(QLatin1StringView key)
    {
        // Undefined means the key is missing. It is tested together with null before T::fromJSON()
        // runs, since that would reject either as not being an object.
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        Result<T> r = T::fromJSON(v);
        if (!r) {
            // The inner error is re-reported under this object's key: a numeric "id" inside "user"
            // fails the outer record with key "user" and the inner message as the reason.
            fail(key, r.error().message());
            return std::nullopt;
        }
        return std::move(r).value();
    }
    std::optional<AnyCodable> any(QLatin1StringView key)
    {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        // Only the presence of the value is recorded, so this read cannot fail the reply.
        return AnyCodable {};
    }

    bool failed() const { return m_error.has_value(); }
    // Call only after failed() has returned true; the optional is dereferenced unchecked.
    const DecodingError &error() const { return *m_error; }

private:
    template <typename T, typename Convert>
    std::optional<T> read(QLatin1StringView key, Convert convert, const char *typeName)
    {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        // An empty result from `convert` means the wrong type here, because missing and null have
        // already returned above.
        std::optional<T> out = convert(v);
        if (!out)
            fail(key, u"expected "_s + QLatin1StringView(typeName));
        return out;
    }
    void fail(QLatin1StringView key, const QString &reason)
    {
        // The first error is kept, in the order the fields are read rather than their order in the
        // JSON: with both "access_token" and "expires_in" wrong, "access_token" is reported.
        if (!m_error)
            m_error = DecodingError {QString(key), reason};
    }

    QJsonObject m_object;
    std::optional<DecodingError> m_error;
};

} // namespace

void AnyCodable::toJSON(JsonWriter &w) const
{
    // The content was dropped on reading, so any value comes back out as {}.
    w.beginObject();
    w.endObject();
}

void SBUser::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.optionalField("id"_L1, id);
    w.optionalField("email"_L1, email);
    w.optionalField("aud"_L1, aud);
    w.endObject();
}

Result<SBUser> SBUser::fromJSON(const QJsonValue &value)
{
    ReplyReader r(value);
    SBUser out;
    out.id = r.text("id"_L1);
    out.email = r.text("email"_L1);
    out.aud = r.text("aud"_L1);
    if (r.failed())
        return r.error();
    return out;
}

void SBSession::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.optionalField("access_token"_L1, access_token);
    w.optionalField("refresh_token"_L1, refresh_token);
    // The key is written only together with its value, since a key alone would leave the object
    // malformed.
    if (user) {
        w.key("user"_L1);
        user->toJSON(w);
    }
    w.endObject();
}

Result<SBSession> SBSession::fromJSON(const QJsonValue &value)
{
    ReplyReader r(value);
    SBSession out;
    out.access_token = r.text("access_token"_L1);
    out.refresh_token = r.text("refresh_token"_L1);
    out.user = r.record<SBUser>("user"_L1);
    if (r.failed())
        return r.error();
    return out;
}

void AuthResponse::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.optionalField("access_token"_L1, access_token);
    w.optionalField("refresh_token"_L1, refresh_token);
    w.optionalField("token_type"_L1, token_type);
    w.optionalField("expires_in"_L1, expires_in);
    w.optionalField("expires_at"_L1, expires_at);
    if (user) {
        w.key("user"_L1);
        user->toJSON(w);
    }
    if (session) {
        w.key("session"_L1);
        session->toJSON(w);
    }
    if (weak_password) {
        w.key("weak_password"_L1);
        weak_password->toJSON(w);
    }
    w.endObject();
}

Result<AuthResponse> AuthResponse::fromJSON(const QJsonValue &value)
{
    ReplyReader r(value);
    AuthResponse out;
    out.access_token = r.text("access_token"_L1);
    out.refresh_token = r.text("refresh_token"_L1);
    out.token_type = r.text("token_type"_L1);
    out.expires_in = r.integer("expires_in"_L1);
    out.expires_at = r.integer("expires_at"_L1);
    out.user = r.record<SBUser>("user"_L1);
    out.session = r.record<SBSession>("session"_L1);
    out.weak_password = r.any("weak_password"_L1);
    // Checked after all the reads: a failed read returns an empty optional just like an absent
    // key, so only this test tells the two apart.
    if (r.failed())
        return r.error();
    return out;
}
