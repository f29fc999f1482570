#pragma once

#include "app/ui/Backdrop.h"
#include "features/auth/AuthView.h"

#include <QPointer>

class AppViewModel;
class QPushButton;
class SupabaseClient;

// The start screen while nobody is signed in: the mark, name and tagline on a navy gradient and
// one action, "Sign In", which opens the sign-in sheet without sign-up. The sheet closes as soon
// as the store reports a signed-in user, whoever closed it or not.
class WelcomeView : public ui::Backdrop {
    Q_OBJECT
public:
    // `sb` null: the shared cloud client.
    explicit WelcomeView(AppViewModel &vm, SupabaseClient *sb = nullptr, QWidget *parent = nullptr);

    bool showSignIn() const { return m_signIn != nullptr; }
    void setShowSignIn(bool show);
    AuthView *signInSheet() const { return m_signIn; }
    QPushButton *signInButton() const { return m_button; }

private:
    AppViewModel &m_vm;
    SupabaseClient *m_sb;
    QPushButton *m_button;
    QPointer<AuthView> m_signIn;
};
