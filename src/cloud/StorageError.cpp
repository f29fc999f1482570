/*
 * Composes the text for each kind of storage error at construction and hands it to CloudError; the
 * reply body appears only in the upload text.
 */
#include "cloud/StorageError.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QString describe(StorageError::Kind kind, int code, const QString &body)
{
    switch (kind) {
    // Code 413 with body "too large" reads "Upload failed (413): too large".
    case StorageError::Kind::uploadFailed: return u"Upload failed ("_s + QString::number(code) + u"): "_s + body;
    case StorageError::Kind::downloadFailed: return u"Download failed ("_s + QString::number(code) + u")."_s;
    case StorageError::Kind::notAuthenticated: return u"You must be signed in to manage files."_s;
    case StorageError::Kind::badURL: return u"Invalid storage URL."_s;
    }
    // Reached only by a value outside the enum.
    return {};
}
} // namespace

StorageError::StorageError(Kind kind, int code, QString body)
    : CloudError(describe(kind, code, body)), m_kind(kind), m_code(code), m_body(std::move(body))
{
}
