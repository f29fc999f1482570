#pragma once

#include "model/ISMCheckDefinition.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class UserDefaults;

// The library of safety-management checks the crew is expected to perform, with their intervals.
//
// One shared, observable object: the ISM screens, the calendar and the home dashboard read it, the
// sync engine assigns pulled definitions with setChecks() and then calls save(). The list is kept as
// JSON in the user defaults, per user ("<user>_ism_check_definitions"), and seeded with the built-in
// checks when nothing usable is stored. Each edit is saved, marked for the next sync run and
// followed by a request for one.
//
// Must never lose a stored list it cannot fully read: a bad definition costs only itself (the good
// ones load), and the stored bytes are first kept aside (UnreadableBlob) before anything is written
// over them. The list belongs to the user it was loaded (or first saved) for: save() writes it under
// that user's key only, and refuses (logging why) once another user is signed in; a change of user
// is followed by load() (AppViewModelSyncStore does it after each reload of the store). Main
// thread only.
class ISMCheckLibrary : public QObject {
    Q_OBJECT
public:
    // The name of the stored list (behind the user prefix) and of the cloud table.
    static inline const QString key = QStringLiteral("ism_check_definitions");

    // `defaults` null: the standard defaults, looked up at every use. Starts empty and not loaded.
    explicit ISMCheckLibrary(UserDefaults *defaults = nullptr, QObject *parent = nullptr);
    ~ISMCheckLibrary() override;

    // The application's library, made and loaded on first use.
    static ISMCheckLibrary &shared();
    // Replaces the shared library (nullptr: a fresh one is made and loaded at the next use).
    static void setShared(std::unique_ptr<ISMCheckLibrary> library);
    static void resetShared() { setShared(nullptr); }

    const QList<ISMCheckDefinition> &checks() const { return m_checks; }
    // Replaces the list as it stands (pulled definitions); marks nothing and saves nothing.
    void setChecks(QList<ISMCheckDefinition> checks);
    bool didLoad() const { return m_didLoad; }
    // The user-defaults key of the signed-in user's list.
    QString storageKey() const;
    // The key the list in memory was read from (empty before the first load).
    const QString &loadedKey() const { return m_loadedKey; }

    // Reads the stored list, skipping definitions that cannot be read; seeds and saves the built-in
    // checks when there is none, it is empty or not one definition in it can be read.
    void load();
    // Stores the list under the signed-in user's key, when the list is that user's.
    void save();

    // The editing operations match the stored definition by id. Each saves, marks the definition
    // for the next sync run and requests one; one whose id is not in the list changes nothing.
    void add(const ISMCheckDefinition &definition);
    void update(const ISMCheckDefinition &definition);
    void enable(const ISMCheckDefinition &definition);
    // A built-in check is disabled and kept; any other is removed (every entry with its id) and
    // recorded as deleted for the server.
    void remove(const ISMCheckDefinition &definition);

    // Enabled definitions with an interval, in library order.
    QList<ISMCheckDefinition> scheduledChecks() const;
    // The 16 built-in checks, each with a fresh id.
    static QList<ISMCheckDefinition> builtInChecks();

signals:
    void changed();

private:
    UserDefaults &defaults() const;
    void didEdit(const ISMCheckDefinition &definition);
    qsizetype indexOf(const QUuid &id) const;

    UserDefaults *m_defaults;
    QList<ISMCheckDefinition> m_checks;
    QString m_loadedKey;
    bool m_didLoad = false;
    // A stored list that could not be read and is not yet kept elsewhere: its key and bytes.
    std::optional<std::pair<QString, QByteArray>> m_unreadable;
};
