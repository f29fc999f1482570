#include "model/AppVersion.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

void AppVersion::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("version"_L1, version);
    w.field("buildNumber"_L1, buildNumber);
    w.field("releaseDate"_L1, releaseDate);
    w.field("releaseNotes"_L1, releaseNotes);
    w.field("downloadURL"_L1, downloadURL);
    w.field("mandatory"_L1, mandatory);
    w.endObject();
}

Result<AppVersion> AppVersion::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    AppVersion v;
    v.version = r.text("version"_L1);
    v.buildNumber = r.text("buildNumber"_L1);
    v.releaseDate = r.text("releaseDate"_L1);
    v.releaseNotes = r.text("releaseNotes"_L1);
    v.downloadURL = r.text("downloadURL"_L1);
    v.mandatory = r.boolean("mandatory"_L1);
    if (r.failed())
        return r.error();
    return v;
}
