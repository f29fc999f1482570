// The signed-in user's account: resolving (claiming or creating) the membership, the rights the
// screens ask about, and the member operations of the team screen.
//
// Rights answered here only decide what the client offers; the server refuses whatever a member
// may not do, whatever this side sends.

#include "store/TeamService.h"

#include "store/AppViewModel.h"
#include "cloud/HttpTransport.h"

#include "cloud/AdminSettings.h"
#include "cloud/AuthResponse.h"
#include "cloud/SupabaseClient.h"
#include "cloud/SyncLog.h"
#include "cloud/UserSentences.h"
#include "cloud/rows/SBAccountMemberRow.h"
#include "cloud/rows/UpdateRow.h"
#include "model/Clock.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "platform/UserDefaults.h"
#include "store/CloudErrorText.h"
#include "store/UserName.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString membersTable = u"account_members"_s;

// One element of the answer of "claim_pending_invite".
struct ClaimResult {
    // Not used by the resolution, which looks only at claimed and takes the account from the
    // membership row it reads afterwards.
    std::optional<QString> accountId;
    bool claimed = false;

    static Result<ClaimResult> fromJSON(const QJsonValue &value, JsonCoding coding)
    {
        // The reader remembers a failed field, so all fields are read first and failed() is asked
        // once before the result is handed out.
        StrictReader r = StrictReader::of(value, coding);
        ClaimResult result;
        result.accountId = r.optionalText("accountId"_L1);
        result.claimed = r.boolean("claimed"_L1);
        if (r.failed())
            return r.error();
        return result;
    }
};

// One element of the answer of "bootstrap_own_account"; read only to check its shape.
struct BootstrapResult {
    // Required, so an answer without it fails the call; resolveAccountAndMembership catches that
    // and lets its second select decide.
    QString accountId;

    static Result<BootstrapResult> fromJSON(const QJsonValue &value, JsonCoding coding)
    {
        StrictReader r = StrictReader::of(value, coding);
        BootstrapResult result {r.text("accountId"_L1)};
        if (r.failed())
            return r.error();
        return result;
    }
};

// The parameters and answer element of "invite_team_member"; the answer must be an array.
namespace InviteTeamMember {
// The field names are the names of the procedure's parameters and are sent exactly like this, so
// renaming one changes the request.
struct Params {
    QString p_email;
    QString p_name;
    QString p_role;

    void toJSON(JsonWriter &w) const
    {
        w.beginObject();
        w.field("p_email"_L1, p_email);
        w.field("p_name"_L1, p_name);
        w.field("p_role"_L1, p_role);
        w.endObject();
    }
};

struct Result {
    // Empty when the reply has none. A plain text rather than an optional one: GCC 12 at -O3 takes
    // moving a disengaged optional QString through QList::append for a read of uninitialised memory.
    QString invitedId;

    // Inside this namespace the plain name Result means this struct, so the general result
    // template needs the leading "::".
    static ::Result<Result> fromJSON(const QJsonValue &value, JsonCoding coding)
    {
        StrictReader r = StrictReader::of(value, coding);
        Result result {r.optionalText("invitedId"_L1).value_or(QString())};
        if (r.failed())
            return r.error();
        return result;
    }
};
} // namespace InviteTeamMember

} // namespace

// The store is the QObject parent and deletes this service along with itself. The coroutines that
// hold a QPointer use it to see whether that happened while they waited.
TeamService::TeamService(AppViewModel &store) : QObject(&store), m_store(store)
{
}

// Empty when nobody is signed in. It is read afresh on each call, which lets a coroutine compare
// the user before and after a wait.
QString TeamService::signedInUser() const
{
    return m_store.defaults().string(u"sb_user_id"_s).value_or(QString());
}

