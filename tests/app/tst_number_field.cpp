#include "app/ui/NumberField.h"
#include "app/ui/Style.h"

#include <QApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using ui::NumberField;

// The field every form reads its typed numbers through, and the kit's rules for spin and date
// fields.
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

    // A wheel turn over a spin or date field without the focus scrolls the sheet and leaves the
    // value; with the focus it steps the value.
    void wheelChangesOnlyAFocusedField()
    {
        ui::Style style;
        QScrollArea area;
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        auto *first = new QLineEdit;
        column->addWidget(first);
        auto *spin = new QDoubleSpinBox;
        spin->setRange(0, 1000);
        spin->setValue(10);
        auto *date = new QDateEdit(QDate(2026, 12, 19));
        column->addWidget(spin);
        column->addWidget(date);
        column->addSpacing(2000);
        area.setWidget(body);
        area.resize(300, 200);
        body->setStyle(&style);
        spin->setStyle(&style);
        date->setStyle(&style);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        first->setFocus();
        QVERIFY(date->displayFormat().contains(u"yyyy"_s));

        const auto turn = [](QWidget *widget) {
            const QPointF at = QRectF(widget->rect()).center();
            QWheelEvent event(at, widget->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &event);
        };
        turn(spin);
        turn(date);
        QCOMPARE(spin->value(), 10.0);
        QCOMPARE(date->date(), QDate(2026, 12, 19));
        QVERIFY(area.verticalScrollBar()->value() > 0);

        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
        turn(spin);
        QCOMPARE(spin->value(), 9.0);
    }
};

QTEST_MAIN(TestNumberField)
#include "tst_number_field.moc"
