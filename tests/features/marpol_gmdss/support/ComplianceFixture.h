#pragma once

#include "app/export/ExportFile.h"
#include "features/marpol_gmdss/LogRowDelegate.h"
#include "store/support/StoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// A store with two vessels (the first selected), a fixed clock, a save panel that answers with a
// file in a private folder, and the people the rights tests need.
struct ComplianceFixture : StoreFixture {
    Vessel vessel;
    Vessel other;
    const QDateTime now {QDate(2026, 6, 15), QTime(12, 0), Qt::UTC};
    Clock::Override clock {now, QTimeZone::utc()};
    QTemporaryDir exports;
    QString proposedName;

    ComplianceFixture()
    {
        vessel = addVessel(QStringLiteral("Aurora"));
        other = addVessel(QStringLiteral("Borealis"));
        store->setSelectedVesselID(vessel.id);
        ExportFile::setPresenter([this](QWidget *, const QString &name, const QString &,
                                     std::function<void(const QString &)> done) {
            proposedName = name;
            done(exports.filePath(ExportFile::safeFileName(name)));
        });
    }
    ~ComplianceFixture() { ExportFile::setPresenter({}); }

    QByteArray exported() const
    {
        QFile file(exports.filePath(ExportFile::safeFileName(proposedName)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    enum class Who { nobody, admin, editor, viewOnly, readOnlyOverride };
    void become(Who who, AppTabPermissionKey module)
    {
        if (who == Who::nobody)
            return;
        const QString user = QStringLiteral("6f1c0a9e-0000-4000-8000-000000000001");
        signIn(user);
        AccountMember member;
        member.userId = QUuid(user);
        member.role = who == Who::admin ? TeamRole::admin : who == Who::viewOnly ? TeamRole::viewOnly : TeamRole::editor;
        if (who == Who::readOnlyOverride)
            member.moduleOverrides.insert(module, ModuleAccess::readOnly);
        store->setAccountMembers({member});
    }

    // A row of a log's table of rights: who the user is, and whether they may add, edit and remove
    // entries.
    struct Rights {
        Who who = Who::nobody;
        bool add = false;
        bool edit = false;
        bool remove = false;
    };
    static void addRightsColumns();
    // The row the test runs.
    static Rights fetchRights();
    // A row of the log offers its edit and remove buttons exactly where the rights give them.
    static void checkRowButtons(const LogRowDelegate &delegate, bool edit, bool remove)
    {
        const QRect row(0, 0, 800, LogRowDelegate::rowHeight);
        QCOMPARE(!delegate.buttonRect(row, LogRowDelegate::Button::edit).isEmpty(), edit);
        QCOMPARE(!delegate.buttonRect(row, LogRowDelegate::Button::remove).isEmpty(), remove);
    }
};

Q_DECLARE_METATYPE(ComplianceFixture::Who)

inline void ComplianceFixture::addRightsColumns()
{
    QTest::addColumn<Who>("who");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("remove");
}

inline ComplianceFixture::Rights ComplianceFixture::fetchRights()
{
    QFETCH(Who, who);
    QFETCH(bool, add);
    QFETCH(bool, edit);
    QFETCH(bool, remove);
    return {who, add, edit, remove};
}
