#include "features/auth/PasswordResetSheet.h"

#include "features/auth/AuthView.h"
#include "features/auth/ForgotPasswordView.h"
#include "features/auth/PasswordResetCoordinator.h"
#include "features/auth/SetNewPasswordView.h"

#include <QDialog>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace PasswordResetSheet {
namespace {
QPointer<QDialog> &sheet()
{
    static QPointer<QDialog> dialog;
    return dialog;
}
} // namespace

QDialog *current()
{
    return sheet();
}

bool openURL(const QUrl &url, QWidget &window, SupabaseClient *sb)
{
    if (!PasswordResetCoordinator::shared().handleURL(url))
        return false;
    closeRequestSheets(window);
    present(window, sb);
    return true;
}

void closeRequestSheets(QWidget &window)
{
    // The request ended with the link opened: the sheet that said the link was sent and the
    // sign-in sheet under it go, so that nothing is left open behind the window and the welcome
    // screen's Sign In opens a new one. Innermost first: the sign-in sheet takes the other with it.
    QList<QPointer<QDialog>> open;
    for (ForgotPasswordView *sheet : window.findChildren<ForgotPasswordView *>())
        open.append(sheet);
    for (AuthView *sheet : window.findChildren<AuthView *>())
        open.append(sheet);
    for (const QPointer<QDialog> &sheet : std::as_const(open)) {
        if (sheet)
            sheet->close();
    }
}

void present(QWidget &window, SupabaseClient *sb)
{
    PasswordResetCoordinator &coordinator = PasswordResetCoordinator::shared();
    if (!coordinator.showResetSheet())
        return;
    QPointer<QDialog> &dialog = sheet();
    if (!dialog) {
        dialog = new QDialog(&window);
        dialog->setObjectName(u"passwordResetSheet"_s);
        dialog->setWindowTitle(u"Set a New Password"_s);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        auto *layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        QObject::connect(dialog, &QDialog::finished, &coordinator, [&coordinator] {
            if (coordinator.showResetSheet())
                coordinator.setShowResetSheet(false);
        });
    }
    // Rebuilt from the current token, so a newer link replaces an older one.
    QLayout *layout = dialog->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (const std::optional<QString> &token = coordinator.recoveryToken()) {
        QPointer<QDialog> guard = dialog;
        auto *view = new SetNewPasswordView(
            *token,
            [guard, &coordinator] {
                coordinator.setShowResetSheet(false);
                coordinator.setRecoveryToken(std::nullopt);
                if (guard)
                    guard->accept();
            },
            sb, dialog);
        layout->addWidget(view);
    }
    dialog->setFixedSize(SetNewPasswordView::width, SetNewPasswordView::height);
    if (!dialog->isVisible())
        dialog->open();
    dialog->raise();
}

} // namespace PasswordResetSheet
