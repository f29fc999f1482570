/*
 * Checks the texts, colours and counts that the yard's helper functions compute, without building
 * a window. Most tests come in pairs: a _data function fills a table, and the function of the same
 * name runs once per row and reads it through QFETCH. The money tests write work orders in a short
 * text notation, which ordersFrom parses and periodOf wraps in a period for the function under
 * test. Optional results become text before they are compared, so an absent amount reads as a
 * dash. The expected amounts are in US English form, so the default locale must be set before the
 * tests run.
 */
#include "features/yard/YardReports.h"
#include "features/yard/YardSupport.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Work orders written as "<trade>:<currency> <quoted>/<actual>" joined by ", ", "-" for no
// amount: "Hull:USD 10000/12500, Paint:EUR 2000/-".
QList<WorkOrder> ordersFrom(const QString &text)
{
    QList<WorkOrder> orders;
    // Skipping empty parts makes an empty text give an empty list; without it the split would
    // yield one blank order, and the rows with no orders would test something else.
    for (const QString &part : text.split(u", "_s, Qt::SkipEmptyParts)) {
        const QString trade = part.section(u':', 0, 0);
        const QString rest = part.section(u':', 1);
        WorkOrder o;
        // A trade that is no raw value of the enum becomes general without any error, so a
        // misspelt name in a test row shows up later as an unexpected trade group.
        o.trade = fromRawValue<WorkOrderTrade>(trade).value_or(WorkOrderTrade::general);
        o.currency = rest.section(u' ', 0, 0);
        // For "USD 4000/6000" the text after the first space is "4000/6000"; its part before the
        // slash, "4000", is the quote and its part after it, "6000", the actual cost.
        const QString quoted = rest.section(u' ', 1).section(u'/', 0, 0);
        const QString actual = rest.section(u' ', 1).section(u'/', 1, 1);
        // A "-" leaves the cost as a new order has it, while "0" stores a real 0.0. The tests
        // depend on the two being different. Numbers are read in the C locale, with a point as
        // decimal sign, whatever the default locale is.
        if (quoted != u"-"_s)
            o.quotedCost = QLocale::c().toDouble(quoted);
        if (actual != u"-"_s)
            o.actualCost = QLocale::c().toDouble(actual);
        orders.append(o);
    }
    return orders;
}

// The currency given here is the period's own, the one its estimate is shown in. Work orders carry
// theirs from the text, so the two can differ.
YardPeriod periodOf(
    const QString &orders, std::optional<double> estimate = std::nullopt, const QString &currency = u"USD"_s)
{
    YardPeriod p;
    p.currency = currency;
    p.estimatedCost = estimate;
    p.workOrders = ordersFrom(orders);
    return p;
}

QString shown(const std::optional<QString> &value)
{
    return value.value_or(u"—"_s);
}

} // namespace

// Lets the optional travel through a QTest column, which holds its values by metatype. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<double>)

