#include "features/contacts/SubscriptionsView.h"

#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/DeleteConfirmation.h"
#include "app/widgets/FormControls.h"
#include "features/contacts/AddSubscriptionView.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"
#include "store/RecordListModel.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

std::function<bool(const QUrl &)> &linkOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

// The table's columns: ideal widths, shared by the header and the rows; the last is fixed.
constexpr int columnWidths[] = {200, 140, 120, 180, 70, 80, 100};
constexpr int actionsWidth = 60;
constexpr int inset = 14;
const char *const columnTitles[] = {"Service", "Category", "Vessel", "Username", "Cost", "Cycle", "Renewal"};

QRect columnRect(int column, const QRect &row)
{
    const int available = std::max(1, row.width() - 2 * inset - actionsWidth);
    int total = 0;
    for (int width : columnWidths)
        total += width;
    int x = row.left() + inset;
    for (int c = 0; c < column; ++c)
        x += columnWidths[c] * available / total;
    if (column == 7)
        return QRect(row.right() - inset - actionsWidth + 1, row.top(), actionsWidth, row.height());
    return QRect(x, row.top(), columnWidths[column] * available / total - 8, row.height());
}

enum class RowButton { link, edit };

QRect buttonRect(const QRect &row, RowButton button)
{
    const QRect cell = columnRect(7, row);
    const int size = 22;
    const int x = button == RowButton::link ? cell.left() + 4 : cell.left() + 4 + size + 6;
    return QRect(x, row.center().y() - size / 2, size, size);
}

class ColumnHeader : public QWidget {
public:
    explicit ColumnHeader(QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(26);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const ui::Theme theme = ui::Theme::of(this);
        for (int c = 0; c < 7; ++c)
            ui::paintText(painter, columnRect(c, rect()), QString::fromUtf8(columnTitles[c]), Text::footnote.semibold(),
                theme.color(ColorRole::secondaryText));
    }
};

class SubscriptionTable : public QListView {
public:
    SubscriptionTable(SubscriptionsView *view, SubscriptionTableModel &model, AppViewModel &vm)
        : QListView(view), m_view(view), m_model(model), m_vm(vm)
    {
        setObjectName(u"subscriptionTable"_s);
        setModel(&model);
        setMouseTracking(true);
        setFrameShape(QFrame::NoFrame);
        setSelectionMode(QAbstractItemView::NoSelection);
        setUniformItemSizes(true);
        viewport()->setAutoFillBackground(true);
        viewport()->setBackgroundRole(QPalette::Window);
    }

    int hovered = -1;

    bool hasLink(const SubscriptionAccount &account) const
    {
        return SubscriptionFigures::openableLink(account.loginURL).has_value();
    }

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        const int row = index.isValid() ? index.row() : -1;
        if (row != hovered) {
            hovered = row;
            viewport()->update();
        }
        QListView::mouseMoveEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        hovered = -1;
        viewport()->update();
        QListView::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index.isValid()) {
            const SubscriptionAccount account = m_model.accountAt(index.row());
            const QRect row = visualRect(index);
            const QPoint point = event->position().toPoint();
            if (hasLink(account) && buttonRect(row, RowButton::link).contains(point))
                m_view->openLogin(account);
            else if (m_vm.canEdit(AppTabPermissionKey::subscriptions) && buttonRect(row, RowButton::edit).contains(point))
                m_view->requestEdit(account);
        }
        QListView::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            m_view->requestEdit(m_model.accountAt(index.row()));
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        const QModelIndex index = indexAt(event->pos());
        if (!index.isValid())
            return;
        QMenu *menu = m_view->contextMenu(m_model.accountAt(index.row()));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            const QModelIndex index = indexAt(help->pos());
            if (index.isValid()) {
                const SubscriptionAccount account = m_model.accountAt(index.row());
                const QRect row = visualRect(index);
                if (hasLink(account) && buttonRect(row, RowButton::link).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), u"Open login URL: "_s + account.loginURL, this);
                    return true;
                }
                // The pencil is drawn, and says what it does, only for a member who may edit.
                if (m_vm.canEdit(AppTabPermissionKey::subscriptions) && buttonRect(row, RowButton::edit).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), u"Edit"_s, this);
                    return true;
                }
            }
            QToolTip::hideText();
            return true;
        }
        return QListView::viewportEvent(event);
    }

