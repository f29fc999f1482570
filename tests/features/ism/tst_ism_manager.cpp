/*
 * Checks how the ISM checks are listed, switched and edited. Each test fills the library of its
 * own ISMFixture, builds the settings view or the edit sheet over it, works the controls, and then
 * reads the result from the widgets or from the library. The order matters: the user and the
 * checks are set before the view is built. Data tables cover the interval words, the typed custom
 * intervals and the row buttons for each kind of user, while single tests cover grouping, layout
 * and the editor's loading and saving.
 */
#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "features/ism/ISMCheckEditSheet.h"
#include "features/ism/ISMCheckValues.h"
#include "features/ism/ISMSettingsView.h"
#include "features/ism/support/ISMFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Who = ISMFixture::Who;
// Makes the enum a metatype so that it can be a column of a data table; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(ISMFixture::Who)

namespace {
// Turns a fixture check into a built-in one with a category; the tests use the plain fixture check
// as a custom one.
ISMCheckDefinition builtIn(const QString &title, const QString &category, int interval, bool enabled = true)
{
    ISMCheckDefinition d = ISMFixture::check(title, interval, enabled);
    d.category = category;
    d.isBuiltIn = true;
    return d;
}

// Gives the headings in the order of the child widgets, so comparing with a list checks the
// sorting as well as the names.
QStringList sections(QWidget *list)
{
    QStringList found;
    for (const ui::Label *label : list->findChildren<ui::Label *>(u"section"_s))
        found << label->text();
    return found;
}

// Returns null when the title is not listed, which some tests assert; a caller that uses the row
// directly needs a title that is on show. Look the row up again after each change of the list
// instead of keeping the pointer.
QWidget *rowOf(QWidget *list, const QString &title)
{
    for (QWidget *row : list->findChildren<QWidget *>(u"checkRow"_s)) {
        if (row->property("checkTitle").toString() == title)
            return row;
    }
    return nullptr;
}
} // namespace

