#pragma once

#include "app/ui/EmptyState.h"

#include <QWidget>

#include <functional>

class AppViewModel;
class UserDefaults;

// The screens the content view shows before the main layout: welcome (signed out), the terms of
// use, first-run onboarding and the feature tour over them. They belong to the sign-in screens,
// which register them with the shell (Shell::registerGateScreens); a shell without them (its own
// tests) shows plain placeholders that let the gates be passed (accept or decline the terms,
// finish onboarding).
struct GateScreens {
    std::function<QWidget *(AppViewModel &store)> welcome;
    std::function<QWidget *(std::function<void()> accept, std::function<void()> decline)> terms;
    // `finish` ends onboarding; `promptChangePassword` raises the change-password sheet.
    std::function<QWidget *(
        AppViewModel &store, std::function<void()> finish, std::function<void()> promptChangePassword)>
        onboarding;
    // The feature tour overlay, given the defaults it records its end in; none: no tour is shown.
    std::function<QWidget *(UserDefaults &defaults, std::function<void()> close)> featureTour;

    static GateScreens placeholders();
};

// A centred page of the gates while their real screens are missing: a title, a line of text and
// optional buttons.
class GatePlaceholder : public ui::EmptyState {
    Q_OBJECT
public:
    GatePlaceholder(const QString &title, const QString &message, QWidget *parent = nullptr);
    // Adds a button under the text; `primary` draws it in the accent colour.
    void addAction(const QString &text, std::function<void()> run, bool primary = false);
};