// Reads the user's own active membership and, if there is none, claims an invitation or else
// creates an account and reads again. With the account known it loads all active members. Each
// early return before setAccountID leaves the store's account and members as they were.
QCoro::Task<> TeamService::resolveAccountAndMembership()
{
    SupabaseClient *cloud = m_store.cloudClient();
    if (!cloud || !cloud->isAuthenticated())
        co_return;
    const QString user = signedInUser();
    if (user.isEmpty())
        co_return;

    QPointer<TeamService> self(this);
    // A resolution that outlives its user (sign-out, another sign-in) must not set that user's
    // account on the next one.
    auto stillCurrent = [self, user] { return self && self->signedInUser() == user; };
    // Captures nothing, so it can also run after the service is gone. A failure is only logged
    // here; no signal is sent.
    auto failed = [](const std::exception &error) {
        const QString text = cloudErrorText(error);
        qInfo().noquote() << u"❌ resolveAccountAndMembership failed: "_s + text;
        qCCritical(syncLog).noquote() << u"resolveAccountAndMembership failed: "_s + text;
    };

    // Asks for active rows only, so a user whose membership was switched off counts as having
    // none.
    const QString ownQuery = u"user_id=eq.%1&is_active=eq.true"_s.arg(user);
    QList<SBAccountMemberRow> rows;
    try {
        rows = co_await cloud->select<SBAccountMemberRow>(membersTable, ownQuery);
    } catch (const std::exception &error) {
        failed(error);
        co_return;
    }
    // Repeated after each wait, because the user can change or the service can be deleted during
    // any of them.
    if (!stillCurrent())
        co_return;

    // A user who already has a membership skips this block, so neither procedure is called for
    // them.
    if (rows.isEmpty()) {
        bool claimed = false;
        try {
            const QString procedure = u"claim_pending_invite"_s;
            const RPCEmptyParams none;
            const std::optional<QList<ClaimResult>> claim = co_await cloud->rpcOptional<ClaimResult>(procedure, none);
            // No answer, an empty one or a first element that says no all count as not claimed.
            claimed = claim && !claim->isEmpty() && claim->first().claimed;
        } catch (const std::exception &) {
            // A refused claim leads to an account of the user's own.
        }
        if (!stillCurrent())
            co_return;
        // Only without a claimed invitation; otherwise someone just invited would be given an
        // account of their own as well.
        if (!claimed) {
            try {
                const QString procedure = u"bootstrap_own_account"_s;
                const RPCEmptyParams none;
                co_await cloud->rpcOptional<BootstrapResult>(procedure, none);
            } catch (const std::exception &) {
                // The second select decides.
            }
            if (!stillCurrent())
                co_return;
        }
        try {
            // The same query as before: either procedure may have created the row, and neither
            // answer is relied on for the account.
            rows = co_await cloud->select<SBAccountMemberRow>(membersTable, ownQuery);
        } catch (const std::exception &error) {
            failed(error);
            co_return;
        }
        if (!stillCurrent())
            co_return;
    }

    // None both when there is no row and when its account id is not a UUID. With several rows the
    // first one decides.
    const std::optional<QUuid> account = rows.isEmpty() ? std::nullopt : JsonRead::uuid(rows.first().accountId);
    if (!account) {
        qInfo().noquote() << "❌ resolveAccountAndMembership: no membership row after bootstrap/claim";
        qCCritical(syncLog).noquote() << "resolveAccountAndMembership: no membership row after bootstrap/claim";
        co_return;
    }
    // Set before the members, and as the row writes it; refreshMembership later compares this very
    // text to see whether the account changed.
    m_store.setAccountID(rows.first().accountId);

    QList<SBAccountMemberRow> memberRows;
    // Built from the parsed UUID rather than from the row's text, so only a well-formed id gets
    // into the query.
    const QString accountQuery = u"account_id=eq.%1&is_active=eq.true"_s.arg(JsonValues::uuidText(*account));
    try {
        memberRows = co_await cloud->select<SBAccountMemberRow>(membersTable, accountQuery);
    } catch (const std::exception &error) {
        failed(error);
        co_return;
    }
    if (!stillCurrent())
        co_return;
    auto [members, standing] = membersFrom(memberRows);
    // The user's own active row named the account: missing from its list only in a race with an
    // administrator, which the next read settles.
    if (standing == MemberStanding::ended)
        standing = MemberStanding::member;
    // Taken before the list is moved into the store, since the log line below still needs the
    // number.
    const qsizetype count = members.size();
    m_store.setAccountMembers(std::move(members), standing);
    qInfo().noquote()
        << u"👥 account resolved: %1… — %2 member(s)"_s.arg(JsonValues::uuidText(*account).left(8)).arg(count);
}