private:
    SubscriptionsView *m_view;
    SubscriptionTableModel &m_model;
    AppViewModel &m_vm;
};

class SubscriptionDelegate : public QStyledItemDelegate {
public:
    SubscriptionDelegate(SubscriptionTable *table, SubscriptionTableModel &model, AppViewModel &vm)
        : QStyledItemDelegate(table), m_table(table), m_model(model), m_vm(vm)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(600, 44); }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QPainter &painter = *p;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(m_table);
        const QRect row = option.rect;
        const SubscriptionAccount account = m_model.accountAt(index.row());
        const bool hovered = index.row() == m_table->hovered;
        QColor background = theme.color(ColorRole::window);
        if (hovered) {
            background = ui::composite(ui::withAlpha(theme.color(ColorRole::accent), 0.05), background);
            painter.fillRect(row, background);
        }
        const QColor text = theme.color(ColorRole::text);
        const QColor secondary = theme.color(ColorRole::secondaryText);
        const double faded = account.isArchived ? 0.55 : 1.0;

        const QRect service = columnRect(0, row);
        Symbols::paint(painter, QRectF(service.left(), row.center().y() - 7, 14, 14), icon(account.category),
            theme.readable(theme.color(ColorRole::accent), background));
        const QRect texts = service.adjusted(24, 0, 0, 0);
        const bool showProvider = !account.provider.isEmpty() && account.provider != account.serviceName;
        if (showProvider) {
            ui::paintText(painter, QRect(texts.left(), row.top() + 6, texts.width(), 18),
                SubscriptionFigures::displayName(account), Text::body.medium(), ui::withAlpha(text, faded));
            ui::paintText(painter, QRect(texts.left(), row.top() + 24, texts.width(), 14), account.provider,
                Text::caption, secondary);
        } else {
            ui::paintText(
                painter, texts, SubscriptionFigures::displayName(account), Text::body.medium(), ui::withAlpha(text, faded));
        }
        ui::paintText(
            painter, columnRect(1, row), rawValue(account.category), Text::subheadline, ui::withAlpha(text, faded));
        ui::paintText(painter, columnRect(2, row), SubscriptionFigures::vesselLabel(account, m_vm.vessels()),
            Text::subheadline, secondary);
        ui::paintText(painter, columnRect(3, row), account.username.isEmpty() ? u"—"_s : account.username,
            Text::subheadline, text);
        ui::paintText(painter, columnRect(4, row), SubscriptionFigures::costText(account), Text::subheadline, text);
        ui::paintText(painter, columnRect(5, row), rawValue(account.billingCycle), Text::footnote, secondary);
        if (!account.renewalDate) {
            ui::paintText(painter, columnRect(6, row), u"—"_s, Text::subheadline, secondary);
        } else {
            QColor color = text;
            if (*account.renewalDate < Clock::now())
                color = theme.readable(theme.tint(Tint::red), background);
            else if (account.isRenewingSoon())
                color = theme.readable(theme.tint(Tint::orange), background);
            ui::paintText(painter, columnRect(6, row),
                QLocale().toString(
                    account.renewalDate->toTimeZone(Clock::timeZone()).date(), LocaleFormat::dateFormat()),
                Text::subheadline, color);
        }
        if (m_table->hasLink(account))
            Symbols::paint(painter, QRectF(buttonRect(row, RowButton::link)).adjusted(4, 4, -4, -4),
                u"arrow.up.right.square"_s, theme.color(ColorRole::accentText));
        if (m_vm.canEdit(AppTabPermissionKey::subscriptions))
            Symbols::paint(painter, QRectF(buttonRect(row, RowButton::edit)).adjusted(4, 4, -4, -4), u"pencil"_s,
                secondary);
        painter.setPen(theme.color(ColorRole::separator));
        painter.drawLine(QPointF(row.left(), row.bottom() + 0.5), QPointF(row.right(), row.bottom() + 0.5));
        painter.restore();
    }

private:
    SubscriptionTable *m_table;
    SubscriptionTableModel &m_model;
    AppViewModel &m_vm;
};

} // namespace

SubscriptionTableModel::SubscriptionTableModel(RecordListModel<SubscriptionAccount> &accounts, QObject *parent)
    : QSortFilterProxyModel(parent), m_accounts(accounts)
{
    setSourceModel(&accounts);
    setDynamicSortFilter(true);
    sort(0);
}

