#include "platform/UserKeyPrefix.h"

#include "platform/UserDefaults.h"

using namespace Qt::Literals::StringLiterals;

namespace UserKeyPrefix {

QString userPart(const UserDefaults &defaults)
{
    // An empty id would make keys that begin with "_" and belong to nobody; it is no sign-in.
    const std::optional<QString> stored = defaults.string(QString::fromLatin1(signedInUserKey));
    return stored && !stored->isEmpty() ? *stored : u"local"_s;
}

QString key(const UserDefaults &defaults, const QString &name)
{
    return userPart(defaults) + u'_' + name;
}

void adoptPlainKeys(UserDefaults &defaults, const QStringList &names)
{
    for (const QString &name : names) {
        if (!defaults.contains(name))
            continue;
        const QString target = key(defaults, name);
        if (!defaults.contains(target) && !defaults.setValue(target, defaults.value(name)))
            continue; // kept where it is until it can be moved
        defaults.remove(name);
    }
}

} // namespace UserKeyPrefix
