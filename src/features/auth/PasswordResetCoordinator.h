#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QUrl;

// Takes password-reset links ("corvanta://reset-password#…type=recovery&access_token=…") apart
// and says whether the set-new-password sheet is to be shown and with which token. A link acts
// only with the type "recovery" and an access token; anything else changes nothing. The token is
// kept only for the one update request: it is never stored and never signs anybody in.
class PasswordResetCoordinator : public QObject {
    Q_OBJECT
public:
    static PasswordResetCoordinator &shared();

    bool showResetSheet() const { return m_showResetSheet; }
    void setShowResetSheet(bool show);
    const std::optional<QString> &recoveryToken() const { return m_recoveryToken; }
    void setRecoveryToken(std::optional<QString> token);

    // True when `url` was a reset link and was taken (token kept, sheet requested).
    bool handleURL(const QUrl &url);

signals:
    void changed();

private:
    bool m_showResetSheet = false;
    std::optional<QString> m_recoveryToken;
};
