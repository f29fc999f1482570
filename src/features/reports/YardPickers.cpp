#include "features/reports/YardPickers.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/ui/Card.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "features/reports/ReportSelection.h"
#include "features/reports/ReportWriter.h"
#include "features/reports/ReportsState.h"
#include "features/reports/YardOutputs.h"
#include "model/AppTabPermissionKey.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace reports {

// --- Totals -------------------------------------------------------------------------------------

YardTotals YardTotals::of(const QList<YardPeriod> &periods)
{
    YardTotals totals;
    totals.periods = int(periods.size());
    for (const YardPeriod &period : periods) {
        totals.workOrders += int(period.workOrders.size());
        totals.punchItems += int(period.punchList.size());
        totals.openPunchItems += period.openPunchItemCount();
    }
    totals.quoted = yard::quotedTotals(periods);
    return totals;
}

QString YardTotals::punchText() const
{
    return LocaleFormat::count(openPunchItems) + u" open / "_s + LocaleFormat::count(punchItems);
}

QString YardTotals::quotedText(const QLocale &locale) const
{
    if (quoted.isEmpty())
        return LocaleFormat::money(0, u"USD", 2, locale);
    QStringList parts;
    for (const auto &[code, total] : quoted)
        parts.append(LocaleFormat::money(total, code, 2, locale));
    return parts.join(u"  ·  "_s);
}

// --- Yard report picker -------------------------------------------------------------------------

// One figure: a symbol, the value in the tile's colour and a caption, on a wash of the colour.
class YardStatTile : public ui::Card {
public:
    YardStatTile(const QString &symbol, const QString &title, QWidget *parent) : ui::Card(parent)
    {
        setRadius(10);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(6);
        m_symbol = new ui::SymbolLabel(symbol, 16, ui::Tint::blue, this);
        m_symbol->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        column->addWidget(m_symbol);
        m_value = new ui::Label(QString(), ui::Text::screenTitle.bold(), ui::Tint::blue, this);
        m_value->setTextFormat(Qt::PlainText);
        m_value->setWordWrap(true);
        column->addWidget(m_value);
        column->addWidget(new ui::Label(title, ui::Text::footnote, ui::ColorRole::secondaryText, this));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    void set(const QString &value, ui::Tint tint)
    {
        m_value->setText(value);
        m_value->setInk(tint);
        m_symbol->setInk(tint);
        setFill(ui::Ink(tint).withAlpha(0.07));
        setOutline(ui::Ink(tint).withAlpha(0.15), 0.5);
    }
    QString value() const { return m_value->text(); }

private:
    ui::SymbolLabel *m_symbol;
    ui::Label *m_value;
};

namespace {

// A card that chooses one yard report: a badge with the report's symbol in its colour, title and
// subtitle, and a chevron.
class YardReportCard : public QAbstractButton {
public:
    YardReportCard(ReportType type, QString symbol, const QString &title, QString subtitle, QWidget *parent)
        : QAbstractButton(parent), m_type(type), m_symbol(std::move(symbol)), m_subtitle(std::move(subtitle))
    {
        setText(title);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(title);
    }

