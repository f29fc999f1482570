/*
 * Builds the statistics page: a header made once, then a scrolled column that is emptied and
 * rebuilt from one summary after the view model signals a change. The signals go through
 * scheduleRedraw, which folds a burst into one redraw; redraw refreshes the header and gets the
 * summary, either in place or from two workers whose halves are merged back on the view's own
 * thread. fill turns the summary into widgets through a list of part-making functions, run at once
 * or left to addNextPart over later turns. m_counting and m_partScheduled keep a second count or a
 * second step timer from starting while one is under way. The free functions at the top turn
 * scales, amounts and names into chart axes.
 */
#include "features/statistics/DashboardView.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "app/widgets/ChartCard.h"
#include "app/widgets/KPICard.h"
#include "features/home/HomeFigures.h"
#include "features/statistics/StatisticsCards.h"
#include "features/statistics/StatisticsChart.h"
#include "features/statistics/StatisticsFigures.h"
#include "model/AwayWork.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/UserName.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

using Chart = StatisticsChart;

// A value axis on the scale's round steps, each figure written by `text`.
Chart::Axis valueAxis(
    const StatisticsFigures::AxisScale &scale, const std::function<QString(double)> &text, const QString &title)
{
    Chart::Axis axis;
    axis.minimum = scale.minimum;
    axis.maximum = scale.maximum;
    axis.title = title;
    // At least two ticks, since the spacing below divides by ticks - 1; a scale with one tick
    // would divide by zero.
    const int ticks = std::max(2, scale.ticks);
    for (int i = 0; i < ticks; ++i) {
        // Spreads the ticks evenly with both ends included: from 0 to 100 with 5 ticks the labels
        // stand at 0, 25, 50, 75 and 100. Grid lines go to the inner ticks alone, here 25, 50 and
        // 75.
        const double at = scale.minimum + (scale.maximum - scale.minimum) * i / (ticks - 1);
        axis.labels.append({at, text(at)});
        if (i > 0 && i < ticks - 1)
            axis.grid.append(at);
    }
    return axis;
}

// A figure in the user's locale with `decimals` places ("1,405", "1.405").
std::function<QString(double)> figure(int decimals)
{
    // Captures the number of places by value, because the returned function is used after this
    // call has ended.
    return [decimals](double value) { return QLocale().toString(value, 'f', decimals); };
}

// Whole dollars with the dollar sign where the user's locale puts it ("$1,405", "1.405 $").
Chart::Axis moneyAxis(double maximum, const QString &title)
{
    // One dollar formatted without decimals serves as a pattern: its "1" marks where the amount
    // goes, and the sign and spacing around it are kept. The pattern must hold a single "1" for
    // this to work.
    const QString money = LocaleFormat::money(1, u"USD", 0);
    return valueAxis(
        StatisticsFigures::axisFromZero(maximum, false),
        [money](double value) {
            // Works on a copy, as replace edits in place and the pattern is needed again for the
            // next tick. Inserted text is not searched again, so 1,111 put into "$1" gives
            // "$1,111".
            QString text = money;
            return text.replace(u"1"_s, QLocale().toString(value, 'f', 0));
        },
        title);
}

// Categories side by side, one slot each from 0, a grid line between two.
Chart::Axis categoryAxis(const QStringList &names, const QString &title)
{
    Chart::Axis axis;
    // Half a slot of room on both sides of the whole-number positions. Three names run from -0.5
    // to 2.5, with labels at 0, 1 and 2 and grid lines at 0.5 and 1.5. An empty list would leave
    // an axis of no width, so the callers check for entries first.
    axis.minimum = -0.5;
    axis.maximum = double(names.size()) - 0.5;
    axis.title = title;
    for (qsizetype i = 0; i < names.size(); ++i) {
        axis.labels.append({double(i), names[i]});
        if (i + 1 < names.size())
            axis.grid.append(double(i) + 0.5);
    }
    return axis;
}

