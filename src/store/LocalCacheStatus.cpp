/*
 * Every damage report emits a signal; a save report does so only when the stored error changes.
 */
#include "store/LocalCacheStatus.h"

void LocalCacheStatus::reportDamage(Damage damage)
{
    // Set before the emit, so directly connected slots read this incident.
    m_damage = std::move(damage);
    ++m_damageCount;
    emit damageFound();
}

void LocalCacheStatus::reportSaveFailed(const QString &sentence)
{
    if (m_saveError == sentence)
        return;
    m_saveError = sentence;
    emit saveErrorChanged();
}

void LocalCacheStatus::reportSaved()
{
    if (!m_saveError)
        return;
    m_saveError.reset();
    emit saveErrorChanged();
}
