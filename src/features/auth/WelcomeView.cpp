#include "features/auth/WelcomeView.h"

#include "app/ShellStyle.h"
#include "features/auth/AuthView.h"
#include "store/AppViewModel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

WelcomeView::WelcomeView(AppViewModel &vm, SupabaseClient *sb, QWidget *parent)
    : GradientBackground(ShellStyle::rgb(0.05, 0.11, 0.22), ShellStyle::rgb(0.03, 0.07, 0.15), parent), m_vm(vm),
      m_sb(sb)
{
    setObjectName(u"welcomeView"_s);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(28);
    column->addStretch(1);

    auto *brand = new QVBoxLayout;
    brand->setSpacing(14);
    QLabel *compass = ShellStyle::symbolLabel(u"safari"_s, 60, ShellStyle::white(0.9), this, QFont::Thin);
    compass->setAlignment(Qt::AlignCenter);
    brand->addWidget(compass);
    QLabel *title = AuthStyle::label(u"Corvanta Derod Idazava"_s, 30, QFont::Light, Qt::white, this);
    QFont titleFont = title->font();
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    brand->addWidget(title);
    QLabel *tagline = AuthStyle::label(
        u"Professional ruvid management for serious vessel owners"_s, 14, QFont::Normal, ShellStyle::white(0.55), this);
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setWordWrap(true);
    tagline->setContentsMargins(40, 0, 40, 0);
    brand->addWidget(tagline);
    column->addLayout(brand);
    column->addSpacing(20); // a 20-point gap, with the stack's 28 points on either side

    m_button = new QPushButton(u"Sign In"_s, this);
    m_button->setObjectName(u"welcomeSignInButton"_s);
    m_button->setFixedSize(300, 50);
    m_button->setFont(ShellStyle::font(16, QFont::DemiBold));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 12px; }"
                            "QPushButton:pressed { background: %2; }"_s.arg(ShellStyle::css(ShellStyle::accent()),
                                ShellStyle::css(ShellStyle::accent().darker(115))));
    connect(m_button, &QPushButton::clicked, this, [this] { setShowSignIn(true); });
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    column->addStretch(1);

    connect(&m_vm, &AppViewModel::isAuthenticatedChanged, this, [this] {
        if (m_vm.isAuthenticated())
            setShowSignIn(false);
    });
}

void WelcomeView::setShowSignIn(bool show)
{
    if (show == showSignIn())
        return;
    if (!show) {
        m_signIn->close();
        m_signIn = nullptr;
        return;
    }
    m_signIn = new AuthView(m_vm, false, m_sb, this);
    m_signIn->setAttribute(Qt::WA_DeleteOnClose);
    m_signIn->setWindowModality(Qt::WindowModal);
    m_signIn->resize(500, 600);
    m_signIn->open();
}
