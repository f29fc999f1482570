/*
 * Holds a list of recurring checks in memory and keeps it as a JSON array in the user defaults,
 * falling back to a built-in table when no stored definition can be used. An edit changes the
 * list, then saves it, marks the id for sync, posts a sync request and emits changed(). load()
 * ties the list to a storage key through m_loadedKey, and save() compares that key with the
 * present one before it writes. Stored bytes that could not be fully read wait in m_unreadable if
 * setting them aside failed, and block saving under their key until that succeeds.
 */
#include "store/ISMCheckLibrary.h"

#include "store/SyncDirtyTracker.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UnreadableBlob.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcLibrary, "corvanta.ism")

std::unique_ptr<ISMCheckLibrary> &sharedInstance()
{
    // Made on first use, and the one place that shared() and setShared() both reach.
    static std::unique_ptr<ISMCheckLibrary> instance;
    return instance;
}

// An interval of 0 marks a check done when the occasion arises, such as a report;
// scheduledChecks() leaves it out.
struct BuiltInCheck {
    const char *title;
    const char *category;
    const char *icon;
    int intervalDays;
};

// The seeded library, in the order the screens list it.
constexpr std::array builtInTable {
    BuiltInCheck {"Fire Drill", "Drills", "flame.fill", 30},
    BuiltInCheck {"Abandon Ship Drill", "Drills", "lifepreserver", 30},
    BuiltInCheck {"Man Overboard Drill", "Drills", "person.fill.questionmark", 30},
    BuiltInCheck {"Flooding / Damage Control Drill", "Drills", "drop.fill", 90},
    BuiltInCheck {"Security Drill", "Drills", "lock.shield.fill", 90},
    BuiltInCheck {"Life Raft Inspection", "Safety Equipment", "ferry.fill", 365},
    BuiltInCheck {"Fire Fighting Equipment Check", "Safety Equipment", "flame.circle.fill", 90},
    BuiltInCheck {"EPIRB / SART Test", "Safety Equipment", "dot.radiowaves.left.and.right", 365},
    BuiltInCheck {"First Aid Kit Inspection", "Safety Equipment", "cross.circle.fill", 180},
    BuiltInCheck {"Navigation Equipment Check", "Navigation", "location.north.fill", 90},
    BuiltInCheck {"Internal ISM Audit", "Audit & Compliance", "doc.text.magnifyingglass", 365},
    BuiltInCheck {"Non-Conformity Report", "Audit & Compliance", "exclamationmark.triangle.fill", 0},
    BuiltInCheck {"Risk Assessment", "Audit & Compliance", "shield.lefthalf.filled", 365},
    BuiltInCheck {"Safety Briefing (New Crew)", "Personnel", "person.2.fill", 0},
    BuiltInCheck {"Emergency Contact List Update", "Personnel", "phone.fill", 180},
    BuiltInCheck {"Pollution Prevention Check", "Environmental", "leaf.fill", 90},
};
} // namespace

ISMCheckLibrary::ISMCheckLibrary(UserDefaults *defaults, QObject *parent) : QObject(parent), m_defaults(defaults)
{
}

ISMCheckLibrary::~ISMCheckLibrary() = default;

ISMCheckLibrary &ISMCheckLibrary::shared()
{
    auto &instance = sharedInstance();
    if (!instance) {
        // Stored before load() runs, so a call to shared() from within load() gets this object
        // instead of starting another.
        instance = std::make_unique<ISMCheckLibrary>();
        instance->load();
    }
    return *instance;
}

void ISMCheckLibrary::setShared(std::unique_ptr<ISMCheckLibrary> library)
{
    // Destroys the previous library, so references obtained from shared() before this call must
    // not be used again.
    sharedInstance() = std::move(library);
}

UserDefaults &ISMCheckLibrary::defaults() const
{
    return m_defaults ? *m_defaults : UserDefaults::standard();
}

QString ISMCheckLibrary::storageKey() const
{
    return UserKeyPrefix::key(defaults(), key);
}

void ISMCheckLibrary::setChecks(QList<ISMCheckDefinition> checks)
{
    // m_loadedKey stays as it is, so save() still judges the list by the user it was loaded for.
    m_checks = std::move(checks);
    emit changed();
}

QList<ISMCheckDefinition> ISMCheckLibrary::builtInChecks()
{
    QList<ISMCheckDefinition> checks;
    checks.reserve(qsizetype(builtInTable.size()));
    for (const BuiltInCheck &row : builtInTable) {
        ISMCheckDefinition d;
        d.title = QString::fromUtf8(row.title);
        d.category = QString::fromUtf8(row.category);
        d.icon = QString::fromUtf8(row.icon);
        d.intervalDays = row.intervalDays;
        d.isEnabled = true;
        d.isBuiltIn = true;
        checks.append(d);
    }
    return checks;
}