// The yard's tables: which colour each status and category takes in each place, and the figures of
// the overview, budget, analytics and full report.
class TestYardFigures : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the first test. Symbol, grouping and decimal sign in texts such
    // as "$12,500.50" follow the default locale, so on a machine set to another one the
    // comparisons would fail.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The lists, tiles and full report share one status table; the detail page has its own, with
    // Complete and Approved the other way round; rows tint only open (pending, in-progress) orders.
    void workOrderStatusLooks_data()
    {
        QTest::addColumn<WorkOrderStatus>("status");
        QTest::addColumn<ui::Tint>("list");
        QTest::addColumn<QString>("detailSymbol");
        QTest::addColumn<ui::Tint>("detail");
        QTest::addColumn<bool>("rowOpen");
        QTest::newRow("pending") << WorkOrderStatus::pending << ui::Tint::orange << u"clock"_s << ui::Tint::orange
                                 << true;
        QTest::newRow("in progress") << WorkOrderStatus::inProgress << ui::Tint::blue << u"hammer.fill"_s
                                     << ui::Tint::blue << true;
        QTest::newRow("complete") << WorkOrderStatus::complete << ui::Tint::teal << u"checkmark.circle.fill"_s
                                  << ui::Tint::green << false;
        QTest::newRow("approved") << WorkOrderStatus::approved << ui::Tint::green << u"seal.fill"_s << ui::Tint::teal
                                  << false;
        QTest::newRow("cancelled") << WorkOrderStatus::cancelled << ui::Tint::gray << u"xmark.circle"_s
                                   << ui::Tint::gray << false;
    }
    void workOrderStatusLooks()
    {
        QFETCH(WorkOrderStatus, status);
        QFETCH(ui::Tint, list);
        QFETCH(QString, detailSymbol);
        QFETCH(ui::Tint, detail);
        QFETCH(bool, rowOpen);
        QCOMPARE(Yard::workOrderStatusTint(status), list);
        QCOMPARE(Yard::workOrderDetailStatusLook(status).symbol, detailSymbol);
        QCOMPARE(Yard::workOrderDetailStatusLook(status).tint, detail);
        const Yard::WorkOrderRowLook row = Yard::workOrderRowLook(status);
        QCOMPARE(row.open, rowOpen);
        // An open row has to reuse the tint of the list table, so a changed status colour must
        // reach both functions. A closed row carries no tint and a thinner, fainter outline.
        if (rowOpen) {
            QCOMPARE(row.tint, std::optional(list)); // tile and outline in the status colour
            QCOMPARE(row.tileOpacity, 0.10);
            QCOMPARE(row.outlineWidth, 1.0);
        } else {
            QCOMPARE(row.tint, std::nullopt); // the secondary grey
            QCOMPARE(row.outlineOpacity, 0.08);
            QCOMPARE(row.outlineWidth, 0.5);
        }
    }

    void logCategoryLooks_data()
    {
        QTest::addColumn<YardLogCategory>("category");
        QTest::addColumn<ui::Tint>("log");
        QTest::addColumn<ui::Tint>("report");
        QTest::newRow("general") << YardLogCategory::general << ui::Tint::gray << ui::Tint::gray;
        // The log gives each of the six categories its own colour, whereas the full report turns
        // inspection and delivery grey and keeps colour for contractor, issue and milestone.
        QTest::newRow("inspection") << YardLogCategory::inspection << ui::Tint::teal << ui::Tint::gray;
        QTest::newRow("contractor") << YardLogCategory::contractor << ui::Tint::blue << ui::Tint::blue;
        QTest::newRow("delivery") << YardLogCategory::delivery << ui::Tint::orange << ui::Tint::gray;
        QTest::newRow("issue") << YardLogCategory::issue << ui::Tint::red << ui::Tint::red;
        QTest::newRow("milestone") << YardLogCategory::milestone << ui::Tint::green << ui::Tint::green;
    }
    void logCategoryLooks()
    {
        QFETCH(YardLogCategory, category);
        QFETCH(ui::Tint, log);
        QFETCH(ui::Tint, report);
        QCOMPARE(Yard::logCategoryTint(category), log);
        QCOMPARE(Yard::fullReportLogCategoryTint(category), report);
    }

    void overviewCards()
    {
        YardPeriod p = periodOf(u"Hull:USD -/-, Paint:USD -/-, Hull:USD -/-"_s);
        // The third order keeps its default status, so the period has one complete, one approved
        // and one untouched order.
        p.workOrders[0].status = WorkOrderStatus::complete;
        p.workOrders[1].status = WorkOrderStatus::approved;
        QList<Yard::StatCard> cards = Yard::overviewCards(p);
        QCOMPARE(cards.size(), 4);
        QCOMPARE(cards[0].value, u"3"_s);
        QCOMPARE(cards[0].subtitle, u"2 open"_s); // a complete order still waits for approval
        // Complete and approved both count as done here: 2 of 3 is 66.67 percent, and the card
        // cuts the fraction off instead of rounding up to 67.
        QCOMPARE(cards[3].value, u"66%"_s);
        const QList<ui::Tint> tints {cards[0].tint, cards[1].tint, cards[2].tint, cards[3].tint};
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(tints, (QList<ui::Tint> {ui::Tint::blue, ui::Tint::green, ui::Tint::teal, ui::Tint::indigo}));
        // A default punch item is unresolved, which is enough to turn the second card from green
        // to orange. The cards are a list computed from the period at the time of the call, so
        // they are fetched again after the change.
        p.punchList.append(PunchListItem {});
        cards = Yard::overviewCards(p);
        QCOMPARE(cards[1].tint, ui::Tint::orange);
        QCOMPARE(cards[1].subtitle, u"1 open"_s);
    }

    // The four budget cards: each figure in its currency, as every screen shows money; per currency
    // in several, the variance then "—"; red while the actual costs are above the quotes.
    void budgetCards_data()
    {
        QTest::addColumn<QString>("orders");
        QTest::addColumn<std::optional<double>>("estimate");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("over");
        // The column holds std::optional<double>, and the streamed value must have exactly that
        // type; a bare std::nullopt would not.
        const std::optional<double> none;
        QTest::newRow("nothing") << QString() << none << u"USD"_s << QStringList {u"—"_s, u"—"_s, u"—"_s, u"—"_s}
                                 << false;
        QTest::newRow("estimate only") << QString() << std::optional(50000.0) << u"USD"_s
                                       << QStringList {u"$50,000.00"_s, u"—"_s, u"—"_s, u"—"_s} << false;
        // Worked sums: quotes 4000 + 6000 = 10,000, actuals 6000 + 6500.5 = 12,500.50, variance
        // 2,500.50 with an explicit plus sign.
        QTest::newRow("over quote") << u"Hull:USD 4000/6000, Paint:USD 6000/6500.5"_s << none << u"USD"_s
                                    << QStringList {u"—"_s, u"$10,000.00"_s, u"$12,500.50"_s, u"+$2,500.50"_s} << true;
        QTest::newRow("under quote") << u"Hull:USD 10000/8000"_s << none << u"USD"_s
                                     << QStringList {u"—"_s, u"$10,000.00"_s, u"$8,000.00"_s, u"-$2,000.00"_s} << false;
        // An order not yet costed has no variance: it is no saving against its quote.
        QTest::newRow("no actual yet") << u"Hull:USD 10000/-"_s << none << u"USD"_s
                                       << QStringList {u"—"_s, u"$10,000.00"_s, u"—"_s, u"—"_s} << false;
        // The variance takes in the costed order alone, 1200 - 1000 = +200, while the colour
        // compares the totals: 1,200 is below the 1,250.50 quoted in all, so the cards stay green
        // in spite of the plus.
        QTest::newRow("one costed, one not")
            << u"Hull:USD 1000/1200, Paint:USD 250.5/-"_s << none << u"USD"_s
            << QStringList {u"—"_s, u"$1,250.50"_s, u"$1,200.00"_s, u"+$200.00"_s} << false;
        // Without a quote there is nothing to take a variance against, hence the dash, but 800 is
        // still above a quoted total of nothing, hence red.
        QTest::newRow("actual without quote")
            << u"Hull:USD -/800"_s << none << u"USD"_s << QStringList {u"—"_s, u"—"_s, u"$800.00"_s, u"—"_s} << true;
        QTest::newRow("even") << u"Hull:USD 1000/1000"_s << none << u"USD"_s
                              << QStringList {u"—"_s, u"$1,000.00"_s, u"$1,000.00"_s, u"$0.00"_s} << false;
        // A negative estimate is shown as it stands, with the sign before the symbol. The full
        // report's summary shows a dash for such amounts.
        QTest::newRow("negative estimate") << QString() << std::optional(-5000.0) << u"USD"_s
                                           << QStringList {u"-$5,000.00"_s, u"—"_s, u"—"_s, u"—"_s} << false;
        QTest::newRow("one euro period") << u"Hull:EUR 1000/1500"_s << std::optional(38750.5) << u"EUR"_s
                                         << QStringList {u"€38,750.50"_s, u"€1,000.00"_s, u"€1,500.00"_s, u"+€500.00"_s}
                                         << true;
        // Amounts of different currencies are listed side by side and not added, so no single
        // variance exists. The dollars are over, 1500 against 1000, while the euros are even, and
        // the cards are red.
        QTest::newRow("two currencies") << u"Hull:USD 1000/1500, Paint:EUR 2000/2000"_s << none << u"USD"_s
                                        << QStringList {u"—"_s, u"$1,000.00  ·  €2,000.00"_s,
                                               u"$1,500.00  ·  €2,000.00"_s, u"—"_s}
                                        << true;
        // The variance is actual minus quote and leaves the estimate out, so an estimate in euros
        // does not hinder a variance in dollars.
        QTest::newRow("estimate in another currency")
            << u"Hull:USD 1000/1500"_s << std::optional(50000.0) << u"EUR"_s
            << QStringList {u"€50,000.00"_s, u"$1,000.00"_s, u"$1,500.00"_s, u"+$500.00"_s} << true;
    }
    void budgetCards()
    {
        QFETCH(QString, orders);
        QFETCH(std::optional<double>, estimate);
        QFETCH(QString, currency);
        QFETCH(QStringList, values);
        QFETCH(bool, over);
        const QList<Yard::BudgetCard> cards = Yard::budgetCards(periodOf(orders, estimate, currency));
        QCOMPARE(cards.size(), 4);
        QStringList texts;
        for (const Yard::BudgetCard &card : cards)
            texts.append(shown(card.value));
        QCOMPARE(texts, values);
        QCOMPARE(cards[0].tint, ui::Tint::blue);
        QCOMPARE(cards[1].tint, ui::Tint::teal);
        // The actual and the variance card share one colour. Green is also the answer when there
        // is nothing to compare.
        const ui::Tint overrun = over ? ui::Tint::red : ui::Tint::green;
        QCOMPARE(cards[2].tint, overrun);
        QCOMPARE(cards[3].tint, overrun);
    }

    void budgetTradeRows()
    {
        const YardPeriod p = periodOf(u"Paint:USD 1000/1200, Hull:USD 1500/-, General:USD -/800, Hull:USD -/-, "
                                      u"Electrical:USD 1200/1000"_s);
        const QList<Yard::BudgetTradeRow> rows = Yard::budgetTradeRows(p);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].trade, WorkOrderTrade::hull); // trade order, not the stored one
        // Both hull orders count, though one has neither quote nor actual cost.
        QCOMPARE(rows[0].orderCount, 2);
        QCOMPARE(rows[0].quoted, u"$1,500.00 quoted"_s);
        // A trade without an actual cost gives an empty text, so its row has nothing to show in
        // that place, not an amount of zero.
        QCOMPARE(rows[0].actual, QString());
        QCOMPARE(rows[1].trade, WorkOrderTrade::electrical);
        QCOMPARE(rows[1].actual, u"$1,000.00 actual"_s);
        QVERIFY(!rows[1].overQuote);
        QCOMPARE(rows[2].trade, WorkOrderTrade::paint);
        QVERIFY(rows[2].overQuote);
        QCOMPARE(rows[3].quoted, QString()); // no "0 quoted" without a quote
        QCOMPARE(rows[3].actual, u"$800.00 actual"_s);
        // An actual cost with no quote does not mark a trade row as over quote. The budget cards
        // differ here: the same 800 without a quote turns them red.
        QVERIFY(!rows[3].overQuote);

        const QList<Yard::BudgetTradeRow> mixed
            = Yard::budgetTradeRows(periodOf(u"Hull:USD 1500.4/-, Hull:EUR 200/-"_s));
        // With several currencies the word "quoted" follows once, after the last amount.
        QCOMPARE(mixed[0].quoted, u"$1,500.40  ·  €200.00 quoted"_s);
    }

    // The analytics rows: each amount in its currency, the actual line red above its quote; the
    // contractor's spend takes an order's actual cost, else its quote.
    void analyticsRows()
    {
        YardPeriod p = periodOf(u"Hull:USD 1000/1200.6, Paint:EUR 500/-, Paint:USD -/-"_s);
        p.workOrders[0].contractor = u"Bay Marine"_s;
        p.workOrders[1].contractor = u"Bay Marine"_s;
        const YardAnalytics a = YardAnalytics::of(p, QDateTime::currentDateTimeUtc());
        // Three orders make two rows, because both paint orders fall into one. The uncosted paint
        // order adds to the row's count but not to its amounts.
        QCOMPARE(a.tradeRows.size(), 2);
        QCOMPARE(a.tradeRows[0].actual, u"$1,200.60 actual"_s);
        QCOMPARE(a.tradeRows[0].quoted, u"$1,000.00 quoted"_s);
        QVERIFY(a.tradeRows[0].actualOverQuote);
        QCOMPARE(a.tradeRows[1].actual, QString());
        QCOMPARE(a.tradeRows[1].quoted, u"€500.00 quoted"_s);
        QCOMPARE(a.tradeRows[1].count, 2);
        QCOMPARE(a.contractorRows.size(), 2);
        QCOMPARE(a.contractorRows[0].contractor, u"Bay Marine"_s);
        // The hull order is costed, so its actual 1,200.60 counts and not its quote of 1,000; the
        // paint order has no actual cost, so its quote of 500 stands in.
        QCOMPARE(a.contractorRows[0].spend, u"$1,200.60  ·  €500.00"_s);
        QCOMPARE(a.contractorRows[1].contractor, u"No Contractor"_s);
        QCOMPARE(a.contractorRows[1].spend, QString()); // no costs, no amount
        QCOMPARE(YardAnalytics::budgetVarianceTint(p), ui::Tint::red);
    }

    void budgetVariance_data()
    {
        QTest::addColumn<QString>("orders");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<ui::Tint>("tint");
        QTest::newRow("over") << u"Hull:USD 1000/1500"_s << u"+$500.00"_s << ui::Tint::red;
        // An even budget is a dash in this text, whereas the budget card for the same order shows
        // "$0.00".
        QTest::newRow("even") << u"Hull:USD 1000/1000"_s << u"—"_s << ui::Tint::green;
        QTest::newRow("under") << u"Hull:USD 2000/1000"_s << u"-$1,000.00"_s << ui::Tint::green;
        // The difference of 0.3 must survive to both text and colour; rounding to whole dollars
        // would hide the overrun.
        QTest::newRow("a fraction over") << u"Hull:USD 1000/1000.3"_s << u"+$0.30"_s << ui::Tint::red;
        QTest::newRow("two currencies") << u"Hull:USD 1000/1000, Paint:EUR -/500"_s << u"—"_s << ui::Tint::red;
        // Each order is 100 over its quote, but dollars and euros cannot be added, so the text
        // stays a dash and the colour alone tells of the overrun.
        QTest::newRow("costed in two currencies")
            << u"Hull:USD 1000/1100, Paint:EUR 400/500"_s << u"—"_s << ui::Tint::red;
        QTest::newRow("one costed, one not")
            << u"Hull:USD 1000/1200, Paint:USD 250.5/-"_s << u"+$200.00"_s << ui::Tint::green;
    }
    void budgetVariance()
    {
        QFETCH(QString, orders);
        QFETCH(QString, expected);
        QFETCH(ui::Tint, tint);
        const YardPeriod p = periodOf(orders);
        QCOMPARE(YardAnalytics::budgetVarianceText(p), expected);
        QCOMPARE(YardAnalytics::budgetVarianceTint(p), tint);
    }

    // The full report's summary: each amount in its currency, "—" for an amount of 0 or less.
    void fullReportSummary_data()
    {
        QTest::addColumn<QString>("orders");
        QTest::addColumn<std::optional<double>>("estimate");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<ui::Tint>("actualTint");
        QTest::newRow("nothing") << QString() << std::optional<double>() << QStringList {u"—"_s, u"—"_s, u"—"_s}
                                 << ui::Tint::green;
        // A stored zero is treated like a missing amount here, both for the estimate and for the
        // quote.
        QTest::newRow("zero estimate and quotes")
            << u"Hull:USD 0/-"_s << std::optional(0.0) << QStringList {u"—"_s, u"—"_s, u"—"_s} << ui::Tint::green;
        QTest::newRow("actual without quotes")
            << u"Hull:USD -/38750.5"_s << std::optional(185000.0)
            << QStringList {u"$185,000.00"_s, u"—"_s, u"$38,750.50"_s} << ui::Tint::red;
        QTest::newRow("even") << u"Hull:USD 1000/1000"_s << std::optional<double>()
                              << QStringList {u"—"_s, u"$1,000.00"_s, u"$1,000.00"_s} << ui::Tint::green;
        // Nothing has been costed yet, so the actual card shows a dash and keeps green.
        QTest::newRow("two currencies") << u"Hull:USD 1000/-, Paint:EUR 2000/-"_s << std::optional<double>()
                                        << QStringList {u"—"_s, u"$1,000.00  ·  €2,000.00"_s, u"—"_s}
                                        << ui::Tint::green;
    }
    void fullReportSummary()
    {
        QFETCH(QString, orders);
        QFETCH(std::optional<double>, estimate);
        QFETCH(QStringList, values);
        QFETCH(ui::Tint, actualTint);
        const QList<YardSummaryCard> cards = YardFullReportSheet::summaryCards(periodOf(orders, estimate));
        QCOMPARE((QStringList {shown(cards[0].value), shown(cards[1].value), shown(cards[2].value)}), values);
        QCOMPARE(cards[0].tint, ui::Tint::blue);
        QCOMPARE(cards[1].tint, ui::Tint::teal);
        QCOMPARE(cards[2].tint, actualTint);
    }
};

// Supplies main() with an application object. The include after it brings in the moc output, which
// is needed here because the Q_OBJECT class is declared in a .cpp file and not in a header.
QTEST_MAIN(TestYardFigures)
#include "tst_yard_figures.moc"
