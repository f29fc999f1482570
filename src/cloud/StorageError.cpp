#include "cloud/StorageError.h"

using namespace Qt::Literals::StringLiterals;

StorageError::StorageError(Kind kind, int code, QString body)
    : m_kind(kind), m_code(code), m_body(std::move(body)), m_what(errorDescription().toUtf8())
{
}

QString StorageError::errorDescription() const
{
    switch (m_kind) {
    case Kind::uploadFailed: return u"Upload failed ("_s + QString::number(m_code) + u"): "_s + m_body;
    case Kind::downloadFailed: return u"Download failed ("_s + QString::number(m_code) + u")."_s;
    case Kind::notAuthenticated: return u"You must be signed in to manage files."_s;
    case Kind::badURL: return u"Invalid storage URL."_s;
    }
    return {};
}
