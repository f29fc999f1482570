#include "app/ui/NumberField.h"
#include "app/ui/Style.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using ui::NumberField;

// The field every form reads its typed numbers through, and the kit's rules for the inputs a
// wheel would change.
class TestNumberField : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(u"de_DE"_s)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void readsTheLocaleThenThePoint_data()
    {
        QTest::addColumn<NumberField::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<QString>("problem");
        const std::optional<double> none;
        QTest::newRow("grouped comma") << NumberField::Kind::decimal << u"1.234,5"_s << std::optional(1234.5) << QString();
        QTest::newRow("point") << NumberField::Kind::decimal << u"42.5"_s << std::optional(42.5) << QString();
        QTest::newRow("empty") << NumberField::Kind::decimal << QString() << none << QString();
        QTest::newRow("unit") << NumberField::Kind::decimal << u"12 h"_s << none << u"Not a number"_s;
        QTest::newRow("whole grouped") << NumberField::Kind::whole << u"1.234"_s << std::optional(1234.0) << QString();
        QTest::newRow("whole with fraction") << NumberField::Kind::whole << u"12,5"_s << none << u"Not a whole number"_s;
        QTest::newRow("whole unreadable") << NumberField::Kind::whole << u"zwoelf"_s << none << u"Not a number"_s;
    }

    void readsTheLocaleThenThePoint()
    {
        QFETCH(NumberField::Kind, kind);
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        QFETCH(QString, problem);
        NumberField field(kind);
        QTest::keyClicks(&field, text);
        QCOMPARE(field.value(), value);
        QCOMPARE(field.problem(), problem);
        QCOMPARE(field.isAcceptable(), problem.isEmpty());
    }

    // A stored value shows in the locale and, left as shown, reads back exactly; once edited,
    // the field reads what was typed.
    void untouchedValueReadsBackExactly()
    {
        NumberField field;
        field.setValue(1250.46, 1);
        QCOMPARE(field.text(), u"1250,5"_s);
        QCOMPARE(field.value(), std::optional(1250.46));
        field.setValue(300.5);
        QCOMPARE(field.text(), u"300,5"_s);
        QCOMPARE(field.value(), std::optional(300.5));
        field.selectAll();
        QTest::keyClicks(&field, u"300,4"_s);
        QCOMPARE(field.value(), std::optional(300.4));
        field.setValue(std::nullopt);
        QCOMPARE(field.text(), QString());
        QCOMPARE(field.value(), std::nullopt);
    }

    // An unreadable text is flagged while it stands, and the form's own tooltip comes back after.
    void flagsWhatItCannotRead()
    {
        NumberField field;
        field.setToolTip(u"Engine hours"_s);
        QSignalSpy verdicts(&field, &NumberField::acceptableChanged);
        QTest::keyClicks(&field, u"6,5x"_s);
        QVERIFY(!field.isAcceptable());
        QCOMPARE(field.toolTip(), u"Not a number"_s);
        QCOMPARE(verdicts.size(), 1);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QVERIFY(field.isAcceptable());
        QCOMPARE(field.toolTip(), u"Engine hours"_s);
        QCOMPARE(verdicts.size(), 2);
        QCOMPARE(field.value(), std::optional(6.5));
    }

    // A text that may mean two numbers is taken for neither; the field names both as the
    // field's locale writes them.
    void asksWhichOfTwoNumbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("Swiss comma") << u"de_CH"_s << u"1,234"_s << u"Is it 1\u2019234 or 1.234?"_s;
        QTest::newRow("Polish point") << u"pl_PL"_s << u"12.500"_s << u"Is it 12\u00a0500 or 12,5?"_s;
    }

    void asksWhichOfTwoNumbers()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        NumberField field;
        field.setLocale(QLocale(locale));
        QTest::keyClicks(&field, text);
        QCOMPARE(field.value(), std::nullopt);
        QCOMPARE(field.problem(), problem);
        QCOMPARE(field.toolTip(), problem);
    }

    // A form saves nothing while a field it shows (on any of its pages) holds a text it does not
    // take: that field's page comes up, it takes the focus and says why. A field hidden with its
    // section, a read-only one and a filter do not hold the form back.
    void formSavesNothingWhileAFieldRefuses()
    {
        QWidget form;
        auto *column = new QVBoxLayout(&form);
        auto *first = new NumberField;
        column->addWidget(first);
        auto *section = new QWidget;
        auto *hidden = new NumberField(section);
        column->addWidget(section);
        section->hide();
        auto *filter = new NumberField;
        filter->setFilter(true);
        column->addWidget(filter);
        auto *shown = new NumberField;
        shown->setReadOnly(true);
        column->addWidget(shown);
        auto *tabs = new QTabWidget;
        auto *general = new QWidget;
        auto *costs = new QWidget;
        auto *cost = new NumberField(costs);
        tabs->addTab(general, u"General"_s);
        tabs->addTab(costs, u"Costs"_s);
        column->addWidget(tabs);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        for (NumberField *field : {hidden, filter, shown})
            field->setText(u"zwoelf"_s);
        QVERIFY(!hidden->isAcceptable());
        QCOMPARE(NumberField::refusingField(&form), nullptr);
        QVERIFY(!NumberField::refusesSave(&form));

        first->setText(u"1.234,5"_s);
        cost->setText(u"12 Std."_s);
        QCOMPARE(tabs->currentWidget(), general);
        QCOMPARE(NumberField::refusingField(&form), cost);
        QVERIFY(NumberField::refusesSave(&form));
        QCOMPARE(tabs->currentWidget(), costs);
        QTRY_VERIFY(cost->hasFocus());
        QCOMPARE(cost->selectedText(), u"12 Std."_s);
        QCOMPARE(QToolTip::text(), u"Not a number"_s);

        cost->setText(u"85,50"_s);
        QVERIFY(!NumberField::refusesSave(&form));
    }

    void boundsAndRules()
    {
        NumberField latitude;
        latitude.setBounds(-90, 90);
        QTest::keyClicks(&latitude, u"91,5"_s);
        QCOMPARE(latitude.value(), std::nullopt);
        QCOMPARE(latitude.problem(), u"Between -90 and 90"_s);
        latitude.setText(u"-45,25"_s);
        QCOMPARE(latitude.value(), std::optional(-45.25));

        NumberField cost;
        cost.setTextRule([](const QString &text) { return text.startsWith(u'$') ? text.mid(1) : text; });
        QTest::keyClicks(&cost, u"$42,50"_s);
        QCOMPARE(cost.value(), std::optional(42.5));
    }

    // A wheel turn over a drop-down, slider, spin or date field without the focus scrolls the form
    // and leaves the value, wherever the form is scrolled to; with the focus it changes the value.
    void wheelChangesOnlyAFocusedInput_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"spin", "date", "combo", "editable combo", "slider"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void wheelChangesOnlyAFocusedInput()
    {
        QFETCH(QString, kind);
        ui::Style style;
        QScrollArea area;
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        auto *first = new QLineEdit;
        column->addWidget(first);
        column->addSpacing(400);
        QWidget *input = nullptr;
        std::function<QString()> value;
        if (kind == u"spin"_s) {
            auto *spin = new QDoubleSpinBox;
            spin->setRange(0, 1000);
            spin->setValue(10);
            value = [spin] { return QString::number(spin->value()); };
            input = spin;
        } else if (kind == u"date"_s) {
            auto *date = new QDateEdit(QDate(2026, 12, 19));
            value = [date] { return date->date().toString(Qt::ISODate); };
            input = date;
        } else if (kind.endsWith(u"combo"_s)) {
            auto *combo = new QComboBox;
            combo->addItems({u"Full-time"_s, u"Part-time"_s, u"Day rate"_s});
            combo->setEditable(kind.startsWith(u"editable"_s));
            value = [combo] { return combo->currentText(); };
            input = combo;
        } else {
            auto *slider = new QSlider(Qt::Horizontal);
            slider->setRange(0, 100);
            slider->setValue(50);
            value = [slider] { return QString::number(slider->value()); };
            input = slider;
        }
        column->addWidget(input);
        column->addSpacing(2000);
        area.setWidget(body);
        area.resize(300, 200);
        // As the kit's style polishes every widget of the application.
        const QList<QWidget *> all = body->findChildren<QWidget *>() << body;
        for (QWidget *widget : all)
            widget->setStyle(&style);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        if (auto *date = qobject_cast<QDateEdit *>(input))
            QVERIFY(date->displayFormat().contains(u"yyyy"_s));
        // Scrolled down to the input, as a user scrolling the form comes over it.
        area.ensureWidgetVisible(input);
        QScrollBar *bar = area.verticalScrollBar();
        QVERIFY(bar->value() > 0);

        const QString before = value();
        // A turn over the input's text part passes on to the input itself, which is where it is
        // given here.
        const auto turn = [](QWidget *widget, int delta) {
            const QPointF at = QRectF(widget->rect()).center();
            QWheelEvent event(at, widget->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &event);
        };
        const int scrolled = bar->value();
        turn(input, -120);
        QCOMPARE(value(), before);
        QVERIFY(bar->value() > scrolled);
        turn(input, 120);
        turn(input, 120);
        QCOMPARE(value(), before);
        QVERIFY(bar->value() < scrolled);

        input->setFocus();
        QTRY_VERIFY(input->hasFocus() || input->isAncestorOf(QApplication::focusWidget()));
        turn(input, -120);
        QVERIFY2(value() != before, "a focused input follows the wheel");
    }
};

QTEST_MAIN(TestNumberField)
#include "tst_number_field.moc"
