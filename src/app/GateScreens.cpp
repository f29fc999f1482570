#include "app/GateScreens.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"

using namespace Qt::Literals::StringLiterals;

GatePlaceholder::GatePlaceholder(const QString &title, const QString &message, QWidget *parent)
    : ui::EmptyState(u"helm"_s, title, message, parent)
{
    setSpacing(16);
    setSymbolStyle(54, ui::ColorRole::accentText);
    titleLabel()->setObjectName(u"gateTitle"_s);
    setTitleStyle(ui::Text::hero);
    messageLabel()->setObjectName(u"gateMessage"_s);
    setMessageStyle(ui::Text::body);
    setMessageWidth(460);
}

void GatePlaceholder::addAction(const QString &text, std::function<void()> run, bool primary)
{
    ui::PillButton *button = ui::EmptyState::addAction(text, primary);
    button->setDefault(primary);
    connect(button, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
}

GateScreens GateScreens::placeholders()
{
    GateScreens screens;
    screens.welcome = [](AppViewModel &) -> QWidget * {
        return new GatePlaceholder(u"Welcome to Corvanta"_s,
            u"Signing in comes with the sign-in screens. Until then, a session stored on this computer is "
            "resumed when the window opens."_s);
    };
    screens.terms = [](std::function<void()> accept, std::function<void()> decline) -> QWidget * {
        auto *page = new GatePlaceholder(u"Terms of Use"_s,
            u"The full terms of use come with the sign-in screens. Accept them to continue, or decline to "
            "sign out."_s);
        page->addAction(u"Decline"_s, std::move(decline));
        page->addAction(u"Accept"_s, std::move(accept), true);
        return page;
    };
    screens.onboarding = [](AppViewModel &, std::function<void()> finish, std::function<void()>) -> QWidget * {
        auto *page = new GatePlaceholder(u"Welcome aboard"_s,
            u"First-run setup comes with the sign-in screens. Continue to add your first vessel from the "
            "main window."_s);
        page->addAction(u"Continue"_s, std::move(finish), true);
        return page;
    };
    return screens;
}