// Turns rows into members and finds the signed-in user's standing on the way. Rows that fromRow
// cannot turn into a member are skipped, and a user found in none of the rest has the standing
// ended.
std::pair<QList<AccountMember>, MemberStanding> TeamService::membersFrom(const QList<SBAccountMemberRow> &rows) const
{
    // Both ids are put in lower case, so the comparison does not depend on how the stored id is
    // written.
    const QString user = signedInUser().toLower();
    QList<AccountMember> members;
    std::optional<MemberStanding> standing;
    for (const SBAccountMemberRow &row : rows) {
        std::optional<AccountMember> member = fromRow(row);
        if (!member)
            continue;
        // The first row of the user decides, as currentMember() reads the list.
        if (!standing && member->userId && member->userId->toString(QUuid::WithoutBraces).toLower() == user) {
            // An unknown role does not drop the user from the list; it changes only the standing,
            // which is returned beside the members.
            standing = fromRawValue<TeamRole>(row.role) ? MemberStanding::member : MemberStanding::unknownRole;
            if (*standing == MemberStanding::unknownRole)
                qCWarning(syncLog).noquote() << u"⚠️ membership names a role this version does not know: "_s
                        + row.role.left(40) + u" — read as view only"_s;
        }
        members.append(std::move(*member));
    }
    return {std::move(members), standing.value_or(MemberStanding::ended)};
}

// None means the question could not be answered: not signed in, a failed read, or another user or
// account by now. A caller must not take it for a lost membership; ended comes only from a
// successful read. Unlike the resolution above, ended is passed on here as it is, since this read
// is the one meant to notice it.
QCoro::Task<std::optional<MemberStanding>> TeamService::refreshMembership()
{
    SupabaseClient *cloud = m_store.cloudClient();
    const QString user = signedInUser();
    const std::optional<QUuid> account = JsonRead::uuid(QJsonValue(m_store.accountID()));
    if (!cloud || !cloud->isAuthenticated() || user.isEmpty() || !account)
        co_return std::nullopt;
    QPointer<TeamService> self(this);
    // A copy from before the wait, compared with the store's account when the answer arrives.
    const QString accountText = m_store.accountID();
    const QString query = u"account_id=eq.%1&is_active=eq.true"_s.arg(JsonValues::uuidText(*account));
    QList<SBAccountMemberRow> rows;
    try {
        rows = co_await cloud->select<SBAccountMemberRow>(membersTable, query);
    } catch (const std::exception &error) {
        qCWarning(syncLog).noquote() << u"⚠️ the account's members were not read again: "_s + cloudErrorText(error);
        co_return std::nullopt;
    }
    // The answer is for the user and account that asked, or for nobody.
    if (!self || self->signedInUser() != user || self->m_store.accountID() != accountText)
        co_return std::nullopt;
    auto [members, standing] = self->membersFrom(rows);
    AppViewModel &store = self->m_store;
    // The store is told only of a real change, so a refresh that finds everything as before does
    // not set the members again.
    if (members != store.accountMembers() || standing != store.standing()) {
        if (standing != store.standing())
            qCInfo(syncLog).noquote() << u"👥 membership now: %1"_s.arg(
                standing == MemberStanding::member ? u"member"_s
                    : standing == MemberStanding::ended ? u"no longer a member"_s
                                                        : u"unknown role"_s);
        store.setAccountMembers(std::move(members), standing);
    }
    co_return standing;
}