    QSize sizeHint() const override { return {280, 14 + 44 + 14}; }
    QSize minimumSizeHint() const override { return {200, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(this);
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(face, 10, 10);
        painter.fillPath(shape, theme.color(ui::ColorRole::window));
        if (underMouse())
            painter.fillPath(shape, theme.color(ui::ColorRole::hover));
        if (hasFocus())
            painter.setPen(QPen(theme.color(ui::ColorRole::accent), 1.5));
        else
            painter.setPen(QPen(ui::withAlpha(theme.color(ui::ColorRole::secondaryText), 0.12), 0.5));
        painter.drawPath(shape);

        const QColor accent = color(m_type).resolve(theme);
        const QRectF badge(14, (height() - 44) / 2.0, 44, 44);
        QPainterPath badgeShape;
        badgeShape.addRoundedRect(badge, 8, 8);
        painter.fillPath(badgeShape, ui::withAlpha(accent, 0.12));
        Symbols::paint(painter, badge.adjusted(13, 13, -13, -13), m_symbol, accent);

        const QRectF chevron(width() - 14 - 11, height() / 2.0 - 5.5, 11, 11);
        Symbols::paint(painter, chevron, u"chevron.right", theme.color(ui::ColorRole::secondaryText));

        const double left = badge.right() + 12;
        const double textWidth = chevron.left() - 12 - left;
        const QFont titleFont = ui::font(ui::Text::body.semibold());
        const QFont subtitleFont = ui::font(ui::Text::footnote);
        const QFontMetricsF titleMetrics(titleFont);
        const QFontMetricsF subtitleMetrics(subtitleFont);
        const QRectF subtitleBounds = subtitleMetrics.boundingRect(
            QRectF(0, 0, textWidth, 2 * subtitleMetrics.lineSpacing()), Qt::TextWordWrap, m_subtitle);
        const double subtitleHeight = std::min(subtitleBounds.height(), 2 * subtitleMetrics.lineSpacing());
        const double block = titleMetrics.height() + 3 + subtitleHeight;
        const double top = (height() - block) / 2.0;
        ui::paintText(painter, QRectF(left, top, textWidth, titleMetrics.height()), text(), ui::Text::body.semibold(),
            theme.color(ui::ColorRole::text));
        painter.setFont(subtitleFont);
        painter.setPen(theme.color(ui::ColorRole::secondaryText));
        painter.drawText(QRectF(left, top + titleMetrics.height() + 3, textWidth, subtitleHeight),
            Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_subtitle);
    }

private:
    ReportType m_type;
    QString m_symbol;
    QString m_subtitle;
};

struct CardText {
    ReportType type;
    const char16_t *symbol;
    const char16_t *title;
    const char16_t *subtitle;
};

const CardText cardTexts[] {
    {ReportType::yardOverview, u"square.grid.2x2.fill", u"Yard Overview", u"All periods — status, dates, budget"},
    {ReportType::yardWorkOrders, u"list.bullet.clipboard.fill", u"Work Orders", u"All jobs, contractors and costs"},
    {ReportType::yardPunchList, u"checkmark.square.fill", u"Punch List", u"Open and resolved items by assignee"},
    {ReportType::yardBudget, u"dollarsign.circle.fill", u"Budget", u"Quoted vs actual by trade"},
    {ReportType::yardFullReport, u"doc.richtext.fill", u"Full Report", u"Complete yard period export"},
    {ReportType::yardWorkOrderDetail, u"doc.text.magnifyingglass", u"Work Order Detail",
        u"Printable single work order sheet"},
};

} // namespace

YardReportPicker::YardReportPicker(ReportsState &state, AppViewModel &vm, QWidget *parent)
    : QWidget(parent), m_state(state), m_vm(vm)
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(20);

    auto *totals = new QHBoxLayout;
    totals->setSpacing(12);
    const std::pair<const char16_t *, const char16_t *> tiles[] {{u"wrench.and.screwdriver.fill", u"Yard Periods"},
        {u"list.bullet.clipboard.fill", u"Work Orders"}, {u"checkmark.square.fill", u"Punch Items"},
        {u"dollarsign.circle.fill", u"Total Quoted"}};
    for (const auto &[symbol, title] : tiles) {
        auto *tile = new YardStatTile(QString::fromUtf16(symbol), QString::fromUtf16(title), this);
        totals->addWidget(tile, 1);
        m_tiles.append(tile);
    }
    page->addLayout(totals);

    page->addWidget(new ui::Label(
        u"SELECT A REPORT"_s, ui::Text::footnote.bold().spaced(1.5), ui::ColorRole::secondaryText, this));

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(12);
    grid->setHorizontalSpacing(12);
    for (int i = 0; i < int(std::size(cardTexts)); ++i) {
        const CardText &card = cardTexts[i];
        auto *button = new YardReportCard(card.type, QString::fromUtf16(card.symbol),
            QString::fromUtf16(card.title), QString::fromUtf16(card.subtitle), this);
        connect(button, &QAbstractButton::clicked, this, [this, type = card.type] {
            m_state.selectedReport = type;
            emit reportChosen(type);
            emit stateChanged();
        });
        grid->addWidget(button, i / 2, i % 2);
        m_cards.append({card.type, button});
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    page->addLayout(grid);
    page->addStretch(1);

    connect(&vm, &AppViewModel::yardPeriodsChanged, this, &YardReportPicker::refresh);
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, &YardReportPicker::refresh);
    connect(&vm, &AppViewModel::vesselsChanged, this, &YardReportPicker::refresh);
    refresh();
}

QList<YardPeriod> YardReportPicker::periods() const
{
    // The same vessel and the same periods as a yard export would take.
    return yardPeriodsOfVessel(m_vm, resolveExportVessel(m_state.effectiveVesselID(m_vm), m_vm));
}

QStringList YardReportPicker::tileValues() const
{
    QStringList values;
    for (const YardStatTile *tile : m_tiles)
        values.append(tile->value());
    return values;
}

QWidget *YardReportPicker::cardFor(ReportType type) const
{
    for (const auto &[cardType, card] : m_cards) {
        if (cardType == type)
            return card;
    }
    return nullptr;
}

void YardReportPicker::refresh()
{
    const YardTotals totals = YardTotals::of(periods());
    m_tiles[0]->set(LocaleFormat::count(totals.periods), ui::Tint::blue);
    m_tiles[1]->set(LocaleFormat::count(totals.workOrders), ui::Tint::indigo);
    m_tiles[2]->set(totals.punchText(), totals.openPunchItems == 0 ? ui::Tint::green : ui::Tint::orange);
    m_tiles[3]->set(totals.quotedText(locale()), ui::Tint::teal);
}

void YardReportPicker::showEvent(QShowEvent *event)
{
    // Another vessel's periods come from its cache, which may have changed while hidden.
    refresh();
    QWidget::showEvent(event);
}

// --- Work-order picker --------------------------------------------------------------------------

// Every work order of the view model's yard periods, with its period, in stored order.
class WorkOrderListModel : public QAbstractListModel {
public:
    struct Entry {
        YardPeriod period;
        WorkOrder order;
    };