void SubscriptionTableModel::setFilter(const SubscriptionFigures::Filter &filter)
{
    m_filter = filter;
    invalidateFilter();
}

SubscriptionAccount SubscriptionTableModel::accountAt(int row) const
{
    return m_accounts.at(mapToSource(index(row, 0)).row());
}

QList<SubscriptionAccount> SubscriptionTableModel::shownAccounts() const
{
    QList<SubscriptionAccount> accounts;
    for (int row = 0; row < rowCount(); ++row)
        accounts.append(accountAt(row));
    return accounts;
}

bool SubscriptionTableModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return SubscriptionFigures::accepts(m_accounts.at(sourceRow), m_filter);
}

bool SubscriptionTableModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return SubscriptionFigures::renewsBefore(m_accounts.at(left.row()), m_accounts.at(right.row()));
}

SubscriptionsView::SubscriptionsView(AppViewModel &vm, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_model(new SubscriptionTableModel(vm.collection<SubscriptionAccount>(), this))
{
    setObjectName(u"subscriptionsView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new ui::Divider(this));
    column->addWidget(buildSummary());
    column->addWidget(new ui::Divider(this));
    column->addWidget(buildFilters());
    column->addWidget(new ui::Divider(this));

    m_body = new QStackedWidget(this);
    auto *tablePane = new QWidget(m_body);
    auto *tableColumn = new QVBoxLayout(tablePane);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    tableColumn->addWidget(new ColumnHeader(tablePane));
    tableColumn->addWidget(new ui::Divider(tablePane));
    auto *table = new SubscriptionTable(this, *m_model, vm);
    table->setItemDelegate(new SubscriptionDelegate(table, *m_model, vm));
    m_table = table;
    tableColumn->addWidget(table, 1);
    m_body->addWidget(tablePane);
    m_empty = new ui::EmptyState(u"creditcard"_s, QString(), QString(), m_body);
    m_empty->setObjectName(u"subscriptionEmptyState"_s);
    m_empty->setSymbolStyle(36, ColorRole::secondaryText);
    m_empty->setTitleStyle(Text::callout, ColorRole::secondaryText);
    m_empty->messageLabel()->hide();
    m_emptyAdd = m_empty->addAction(u"Add your first subscription"_s, true);
    m_emptyAdd->setObjectName(u"subscriptionAddFirst"_s);
    connect(m_emptyAdd, &QPushButton::clicked, this, [this] { presentAdd(); });
    m_body->addWidget(m_empty);
    column->addWidget(m_body, 1);

    const auto redraw = [this] { refresh(); };
    connect(&vm.collection<SubscriptionAccount>(), &RecordListModelBase::recordsChanged, this, redraw);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, redraw);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, redraw);
    connect(m_model, &QAbstractItemModel::modelReset, this, redraw);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, redraw);
    connect(&vm, &AppViewModel::vesselsChanged, this, [this] { m_table->viewport()->update(); });
    connect(&vm, &AppViewModel::accountMembersChanged, this, redraw);
    connect(&vm, &AppViewModel::isAuthenticatedChanged, this, redraw);
    refresh();
}

QWidget *SubscriptionsView::buildHeader()
{
    auto *header = new QWidget(this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Window);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Subscriptions & Accounts"_s, Text::screenTitle.semibold(), ColorRole::text, header));
    titles->addWidget(new ui::Label(
        u"Vessel-related accounts — no passwords stored"_s, Text::subheadline, ColorRole::secondaryText, header));
    row->addLayout(titles);
    row->addStretch();
    m_add = new ui::PillButton(u"Add Subscription"_s, ColorRole::accent, ui::Fill::solid, header);
    m_add->setObjectName(u"subscriptionAdd"_s);
    FormControls::addButtonLabel(m_add, u"Add Subscription"_s, 12);
    connect(m_add, &QPushButton::clicked, this, [this] { presentAdd(); });
    row->addWidget(m_add);
    return header;
}

