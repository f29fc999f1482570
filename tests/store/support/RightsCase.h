#pragma once

#include "model/AccountMember.h"

#include <QTest>

// One row of a screen's table of rights: who the user is, and whether the screen lets them add,
// edit and delete. `membership` is the test's own code for how the user stands (signed out, a
// member, ...); the role, ownership and module access describe the member.
struct RightsCase {
    int membership = 0;
    TeamRole role = TeamRole::viewOnly;
    bool owner = false;
    ModuleAccess access = ModuleAccess::inherit;
    bool canAdd = false;
    bool canEdit = false;
    bool canDelete = false;

    static void addColumns()
    {
        QTest::addColumn<int>("membership");
        QTest::addColumn<TeamRole>("role");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<ModuleAccess>("access");
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("canDelete");
    }

    // The registers' rows (membership 0 signed out, 1 member): signed out, an owner and an
    // administrator may do everything, an editor all but deleting, a viewer and a read-only
    // module nothing.
    static void addRegisterRows()
    {
        QTest::newRow("no member") << 0 << TeamRole::viewOnly << false << ModuleAccess::inherit << true << true << true;
        QTest::newRow("owner") << 1 << TeamRole::viewOnly << true << ModuleAccess::inherit << true << true << true;
        QTest::newRow("admin") << 1 << TeamRole::admin << false << ModuleAccess::inherit << true << true << true;
        QTest::newRow("editor") << 1 << TeamRole::editor << false << ModuleAccess::inherit << true << true << false;
        QTest::newRow("view only") << 1 << TeamRole::viewOnly << false << ModuleAccess::inherit << false << false
                                   << false;
        QTest::newRow("admin, read only")
            << 1 << TeamRole::admin << false << ModuleAccess::readOnly << false << false << false;
    }

    // The row the test runs.
    static RightsCase fetch()
    {
        QFETCH(int, membership);
        QFETCH(TeamRole, role);
        QFETCH(bool, owner);
        QFETCH(ModuleAccess, access);
        QFETCH(bool, canAdd);
        QFETCH(bool, canEdit);
        QFETCH(bool, canDelete);
        return {membership, role, owner, access, canAdd, canEdit, canDelete};
    }

    // The screen's add sheet (presentAdd()) opens exactly where adding is allowed, and is closed
    // again.
    template <typename Screen>
    void checkAddSheet(Screen &screen) const
    {
        screen.presentAdd();
        QCOMPARE(screen.formSheet() != nullptr, canAdd);
        if (screen.formSheet())
            screen.formSheet()->close();
        QTRY_VERIFY(!screen.formSheet());
    }

    // Editing `record` opens the screen's form sheet, and deleting it asks for a confirmation,
    // exactly where the rights allow; the sheet is closed again.
    template <typename Screen, typename Record>
    void checkEditAndDelete(Screen &screen, const Record &record) const
    {
        screen.requestEdit(record);
        QCOMPARE(screen.formSheet() != nullptr, canEdit);
        if (screen.formSheet())
            screen.formSheet()->close();
        screen.requestDelete(record);
        QCOMPARE(screen.deleteConfirmation() != nullptr, canDelete);
    }

    // The membership the row describes, its access set for the screen's module.
    AccountMember member(AppTabPermissionKey module) const
    {
        AccountMember member;
        member.role = role;
        member.isOwner = owner;
        member.moduleOverrides.insert(module, access);
        return member;
    }
};
