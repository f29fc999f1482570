#include "UploadFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QLatin1StringView temporaryPrefix(".upload-");

} // namespace

bool UploadFile::isTemporary(const QString &fileName)
{
    return fileName.startsWith(temporaryPrefix);
}

int UploadFile::removeLeftovers(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({temporaryPrefix + u'*'}, QDir::Files | QDir::Hidden))
        removed += QFile::remove(dir.filePath(name)) ? 1 : 0;
    return removed;
}

std::shared_ptr<UploadFile> UploadFile::create(const QString &folder, const QByteArray &contentType, QString *error)
{
    // A hidden name no object id takes; one left by a stopped process is swept when the next one
    // starts.
    QByteArray name = QFile::encodeName(folder + u'/' + temporaryPrefix) + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    return std::shared_ptr<UploadFile>(new UploadFile(fd, QFile::decodeName(name), contentType));
}

UploadFile::UploadFile(int descriptor, QString path, const QByteArray &contentType)
    : m_fd(descriptor), m_path(std::move(path)), m_contentType(contentType.trimmed())
{
    if (FormData::isFormData(m_contentType))
        m_form = std::make_unique<FormData::Reader>(
            m_contentType, [this](QByteArrayView bytes) { return write(bytes); }, [this] { return restart(); });
}

UploadFile::~UploadFile()
{
    ::close(m_fd);
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
}

bool UploadFile::write(QByteArrayView bytes)
{
    if (failed())
        return false;
    const char *data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                setError(errno);
            else
                m_error = u"nothing written"_s;
            return false;
        }
        data += n;
        left -= n;
        m_size += n;
    }
    return true;
}

bool UploadFile::restart()
{
    if (failed())
        return false;
    if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0) {
        setError(errno);
        return false;
    }
    m_size = 0;
    return true;
}

void UploadFile::setError(int error)
{
    m_error = QString::fromLocal8Bit(std::strerror(error));
    m_outOfSpace = error == ENOSPC || error == EDQUOT;
}

void UploadFile::append(const char *data, qint64 size)
{
    if (m_form)
        m_form->feed(QByteArrayView(data, size));
    else
        write(QByteArrayView(data, size));
}

void UploadFile::finish()
{
    m_wellFormed = m_form ? m_form->finish() : true;
}

QByteArray UploadFile::contentType() const
{
    if (m_form)
        return m_form->contentType();
    return m_contentType.isEmpty() ? QByteArray("application/octet-stream") : m_contentType;
}

bool UploadFile::keepAs(const QString &path)
{
    if (failed() || m_path.isEmpty())
        return false;
    if (::fsync(m_fd) != 0 || ::fchmod(m_fd, 0600) != 0
        || ::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(path).constData()) != 0) {
        setError(errno);
        return false;
    }
    m_path.clear();
    return true;
}
