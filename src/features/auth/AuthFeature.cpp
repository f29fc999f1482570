/*
 * Plugs the sign-in screens into a shell: registration hands over factories for the gate screens
 * and the change-password sheet, and a handler for links. No view is built at registration; each
 * factory creates its view when it is called.
 */
#include "features/auth/AuthFeature.h"

#include "app/GateScreens.h"
#include "app/SheetNames.h"
#include "app/Shell.h"
#include "features/auth/ChangePasswordView.h"
#include "features/auth/FeatureTourView.h"
#include "features/auth/OnboardingView.h"
#include "features/auth/PasswordResetSheet.h"
#include "features/auth/TermsAcceptanceView.h"
#include "features/auth/WelcomeView.h"

#include <QUrl>

GateScreens AuthFeature::gateScreens()
{
    GateScreens screens;
    screens.welcome = [](AppViewModel &store) -> QWidget * { return new WelcomeView(store); };
    screens.terms = [](std::function<void()> accept, std::function<void()> decline) -> QWidget * {
        return new TermsAcceptanceView(std::move(accept), std::move(decline));
    };
    // OnboardingView reports through callbacks that carry a show flag, while the gate supplies
    // plain ones. The first adapter calls finish only on false, the second calls prompt only on
    // true; the opposite values are ignored.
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

void AuthFeature::registerWith(Shell &shell)
{
    shell.registerGateScreens(gateScreens());
    shell.registerSheet(SheetName::changePassword, QStringLiteral("Change Password"),
        [](Shell &, const Shell::SheetRequest &request) -> QWidget * { return new ChangePasswordView(request.close); });
    // The window is looked up when a link arrives, not at registration. With no window the handler
    // returns false without trying the link. The captured shell must outlive the handler.
    shell.registerLinkHandler([&shell](const QUrl &url) {
        QWidget *window = shell.window();
        return window && PasswordResetSheet::openURL(url, *window);
    });
}
