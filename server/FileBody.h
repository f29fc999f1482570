#pragma once

#include <QString>

#include <memory>

// A reply body sent straight from an open file as the client takes it, so a large object is never
// held in memory. Once open, the bytes stay readable to the end even when the file is removed or
// replaced meanwhile: the descriptor keeps them.
class FileBody {
public:
    // The file at `path` opened for reading; nothing when it cannot be opened or is no plain file.
    static std::shared_ptr<FileBody> open(const QString &path);
    ~FileBody();
    FileBody(const FileBody &) = delete;
    FileBody &operator=(const FileBody &) = delete;

    int descriptor() const { return m_fd; }
    qint64 size() const { return m_size; }

private:
    FileBody(int descriptor, qint64 size) : m_fd(descriptor), m_size(size) { }

    int m_fd;
    qint64 m_size;
};