// The categories' colours, by the category's place among the shown ones.
Tint categoryTint(int index)
{
    static constexpr std::array tints {Tint::blue, Tint::orange, Tint::green, Tint::purple, Tint::red, Tint::teal,
        Tint::pink, Tint::indigo, Tint::brown, Tint::mint, Tint::yellow, Tint::cyan, Tint::gray};
    // Wraps round after the last colour: with 13 tints, index 13 is blue again. The index must not
    // be negative, as the cast would turn it into a huge number.
    return tints[size_t(index) % tints.size()];
}

} // namespace

DashboardView::DashboardView(AppViewModel &vm, QWidget *parent) : QWidget(parent), m_vm(vm)
{
    setObjectName(u"statisticsDashboard"_s);
    setWindowTitle(u"Cost dashboard"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *header = new ui::Card(this);
    header->setFill(ColorRole::window);
    header->setOutline(std::nullopt);
    header->setRadius(0);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    headerRow->setSpacing(12);
    headerRow->addWidget(new ui::SymbolLabel(u"chart.bar.xaxis"_s, 18, ColorRole::accentText));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Statistics"_s, Text::screenTitle));
    m_vesselName = new ui::Label(QString(), Text::body, ColorRole::secondaryText);
    // Vessel names are free text, and a label left to detect the format itself could read one with
    // tags in it as rich text. The greeting and email labels are set the same way.
    m_vesselName->setTextFormat(Qt::PlainText);
    titles->addWidget(m_vesselName);
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    auto *greeting = new QVBoxLayout;
    greeting->setSpacing(2);
    m_greeting = new ui::Label(QString(), Text::headline);
    m_greeting->setTextFormat(Qt::PlainText);
    m_greeting->setAlignment(Qt::AlignRight);
    m_email = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText);
    m_email->setTextFormat(Qt::PlainText);
    m_email->setAlignment(Qt::AlignRight);
    greeting->addWidget(m_greeting);
    greeting->addWidget(m_email);
    headerRow->addLayout(greeting);
    outer->addWidget(header);
    outer->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    // Lets the page take the width of the scroll area, so the rows stretch with the window instead
    // of staying at their size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    // fill empties and refills this layout alone; the header lies outside it, so its label
    // pointers stay valid across redraws.
    m_content = new QVBoxLayout(page);
    m_content->setContentsMargins(20, 20, 20, 20);
    m_content->setSpacing(20);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    for (auto changed : {&AppViewModel::vesselsChanged, &AppViewModel::tasksChanged, &AppViewModel::logsChanged,
             &AppViewModel::equipmentChanged, &AppViewModel::documentsChanged, &AppViewModel::contactsChanged,
             &AppViewModel::selectedVesselIDChanged, &AppViewModel::reloadedForUser})
        connect(&m_vm, changed, this, &DashboardView::scheduleRedraw);
    // Called directly, not scheduled, so that a small account's figures are in place when the
    // constructor returns. It needs the header labels and m_content, so it has to come after them.
    redraw();
}

void DashboardView::scheduleRedraw()
{
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    // A zero timer fires after the current handler returns, so several signals sent in one go lead
    // to one redraw. With the view as its context, it does not fire once the view is gone.
    QTimer::singleShot(0, this, [this] {
        // A direct redraw() may have run since the timer was set and cleared the flag; the work is
        // then already done.
        if (m_redrawPending)
            redraw();
    });
}

QStringList DashboardView::chartTitles() const
{
    QStringList titles;
    // Relies on the object name that fill gives its chart cards, which is their title. While
    // staged parts are still waiting, their charts are not in the list yet.
    for (const ChartCard *card : findChildren<ChartCard *>())
        titles.append(card->objectName());
    return titles;
}

