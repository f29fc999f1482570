#pragma once

#include "HostedProject.h"

#include <QHash>
#include <QString>

// A hosted project with two accounts: A, made by the caller "owner", and B, by "outsider"; other
// callers join A by name. The tests of rights and scoping act as these callers.
struct TwoAccounts {
    HostedProject project;
    QHash<QString, QString> users; // caller name → user id
    QString accountA, accountB;

    // Signs up the two owners and makes their accounts; false unless they are two accounts.
    bool makeAccounts();
    // A new user `caller` (at caller@example.com), invited into account A as `role` by its owner,
    // claims the invitation: the account joined, empty where the invitation or the claim failed.
    QString join(const QString &caller, const QString &role);
};
