/*
 * Composes the error text from kind, code and message at construction and hands it to CloudError;
 * a notAuthenticated error shows neither code nor message.
 */
#include "cloud/SBError.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QString describe(SBError::Kind kind, int code, const QString &message)
{
    switch (kind) {
    case SBError::Kind::notAuthenticated: return u"Not signed in."_s;
    case SBError::Kind::serverError: break;
    }
    return u"Server error "_s + QString::number(code) + u": "_s + message;
}
} // namespace

// The base is initialised before the members, so describe() reads the message before it is moved
// from.
SBError::SBError(Kind kind, int code, QString message)
    : CloudError(describe(kind, code, message)), m_kind(kind), m_code(code), m_message(std::move(message))
{
}
