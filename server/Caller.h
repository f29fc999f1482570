#pragma once

#include <QJsonObject>
#include <QString>

// The signed-in user behind a request and its one active membership (if any). Rights questions
// are answered here so every endpoint applies the same rules: an unknown role text counts as
// view only, the owner has every right, a "readOnly" or "hidden" module override takes away
// writes in that module.
struct Caller {
    QString userId;
    QString email;
    bool emailConfirmed = false; // the owner of the address followed a link mailed to it
    QString sessionId;
    QString accountId; // empty when the user has no active membership
    QString memberId;
    QString role;
    bool isOwner = false;
    QJsonObject overrides;

    bool hasAccount() const { return !accountId.isEmpty(); }
    bool isAccountAdmin() const;
    bool isViewOnly() const;
    bool moduleWritable(const char *module) const;
    bool canWrite(const char *module) const;
    bool canDelete(const char *module) const;
};
