#include "cloud/SBError.h"

using namespace Qt::Literals::StringLiterals;

SBError::SBError(Kind kind, int code, QString message)
    : m_kind(kind), m_code(code), m_message(std::move(message)), m_what(errorDescription().toUtf8())
{
}

QString SBError::errorDescription() const
{
    switch (m_kind) {
    case Kind::notAuthenticated: return u"Not signed in."_s;
    case Kind::serverError: break;
    }
    return u"Server error "_s + QString::number(m_code) + u": "_s + m_message;
}
