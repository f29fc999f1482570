/*
 * Opens a file and takes its kind and size from the descriptor, not the path, so both belong to
 * the very file that will be sent.
 */
#include "FileBody.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::shared_ptr<FileBody> FileBody::open(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<FileBody>(new FileBody(fd, qint64(info.st_size)));
}

FileBody::~FileBody()
{
    ::close(m_fd);
}
