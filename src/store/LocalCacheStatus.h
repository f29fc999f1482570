#pragma once

#include <QObject>
#include <QString>

#include <optional>

// What has gone wrong with the local copy (LocalCacheDatabase), as values the application can
// show and act on rather than console lines only.
//
// Damage: the file could not be read (at open, or by a later read or write). It is never written
// to again: it is moved aside whole and a fresh, empty copy is started at its path (in memory only
// when even that fails). Each incident is reported once, with where the damaged file now lies.
//
// Saving: why the last save of the local copy failed, until a save succeeds; a copy that cannot
// be written at all (or lives in memory only) reports that from the start.
class LocalCacheStatus : public QObject {
    Q_OBJECT
public:
    struct Damage {
        QString file; // the local copy's path
        QString reason; // SQLite's message
        QString keptAs; // where the damaged file now lies; empty when it could not be moved
        // Found after records may have been read from the file: whatever the store loaded from it
        // must be loaded again from the fresh copy.
        bool afterOpen = false;
    };

    using QObject::QObject;

    // The last damage found, and how many incidents there were so far.
    const std::optional<Damage> &damage() const { return m_damage; }
    int damageCount() const { return m_damageCount; }
    // A sentence for the user while saving fails; nothing while saves succeed.
    const std::optional<QString> &saveError() const { return m_saveError; }

    void reportDamage(Damage damage);
    void reportSaveFailed(const QString &sentence);
    void reportSaved();

signals:
    void damageFound();
    void saveErrorChanged();

private:
    std::optional<Damage> m_damage;
    int m_damageCount = 0;
    std::optional<QString> m_saveError;
};
