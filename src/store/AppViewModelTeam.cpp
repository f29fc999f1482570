// The signed-in user's place in the account as every screen asks about it: the cloud client the
// account, upload and yard operations use, the current member, the rights the screens offer and
// the account's prefix of storage paths (so every member reads what another uploaded; the user's
// key only while no account is known).
// The member operations themselves live in TeamService.
//
// Rights answered here only decide what the client offers; the server refuses whatever a member
// may not do, whatever this side sends.

#include "store/AppViewModel.h"

#include "cloud/SupabaseClient.h"
#include "cloud/UserSentences.h"
#include "platform/UserDefaults.h"
#include "store/TeamService.h"
#include "store/UploadService.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QString lowerUuid(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}
} // namespace

void AppViewModel::setCloudClient(SupabaseClient *client)
{
    m_cloud = client;
    if (!client) {
        m_accountResolver = nullptr;
        m_uploader = nullptr;
        return;
    }
    m_accountResolver = [this] { m_team->resolveAccountAndMembership(); };
    m_uploader = [this](const UploadRequest &request, std::function<void()> then) {
        m_uploads->runUploadRequest(request.kind, request.parentID, request.recordID, request.fileName, std::move(then));
    };
}

std::optional<AccountMember> AppViewModel::currentMember() const
{
    const std::optional<QString> user = m_defaults->string(u"sb_user_id"_s);
    if (!user)
        return std::nullopt;
    if (m_standing == Standing::ended) {
        // Someone the account no longer counts in: every rule that asks the member reads view only,
        // where a missing member would read as nothing restricted.
        AccountMember former;
        former.id = QUuid();
        former.userId = QUuid::fromString(*user);
        former.role = TeamRole::viewOnly;
        former.isActive = false;
        if (!m_accountID.isEmpty())
            former.accountId = QUuid::fromString(m_accountID);
        former.createdAt = QDateTime();
        return former;
    }
    const QString wanted = user->toLower();
    for (const AccountMember &member : m_accountMembers) {
        if (member.userId && lowerUuid(*member.userId) == wanted)
            return member;
    }
    return std::nullopt;
}

std::optional<AccountMember> AppViewModel::accountOwner() const
{
    for (const AccountMember &member : m_accountMembers) {
        if (member.isOwner)
            return member;
    }
    return std::nullopt;
}

bool AppViewModel::isModuleVisible(AppTabPermissionKey module) const
{
    const std::optional<AccountMember> member = currentMember();
    return !member || member->moduleOverrides.value(module, ModuleAccess::inherit) != ModuleAccess::hidden;
}

bool AppViewModel::canAdd(AppTabPermissionKey module) const
{
    const std::optional<AccountMember> member = currentMember();
    return !member || member->canAdd(module);
}

bool AppViewModel::canEdit(AppTabPermissionKey module) const
{
    const std::optional<AccountMember> member = currentMember();
    return !member || member->canEdit(module);
}

bool AppViewModel::canDelete(AppTabPermissionKey module) const
{
    const std::optional<AccountMember> member = currentMember();
    return !member || member->canDelete(module);
}

std::optional<QString> AppViewModel::standingNotice() const
{
    switch (m_standing) {
    case Standing::member: break;
    case Standing::unknownRole: return UserSentences::unknownRole();
    case Standing::ended: return UserSentences::membershipEnded();
    }
    return std::nullopt;
}

QString AppViewModel::storageObjectPrefix(const QString &userKey) const
{
    return m_accountID.isEmpty() ? userKey : m_accountID;
}
