#pragma once

#include "model/AccountMember.h"
#include "model/TeamRole.h"
#include "store/MemberStanding.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class AppViewModel;
class HttpTransport;
struct SBAccountMemberRow;

// The signed-in user's account and its team: finding (claiming, or creating) the user's
// membership, and the member operations of the team screen. It works through the store's cloud
// client and writes the account and its members into the store, which keeps them as state every
// screen reads (and answers the rights questions from them).
//
// The rights it reads only decide what the client offers; the server refuses whatever a member
// may not do, whatever this side sends.
class TeamService : public QObject {
    Q_OBJECT
public:
    explicit TeamService(AppViewModel &store);

    // The maker's back end ("<base>/api/send-invite"); the cloud project's address when unset.
    void setBackendBaseURL(const QString &url) { m_backendBaseURL = url; }
    // The session the invitation e-mail is sent through; a fresh network session when unset.
    void setPlainSession(std::shared_ptr<HttpTransport> session) { m_plainSession = std::move(session); }

    // Finds (claims, or creates) the signed-in user's account and loads its active members.
    QCoro::Task<> resolveAccountAndMembership();
    // Reads the known account's active members again, so that the rights every screen offers follow
    // what an administrator changed elsewhere; the store is told only of a change. Creates nothing:
    // a user the list no longer holds stays with the account, read-only (AppViewModel::Standing).
    // Answers the standing read, or nothing when the list could not be read (no account known, not
    // signed in, no answer).
    QCoro::Task<std::optional<MemberStanding>> refreshMembership();
    // Told when the application becomes active or stops being so: back after `away` or longer, the
    // member list is read again (refreshMembership()).
    void applicationActive(bool active);
    static constexpr std::chrono::minutes away {5};
    // True when the invitation was recorded; an e-mail that could not be sent is reported through
    // inviteEmailFailed() and does not undo the invitation.
    QCoro::Task<bool> inviteTeamMember(QString email, QString name, TeamRole role);
    QCoro::Task<bool> sendInviteEmail(QString email, TeamRole role);
    // True when the server took the row; failures are reported through accountMemberUpdateFailed().
    QCoro::Task<bool> updateAccountMember(AccountMember member);
    // Deactivates a member (never the owner); the member leaves the list once the server confirmed.
    QCoro::Task<bool> removeTeamMember(QUuid memberID);

signals:
    void inviteEmailFailed(const QString &email, const QString &error);
    void accountMemberUpdateFailed(const QString &error);
    void teamMemberRemovalFailed(const QUuid &memberID, const QString &error);

private:
    QString signedInUser() const;
    // The standing the rows of the account's members give the signed-in user, and the members.
    std::pair<QList<AccountMember>, MemberStanding> membersFrom(const QList<SBAccountMemberRow> &rows) const;

    AppViewModel &m_store;
    QString m_backendBaseURL;
    std::shared_ptr<HttpTransport> m_plainSession;
    std::optional<QDateTime> m_inactiveSince;
};