    explicit WorkOrderListModel(QObject *parent) : QAbstractListModel(parent) { }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_entries.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_entries.size())
            return {};
        const Entry &entry = m_entries[index.row()];
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return entry.order.title.isEmpty() ? u"Untitled"_s : entry.order.title;
        if (role == Qt::UserRole)
            return entry.order.id;
        return {};
    }

    const Entry &entry(int row) const { return m_entries[row]; }

    void setPeriods(const QList<YardPeriod> &periods)
    {
        // The page redraws on every change of the centre and reads the periods again when it
        // shows: the same periods keep the list as it is laid out.
        if (periods == m_periods)
            return;
        m_periods = periods;
        QList<Entry> entries;
        for (const YardPeriod &period : periods) {
            for (const WorkOrder &order : period.workOrders)
                entries.append({period, order});
        }
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
    }

private:
    QList<YardPeriod> m_periods;
    QList<Entry> m_entries;
};

namespace {

// Paints one work order: the trade badge, title and meta line, the photo count and the
// "View Report" button, whose press it reports.
class WorkOrderRowDelegate : public QStyledItemDelegate {
public:
    WorkOrderRowDelegate(WorkOrderListModel &model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) { }

    std::function<void(const QUuid &)> onView;

    static QRectF buttonRect(const QRectF &row)
    {
        const QSizeF size = ui::badgeSize(u"View Report"_s, ui::Text::footnote.medium(), {10, 4});
        return {row.right() - size.width(), row.center().y() - size.height() / 2, size.width(), size.height()};
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), 36 + 4 + 12};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const WorkOrderListModel::Entry &entry = m_model.entry(index.row());
        const ui::Theme theme = ui::Theme::of(option.widget);
        const QRectF row = QRectF(option.rect).adjusted(12, 0, -12, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, theme.color(ui::ColorRole::hover));

        const QColor blue = theme.tint(ui::Tint::blue);
        const QRectF badge(row.left(), row.center().y() - 18, 36, 36);
        QPainterPath shape;
        shape.addRoundedRect(badge, 6, 6);
        painter->fillPath(shape, ui::withAlpha(blue, 0.08));
        Symbols::paint(*painter, badge.adjusted(11, 11, -11, -11), icon(entry.order.trade), blue);

        const QRectF button = buttonRect(row);
        double right = button.left() - 12;
        if (!entry.order.photoPaths.isEmpty()) {
            const QString count = LocaleFormat::count(entry.order.photoPaths.size());
            const double countWidth = QFontMetricsF(ui::font(ui::Text::caption)).horizontalAdvance(count);
            const QColor secondary = theme.color(ui::ColorRole::secondaryText);
            const QRectF countRect(right - countWidth, row.center().y() - 7, countWidth, 14);
            ui::paintText(*painter, countRect, count, ui::Text::caption, secondary);
            Symbols::paint(*painter, QRectF(countRect.left() - 14, row.center().y() - 5, 10, 10), u"photo", secondary);
            right = countRect.left() - 14 - 12;
        }

        const double left = badge.right() + 12;
        const QString title = entry.order.title.isEmpty() ? u"Untitled"_s : entry.order.title;
        ui::paintText(*painter, QRectF(left, row.center().y() - 17, right - left, 17), title, ui::Text::body.medium(),
            theme.color(ui::ColorRole::text));
        const QString meta = entry.period.name + u"  ·  "_s + rawValue(entry.order.trade) + u"  ·  "_s
            + rawValue(entry.order.status);
        ui::paintText(*painter, QRectF(left, row.center().y() + 2, right - left, 15), meta, ui::Text::footnote,
            theme.color(ui::ColorRole::secondaryText));

