#include "features/vessels/EditVesselView.h"
#include "features/vessels/ManageVesselsView.h"
#include "store/VesselRights.h"

#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "model/AccountMember.h"
#include "store/support/StoreFixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestManageVessels : public QObject {
    Q_OBJECT
private slots:
    void countAndEmptyState()
    {
        StoreFixture f;
        ManageVesselsView view(*f.store);
        QCOMPARE(view.countText(), u"0 vessels"_s);
        QVERIFY(view.showsEmptyState());
        f.addVessel(u"Aurora"_s);
        QCOMPARE(view.countText(), u"1 vessel"_s);
        QVERIFY(!view.showsEmptyState());
        f.addVessel(u"Borealis"_s);
        QCOMPARE(view.countText(), u"2 vessels"_s);
        QCOMPARE(view.list()->model()->rowCount(), 2);
    }

    // The length field shows the stored length as stored; untouched it saves the stored value.
    void editLength_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // empty: untouched
        QTest::addColumn<double>("saved");
        // A stored 42.7, shown as the locale writes it.
        const auto row = [](const char *name, const char *locale, double stored, const QString &typed, double saved) {
            const QString shown = qstrcmp(locale, "de_DE") == 0 ? u"42,7"_s : u"42.7"_s;
            QTest::newRow(name) << QString::fromLatin1(locale) << stored << shown << typed << saved;
        };
        row("untouched 42.7", "de_DE", 42.7, QString(), 42.7);
        QTest::newRow("untouched 1234.56") << u"en_US"_s << 1234.56 << u"1234.56"_s << QString() << 1234.56;
        QTest::newRow("untouched 1234.56, German") << u"de_DE"_s << 1234.56 << u"1234,56"_s << QString() << 1234.56;
        row("typed 50", "en_US", 42.7, u"50"_s, 50.0);
        row("German comma", "de_DE", 42.7, u"38,5"_s, 38.5);
        row("a point under German", "de_DE", 42.7, u"38.5"_s, 38.5);
        row("exponent", "en_US", 42.7, u"1e2"_s, 100.0);
        row("words keep the old", "en_US", 42.7, u"forty"_s, 42.7);
        row("inf keeps the old", "en_US", 42.7, u"inf"_s, 42.7);
        row("hex keeps the old", "en_US", 42.7, u"0x10"_s, 42.7);
        row("a comma under English keeps the old", "en_US", 42.7, u"42,5"_s, 42.7);
        row("blanks around", "en_US", 42.7, u"50 "_s, 50.0);
    }

    void editLength()
    {
        QFETCH(QString, locale);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(double, saved);
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        StoreFixture f;
        Vessel vessel = f.addVessel(u"Aurora"_s);
        vessel.lengthFeet = stored;
        f.store->updateVessel(vessel);
        EditVesselView form(*f.store, vessel);
        QCOMPARE(form.lengthField()->text(), shown);
        if (!typed.isEmpty())
            form.lengthField()->setText(typed);
        form.save();
        QCOMPARE(f.store->collection<Vessel>().find(vessel.id)->lengthFeet, saved);
    }

    void editNameTrimmedAndBlankRefused()
    {
        StoreFixture f;
        const Vessel vessel = f.addVessel(u"Aurora"_s);
        EditVesselView form(*f.store, vessel);
        form.nameField()->setText(u" \t "_s);
        QVERIFY(!form.saveButton()->isEnabled());
        form.nameField()->setText(u"  Sea <b>Wolf</b>\t"_s);
        form.typeField()->setText(u" Motor yacht "_s);
        QVERIFY(form.saveButton()->isEnabled());
        form.save();
        const Vessel *saved = f.store->collection<Vessel>().find(vessel.id);
        QCOMPARE(saved->name, u"Sea <b>Wolf</b>"_s);
        QCOMPARE(saved->type, u"Motor yacht"_s);
        QCOMPARE(saved->engineHours, vessel.engineHours);
    }

    void switchAndDelete()
    {
        StoreFixture f;
        const Vessel aurora = f.addVessel(u"Aurora"_s);
        const Vessel borealis = f.addVessel(u"Borealis"_s);
        f.store->setSelectedVesselID(aurora.id);
        ManageVesselsView view(*f.store);
        view.switchTo(borealis.id);
        QCOMPARE(f.store->selectedVesselID(), std::optional<QUuid>(borealis.id));

        view.askToDelete(borealis.id);
        auto *alert = view.findChild<QMessageBox *>(u"deleteVesselAlert"_s);
        QVERIFY(alert);
        QCOMPARE(alert->text(), ManageVesselsView::deleteMessage(u"Borealis"_s));
        QCOMPARE(alert->text(), u"All data for \"Borealis\" will be permanently deleted. This cannot be undone."_s);
        for (QAbstractButton *button : alert->buttons()) {
            if (button->text() == u"Delete"_s)
                button->click();
        }
        QCOMPARE(f.store->vessels().size(), 1);
        QCOMPARE(f.store->selectedVesselID(), std::optional<QUuid>(aurora.id));

        // The only vessel is never deleted: no further alert.
        const qsizetype alerts = view.findChildren<QMessageBox *>(u"deleteVesselAlert"_s).size();
        view.askToDelete(aurora.id);
        QCOMPARE(view.findChildren<QMessageBox *>(u"deleteVesselAlert"_s).size(), alerts);
    }

    void rights_data()
    {
        QTest::addColumn<bool>("member");
        QTest::addColumn<TeamRole>("role");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("remove");
        QTest::newRow("no member record") << false << TeamRole::viewOnly << false << true << true;
        QTest::newRow("owner") << true << TeamRole::viewOnly << true << true << true;
        QTest::newRow("admin") << true << TeamRole::admin << false << true << true;
        QTest::newRow("editor") << true << TeamRole::editor << false << true << false;
        QTest::newRow("view only") << true << TeamRole::viewOnly << false << false << false;
    }

    void rights()
    {
        QFETCH(bool, member);
        QFETCH(TeamRole, role);
        QFETCH(bool, owner);
        QFETCH(bool, change);
        QFETCH(bool, remove);
        StoreFixture f;
        if (member) {
            const QString userID = u"6f1c0a9e-0000-4000-8000-000000000001"_s;
            f.signIn(userID);
            AccountMember m;
            m.role = role;
            m.isOwner = owner;
            m.userId = QUuid::fromString(userID);
            f.store->setAccountMembers({m});
        }
        QCOMPARE(VesselRights::canChange(*f.store), change);
        QCOMPARE(VesselRights::canDelete(*f.store), remove);
        ManageVesselsView view(*f.store);
        QCOMPARE(!view.addButton()->isHidden(), change);
    }
};

QTEST_MAIN(TestManageVessels)
#include "tst_manage_vessels.moc"
