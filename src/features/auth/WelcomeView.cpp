#include "features/auth/WelcomeView.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/auth/AuthView.h"
#include "store/AppViewModel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

WelcomeView::WelcomeView(AppViewModel &vm, SupabaseClient *sb, QWidget *parent)
    : ui::Backdrop(ui::ColorRole::brandWelcomeTop, ui::ColorRole::brandWelcomeBottom, Qt::Vertical, parent), m_vm(vm),
      m_sb(sb)
{
    setObjectName(u"welcomeView"_s);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(28);
    column->addStretch(1);

    auto *brand = new QVBoxLayout;
    brand->setSpacing(14);
    using ui::ColorRole;
    auto *compass = new ui::SymbolLabel(u"safari"_s, 60, ui::Ink(ColorRole::onBrand).withAlpha(0.9), this);
    brand->addWidget(compass);
    auto *title = new ui::Label(u"Corvanta"_s, ui::Text::heroLarge.spaced(2), ColorRole::onBrand, this);
    title->setAlignment(Qt::AlignCenter);
    brand->addWidget(title);
    auto *tagline = new ui::Label(u"Professional yacht management for serious vessel owners"_s, ui::Text::callout,
        ColorRole::onBrandTertiary, this);
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setWordWrap(true);
    tagline->setContentsMargins(40, 0, 40, 0);
    brand->addWidget(tagline);
    column->addLayout(brand);
    column->addSpacing(20); // a 20-point gap, with the stack's 28 points on either side

    auto *button = new ui::PillButton(u"Sign In"_s, ColorRole::accent, ui::Fill::solid, this);
    button->setTextStyle(ui::Text::title3);
    button->setRadius(ui::Metrics::radiusSheet);
    m_button = button;
    m_button->setObjectName(u"welcomeSignInButton"_s);
    m_button->setFixedSize(300, 50);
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
