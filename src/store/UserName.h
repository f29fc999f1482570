#pragma once

#include <QString>

class AppViewModel;
class UserDefaults;

// The signed-in user's own name, as the screens greet them and as the team sees it in what they
// send (an invitation e-mail begins with it). A user who never set a display name in Preferences
// still typed their full name at onboarding, and always has the e-mail address they sign in with,
// so a name shown or sent is never empty while one of them is known.
namespace UserName {

// The key of one entry of the signed-in user's onboarding profile ("fullName", "phone", "role").
QString onboardingProfileKey(const UserDefaults &defaults, const QString &field);

// The display name, else the full name typed at onboarding; empty when the user gave neither.
QString given(const AppViewModel &store);

// given(), else the e-mail address the user signs in with.
QString shown(const AppViewModel &store);

// Makes the full name typed at onboarding the display name while the user has none, so that the
// settings row carries it to the user's other devices and every one of them names the user alike.
// Does nothing when a display name is set or no onboarding name is known.
void fillDisplayName(AppViewModel &store);

} // namespace UserName
