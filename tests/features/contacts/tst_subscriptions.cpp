/*
 * Tests the subscriptions feature on three levels: the calculations of SubscriptionFigures on
 * plain lists, the screen over a fixture store, and the form that writes to that store. The helper
 * account() builds records with few fields set, so each test adds just what it is about.
 * Throughout, monthlyCost is the price of one billing cycle, and an absent cost, date or vessel
 * has a meaning of its own, different from zero. The default locale and the link opener are global
 * state, so the first is restored after each test and the second cleared before each.
 */
#include "ContactsFixture.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "features/contacts/AddSubscriptionView.h"
#include "features/contacts/SubscriptionFigures.h"
#include "features/contacts/SubscriptionsView.h"
#include "model/LocaleFormat.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

// The subscriptions screen and form: order, filters, figures per currency, the typed cost, the
// login link, rights and what Save stores.
class TestSubscriptions : public QObject {
    Q_OBJECT

    static SubscriptionAccount account(const QString &name, std::optional<double> cost = std::nullopt,
        BillingCycle cycle = BillingCycle::monthly, const QString &currency = u"USD"_s)
    {
        // Fields not set here keep the defaults of the type, so the result is active, with no
        // renewal date and no vessel.
        SubscriptionAccount a;
        a.serviceName = name;
        a.monthlyCost = cost;
        a.billingCycle = cycle;
        a.currency = currency;
        return a;
    }

    static QStringList names(const QList<SubscriptionAccount> &accounts)
    {
        QStringList list;
        for (const SubscriptionAccount &a : accounts)
            list.append(a.serviceName);
        return list;
    }

private slots:
    // Runs after a failed test as well, so a German or US locale set in one test does not change
    // how the next reads numbers.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void init() { SubscriptionsView::setLinkOpener({}); }

    void orderAndFilters()
    {
        ContactsFixture f;
        const QDateTime now = ContactsFixture::fixedNow();
        SubscriptionAccount late = account(u"Late"_s);
        late.renewalDate = now.addDays(40);
        SubscriptionAccount soonA = account(u"Soon A"_s);
        // The same moment as Soon B, which stands earlier in the list below. Soon B must therefore
        // come out first, although by name it would be second.
        soonA.renewalDate = now.addDays(3);
        SubscriptionAccount soonB = account(u"Soon B"_s);
        soonB.renewalDate = now.addDays(3);
        SubscriptionAccount zeta = account(u"Zeta"_s);
        SubscriptionAccount alpha = account(u"alpha"_s);
        alpha.provider = u"Starlink"_s;
        SubscriptionAccount archived = account(u"Old TV"_s);
        archived.isArchived = true;
        archived.category = SubscriptionCategory::tv;
        const QList<SubscriptionAccount> all {zeta, late, soonB, alpha, soonA, archived};
        SubscriptionFigures::Filter filter;
        // Dated first by moment (equal moments keep their order), then undated by name without case.
        QCOMPARE(names(SubscriptionFigures::filtered(all, filter)),
            QStringList({u"Soon B"_s, u"Soon A"_s, u"Late"_s, u"alpha"_s, u"Zeta"_s}));
        // Trimmed and without case, "a star" is found in "alpha Starlink": the last letter of the
        // name, the blank, and the start of the provider.
        filter.search = u"  A STAR "_s; // across the blank that joins name and provider
        QCOMPARE(names(SubscriptionFigures::filtered(all, filter)), QStringList({u"alpha"_s}));
        filter.search = u"Other"_s; // the category is not searched
        QVERIFY(SubscriptionFigures::filtered(all, filter).isEmpty());
        // The category tests below need an empty search, or the old text would go on hiding the
        // account.
        filter.search.clear();
        filter.category = SubscriptionCategory::tv;
        QVERIFY(SubscriptionFigures::filtered(all, filter).isEmpty());
        // The account fits the category in both calls; the archive switch alone decides whether it
        // is listed.
        filter.showArchived = true;
        QCOMPARE(names(SubscriptionFigures::filtered(all, filter)), QStringList({u"Old TV"_s}));
    }

