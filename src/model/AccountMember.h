#pragma once

#include "model/AppTabPermissionKey.h"
#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/ModuleAccess.h"
#include "model/Result.h"
#include "model/TeamRole.h"

#include <QDateTime>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// One membership of an account (a team): who the member is, the role, and per-module overrides.
//
// The rights rules are what every feature screen asks before it offers adding, editing or
// deleting. They only decide what the client shows; the server enforces the same rights on its
// own and must never rely on these answers. Overrides can take rights away, never grant them, and
// `isActive` plays no part in the rules (an inactive membership is never resolved in the first
// place). Members are not part of the local cache.
struct AccountMember {
    QUuid id = QUuid::createUuid();
    QUuid accountId;
    std::optional<QUuid> userId;
    std::optional<QString> invitedEmail;
    QString name;
    // Fewest rights until a role is given.
    TeamRole role = TeamRole::viewOnly;
    bool isOwner = false;
    bool isActive = true;
    // Keyed by module, so one entry per module and equality by content.
    QMap<AppTabPermissionKey, ModuleAccess> moduleOverrides;
    QDateTime createdAt = Clock::now();

    bool canAdd(AppTabPermissionKey module) const;
    bool canEdit(AppTabPermissionKey module) const;
    bool canDelete(AppTabPermissionKey module) const;
    // The invitation has not been taken up yet: no user is linked.
    bool isInvitePending() const { return !userId.has_value(); }

    // "moduleOverrides" is a flat array of texts: module raw text, then access raw text, per entry.
    void toJSON(JsonWriter &writer) const;
    // Strict; a role text that names no role reads as view only (see teamRoleFromStoredText).
    static Result<AccountMember> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const AccountMember &, const AccountMember &) = default;

private:
    bool overrideWithholds(AppTabPermissionKey module) const;
};
