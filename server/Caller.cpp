/*
 * Derives rights from membership, ownership, role and module overrides; canWrite() and canDelete()
 * each need both a role check and moduleWritable().
 */
#include "Caller.h"

using namespace Qt::Literals::StringLiterals;

bool Caller::isAccountAdmin() const
{
    return hasAccount() && (isOwner || role == "admin"_L1);
}

bool Caller::isViewOnly() const
{
    if (!hasAccount())
        return true;
    if (isOwner)
        return false;
    return role != "admin"_L1 && role != "editor"_L1;
}

bool Caller::moduleWritable(const char *module) const
{
    if (!module || isOwner)
        return true;
    // A module without an override reads as an empty string here and so stays writable.
    const QString value = overrides.value(QLatin1StringView(module)).toString();
    return value != "readOnly"_L1 && value != "hidden"_L1;
}

bool Caller::canWrite(const char *module) const
{
    return !isViewOnly() && moduleWritable(module);
}

bool Caller::canDelete(const char *module) const
{
    return isAccountAdmin() && moduleWritable(module);
}