    void figures()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ContactsFixture f;
        QList<SubscriptionAccount> all {account(u"Quarterly"_s, 30, BillingCycle::quarterly),
            account(u"Once"_s, 500, BillingCycle::oneTime), account(u"No cost"_s),
            account(u"Biennial"_s, 100, BillingCycle::biennial)};
        SubscriptionAccount archived = account(u"Archived"_s, 1000);
        archived.isArchived = true;
        all.append(archived);
        // 30 a quarter gives 120 a year and 100 every two years gives 50, together 170. The
        // one-time price, the missing cost and the archived 1000 add nothing.
        QCOMPARE(SubscriptionFigures::totalText(SubscriptionFigures::annualTotals(all)), u"$170.00"_s);
        all.append(account(u"Berth"_s, 12, BillingCycle::annual, u"EUR"_s));
        const auto totals = SubscriptionFigures::annualTotals(all);
        // Currencies are totalled apart and listed side by side, never converted or added.
        QCOMPARE(SubscriptionFigures::totalText(totals), u"$170.00  ·  €12.00"_s);
        // The second argument divides each total: 170 / 12 is 14.17 rounded, and 12 / 12 is 1.
        QCOMPARE(SubscriptionFigures::totalText(totals, 12), u"$14.17  ·  €1.00"_s);
        // A currency shown by its code is set off from the amount by a no-break space, so the two
        // are not torn apart at a line end.
        QCOMPARE(SubscriptionFigures::totalText({{u"NOK"_s, 120}}), u"NOK\u00a0120.00"_s);
        // No totals still give an amount, in dollars.
        QCOMPARE(SubscriptionFigures::totalText({}), u"$0.00"_s);
        QCOMPARE(SubscriptionFigures::costText(all.last()), u"€12.00"_s);
        // A cost that is not known shows as a dash, not as zero.
        QCOMPARE(SubscriptionFigures::costText(all.at(2)), u"—"_s);
        // The price as billed, 30 a quarter, and not the 120 a year that it adds to the total.
        QCOMPARE(SubscriptionFigures::costText(all.at(0)), u"$30.00"_s);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The same dollar amount in German form: point for thousands, decimal comma, and the sign
        // after a no-break space.
        QCOMPARE(SubscriptionFigures::costText(account(u"Sat"_s, 1249.99)), u"1.249,99\u00a0$"_s);