void DashboardView::redraw()
{
    // Cleared first, so a timer still waiting from scheduleRedraw finds nothing to do.
    m_redrawPending = false;
    const auto selected = m_vm.selectedVessel();
    m_vesselName->setText(selected ? selected->name : QString());
    const auto email = m_vm.defaults().string(u"sb_user_email"_s);
    m_greeting->setText(HomeFigures::greeting(Clock::now(), Clock::timeZone(), UserName::given(m_vm), email));
    m_email->setText(email.value_or(QString()));
    if (m_counting) {
        // The figures of the lists as they were when the count began are out of date: count again
        // once it ends.
        m_countAgain = true;
        return;
    }
    // The store's lists as they are now; a later edit leaves this copy as it is.
    const std::optional<QUuid> vesselID = m_vm.selectedVesselID();
    const QList<ServiceLog> logs = m_vm.logs();
    const QList<MaintenanceTask> tasks = m_vm.tasks();
    const QTimeZone zone = Clock::timeZone();
    // A small account is counted at once, in this turn; a fleet's records take a worker thread
    // while the window goes on, and the screen fills in when they are counted.
    if (logs.size() + tasks.size() <= countedInPlace) {
        // The limit is inclusive and applies to the sum: 2,500 records and 1,500 tasks are still
        // counted here, one more goes to the workers.
        fill(StatisticsFigures::summarize(selected, vesselID, logs, tasks, zone), false);
        return;
    }
    // Set before the workers start, so a redraw during the count takes the early return above.
    // m_countAgain is reset with it, because this count starts from the current lists.
    m_counting = true;
    m_countAgain = false;
    // The service records and the tasks are counted side by side, each on a worker; the screen
    // fills in once both are.
    using Done = std::shared_ptr<AwayWork::DoneAway<StatisticsFigures::Summary>>;
    // Shared by both finish handlers; a null member means that half has not arrived yet.
    struct Halves {
        Done logs;
        Done tasks;
    };
    const auto halves = std::make_shared<Halves>();
    // Runs after either half arrives, in whichever order, and goes on at the second. Both calls
    // come on the view's thread, so the members and flags need no lock.
    const auto counted = [this, halves] {
        if (!halves->logs || !halves->tasks)
            return;
        // Must be cleared before the redraw at the end, which would otherwise take the count for
        // still running and return without starting a new one.
        m_counting = false;
        // Moves both handles out of the shared struct, so it no longer holds the results when they
        // are passed to releaseAway.
        Done logs = std::exchange(halves->logs, nullptr);
        Done tasks = std::exchange(halves->tasks, nullptr);
        // If something changed during the count, these figures are dropped unseen and the previous
        // page stays up until the new count is shown. The results are released either way.
        if (!m_countAgain) {
            // The records' half is the base and the tasks' figures are added into it, so it has to
            // be taken first.
            StatisticsFigures::Summary summary = logs->take();
            StatisticsFigures::addTaskFigures(summary, tasks->take());
            fill(std::move(summary), true);
        }
        AwayWork::releaseAway(std::move(logs));
        AwayWork::releaseAway(std::move(tasks));
        if (m_countAgain)
            redraw();
    };
    // The member pointer says which half this future fills, so one function serves both workers.
    // The watcher is a child of the view: if the view is destroyed first, the handler never runs
    // on a dead object.
    const auto watch = [this, counted](QFuture<Done> future, Done Halves::*half, const std::shared_ptr<Halves> &into) {
        auto *watcher = new QFutureWatcher<Done>(this);
        // Connected before setFuture, so that a future which has already finished cannot signal
        // before anyone listens.
        connect(watcher, &QFutureWatcherBase::finished, this, [watcher, counted, half, into] {
            // Deferred, because the watcher is the sender of the signal being handled and its
            // result is still read below.
            watcher->deleteLater();
            (*into).*half = watcher->result();
            counted();
        });
        watcher->setFuture(std::move(future));
    };
    // The workers get their own copies of the lists and values and touch neither the view nor the
    // view model.
    watch(AwayWork::runAway([vesselID, logs, zone] { return StatisticsFigures::summarizeLogs(vesselID, logs, zone); }),
        &Halves::logs, halves);
    watch(AwayWork::runAway(
              [selected, vesselID, tasks] { return StatisticsFigures::summarizeTasks(selected, vesselID, tasks); }),
        &Halves::tasks, halves);
}