void TeamService::applicationActive(bool active)
{
    if (!active) {
        // Keeps the first moment; further inactive calls must not restart the count, or a long
        // absence would look short.
        if (!m_inactiveSince)
            m_inactiveSince = Clock::now();
        return;
    }
    // Takes the mark and clears it in one step, so a second active call in a row finds none and
    // does nothing.
    const std::optional<QDateTime> since = std::exchange(m_inactiveSince, std::nullopt);
    // A short absence asks nothing of the server. A clock set back meanwhile gives a negative span
    // and ends here too.
    if (!since || since->msecsTo(Clock::now()) < std::chrono::milliseconds(away).count())
        return;
    // Started without waiting: a QCoro task runs on after its handle is dropped, and the result
    // reaches the screens through the store.
    refreshMembership();
}

// The arguments are taken by value because the coroutine still needs them after its first wait,
// when the caller's own may be gone. True means the invitation was accepted by the server, whether
// or not the e-mail went out.
QCoro::Task<bool> TeamService::inviteTeamMember(QString email, QString name, TeamRole role)
{
    SupabaseClient *cloud = m_store.cloudClient();
    if (!cloud)
        co_return false;
    const QString procedure = u"invite_team_member"_s;
    const InviteTeamMember::Params params {email, name, ::rawValue(role)};
    try {
        // The answer's content is not used, but one of the wrong shape fails the call and so ends
        // in the catch.
        co_await cloud->rpc<InviteTeamMember::Result>(procedure, params);
    } catch (const std::exception &error) {
        qInfo().noquote() << u"❌ inviteTeamMember failed: "_s + cloudErrorText(error);
        co_return false;
    }
    // Loads the members again, so that the list comes from the server and is not extended by hand.
    co_await resolveAccountAndMembership();
    // Its result is dropped on purpose: a failed e-mail is announced by inviteEmailFailed and does
    // not undo the invitation.
    co_await sendInviteEmail(email, role);
    co_return true;
}

QCoro::Task<bool> TeamService::sendInviteEmail(QString email, TeamRole role)
{
    QPointer<TeamService> self(this);
    // Each failure below goes through here: it is always logged, but the signal is sent only while
    // the service still exists.
    auto report = [self, email](const QString &error) {
        qInfo().noquote() << u"⚠️ invite email notify failed (invite itself still succeeded): "_s + error;
        if (self)
            emit self->inviteEmailFailed(email, error);
    };
    SupabaseClient *cloud = m_store.cloudClient();
    // Without a client there is no token either, so the check below covers both cases, and the
    // client can be used after it.
    const std::optional<QString> token = cloud ? cloud->sessionStore().accessToken() : std::nullopt;
    if (!token || token->isEmpty()) {
        report(u"Not signed in: the invitation e-mail was not sent."_s);
        co_return false;
    }
    // A base address set on this service wins; otherwise the one of the cloud project is used.
    const QString base = m_backendBaseURL.isEmpty() ? cloud->config().projectURL : m_backendBaseURL;
    const std::optional<QUrl> url = SupabaseClient::makeURL(base + u"/api/send-invite"_s);
    if (!url) {
        report(u"No address for the invitation e-mail service."_s);
        co_return false;
    }
    // The request carries the user's token: never over plain http to another machine.
    if (!AdminSettings::isAllowedBackendBase(*url)) {
        report(u"The invitation e-mail service needs an https address."_s);
        co_return false;
    }

    HttpRequest request;
    request.method = "POST";
    request.url = *url;
    request.timeout = std::chrono::seconds(60);
    request.setHeader("Content-Type", "application/json");
    // Set only now that the address has passed the check above, so the token is never put into a
    // request that is refused.
    request.setHeader("Authorization", "Bearer " + token->toUtf8());
    // The invitation begins with the inviter's name: never an empty one.
    const QString inviter = UserName::shown(m_store);
    JsonWriter body(JsonCoding::cache());
    body.beginObject();
    body.field("email"_L1, email);
    body.field("name"_L1, inviter);
    body.field("role"_L1, ::rawValue(role));
    // The same text as "name": the inviter's shown name also serves as the account's name.
    body.field("accountName"_L1, inviter);
    body.endObject();
    request.body = body.data();

    // Made on the first invitation and kept for later ones.
    if (!m_plainSession)
        m_plainSession = SupabaseClient::makeSession();
    // This copy of the pointer keeps the session alive during the wait, even if the service is
    // deleted meanwhile.
    std::shared_ptr<HttpTransport> session = m_plainSession;
    try {
        const HttpReply reply = co_await session->send(std::move(request));
        // Redirects count as failures too: a 302 did not deliver the invitation.
        if (!reply.isHttp || reply.status >= 300) {
            qInfo().noquote() << u"⚠️ invite email service answered %1: %2"_s.arg(reply.status).arg(
                QString::fromUtf8(reply.body.left(200)));
            // A reply that is not HTTP is classified as status 0. The classification gets the
            // whole body, while the log line above is cut to 200 bytes.
            report(UserSentences::text(
                UserSentences::classifyReply(reply.isHttp ? reply.status : 0, QString::fromUtf8(reply.body))));
            co_return false;
        }
    } catch (const std::exception &error) {
        qInfo().noquote() << u"⚠️ invite email not sent: "_s + cloudErrorText(error);
        report(UserSentences::of(error));
        co_return false;
    }
    co_return true;
}