QWidget *SubscriptionsView::buildSummary()
{
    auto *bar = new QWidget(this);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Base);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 10, 20, 10);
    const struct {
        const char *label;
        const char *symbol;
        Tint tint;
    } figures[] {
        {"Subscriptions", "creditcard.fill", Tint::blue},
        {"Monthly cost", "calendar", Tint::green},
        {"Annual cost", "dollarsign.circle.fill", Tint::indigo},
        {"Renewing soon", "clock.fill", Tint::orange},
        {"Overdue", "exclamationmark.triangle.fill", Tint::red},
    };
    bool first = true;
    for (const auto &spec : figures) {
        if (!first) {
            auto *divider = new ui::Divider(bar, Qt::Vertical);
            divider->setFixedHeight(36);
            row->addWidget(divider);
        }
        first = false;
        auto *cell = new QWidget(bar);
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(8, 0, 8, 0);
        line->setSpacing(8);
        auto *symbol = new ui::SymbolLabel(QString::fromUtf8(spec.symbol), 14, spec.tint, cell);
        line->addWidget(symbol);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *value = new ui::Label(QString(), Text::headline.semibold(), ColorRole::text, cell);
        value->setObjectName(u"subscriptionFigure"_s);
        texts->addWidget(value);
        texts->addWidget(new ui::Label(QString::fromUtf8(spec.label), Text::caption, ColorRole::secondaryText, cell));
        line->addLayout(texts);
        line->addStretch();
        row->addWidget(cell, 1);
        m_figures.append({QString::fromUtf8(spec.label), value});
        m_figureSymbols.append({QString::fromUtf8(spec.label), symbol});
    }
    return bar;
}

QWidget *SubscriptionsView::buildFilters()
{
    auto *bar = new QWidget(this);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Base);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(6);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new ui::SymbolLabel(u"magnifyingglass"_s, 12, ColorRole::secondaryText, bar));
    m_search = new QLineEdit(bar);
    m_search->setObjectName(u"subscriptionSearch"_s);
    m_search->setPlaceholderText(u"Search service, provider, username, notes…"_s);
    ui::makePlain(m_search);
    ui::setTextStyle(m_search, Text::body);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        SubscriptionFigures::Filter filter = m_model->filter();
        filter.search = text;
        m_model->setFilter(filter);
        refresh();
    });
    searchRow->addWidget(m_search, 1);
    m_showArchived = new QCheckBox(bar);
    m_showArchived->setObjectName(u"subscriptionShowArchived"_s);
    ui::setTextStyle(m_showArchived, Text::footnote);
    connect(m_showArchived, &QCheckBox::toggled, this, [this](bool on) {
        SubscriptionFigures::Filter filter = m_model->filter();
        filter.showArchived = on;
        m_model->setFilter(filter);
        refresh();
    });
    searchRow->addWidget(m_showArchived);
    column->addLayout(searchRow);

    auto *scroll = new QScrollArea(bar);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(true);
    strip->setBackgroundRole(QPalette::Base);
    auto *chips = new QHBoxLayout(strip);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    const auto addChip = [this, strip, chips](const QString &text, const QString &symbol,
                             std::optional<SubscriptionCategory> category) {
        auto *chip = new ui::Chip(text, ColorRole::accent, strip);
        chip->setCheckable(true);
        chip->setTextStyle(Text::footnote);
        if (!symbol.isEmpty())
            chip->setSymbol(symbol, 10);
        connect(chip, &QPushButton::clicked, this, [this, category] {
            setCategory(category && m_model->filter().category == category ? std::nullopt : category);
        });
        chip->setProperty("category", category ? QVariant(int(*category)) : QVariant());
        m_chips.append(chip);
        chips->addWidget(chip);
    };
    addChip(u"All"_s, QString(), std::nullopt);
    for (SubscriptionCategory category : allCases<SubscriptionCategory>())
        addChip(rawValue(category), icon(category), category);
    chips->addStretch();
    scroll->setWidget(strip);
    scroll->setFixedHeight(strip->sizeHint().height() + 2);
    column->addWidget(scroll);
    return bar;
}

void SubscriptionsView::setCategory(std::optional<SubscriptionCategory> category)
{
    SubscriptionFigures::Filter filter = m_model->filter();
    filter.category = category;
    m_model->setFilter(filter);
    refresh();
}

QString SubscriptionsView::figure(const QString &label) const
{
    for (const auto &[name, value] : m_figures) {
        if (name == label)
            return value->text();
    }
    return QString();
}