class TestIsmManager : public QObject {
    Q_OBJECT
private slots:
    // The rows sit on both sides of the limits: an upper limit belongs to the shorter word, so 30
    // is still Monthly and 31 already Quarterly, 180 is 6 Months and 181 Annual.
    void intervalLabel_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("word");
        QTest::newRow("0") << 0 << u"On Demand"_s;
        // A negative interval that is already stored reads like 0, although the editor refuses to
        // take one.
        QTest::newRow("-5 stored") << -5 << u"On Demand"_s;
        QTest::newRow("30") << 30 << u"Monthly"_s;
        QTest::newRow("31") << 31 << u"Quarterly"_s;
        QTest::newRow("90") << 90 << u"Quarterly"_s;
        QTest::newRow("180") << 180 << u"6 Months"_s;
        QTest::newRow("181") << 181 << u"Annual"_s;
    }
    void intervalLabel()
    {
        QFETCH(int, days);
        QFETCH(QString, word);
        QCOMPARE(ISMCheckValues::intervalLabel(days).word, word);
    }

    // A custom interval is a whole number of days, 0 or more, typed as the field's locale writes
    // numbers; an empty field asks for one.
    void customInterval_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("days"); // -1: refused at the field, with this message
        // Left empty for a refused text, it means that the field's own problem() is the expected
        // message.
        QTest::addColumn<QString>("message");
        const QString whole = u"Whole days only"_s;
        QTest::newRow("45") << u"C"_s << u"45"_s << 45 << QString();
        QTest::newRow("+45") << u"C"_s << u"+45"_s << 45 << QString();
        QTest::newRow("0") << u"C"_s << u"0"_s << 0 << QString();
        QTest::newRow("blanks around") << u"C"_s << u" 45 "_s << 45 << QString();
        // Nothing typed, or only blanks, gets a request for a number instead of a complaint about
        // a wrong one.
        QTest::newRow("empty") << u"C"_s << QString() << -1 << u"Enter the number of days"_s;
        QTest::newRow("blanks") << u"C"_s << u"   "_s << -1 << u"Enter the number of days"_s;
        QTest::newRow("decimal") << u"C"_s << u"4.5"_s << -1 << whole;
        QTest::newRow("letters") << u"C"_s << u"abc"_s << -1 << whole;
        QTest::newRow("lone plus") << u"C"_s << u"+"_s << -1 << whole;
        // A whole number out of range is told the range, as the field says it.
        QTest::newRow("negative") << u"C"_s << u"-5"_s << -1 << QString();
        // More digits than a 64-bit integer can hold: it must be refused as out of range, not wrap
        // round to some other interval.
        QTest::newRow("25 digits") << u"C"_s << u"1234567890123456789012345"_s << -1 << QString();
        // The dot groups thousands in German, so this is 1095, while "4.5" in the C locale above
        // is a decimal and refused.
        QTest::newRow("de grouped") << u"de_DE"_s << u"1.095"_s << 1095 << QString();
        QTest::newRow("de decimal comma") << u"de_DE"_s << u"4,5"_s << -1 << whole;
        QTest::newRow("en grouped") << u"en_US"_s << u"1,095"_s << 1095 << QString();
        // The straight apostrophe of the keyboard has to work as well as the typographic one in
        // the next row.
        QTest::newRow("de_CH apostrophe") << u"de_CH"_s << u"1'000"_s << 1000 << QString();
        QTest::newRow("de_CH typographic apostrophe") << u"de_CH"_s << u"1\u2019095"_s << 1095 << QString();
        QTest::newRow("pl_PL space") << u"pl_PL"_s << u"1 095"_s << 1095 << QString();
        // "1,000" on a Swiss desktop may be a thousand or one: the field names both.
        QTest::newRow("de_CH comma") << u"de_CH"_s << u"1,000"_s << -1 << u"Is it 1\u2019000 or 1?"_s;
    }
    // Typed as a user types: a text that is no whole number of days is said at the field, keeps
    // "Add Check" off and is never stored as another interval; ticking "On demand only" or choosing
    // a preset sets it aside.
    void customInterval()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, days);
        QFETCH(QString, message);
        ISMFixture fx;
        ISMCheckEditSheet sheet(fx.library, std::nullopt);
        // Needed for the isVisible() checks below: a child of a window that is not shown is never
        // visible.
        sheet.show();
        // A sheet without a title cannot be saved either, so with one typed the button depends on
        // the interval alone.
        QTest::keyClicks(sheet.titleField(), u"Bilge Pump Test"_s);
        // -1 stands for "Custom…", the choice that brings the typed number into use.
        sheet.selectPreset(-1);
        sheet.customField()->setLocale(QLocale(locale));
        // Key by key, with the characters a keyboard layout gives beyond ASCII ("’") among them.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, sheet.customField(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        // For a blank text only the sheet's message and button are checked, not the field's own
        // verdict.
        if (!text.trimmed().isEmpty())
            QCOMPARE(sheet.customField()->isAcceptable(), days >= 0);
        QCOMPARE(sheet.customProblem()->isVisible(), days < 0);
        QCOMPARE(sheet.saveButton()->isEnabled(), days >= 0);
        // The fixture's library need not be empty, so the checks compare with this count.
        const qsizetype before = fx.library.checks().size();
        if (days < 0) {
            QCOMPARE(sheet.customProblem()->text(), message.isEmpty() ? sheet.customField()->problem() : message);
            QVERIFY(!sheet.customProblem()->text().isEmpty());
            // Called directly, past the disabled button: save() itself has to refuse and add
            // nothing.
            sheet.save();
            QCOMPARE(fx.library.checks().size(), before);
            // On demand needs no number, so the bad text no longer matters. Unticking brings the
            // refusal back, because the text is still in the field.
            sheet.onDemandBox()->click();
            QVERIFY(sheet.saveButton()->isEnabled());
            QVERIFY(!sheet.customProblem()->isVisible());
            sheet.onDemandBox()->click();
            QVERIFY(!sheet.saveButton()->isEnabled());
            // A preset replaces the typed text as the source of the interval, so the sheet can be
            // saved with 90.
            sheet.selectPreset(90);
            QVERIFY(sheet.saveButton()->isEnabled());
            QCOMPARE(sheet.definition().intervalDays, 90);
            return;
        }
        QCOMPARE(sheet.definition().intervalDays, days);
        sheet.saveButton()->click();
        QCOMPARE(fx.library.checks().size(), before + 1);
        // A new check goes to the end of the library, and its interval is the number typed, 0
        // included.
        QCOMPARE(fx.library.checks().last().intervalDays, days);
    }

    // Sections sorted by name, unknown categories under "Other", the search in title or category,
    // the switch for disabled checks, and the counts over everything.
    void groupsAndCounts()
    {
        ISMFixture fx;
        ISMCheckDefinition custom = ISMFixture::check(u"Bilge Pump Test"_s, 45);
        custom.category = u"Safety Equipment"_s;
        // "Engine" is not among the known categories, so that check is expected under "Other";
        // "Old" is disabled and stays hidden at first.
        fx.library.setChecks({builtIn(u"Fire Drill"_s, u"Drills"_s, 30), builtIn(u"Audit"_s, u"Audit & Compliance"_s, 0),
            builtIn(u"Old"_s, u"Drills"_s, 7, false), builtIn(u"Engine Check"_s, u"Engine"_s, -5), custom});
        ISMSettingsView view(*fx.store, fx.library);
        // Five checks, four of them enabled, one disabled, one custom, and two on demand, as both
        // 0 and -5 count as such.
        QCOMPARE(view.counts(), (QList<int> {5, 4, 1, 1, 2}));
        QCOMPARE(sections(view.listPage()),
            (QStringList {u"Audit & Compliance"_s, u"Drills"_s, u"Other"_s, u"Safety Equipment"_s}));
        // Lower case on purpose: the search ignores case, and here it matches the category.
        view.setSearchText(u"drills"_s);
        QCOMPARE(sections(view.listPage()), QStringList {u"Drills"_s});
        // The search for "drills" still applies; "Old" appears because its category matches and
        // disabled checks are now listed.
        view.setShowDisabled(true);
        QVERIFY(rowOf(view.listPage(), u"Old"_s));
        view.setSearchText(u"bilge"_s);
        QCOMPARE(sections(view.listPage()), QStringList {u"Safety Equipment"_s});
        // Neither the search nor the switch changes the counts.
        QCOMPARE(view.counts(), (QList<int> {5, 4, 1, 1, 2}));
    }

    // Row actions by right: disable a built-in check, delete a custom one, re-enable.
    void actions_data()
    {
        QTest::addColumn<Who>("who");
        QTest::addColumn<QStringList>("builtInButtons");
        QTest::addColumn<QStringList>("customButtons");
        QTest::addColumn<bool>("add");
        // The button names are object names in the order of the row. With nobody signed in all
        // actions are offered; an editor may disable a built-in check but not delete a custom one.
        QTest::newRow("signed out") << Who::nobody << QStringList {u"Edit"_s, u"Disable"_s}
                                    << QStringList {u"Edit"_s, u"Delete"_s} << true;
        QTest::newRow("editor") << Who::editor << QStringList {u"Edit"_s, u"Disable"_s} << QStringList {u"Edit"_s}
                                << true;
        QTest::newRow("view only") << Who::viewOnly << QStringList {} << QStringList {} << false;
    }
    void actions()
    {
        QFETCH(Who, who);
        QFETCH(QStringList, builtInButtons);
        QFETCH(QStringList, customButtons);
        QFETCH(bool, add);
        ISMFixture fx;
        // Comes before the view is built, so that its rows are made with this user's rights.
        fx.become(who);
        const ISMCheckDefinition fire = builtIn(u"Fire Drill"_s, u"Drills"_s, 30);
        const ISMCheckDefinition custom = ISMFixture::check(u"Bilge"_s, 45);
        fx.library.setChecks({fire, custom});
        ISMSettingsView view(*fx.store, fx.library);
        const auto buttons = [&view](const QString &title) {
            QStringList names;
            for (const ui::SymbolButton *button : rowOf(view.listPage(), title)->findChildren<ui::SymbolButton *>())
                names << button->objectName();
            return names;
        };
        QCOMPARE(buttons(u"Fire Drill"_s), builtInButtons);
        QCOMPARE(buttons(u"Bilge"_s), customButtons);
        // isHidden() and not isVisible(), because the view is never shown here and isVisible()
        // would be false for any user.
        QCOMPARE(!view.addButton()->isHidden(), add);
        // The view-only user has no button to press, so the rest does not apply.
        if (!builtInButtons.contains(u"Disable"_s))
            return;
        rowOf(view.listPage(), u"Fire Drill"_s)->findChild<ui::SymbolButton *>(u"Disable"_s)->click();
        // Disabling keeps the check in the library: the total stays 2 while the enabled ones fall
        // from 2 to 1.
        QCOMPARE(view.counts(), (QList<int> {2, 1, 1, 1, 0}));
        QVERIFY(!rowOf(view.listPage(), u"Fire Drill"_s));
        view.setShowDisabled(true);
        // The row of a disabled check offers "Re-enable" in place of "Disable".
        QCOMPARE(buttons(u"Fire Drill"_s), (QStringList {u"Edit"_s, u"Re-enable"_s}));
        rowOf(view.listPage(), u"Fire Drill"_s)->findChild<ui::SymbolButton *>(u"Re-enable"_s)->click();
        // The check has kept its first place in the library through both changes.
        QVERIFY(fx.library.checks().first().isEnabled);
    }

    // The editor: defaults of a new check, loading each kind of interval, and what is saved.
    // At its own size the sheet shows every interval choice whole, "Custom…" the last, and no field
    // runs past its right edge.
    void editorFitsItsSize()
    {
        ISMFixture fx;
        ISMCheckEditSheet sheet(fx.library, std::nullopt);
        sheet.show();
        // Positions and sizes are only reliable once the window is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        const QRect inside = sheet.rect();
        for (const char *name : {"preset:Weekly", "preset:Custom…", "title", "notes"}) {
            auto *control = sheet.findChild<QWidget *>(QString::fromUtf8(name));
            QVERIFY2(control, name);
            // A control's position is relative to its own parent, so it is mapped to the sheet
            // before the two rectangles are compared.
            const QRect shown(control->mapTo(&sheet, QPoint(0, 0)), control->size());
            QVERIFY2(inside.contains(shown), name);
        }
    }

    void editor()
    {
        ISMFixture fx;
        // Starts empty so that the check saved below is the only one and can be read with first().
        fx.library.setChecks({});
        {
            ISMCheckEditSheet sheet(fx.library, std::nullopt);
            QVERIFY(!sheet.saveButton()->isEnabled());
            sheet.titleField()->setText(u"Bilge Pump Test"_s);
            sheet.selectPreset(90);
            // On demand overrides the preset of 90 chosen just before: the definition says 0 and
            // the interval row is hidden.
            sheet.onDemandBox()->setChecked(true);
            QVERIFY(sheet.intervalRow()->isHidden());
            QCOMPARE(sheet.definition().intervalDays, 0);
            sheet.onDemandBox()->setChecked(false);
            sheet.selectPreset(-1);
            sheet.customField()->setText(u"45"_s);
            sheet.save();
        }
        QCOMPARE(fx.library.checks().size(), 1);
        const ISMCheckDefinition added = fx.library.checks().first();
        // Category and icon were never touched, so these are the defaults of a new check.
        QCOMPARE(added.category, u"Drills"_s);
        QCOMPARE(added.icon, u"checkmark.seal.fill"_s);
        QCOMPARE(added.intervalDays, 45);
        QVERIFY(added.isEnabled && !added.isBuiltIn);

        // 45 matches no preset, so loading it selects "Custom…" and fills in the number.
        ISMCheckEditSheet custom(fx.library, added);
        QCOMPARE(custom.selectedPreset(), -1);
        QCOMPARE(custom.customField()->text(), u"45"_s);
        custom.selectPreset(7);
        QCOMPARE(custom.definition().intervalDays, 7);

        // Its category and icon are not among the editor's choices; both have to survive an edit
        // that does not touch them.
        ISMCheckDefinition engine = builtIn(u"Engine Check"_s, u"Engine"_s, 0, false);
        engine.icon = u"not.offered"_s;
        ISMCheckEditSheet onDemand(fx.library, engine);
        QVERIFY(onDemand.onDemandBox()->isChecked());
        // No entry is selected for the unknown category, instead of a wrong one being shown and
        // then saved.
        QCOMPARE(onDemand.categoryPicker()->currentIndex(), -1);
        onDemand.onDemandBox()->setChecked(false);
        // A check loaded as on demand has no interval to return to, so unticking falls back to 30
        // days.
        QCOMPARE(onDemand.intervalText()->text(), u"Every 30 days — next due calculated from last completion"_s);
        const ISMCheckDefinition saved = onDemand.definition();
        QCOMPARE(saved.intervalDays, 30);
        QCOMPARE(saved.category, u"Engine"_s);
        QCOMPARE(saved.icon, u"not.offered"_s);
        QVERIFY(!saved.isEnabled && saved.isBuiltIn);
        // The same id, so the result still stands for the check that was loaded.
        QCOMPARE(saved.id, engine.id);

        ISMCheckEditSheet annual(fx.library, builtIn(u"Survey"_s, u"Other"_s, 365));
        QCOMPARE(annual.selectedPreset(), 365);
    }
};

QTEST_MAIN(TestIsmManager)
#include "tst_ism_manager.moc"