// Sends the changed member and, once the server has taken it, loads the account again instead of
// editing the store's list. Failures are announced by accountMemberUpdateFailed.
QCoro::Task<bool> TeamService::updateAccountMember(AccountMember member)
{
    QPointer<TeamService> self(this);
    auto report = [self](const QString &error) {
        qInfo().noquote() << u"❌ updateAccountMember failed: "_s + error;
        if (self)
            emit self->accountMemberUpdateFailed(error);
    };
    SupabaseClient *cloud = m_store.cloudClient();
    if (!cloud) {
        report(u"Not signed in."_s);
        co_return false;
    }
    // A member that cannot be turned into a row is refused here with the conversion's own message,
    // before any request is sent.
    RowResult<UpdateRow> row = toUpdateRow(member);
    if (!row) {
        report(row.error().message());
        co_return false;
    }
    try {
        const UpdateRow update = std::move(row).value();
        co_await cloud->upsert(update, membersTable, true);
    } catch (const std::exception &error) {
        qInfo().noquote() << u"❌ account member not updated: "_s + cloudErrorText(error);
        report(UserSentences::of(error));
        co_return false;
    }
    // A reload that fails does not change the answer: true says that the update itself was
    // accepted.
    if (self)
        co_await self->resolveAccountAndMembership();
    co_return true;
}

QCoro::Task<bool> TeamService::removeTeamMember(QUuid memberID)
{
    const QList<AccountMember> &current = m_store.accountMembers();
    const auto found
        = std::find_if(current.cbegin(), current.cend(), [&](const AccountMember &m) { return m.id == memberID; });
    // The owner cannot be removed. This case and an unknown id answer false without a signal, as
    // nothing was attempted.
    if (found == current.cend() || found->isOwner)
        co_return false;
    // Copied before the wait: found points into the store's list, which the reload inside the
    // update replaces.
    AccountMember copy = *found;
    // Removing means switching the membership off. The row is kept, but the reads above ask for
    // active rows only and no longer return it.
    copy.isActive = false;
    QPointer<TeamService> self(this);
    // On failure the update has already sent its own signal with the reason; the removal's signal
    // below comes in addition and names the member.
    const bool confirmed = co_await updateAccountMember(copy);
    // Without the service there is no list to correct and nobody to tell, so only the server's
    // answer is passed on.
    if (!self)
        co_return confirmed;
    if (!confirmed) {
        // The member stays listed: the server still counts them in.
        emit self->teamMemberRemovalFailed(memberID, u"The member could not be removed."_s);
        co_return false;
    }
    // The reload after the update normally dropped the member already; should it have failed,
    // the confirmed removal still shows.
    QList<AccountMember> members = self->m_store.accountMembers();
    // Counts what was taken out, so the store is set only if the member was still listed. The
    // user's standing is handed back unchanged.
    if (members.removeIf([&](const AccountMember &m) { return m.id == memberID; }) > 0)
        self->m_store.setAccountMembers(std::move(members), self->m_store.standing());
    co_return true;
}