void SubscriptionsView::refresh()
{
    const QList<SubscriptionAccount> &all = m_vm.subscriptions();
    const int active = int(std::count_if(all.cbegin(), all.cend(), [](const auto &a) { return !a.isArchived; }));
    const int archived = int(all.size()) - active;
    const QList<SubscriptionFigures::Amount> totals = SubscriptionFigures::annualTotals(all);
    const int renewing = SubscriptionFigures::renewingSoonCount(all);
    const int overdue = SubscriptionFigures::overdueCount(all);
    const QStringList values {LocaleFormat::count(active), SubscriptionFigures::totalText(totals, 12),
        SubscriptionFigures::totalText(totals), LocaleFormat::count(renewing), LocaleFormat::count(overdue)};
    for (int i = 0; i < m_figures.size(); ++i)
        m_figures[i].second->setText(values.at(i));
    static_cast<ui::SymbolLabel *>(m_figureSymbols[3].second)
        ->setInk(renewing > 0 ? ui::Ink(Tint::orange) : ui::Ink(ColorRole::secondaryText));
    static_cast<ui::SymbolLabel *>(m_figureSymbols[4].second)
        ->setInk(overdue > 0 ? ui::Ink(Tint::red) : ui::Ink(ColorRole::secondaryText));

    m_showArchived->setVisible(archived > 0);
    m_showArchived->setText(u"Show archived ("_s + LocaleFormat::count(archived) + u')');
    const std::optional<SubscriptionCategory> category = m_model->filter().category;
    for (ui::Chip *chip : std::as_const(m_chips)) {
        const QVariant value = chip->property("category");
        chip->setChecked(value.isValid() ? category && int(*category) == value.toInt() : !category);
    }
    const bool mayAdd = m_vm.canAdd(AppTabPermissionKey::subscriptions);
    m_add->setVisible(mayAdd);
    m_empty->titleLabel()->setText(all.isEmpty() ? u"No subscriptions yet"_s : u"No matches for the current filters"_s);
    m_emptyAdd->setVisible(all.isEmpty() && mayAdd);
    m_body->setCurrentIndex(m_model->rowCount() > 0 ? 0 : 1);
    m_table->viewport()->update();
}

void SubscriptionsView::presentAdd()
{
    if (!m_vm.canAdd(AppTabPermissionKey::subscriptions))
        return;
    if (m_form)
        m_form->close();
    auto *form = new AddSubscriptionView(m_vm, std::nullopt, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_form = form;
    form->open();
}

void SubscriptionsView::requestEdit(const SubscriptionAccount &account)
{
    if (!m_vm.canEdit(AppTabPermissionKey::subscriptions))
        return;
    if (m_form)
        m_form->close();
    auto *form = new AddSubscriptionView(m_vm, account, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_form = form;
    form->open();
}

void SubscriptionsView::setArchived(const SubscriptionAccount &account, bool archived)
{
    if (m_vm.canEdit(AppTabPermissionKey::subscriptions))
        m_vm.setSubscriptionArchived(account.id, archived);
}

void SubscriptionsView::requestDelete(const SubscriptionAccount &account)
{
    if (!m_vm.canDelete(AppTabPermissionKey::subscriptions))
        return;
    const QUuid id = account.id;
    askToDelete(m_confirm, this, u"Delete subscription?"_s,
        u"\""_s + SubscriptionFigures::displayName(account)
            + u"\" will be permanently removed. This can't be undone."_s,
        u"subscriptionDeleteConfirmation"_s, [this, id] { m_vm.collection<SubscriptionAccount>().remove(id); });
}

void SubscriptionsView::openLogin(const SubscriptionAccount &account)
{
    const std::optional<QUrl> url = SubscriptionFigures::openableLink(account.loginURL);
    if (!url)
        return;
    if (linkOpener())
        linkOpener()(*url);
    else
        QDesktopServices::openUrl(*url);
}

QMenu *SubscriptionsView::contextMenu(const SubscriptionAccount &account)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(u"subscriptionContextMenu"_s);
    if (m_vm.canEdit(AppTabPermissionKey::subscriptions)) {
        menu->addAction(u"Edit…"_s, this, [this, account] { requestEdit(account); });
        const bool archived = account.isArchived;
        menu->addAction(archived ? u"Unarchive"_s : u"Archive"_s, this, [this, account, archived] {
            setArchived(account, !archived);
        });
    }
    if (m_vm.canDelete(AppTabPermissionKey::subscriptions)) {
        menu->addSeparator();
        menu->addAction(u"Delete Permanently"_s, this, [this, account] { requestDelete(account); });
    }
    return menu;
}

void SubscriptionsView::setLinkOpener(std::function<bool(const QUrl &)> opener)
{
    linkOpener() = std::move(opener);
}