        const QDateTime now = ContactsFixture::fixedNow();
        QList<SubscriptionAccount> dated;
        // In whole days cut toward zero these offsets are 30, 31, 0 and -1, which fits a window of
        // 0 to 30 days for the first count.
        for (qint64 hours : {30 * 24 + 5, 31 * 24, -5, -30}) {
            SubscriptionAccount a = account(u"x"_s);
            a.renewalDate = now.addSecs(hours * 3600);
            dated.append(a);
        }
        // 30 days and hours ahead and 5 hours past are soon; 31 days ahead and 30 hours past are not.
        QCOMPARE(SubscriptionFigures::renewingSoonCount(dated), 2);
        // Overdue goes by the moment, so both past dates count. The one 5 hours past is thus in
        // both figures.
        QCOMPARE(SubscriptionFigures::overdueCount(dated), 2);
    }

    void vesselLabelsAndLinks()
    {
        ContactsFixture f;
        SubscriptionAccount a = account(u"x"_s);
        QCOMPARE(SubscriptionFigures::vesselLabel(a, f.store->vessels()), u"All vessels"_s);
        a.vesselID = f.vessel.id;
        QCOMPARE(SubscriptionFigures::vesselLabel(a, f.store->vessels()), u"Aurora"_s);
        // An ID that matches no vessel gives a dash, to keep it apart from the account without an
        // ID, which covers all vessels.
        a.vesselID = QUuid::createUuid();
        QCOMPARE(SubscriptionFigures::vesselLabel(a, f.store->vessels()), u"—"_s);
        QVERIFY(SubscriptionFigures::openableLink(u"https://portal.example.com/login"_s));
        QVERIFY(SubscriptionFigures::openableLink(u"mailto:help@example.com"_s));
        // The scheme decides: web and mail links may be opened, while local files and scripts are
        // refused, as is an empty text.
        QVERIFY(!SubscriptionFigures::openableLink(u"file:///etc/passwd"_s));
        QVERIFY(!SubscriptionFigures::openableLink(u"javascript:alert(1)"_s));
        QVERIFY(!SubscriptionFigures::openableLink(QString()));
    }

    void screen()
    {
        ContactsFixture f;
        SubscriptionsView view(*f.store);
        QCOMPARE(view.findChild<ui::EmptyState *>(u"subscriptionEmptyState"_s)->titleLabel()->text(),
            u"No subscriptions yet"_s);
        QVERIFY(!view.addFirstButton()->isHidden());
        SubscriptionAccount tv = account(u"Sat TV"_s, 30, BillingCycle::quarterly);
        tv.loginURL = u"https://tv.example.com"_s;
        f.store->addSubscription(tv);
        QCOMPARE(view.figure(u"Subscriptions"_s), u"1"_s);
        // 30 a quarter is 120 a year and 10 a month. The expected texts go through the same
        // formatter, so the test holds in any locale.
        QCOMPARE(view.figure(u"Annual cost"_s), LocaleFormat::money(120));
        QCOMPARE(view.figure(u"Monthly cost"_s), LocaleFormat::money(10));
        // Nothing is archived yet, so there is nothing for the switch to show.
        QVERIFY(view.archivedSwitch()->isHidden());
        view.setArchived(tv, true);
        QCOMPARE(view.figure(u"Subscriptions"_s), u"0"_s);
        QCOMPARE(view.archivedSwitch()->text(), u"Show archived (1)"_s);
        QCOMPARE(view.model().rowCount(), 0);
        // The account is still stored, only hidden, so the text speaks of filters and the button
        // for a first subscription is gone.
        QCOMPARE(view.findChild<ui::EmptyState *>(u"subscriptionEmptyState"_s)->titleLabel()->text(),
            u"No matches for the current filters"_s);
        QVERIFY(view.addFirstButton()->isHidden());
        view.archivedSwitch()->setChecked(true);
        QCOMPARE(view.model().rowCount(), 1);

        QList<QUrl> opened;
        SubscriptionsView::setLinkOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        view.openLogin(tv);
        SubscriptionAccount unsafe = tv;
        unsafe.loginURL = u"file:///etc/passwd"_s;
        // The refused link must not even reach the opener, so the list below holds the web address
        // alone.
        view.openLogin(unsafe);
        QCOMPARE(opened, QList<QUrl>({QUrl(u"https://tv.example.com"_s)}));

        view.requestDelete(tv);
        QCOMPARE(view.deleteConfirmation()->text(), u"\"Sat TV\" will be permanently removed. This can't be undone."_s);
        for (QAbstractButton *button : view.deleteConfirmation()->buttons()) {
            if (button->text() == u"Delete"_s)
                button->click();
        }
        QVERIFY(f.store->subscriptions().isEmpty());
    }

    void rights_data()
    {
        QTest::addColumn<int>("membership");
        QTest::addColumn<TeamRole>("role");
        QTest::addColumn<ModuleAccess>("access");
        // The expected menu texts in order; an empty string stands for the separator, whose action
        // has no text.
        QTest::addColumn<QStringList>("menu");
        // With membership 0 the role and access columns are not used: the user has full rights and
        // no member record.
        QTest::newRow("no member") << 0 << TeamRole::viewOnly << ModuleAccess::inherit
                                   << QStringList({u"Edit…"_s, u"Archive"_s, QString(), u"Delete Permanently"_s});
        QTest::newRow("editor") << 1 << TeamRole::editor << ModuleAccess::inherit
                                << QStringList({u"Edit…"_s, u"Archive"_s});
        QTest::newRow("view only") << 1 << TeamRole::viewOnly << ModuleAccess::inherit << QStringList();
        // The override for the module wins over the role: an admin with read-only access gets no
        // menu entries.
        QTest::newRow("admin, read only") << 1 << TeamRole::admin << ModuleAccess::readOnly << QStringList();
    }

    void rights()
    {
        QFETCH(int, membership);
        QFETCH(TeamRole, role);
        QFETCH(ModuleAccess, access);
        QFETCH(QStringList, menu);
        ContactsFixture f;
        const SubscriptionAccount a = account(u"Internet"_s);
        f.store->addSubscription(a);
        SubscriptionsView view(*f.store);
        // Set after the view exists, so the add button has to follow the change of rights.
        if (membership == 1) {
            AccountMember member;
            member.role = role;
            member.moduleOverrides.insert(AppTabPermissionKey::subscriptions, access);
            f.becomeMember(member);
        }
        // In these rows the right to add goes together with the right to edit, so the expected
        // menu answers for both.
        const bool mayAdd = menu.contains(u"Edit…"_s);
        QCOMPARE(!view.addButton()->isHidden(), mayAdd);
        // Deletes the menu at the end of the test, before the view, which was declared earlier.
        std::unique_ptr<QMenu> context(view.contextMenu(a));
        QStringList items;
        for (QAction *action : context->actions())
            items.append(action->text());
        QCOMPARE(items, menu);
        view.requestEdit(a);
        // The request is refused without the right, even when it does not come from the menu.
        QCOMPARE(view.formSheet() != nullptr, mayAdd);
    }

    // The cost is read as the user's locale writes it, a point read too; a text that reads as no
    // number saves nothing, and the field says so.
    void typedCostIsStored_data()
    {
        QTest::addColumn<QString>("text");
        // An empty optional marks a text that the form must refuse.
        QTest::addColumn<std::optional<double>>("cost");
        QTest::newRow("decimal comma") << u"249,99"_s << std::optional(249.99);
        QTest::newRow("grouped") << u"1.249,99"_s << std::optional(1249.99);
        // In German the point groups thousands, yet this must be read as 19.99 and not as 1999.
        QTest::newRow("point") << u"19.99"_s << std::optional(19.99);
        QTest::newRow("blanks around") << u" 19,99 "_s << std::optional(19.99);
        QTest::newRow("exponent") << u"1e2"_s << std::optional(100.0);
        QTest::newRow("dollar") << u"$19.99"_s << std::optional<double>();
        // Beyond the range of a double, which ends near 1.8e308; it is refused rather than stored
        // as infinity.
        QTest::newRow("overflow") << u"1e999"_s << std::optional<double>();
        QTest::newRow("hexadecimal") << u"0x1A"_s << std::optional<double>();
    }
    void typedCostIsStored()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, cost);
        // Set before the form is built, so the field reads its text by German rules from the
        // start.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ContactsFixture f;
        AddSubscriptionView form(*f.store);
        form.field(u"Service name *"_s)->setText(u"Starlink"_s);
        QLineEdit *field = form.field(u"Cost"_s);
        QTest::keyClicks(field, text);
        QCOMPARE(qobject_cast<ui::NumberField *>(field)->isAcceptable(), cost.has_value());
        form.save();
        // A refused cost leaves the store empty, so the test ends before constFirst(), which needs
        // an element.
        if (!cost) {
            QVERIFY(f.store->subscriptions().isEmpty());
            return;
        }
        QCOMPARE(f.store->subscriptions().constFirst().monthlyCost, cost);
    }

    void formSaves()
    {
        ContactsFixture f;
        AddSubscriptionView form(*f.store);
        // A new subscription starts with the vessel selected in the store.
        QCOMPARE(form.vesselLabel(), u"Aurora"_s);
        QVERIFY(!form.saveButton()->isEnabled());
        form.field(u"Service name *"_s)->setText(u"  Starlink \t"_s);
        form.field(u"Cost"_s)->setText(u"19 dollars"_s);
        form.field(u"Currency"_s)->clear();
        // Switched on and off again: a date offered in between must not be saved.
        form.renewalSwitch()->setChecked(true);
        form.renewalSwitch()->setChecked(false);
        form.setVessel(std::nullopt);
        QCOMPARE(form.vesselLabel(), u"All vessels (no specific boat)"_s);
        // A cost that is no number is not saved as none: the form waits for it.
        form.save();
        QVERIFY(f.store->subscriptions().isEmpty());
        // An empty field is a valid answer, meaning no cost, and the same form can be saved after
        // its earlier refusal.
        form.field(u"Cost"_s)->clear();
        form.save();
        const SubscriptionAccount saved = f.store->subscriptions().constFirst();
        QCOMPARE(saved.serviceName, u"Starlink"_s);
        QVERIFY(!saved.monthlyCost);
        // The cleared currency falls back to US dollars.
        QCOMPARE(saved.currency, u"USD"_s);
        QVERIFY(!saved.renewalDate);
        QVERIFY(!saved.vesselID);
    }

    void untouchedCostKeepsTheStoredValue()
    {
        ContactsFixture f;
        // Three decimals, more than a money amount shows, so rounding to 20.00 on the way through
        // the form would be noticed.
        SubscriptionAccount stored = account(u"Software"_s, 19.999);
        stored.isArchived = true;
        stored.vesselID = QUuid::createUuid(); // a vessel that is gone
        f.store->addSubscription(stored);
        AddSubscriptionView form(*f.store, stored);
        QCOMPARE(form.field(u"Cost"_s)->text(), LocaleFormat::fieldText(19.999)); // as stored
        QCOMPARE(form.vesselLabel(), u"—"_s);
        QVERIFY(!form.renewalSwitch()->isChecked());
        // Saved without a single edit: whatever differs afterwards was changed by the form itself.
        form.save();
        const SubscriptionAccount saved = f.store->subscriptions().constFirst();
        QCOMPARE(saved.monthlyCost, std::optional(19.999));
        QVERIFY(saved.isArchived);
        // The same ID shows that the account was replaced and not added a second time.
        QCOMPARE(saved.id, stored.id);
        // The unknown vessel shows as a dash but must be kept, not turned into all vessels.
        QCOMPARE(saved.vesselID, stored.vesselID);

        AddSubscriptionView changed(*f.store, saved);
        // The other side of the rule: once the text is changed, the new value replaces the stored
        // one.
        changed.field(u"Cost"_s)->setText(u"25"_s);
        changed.save();
        QCOMPARE(f.store->subscriptions().constFirst().monthlyCost, std::optional(25.0));
    }
};

QTEST_MAIN(TestSubscriptions)
#include "tst_subscriptions.moc"