// Ends with either the readable stored definitions or the built-in ones. A stored empty array
// counts as nothing usable and is seeded as well.
void ISMCheckLibrary::load()
{
    const QString storedKey = storageKey();
    // Set before the seeding below, whose save() would otherwise refuse to write for a newly
    // signed-in user.
    m_loadedKey = storedKey;
    // Nothing is lost by letting go of these bytes: while they were held here, save() had not
    // written over them under their key.
    m_unreadable.reset();
    if (const std::optional<QByteArray> data = defaults().data(storedKey)) {
        // Element by element: a bad definition costs only itself, never the user's list. The
        // stored bytes are kept aside before anything is written over them.
        QList<ISMCheckDefinition> checks;
        // Keeps the first problem only. If elements 2 and 5 are bad, the text starts with "[2]"
        // and the other definitions still load.
        QString problem;
        if (Result<QJsonValue> parsed = parseJSON(*data); !parsed) {
            problem = parsed.error().message();
        } else if (!parsed->isArray()) {
            problem = u"expected an array"_s;
        } else {
            const QJsonArray array = parsed->toArray();
            checks.reserve(array.size());
            for (qsizetype i = 0; i < array.size(); ++i) {
                Result<ISMCheckDefinition> check = ISMCheckDefinition::fromJSON(array.at(i), JsonCoding::cache());
                if (check)
                    checks.append(std::move(check).value());
                else if (problem.isEmpty())
                    problem = u"[%1] "_s.arg(i) + check.error().message();
            }
        }
        // One bad element is enough for the complete stored bytes to be set aside, because the
        // next save writes only the definitions that loaded.
        if (!problem.isEmpty()) {
            qCWarning(lcLibrary).noquote()
                << "⚠️ ISM check library: unreadable definitions under" << storedKey << "—" << problem;
            // When the bytes cannot be set aside now, they are remembered so that save() can try
            // again before overwriting them.
            if (!UnreadableBlob::keep(defaults(), storedKey, *data, problem))
                m_unreadable = std::pair {storedKey, *data};
        }
        if (!checks.isEmpty()) {
            m_checks = std::move(checks);
            m_didLoad = true;
            emit changed();
            return;
        }
    }
    m_checks = builtInChecks();
    // Saved at once because a second call to builtInChecks() gives other ids, while edits and sync
    // find a check by its id. If unreadable bytes still cannot be kept, save() writes nothing and
    // the built-in list lives in memory only.
    save();
    m_didLoad = true;
    emit changed();
}

void ISMCheckLibrary::save()
{
    const QString storedKey = storageKey();
    // The key is worked out anew at each save, so a change of user since load() shows up here. An
    // empty m_loadedKey passes: the list was assigned before a load and takes the present key.
    if (!m_loadedKey.isEmpty() && storedKey != m_loadedKey) {
        qCWarning(lcLibrary).noquote() << "⚠️ ISM check library not saved under" << storedKey
                                       << "— the list in memory was read from" << m_loadedKey;
        return;
    }
    m_loadedKey = storedKey; // a list assigned before any load is the signed-in user's
    // The second attempt to keep the bytes. On failure the stored list stays untouched and the
    // edit remains in memory, to be written by a later save that succeeds.
    if (m_unreadable && m_unreadable->first == storedKey) {
        if (!UnreadableBlob::keep(defaults(), storedKey, m_unreadable->second, u"could not be decoded"_s)) {
            qCWarning(lcLibrary).noquote()
                << "⚠️ ISM check library not saved: the unreadable list under" << storedKey << "could not be kept";
            return;
        }
        m_unreadable.reset();
    }
    // Nothing is stored when the list cannot be encoded: the stored list stays as it was.
    if (const std::optional<QByteArray> data = encodeJSONArray(m_checks))
        defaults().setData(storedKey, *data);
}

// Finds the first entry with the id, or -1, which callers must test before using it as an index.
qsizetype ISMCheckLibrary::indexOf(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_checks.size(); ++i) {
        if (m_checks.at(i).id == id)
            return i;
    }
    return -1;
}

// The id is marked before the request is posted, so a listener that acts at once already finds it
// among the changes.
void ISMCheckLibrary::didEdit(const ISMCheckDefinition &definition)
{
    save();
    SyncDirtyTracker::shared().markDirty(key, {definition.id});
    NotificationCenter::shared().post(NotificationName::corvantaRequestSync);
    emit changed();
}

void ISMCheckLibrary::add(const ISMCheckDefinition &definition)
{
    // The id should be new to the list, since update() and enable() reach just the first entry
    // that has it.
    m_checks.append(definition);
    didEdit(definition);
}

void ISMCheckLibrary::update(const ISMCheckDefinition &definition)
{
    const qsizetype i = indexOf(definition.id);
    if (i < 0)
        return;
    // Replaces the whole entry in its place, so the order of the list is kept.
    m_checks[i] = definition;
    didEdit(definition);
}

void ISMCheckLibrary::enable(const ISMCheckDefinition &definition)
{
    const qsizetype i = indexOf(definition.id);
    if (i < 0)
        return;
    m_checks[i].isEnabled = true;
    // Passes on the entry from the list, not the caller's copy, of which only the id was used.
    didEdit(m_checks.at(i));
}

void ISMCheckLibrary::remove(const ISMCheckDefinition &definition)
{
    // The flag on the caller's copy decides between disabling and removing. A disabled built-in
    // check stays in the list, so enable() can bring it back.
    if (definition.isBuiltIn) {
        const qsizetype i = indexOf(definition.id);
        if (i < 0)
            return;
        m_checks[i].isEnabled = false;
        didEdit(m_checks.at(i));
        return;
    }
    // Copied because `definition` may refer to an element of m_checks, which removeIf() moves or
    // destroys while it runs.
    const QUuid id = definition.id;
    if (m_checks.removeIf([&](const ISMCheckDefinition &d) { return d.id == id; }) == 0)
        return;
    // Does the steps of didEdit() itself, since the id must be marked as deleted and not as
    // changed.
    save();
    // Recorded as a deletion, so the next sync run deletes exactly this row on the server.
    SyncDirtyTracker::shared().markDeleted(key, {id});
    NotificationCenter::shared().post(NotificationName::corvantaRequestSync);
    emit changed();
}

QList<ISMCheckDefinition> ISMCheckLibrary::scheduledChecks() const
{
    QList<ISMCheckDefinition> scheduled;
    for (const ISMCheckDefinition &d : m_checks) {
        // Of the 16 built-in checks, two have an interval of 0, so a freshly seeded library yields
        // 14.
        if (d.isEnabled && d.intervalDays > 0)
            scheduled.append(d);
    }
    return scheduled;
}
