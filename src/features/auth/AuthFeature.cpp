#include "features/auth/AuthFeature.h"

#include "app/AboutWindow.h"
#include "app/AppTab.h"
#include "app/ContentView.h"
#include "app/CorvantaApp.h"
#include "app/GateScreens.h"
#include "app/MainWindow.h"
#include "app/TabRouter.h"
#include "features/auth/ChangePasswordView.h"
#include "features/auth/FeatureTourView.h"
#include "features/auth/OnboardingView.h"
#include "features/auth/PantryView.h"
#include "features/auth/PasswordResetSheet.h"
#include "features/auth/TermsAcceptanceView.h"
#include "features/auth/WelcomeView.h"

#include <QUrl>

GateScreens authGateScreens()
{
    GateScreens screens;
    screens.welcome = [](AppViewModel &store) -> QWidget * { return new WelcomeView(store); };
    screens.terms = [](std::function<void()> accept, std::function<void()> decline) -> QWidget * {
        return new TermsAcceptanceView(std::move(accept), std::move(decline));
    };
    screens.onboarding = [](AppViewModel &store, std::function<void()> finish,
                             std::function<void()> promptChangePassword) -> QWidget * {
        return new OnboardingView(
            store,
            [finish = std::move(finish)](bool show) {
                if (!show)
                    finish();
            },
            [prompt = std::move(promptChangePassword)](bool show) {
                if (show)
                    prompt();
            });
    };
    screens.featureTour = [](UserDefaults &defaults, std::function<void()> close) -> QWidget * {
        return new FeatureTourView(defaults, std::move(close));
    };
    return screens;
}

void registerAuthFeature()
{
    GateScreens::install(authGateScreens());
    ContentView::registerSheet(
        ContentView::Sheet::changePassword, [](AppViewModel &, std::function<void()> close) -> QWidget * {
            return new ChangePasswordView(std::move(close));
        });
    TabRouter::registerScreen(AppTab::pantry, [](AppViewModel &) -> QWidget * { return new PantryView; });
    CorvantaApp::setOpenURLHandler(
        [](const QUrl &url, MainWindow &window) { PasswordResetSheet::openURL(url, window); });
}
