#include "model/AccountMember.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

bool AccountMember::overrideWithholds(AppTabPermissionKey module) const
{
    const auto it = moduleOverrides.constFind(module);
    return it != moduleOverrides.cend() && (*it == ModuleAccess::readOnly || *it == ModuleAccess::hidden);
}

bool AccountMember::canAdd(AppTabPermissionKey module) const
{
    if (isOwner)
        return true;
    if (overrideWithholds(module))
        return false;
    return role == TeamRole::admin || role == TeamRole::editor;
}

bool AccountMember::canEdit(AppTabPermissionKey module) const
{
    return canAdd(module);
}

bool AccountMember::canDelete(AppTabPermissionKey module) const
{
    if (isOwner)
        return true;
    if (overrideWithholds(module))
        return false;
    return role == TeamRole::admin;
}

void AccountMember::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("accountId"_L1, accountId);
    w.optionalField("userId"_L1, userId);
    w.optionalField("invitedEmail"_L1, invitedEmail);
    w.field("name"_L1, name);
    w.field("role"_L1, role);
    w.field("isOwner"_L1, isOwner);
    w.field("isActive"_L1, isActive);
    w.key("moduleOverrides"_L1);
    w.beginArray();
    for (auto it = moduleOverrides.cbegin(); it != moduleOverrides.cend(); ++it) {
        w.value(it.key());
        w.value(it.value());
    }
    w.endArray();
    w.field("createdAt"_L1, createdAt);
    w.endObject();
}

Result<AccountMember> AccountMember::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    AccountMember m;
    m.id = r.uuid("id"_L1);
    m.accountId = r.uuid("accountId"_L1);
    m.userId = r.optionalUuid("userId"_L1);
    m.invitedEmail = r.optionalText("invitedEmail"_L1);
    m.name = r.text("name"_L1);
    m.role = teamRoleFromStoredText(r.text("role"_L1));
    m.isOwner = r.boolean("isOwner"_L1);
    m.isActive = r.boolean("isActive"_L1);

    const QList<QString> pairs = r.textList("moduleOverrides"_L1);
    if (pairs.size() % 2 != 0)
        r.fail("moduleOverrides"_L1, QStringLiteral("expected module and access texts in pairs"));
    for (qsizetype i = 0; !r.failed() && i + 1 < pairs.size(); i += 2) {
        const auto module = fromRawValue<AppTabPermissionKey>(pairs.at(i));
        const auto access = fromRawValue<ModuleAccess>(pairs.at(i + 1));
        if (!module)
            r.fail("moduleOverrides"_L1, QStringLiteral("\"%1\" is not a module").arg(pairs.at(i)));
        else if (!access)
            r.fail("moduleOverrides"_L1, QStringLiteral("\"%1\" is not an access").arg(pairs.at(i + 1)));
        // A second entry for one module could silently loosen the first; the map allows only one.
        else if (m.moduleOverrides.contains(*module))
            r.fail("moduleOverrides"_L1, QStringLiteral("\"%1\" appears twice").arg(pairs.at(i)));
        else
            m.moduleOverrides.insert(*module, *access);
    }

    m.createdAt = r.date("createdAt"_L1);
    if (r.failed())
        return r.error();
    return m;
}