        QPainterPath capsule;
        capsule.addRoundedRect(button.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter->setPen(QPen(theme.color(ui::ColorRole::outline), 1));
        painter->drawPath(capsule);
        ui::paintText(*painter, button, u"View Report"_s, ui::Text::footnote.medium(),
            theme.color(ui::ColorRole::accentText), Qt::AlignCenter);
        painter->restore();
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease || !onView)
            return false;
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        if (!buttonRect(QRectF(option.rect).adjusted(12, 0, -12, 0)).contains(at))
            return false;
        onView(m_model.entry(index.row()).order.id);
        return true;
    }

private:
    WorkOrderListModel &m_model;
};

} // namespace

WorkOrderPicker::WorkOrderPicker(ReportsState &state, AppViewModel &vm, QWidget *parent)
    : QWidget(parent), m_state(state), m_vm(vm), m_model(new WorkOrderListModel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new ui::Label(u"Select a work order to view or export its detail sheet."_s, ui::Text::body,
        ui::ColorRole::secondaryText, this));

    m_body = new QStackedWidget(this);
    // The hint asks for what only a member who may add yard records can do.
    auto *empty = new ui::EmptyState(u"list.bullet.clipboard"_s, u"No Work Orders"_s,
        vm.canAdd(AppTabPermissionKey::yardRefit) ? u"Add work orders in the Yard & Refit tab."_s : QString(), m_body);
    empty->setSymbolStyle(36, ui::ColorRole::secondaryText);
    empty->setTitleStyle(ui::Text::headline.medium(), ui::ColorRole::secondaryText);
    empty->setMessageStyle(ui::Text::subheadline, ui::ColorRole::secondaryText);
    empty->setSpacing(12);
    m_body->addWidget(empty);

    auto *card = new ui::Card(m_body);
    card->setRadius(10);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 6, 0, 6);
    m_list = new QListView(card);
    m_list->setModel(m_model);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setUniformItemSizes(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    auto *delegate = new WorkOrderRowDelegate(*m_model, m_list);
    delegate->onView = [this](const QUuid &id) { openWorkOrderDetail(id); };
    m_list->setItemDelegate(delegate);
    cardColumn->addWidget(m_list);
    m_body->addWidget(card);
    column->addWidget(m_body, 1);

    connect(&vm, &AppViewModel::yardPeriodsChanged, this, &WorkOrderPicker::refresh);
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, &WorkOrderPicker::refresh);
    refresh();
}

void WorkOrderPicker::showEvent(QShowEvent *event)
{
    // The yard cache may have changed while the page was hidden.
    refresh();
    QWidget::showEvent(event);
}

int WorkOrderPicker::entryCount() const
{
    return m_model->rowCount();
}

const WorkOrder &WorkOrderPicker::orderAt(int row) const
{
    return m_model->entry(row).order;
}

void WorkOrderPicker::refresh()
{
    m_model->setPeriods(listedPeriods());
    m_body->setCurrentIndex(m_model->rowCount() == 0 ? 0 : 1);
}

QList<YardPeriod> WorkOrderPicker::listedPeriods() const
{
    // The picker lists every vessel's work orders. The yard screen writes the selected vessel's
    // periods to its yard cache at once, before a sync brings them to the view model, and a work
    // order's sheet reads them from there: that vessel's periods are read the same way, in the
    // place its first period holds, so a status just changed on the yard screen shows here too.
    const std::optional<QUuid> vessel = m_vm.selectedVesselID();
    if (!vessel)
        return m_vm.yardPeriods();
    const QList<YardPeriod> selected = yardPeriodsOfVessel(m_vm, vessel);
    QList<YardPeriod> periods;
    bool placed = false;
    for (const YardPeriod &period : m_vm.yardPeriods()) {
        if (period.vesselID != *vessel) {
            periods.append(period);
        } else if (!placed) {
            periods.append(selected);
            placed = true;
        }
    }
    if (!placed)
        periods.append(selected);
    return periods;
}

void WorkOrderPicker::openWorkOrderDetail(const QUuid &workOrderID)
{
    m_state.selectedWorkOrderID = workOrderID;
    m_state.showWODetail = true;
    emit stateChanged();
    const auto closed = [self = QPointer<WorkOrderPicker>(this)] {
        if (!self)
            return;
        self->m_state.showWODetail = false;
        emit self->stateChanged();
    };
    Shell *shell = Shell::of(this);
    QDialog *sheet = shell ? shell->openSheet(SheetName::workOrderDetailReport, workOrderID, window(), closed) : nullptr;
    if (!sheet)
        closed();
}

} // namespace reports
