#include "UploadBudget.h"

#include "StorageApi.h"
#include "UploadFile.h"

#include <QFile>

#include <sys/statvfs.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A chunked body announces its length a chunk at a time: its hold grows a step ahead of it, so the
// free space is read once a step, not once a chunk.
constexpr qint64 chunkedStep = 4LL * 1024 * 1024;
// How long a client refused for the uploads under way is told to wait: long enough for a few of
// them to end on an ordinary link.
constexpr int retryAfterSeconds = 10;

HttpReply tooManyUploads()
{
    HttpReply reply
        = StorageApi::errorReply(503, u"Unavailable"_s, u"Too many uploads are under way; try again shortly"_s);
    reply.headers.append({"Retry-After", QByteArray::number(retryAfterSeconds)});
    return reply;
}

} // namespace

UploadBudget::UploadBudget(QString folder, Limits limits) : m_folder(std::move(folder)), m_limits(limits)
{
}

HttpReply UploadBudget::diskFull()
{
    return StorageApi::errorReply(507, u"InsufficientStorage"_s, u"There is not enough storage space for the object"_s);
}

HttpReply UploadBudget::notStored(const UploadFile &upload)
{
    if (upload.outOfSpace())
        return diskFull();
    HttpReply reply = StorageApi::errorReply(500, u"Internal"_s, u"The object could not be stored"_s);
    reply.cause = u"upload: "_s + upload.error();
    return reply;
}

bool UploadBudget::admits(const QString &user, qint64 more, HttpReply *refusal) const
{
    if (m_byUser.value(user) + more > m_limits.perUser || m_total + more > m_limits.total) {
        *refusal = tooManyUploads();
        return false;
    }
    // The bytes the uploads under way have still to write are as good as taken already.
    struct statvfs disk { };
    if (::statvfs(QFile::encodeName(m_folder).constData(), &disk) == 0) {
        const qint64 available = qint64(disk.f_bavail) * qint64(disk.f_frsize);
        if (available - m_toCome - more < m_limits.diskReserve) {
            *refusal = diskFull();
            return false;
        }
    }
    return true;
}

std::unique_ptr<UploadBudget::Hold> UploadBudget::reserve(const QString &user, qint64 bytes, HttpReply *refusal)
{
    // Judged also for a chunked body, which holds nothing yet: a disk past its reserve takes none.
    if (!admits(user, bytes, refusal))
        return nullptr;
    std::unique_ptr<Hold> hold(new Hold(shared_from_this(), user));
    hold->settle(bytes, 0);
    return hold;
}

void UploadBudget::Hold::settle(qint64 held, qint64 received)
{
    // What is held and not yet in counts against the free space.
    const qint64 toCome = m_held - qMin(m_received, m_held);
    m_budget->m_total += held - m_held;
    m_budget->m_toCome += held - qMin(received, held) - toCome;
    qint64 &byUser = m_budget->m_byUser[m_user];
    byUser += held - m_held;
    if (byUser <= 0)
        m_budget->m_byUser.remove(m_user);
    m_held = held;
    m_received = received;
}

bool UploadBudget::Hold::grow(qint64 bytes, HttpReply *refusal)
{
    if (bytes <= m_held)
        return true;
    if (!m_budget->admits(m_user, bytes - m_held, refusal))
        return false;
    settle(bytes, m_received);
    return true;
}

bool UploadBudget::Hold::cover(qint64 bytes, qint64 limit, HttpReply *refusal)
{
    const qint64 ahead = (bytes + chunkedStep - 1) / chunkedStep * chunkedStep;
    return bytes <= m_held || grow(qMax(bytes, qMin(ahead, limit)), refusal);
}

void UploadBudget::Hold::received(qint64 bytes)
{
    settle(m_held, bytes);
}

UploadBudget::Hold::~Hold()
{
    settle(0, 0);
}
