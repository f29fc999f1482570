#pragma once

#include <QPointer>

class QDialog;
class QUrl;
class QWidget;
class SupabaseClient;

// Shows the set-new-password sheet over a window while the shared reset coordinator asks for it,
// built from the coordinator's current token (a new link while it is up rebuilds it). "Done" and
// "Cancel" lower it and clear the token; closing it otherwise only lowers it.
namespace PasswordResetSheet {

// The application's open-URL handling: hands the URL to the coordinator and, when it took the
// link, closes the sheets of `window` that asked for it (closeRequestSheets) and raises the sheet
// over `window`. True when the link was a password-reset link.
bool openURL(const QUrl &url, QWidget &window, SupabaseClient *sb = nullptr);
// Closes the sign-in and forgotten-password sheets open in `window`.
void closeRequestSheets(QWidget &window);
// Raises (or rebuilds) the sheet for the coordinator's current state.
void present(QWidget &window, SupabaseClient *sb = nullptr);
// The sheet on screen, if any.
QDialog *current();

} // namespace PasswordResetSheet
