/*
 * Checks widgets and helpers that several screens share: the status colours, the summary card, the
 * participants editor, the add button labels and the currency rows. Most of it works on widgets
 * that are never shown, by calling their methods or clicking them and then reading their state,
 * child widgets or signals.
 */
#include "app/ui/PillButton.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/ParticipantsEditor.h"
#include "app/widgets/StatusColors.h"
#include "app/widgets/SummaryCard.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

class TestSharedCards : public QObject {
    Q_OBJECT
private slots:
    void statusColours()
    {
        QCOMPARE(StatusColors::statusRed(), QColor::fromRgbF(1, 0, 0));
        QCOMPARE(StatusColors::statusAmber(), QColor::fromRgbF(0.92f, 0.55f, 0.10f));
        QCOMPARE(StatusColors::statusGreen(), QColor::fromRgbF(0.20f, 0.65f, 0.35f));
        QCOMPARE(&StatusColors::statusRed(), &StatusColors::statusRed()); // made once, shared
    }

    void summaryCardWithoutActionStaysQuiet()
    {
        SummaryCard card(u"Overdue"_s, 3, StatusColors::statusRed());
        QVERIFY(!card.isTappable());
        QVERIFY(card.toolTip().isEmpty());
        QVERIFY(!card.hasExpander());
        QVERIFY(card.findChildren<QToolButton *>().isEmpty());
        bool hasUpperName = false;
        // The capitals are in the label's own text, not just in how it is painted. The |= keeps a
        // match found on an earlier label.
        for (auto *l : card.findChildren<QLabel *>())
            hasUpperName |= l->text() == u"OVERDUE"_s;
        QVERIFY(hasUpperName);
        card.setExpanded(true); // nothing to show
        QVERIFY(card.isExpanded());
    }

    void summaryCardWithActionAndBreakdown()
    {
        // Declared before the card, because the card's callback holds a reference to it.
        int taps = 0;
        SummaryCard card(u"Overdue"_s, 3, StatusColors::statusRed(), u"this week"_s, {{u"Engine"_s, 2}, {u"Hull"_s, 1}},
            [&taps] { ++taps; });
        QCOMPARE(card.toolTip(), u"Click to view Overdue tasks"_s);
        auto *expander = card.findChild<QToolButton *>();
        QVERIFY(expander);
        QCOMPARE(expander->toolTip(), u"Show categories"_s);
        expander->click();
        QVERIFY(card.isExpanded());
        QCOMPARE(expander->toolTip(), u"Hide categories"_s);
        // The card is not shown, so it gets a size by hand to have an area around the point
        // clicked.
        card.resize(240, 200);
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(5, 5));
        // Two clicks were made, but the one on the expander must not count as a tap on the card.
        QCOMPARE(taps, 1);
    }

    // Cards side by side are one height whether they have a subtitle or not.
    void summaryCardsShareOneHeight()
    {
        const auto onTap = [] {};
        // Without a subtitle the card still holds a line for it, a label with a single space,
        // which keeps its height equal to that of the card beside it.
        SummaryCard overdue(u"Overdue"_s, 3, StatusColors::statusRed(), std::nullopt, {{u"Engine"_s, 3}}, onTap);
        SummaryCard dueSoon(
            u"Due soon"_s, 2, StatusColors::statusAmber(), u"due within 7 days"_s, {{u"Hull"_s, 2}}, onTap);
        QCOMPARE(overdue.sizeHint().height(), dueSoon.sizeHint().height());
        for (auto *l : overdue.findChildren<QLabel *>()) {
            // isHidden() is asked because isVisible() is false for any label in a card that was
            // never shown.
            if (l->text() == u" "_s)
                QVERIFY(l->isHidden()); // the free line shows nothing
        }
    }

    void participantsEditorGuardsIndexes()
    {
        ParticipantsEditor editor({}, {});
        QSignalSpy changed(&editor, &ParticipantsEditor::participantsChanged);
        editor.addParticipant();
        QCOMPARE(editor.participants(), QStringList {QString()});
        editor.writeAt(0, u"Master"_s);
        editor.writeAt(3, u"Bosun"_s); // outside the list: nothing changes
        // Reading outside the list gives an empty text, not a failure.
        QCOMPARE(editor.textAt(3), QString());
        editor.removeAt(5);
        QCOMPARE(editor.participants(), QStringList {u"Master"_s});
        editor.removeAt(0);
        QVERIFY(editor.participants().isEmpty());
        // One signal each for the add, the write at 0 and the removal at 0. The calls with indexes
        // 3 and 5 change nothing and so send none.
        QCOMPARE(changed.size(), 3);
    }

    void addButtonLabelsDifferOnlyInWeight()
    {
        // Both start without a text: the text, symbol and text style compared below come from the
        // two helpers.
        ui::PillButton medium {QString()}, plain {QString()};
        FormControls::addButtonLabel(&medium, u"Add Item"_s, 12);
        FormControls::plainAddButtonLabel(&plain, u"Add Item"_s, 12);
        for (ui::PillButton *button : {&medium, &plain}) {
            QCOMPARE(button->text(), u"Add Item"_s);
            QCOMPARE(button->symbol(), u"plus.circle.fill"_s);
            QCOMPARE(ui::textStyle(button).pixels, 12);
        }
        QCOMPARE(ui::textStyle(&medium).weight, QFont::Medium);
        QCOMPARE(ui::textStyle(&plain).weight, QFont::Normal);
    }

    void currencyPickerOffersTheFiveCodesAsTextRows()
    {
        QComboBox picker;
        FormControls::currencyPickerRows(&picker, FormControls::currencyCodes());
        const QStringList expected {u"USD"_s, u"EUR"_s, u"GBP"_s, u"AUD"_s, u"CAD"_s};
        // A failed QCOMPARE leaves the test, so the loop can't read past the end of the expected
        // list.
        QCOMPARE(picker.count(), expected.size());
        for (int i = 0; i < picker.count(); ++i) {
            QCOMPARE(picker.itemText(i), expected[i]);
            QCOMPARE(picker.itemData(i).toString(), expected[i]); // choosing a row picks its text
        }
    }
};

QTEST_MAIN(TestSharedCards)
#include "tst_shared_cards.moc"
