/*
 * Looks up repeated texts in a set and tracks, per thread, which set is in use.
 */
#include "model/SharedTexts.h"

namespace {
thread_local SharedTexts *innermost = nullptr;
} // namespace

QString SharedTexts::share(QString text)
{
    if (text.isEmpty() || text.size() > longest)
        return text;
    const auto found = m_texts.constFind(text);
    if (found != m_texts.constEnd())
        return *found;
    if (m_texts.size() < most)
        m_texts.insert(text);
    return text;
}

SharedTexts::Scope::Scope(SharedTexts &texts) : m_outer(innermost)
{
    innermost = &texts;
}

SharedTexts::Scope::~Scope()
{
    // Puts back the enclosing scope's set, so scopes must close in reverse order of opening.
    innermost = m_outer;
}

SharedTexts *SharedTexts::current()
{
    return innermost;
}
