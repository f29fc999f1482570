#include "app/GateScreens.h"

#include "app/ShellStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

GatePlaceholder::GatePlaceholder(const QString &title, const QString &message, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addStretch(1);
    QLabel *helm = ShellStyle::symbolLabel(u"helm"_s, 54, ShellStyle::accent(), this);
    helm->setAlignment(Qt::AlignHCenter);
    layout->addWidget(helm);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(u"gateTitle"_s);
    titleLabel->setFont(ShellStyle::font(26, QFont::Light));
    titleLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(titleLabel);
    auto *messageLabel = new QLabel(message, this);
    messageLabel->setObjectName(u"gateMessage"_s);
    messageLabel->setFont(ShellStyle::font(13));
    messageLabel->setAlignment(Qt::AlignHCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setMaximumWidth(460);
    messageLabel->setStyleSheet(u"color: %1;"_s.arg(ShellStyle::css(ShellStyle::secondary(this))));
    layout->addWidget(messageLabel, 0, Qt::AlignHCenter);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(10);
    m_buttons->addStretch(1);
    m_buttons->addStretch(1);
    layout->addLayout(m_buttons);
    layout->addStretch(1);
}

void GatePlaceholder::addAction(const QString &text, std::function<void()> run, bool primary)
{
    auto *button = new QPushButton(text, this);
    button->setFont(ShellStyle::font(13, QFont::Medium));
    if (primary) {
        button->setDefault(true);
        button->setStyleSheet(
            u"QPushButton { background: %1; color: white; border: none; border-radius: 6px; padding: 6px 16px; }"_s.arg(
                ShellStyle::css(ShellStyle::accent())));
    }
    connect(button, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
    m_buttons->insertWidget(m_buttons->count() - 1, button);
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
