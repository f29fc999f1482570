/*
 * Keeps secrets in the desktop's keyring through QtKeychain, whose jobs are asynchronous; runJob()
 * makes each one look like a plain call. m_known remembers answers per key, including "no such
 * entry", so repeated reads need no further job.
 */
#include "cloud/KeychainSecretStore.h"

#include "cloud/SyncLog.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void runJob(QKeychain::Job &job)
{
    // The jobs live on their caller's stack, so they must not delete themselves when finished.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Blocks the caller until the job has finished. Key presses and clicks are held back
    // meanwhile, but timers and queued calls still run and may re-enter the caller's code.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service))
{
}

std::optional<QString> KeychainSecretStore::read(const QString &key)
{
    if (auto it = m_known.constFind(key); it != m_known.cend())
        return *it;
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    std::optional<QString> value;
    if (job.error() == QKeychain::NoError)
        value = job.textData();
    else if (job.error() != QKeychain::EntryNotFound)
        qCWarning(syncLog).noquote() << u"⚠️ Secret store: cannot read %1: %2"_s.arg(key, job.errorString());
    m_known.insert(key, value);
    return value;
}

bool KeychainSecretStore::write(const QString &key, const QString &value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(value);
    runJob(job);
    if (job.error() != QKeychain::NoError) {
        qCWarning(syncLog).noquote() << u"⚠️ Secret store: cannot write %1: %2"_s.arg(key, job.errorString());
        // After a failure the stored value is uncertain, so the next read asks the keyring again.
        m_known.remove(key);
        return false;
    }
    m_known.insert(key, value);
    return true;
}

bool KeychainSecretStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    m_known.insert(key, std::nullopt);
    // An entry that was not there is as good as removed.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        qCWarning(syncLog).noquote() << u"⚠️ Secret store: cannot remove %1: %2"_s.arg(key, job.errorString());
        m_known.remove(key);
        return false;
    }
    return true;
}