void DashboardView::fill(StatisticsFigures::Summary summary, bool staged)
{
    // Drops steps left from an earlier fill, whose figures are out of date. A step timer already
    // set is not cancelled: it finds the list empty and stops, or takes the first step of the new
    // list.
    m_pendingParts.clear();
    // No painting until the page is whole again, so the emptied column is never seen.
    setUpdatesEnabled(false);
    // takeAt hands over the item but does not delete the widget in it, so both are deleted here. A
    // stretch has neither widget nor layout and goes with its item.
    while (QLayoutItem *item = m_content->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        else if (QLayout *layout = item->layout())
            while (QLayoutItem *inner = layout->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        delete item;
    }
    // Refers into summary, which is moved from further down, so it may be used for the key figures
    // only; the later parts read from figures instead.
    const auto &byCategory = summary.costByCategory;

    auto *kpis = new QWidget;
    auto *kpiRow = new QHBoxLayout(kpis);
    kpiRow->setContentsMargins(0, 0, 0, 0);
    kpiRow->setSpacing(12);
    // The top category is simply the first entry, so costByCategory has to come sorted by cost,
    // highest first. Without entries a dash is shown.
    const QList<std::tuple<QString, QString, QString>> cards {
        {u"Total spent"_s, LocaleFormat::money(summary.totalSpent), u"dollarsign.circle"_s},
        {u"Avg per service"_s, LocaleFormat::money(summary.averagePerService), u"chart.bar"_s},
        {u"Total services"_s, LocaleFormat::count(summary.services), u"checkmark.circle"_s},
        {u"Top cost category"_s, byCategory.isEmpty() ? u"—"_s : byCategory.first().category,
            u"wrench.and.screwdriver"_s}};
    for (const auto &[label, value, symbol] : cards) {
        auto *card = new KPICard(label, value, symbol);
        card->setObjectName(label);
        kpiRow->addWidget(card, 1);
    }
    m_content->addWidget(kpis);
    m_content->addWidget(new CategoryCountGrid(summary.categoryCounts));
    // The parts below are made in order; their first layout and paint are most of the screen's
    // work, so with figures counted away (a fleet's) they are made in two turns after this one,
    // the registers and the health table, then the charts, and the window answers between them.
    // Every turn lays the page out and paints what shows of it again: more, smaller steps would
    // only repeat that.
    QList<std::function<QWidget *()>> parts;
    // Parts may run turns after this function has returned, so they share ownership of the
    // figures; capturing a reference to the parameter would leave them dangling.
    const auto figures = std::make_shared<const StatisticsFigures::Summary>(std::move(summary));
    // Reads the view model when the part is made, not the counted figures. Capturing this is fine
    // as the part is run here or kept in a member of the view.
    parts.append([this]() -> QWidget * {
        auto *registers = new QWidget;
        auto *registerRow = new QHBoxLayout(registers);
        registerRow->setContentsMargins(0, 0, 0, 0);
        registerRow->setSpacing(12);
        registerRow->addWidget(new EquipmentDashboardCard(m_vm), 1, Qt::AlignTop);
        registerRow->addWidget(new DocumentDashboardCard(m_vm), 1, Qt::AlignTop);
        registerRow->addWidget(new ContactsDashboardCard(m_vm), 1, Qt::AlignTop);
        return registers;
    });
    parts.append([figures]() -> QWidget * { return new CategoryHealthView(figures->categoryHealth); });

    // Captured by copy in the chart parts. The object name set here is what chartTitles reads
    // back.
    auto titled = [](const QString &title, QWidget *content) {
        auto *card = new ChartCard(title, content);
        card->setObjectName(title);
        return card;
    };
    if (!figures->monthlyCost.isEmpty())
        parts.append([figures, titled]() -> QWidget * {
            Chart::Content content;
            content.kind = Chart::Kind::columns;
            QStringList months;
            double highest = 0;
            for (const auto &m : figures->monthlyCost) {
                // The number of months so far is the bar's position: the third month is drawn at
                // 2, the same slot that categoryAxis gives its label.
                content.bars.append({double(months.size()), m.value, Tint::blue});
                months.append(m.label);
                highest = std::max(highest, m.value);
            }
            content.x = categoryAxis(months, u"Month"_s);
            content.y = moneyAxis(highest, u"Cost"_s);
            return titled(u"Monthly maintenance cost"_s, new Chart(std::move(content), 200));
        });
    // Both charts share one row and either may be missing, in which case the other has the width
    // to itself.
    if (!figures->costByCategory.isEmpty() || !figures->servicesPerMonth.isEmpty())
        parts.append([figures, titled]() -> QWidget * {
            const auto &byCategory = figures->costByCategory;
            const auto &perMonth = figures->servicesPerMonth;
            auto *row = new QWidget;
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(16);
            if (!byCategory.isEmpty()) {
                // A bar per category in the category's colour, highest at the top.
                Chart::Content content;
                content.kind = Chart::Kind::rows;
                QStringList categories;
                double highest = 0;
                const qsizetype count = byCategory.size();
                for (qsizetype i = 0; i < count; ++i) {
                    // Positions count down while the names are prepended, so that bar and label
                    // agree. With categories A, B, C by falling cost, A is drawn at 2, B at 1 and
                    // C at 0, and the names end up as C, B, A.
                    content.bars.append({double(count - 1 - i), byCategory[i].cost, categoryTint(int(i))});
                    categories.prepend(byCategory[i].category);
                    highest = std::max(highest, byCategory[i].cost);
                }
                content.y = categoryAxis(categories, u"Category"_s);
                content.x = moneyAxis(highest, u"Cost"_s);
                rowLayout->addWidget(
                    titled(u"Cost by category"_s, new Chart(std::move(content), 180)), 1, Qt::AlignTop);
            }
            if (!perMonth.isEmpty()) {
                Chart::Content content;
                content.kind = Chart::Kind::area;
                content.markerSize = 7;
                Chart::Series series;
                series.tint = Tint::teal;
                double highest = 0;
                for (qsizetype i = 0; i < perMonth.size(); ++i) {
                    series.points.append(QPointF(double(i), perMonth[i].value));
                    highest = std::max(highest, perMonth[i].value);
                }
                content.series.append(series);
                Chart::Axis x;
                x.minimum = -0.5;
                x.maximum = double(perMonth.size()) - 0.5;
                x.title = u"Month"_s;
                // At most about six labels, so they never crowd.
                const qsizetype step = std::max<qsizetype>(1, (perMonth.size() + 5) / 6);
                // The step is the month count divided by six, rounded up: 12 months give a step of
                // 2 and six labels, 13 give 3 and labels at 0, 3, 6, 9 and 12. The points
                // themselves are not thinned, and grid lines stand at the labelled months.
                for (qsizetype i = 0; i < perMonth.size(); i += step) {
                    x.labels.append({double(i), perMonth[i].label});
                    x.grid.append(double(i));
                }
                content.x = x;
                // Counts: whole-number ticks, each figure on its own line.
                content.y = valueAxis(StatisticsFigures::axisFromZero(highest, true), figure(0), u"Services"_s);
                rowLayout->addWidget(
                    titled(u"Services per month"_s, new Chart(std::move(content), 180)), 1, Qt::AlignTop);
            }
            return row;
        });
    if (figures->costedServices >= 2)
        parts.append([figures, titled]() -> QWidget * {
            const auto &summary = *figures;
            Chart::Content content;
            content.kind = Chart::Kind::scatter;
            content.markerSize = 9;
            // Every category with a costed record has its series (and its place in the legend), even
            // when the points drawn over its own hide them all.
            const QStringList &order = summary.pointCategories;
            QHash<QString, qsizetype> place;
            for (qsizetype i = 0; i < order.size(); ++i) {
                // The series are made in the order of pointCategories, so the index stored in
                // place is also the index into content.series.
                content.series.append({order[i], categoryTint(int(i)), {}});
                place.insert(order[i], i);
            }
            for (const auto &point : summary.hoursPoints) {
                // A point whose category is not in that list is left out rather than given a
                // series of its own.
                if (const auto at = place.constFind(point.category); at != place.cend())
                    content.series[*at].points.append(QPointF(point.hours, point.cost));
            }
            // Over the hours the records were made at, which start far from 0.
            const StatisticsFigures::AxisScale hoursScale
                = StatisticsFigures::axisOver(summary.lowestHours, summary.highestHours, false);
            // Steps below 1 need a decimal: with a step of 0.5 the labels read 120.0 and 120.5,
            // where whole figures would round the second away.
            content.x = valueAxis(hoursScale, figure(hoursScale.step < 1 ? 1 : 0), u"Engine hours"_s);
            content.y = moneyAxis(summary.highestCost, u"Cost ($)"_s);
            return titled(u"Cost by engine hours at service"_s, new Chart(std::move(content), 200));
        });
    // Comes last in the list, so the notice stands below the registers and the health table, which
    // are made even without any services.
    if (figures->services == 0)
        parts.append([]() -> QWidget * {
            auto *empty = new ui::Card;
            empty->setObjectName(u"noCostData"_s);
            empty->setFill(ui::Ink(ColorRole::secondaryText).withAlpha(0.04));
            empty->setOutline(std::nullopt);
            empty->setRadius(10);
            auto *column = new QVBoxLayout(empty);
            column->setContentsMargins(24, 24, 24, 24);
            column->setSpacing(8);
            auto *symbol = new ui::SymbolLabel(u"chart.bar.xaxis"_s, 32, ColorRole::secondaryText);
            symbol->setAlignment(Qt::AlignCenter);
            column->addWidget(symbol);
            for (const auto &[text, style] : {std::pair {u"No cost data yet"_s, Text::callout.medium()},
                     std::pair {u"Complete and log tasks to see charts here."_s, Text::subheadline}}) {
                auto *label = new ui::Label(text, style, ColorRole::secondaryText);
                label->setAlignment(Qt::AlignCenter);
                column->addWidget(label);
            }
            return empty;
        });
    if (!staged) {
        for (const auto &make : std::as_const(parts))
            m_content->addWidget(make());
    }
    // Takes up the spare height so the parts stay at the top. It must remain the last item, since
    // addNextPart inserts just before it.
    m_content->addStretch(1);
    // Turned on before the staged parts are made, so the key figures and counts can be painted
    // while the rest is waiting.
    setUpdatesEnabled(true);
    if (staged) {
        // Must match the first two parts appended above, which are added without a condition. With
        // five parts, the first step makes two and the second three.
        constexpr qsizetype firstStep = 2; // the registers and the health table
        m_pendingParts = {parts.mid(0, firstStep), parts.mid(firstStep)};
        // An empty step would cost a turn for nothing and keep isCounting true during it.
        m_pendingParts.removeIf([](const auto &step) { return step.isEmpty(); });
        addNextPart();
    }
}

void DashboardView::addNextPart()
{
    // One timer at a time; a fill that comes while one is waiting leaves its new steps to that
    // timer.
    if (m_partScheduled || m_pendingParts.isEmpty())
        return;
    m_partScheduled = true;
    // A timer, not a queued call: the layout and paint the last step left are posted events and
    // run first.
    QTimer::singleShot(1, this, [this] {
        // Cleared before anything else, or the call at the end could not set the timer for the
        // next step.
        m_partScheduled = false;
        if (m_pendingParts.isEmpty())
            return;
        // The step leaves the list before its parts are made. Inserting at count - 1 puts each
        // part ahead of the closing stretch: with two widgets and the stretch, the first goes to
        // index 2 and the next to 3, which keeps their order.
        for (const std::function<QWidget *()> &make : m_pendingParts.takeFirst())
            m_content->insertWidget(m_content->count() - 1, make());
        // Sets the timer for the following step, or ends the chain when none is left.
        addNextPart();
    });
}
