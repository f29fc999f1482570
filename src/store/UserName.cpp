/*
 * Looks up the user's name in the store's display name first and in the defaults after it. Values
 * are trimmed, so blanks count as absent and the next source is tried. fillDisplayName() copies
 * the onboarding name into the store under the same rule.
 */
#include "store/UserName.h"

#include "cloud/SessionStore.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"
#include "store/AppViewModel.h"

using namespace Qt::Literals::StringLiterals;

namespace UserName {

QString onboardingProfileKey(const UserDefaults &defaults, const QString &field)
{
    // With user part "u1" and field "phone" the key is "userProfile_u1_phone".
    return u"userProfile_"_s + UserKeyPrefix::userPart(defaults) + u'_' + field;
}

QString given(const AppViewModel &store)
{
    if (const QString display = store.displayName().trimmed(); !display.isEmpty())
        return display;
    const UserDefaults &defaults = store.defaults();
    return defaults.string(onboardingProfileKey(defaults, u"fullName"_s)).value_or(QString()).trimmed();
}

QString shown(const AppViewModel &store)
{
    if (const QString name = given(store); !name.isEmpty())
        return name;
    return store.defaults().string(SessionStore::userEmailKey).value_or(QString()).trimmed();
}

void fillDisplayName(AppViewModel &store)
{
    if (!store.displayName().trimmed().isEmpty())
        return;
    const UserDefaults &defaults = store.defaults();
    const QString onboarding
        = defaults.string(onboardingProfileKey(defaults, u"fullName"_s)).value_or(QString()).trimmed();
    if (!onboarding.isEmpty())
        store.setDisplayName(onboarding);
}

} // namespace UserName
