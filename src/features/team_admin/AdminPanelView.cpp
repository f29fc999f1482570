/*
 * Builds the administrator's panel and keeps it in step with the server: a strip of counts, two
 * folding sections (platform statistics and accounts) and the table of users. Each load is a
 * coroutine that changes member state and then calls the refresh function of its area, which sets
 * the widgets from that state alone. Since the panel can be destroyed while a reply is awaited,
 * every load holds a QPointer to it and tests that before touching a member again. Changes to
 * users are not patched into the table; they lead to loadUsers(), which fetches the whole list
 * anew. Searching works on the list already held and sends nothing.
 */
#include "features/team_admin/AdminPanelView.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/Spinner.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "cloud/CloudError.h"
#include "cloud/SupabaseClient.h"
#include "cloud/UserSentences.h"
#include "features/team_admin/AdminClient.h"
#include "features/team_admin/AdminUserSheets.h"
#include "features/team_admin/UserStatsSheet.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the panel shows of a failed call, in plain words: the server's status and body go to no label.
QString describe(const std::exception &error)
{
    return UserSentences::of(error);
}

// The zone is applied before the date is taken, because the day can differ: 23:30 UTC is already
// the next day two hours further east. `none` stands in for a missing date.
QString mediumDate(const std::optional<QDateTime> &date, const QString &none)
{
    return date ? QLocale().toString(date->toTimeZone(Clock::timeZone()).date(), LocaleFormat::dateFormat()) : none;
}

// Takes the colour name that AdminUser::statusColor() gives; any name other than red and orange is
// painted green.
ui::Tint statusTint(const QString &name)
{
    if (name == "red"_L1)
        return ui::Tint::red;
    if (name == "orange"_L1)
        return ui::Tint::orange;
    return ui::Tint::green;
}

// The column order of the user table. The titles in headerData() and the widths in the constructor
// are plain arrays in this same order, so a new column needs an entry in both, as well as in
// data() and the delegate's paint(). columnTotal must stay last, since it serves as the count.
enum Column { status, email, displayName, created, lastSignIn, expires, actions, columnTotal };

} // namespace

// The rows of the user table: the filtered users in display order.
class AdminUsersModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A valid parent means a cell, and cells of a flat table have no children, hence 0.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columnCount_; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *titles[] = {"Status", "Email", "Display Name", "Created", "Last Sign In", "Expires", "Actions"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount_)
            return QString::fromLatin1(titles[section]);
        return {};
    }

    // Answers the display role alone; colours, badge and buttons come from AdminUserDelegate,
    // which reads some of these texts back through index.data(). The actions column has no text
    // here.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const AdminUser &user = m_rows.at(index.row());
        switch (index.column()) {
        case status: return user.statusLabel();
        case email: return user.email;
        case displayName: return user.displayName.isEmpty() ? u"—"_s : user.displayName;
        case created: return mediumDate(user.createdAt, u"—"_s);
        case lastSignIn: return mediumDate(user.lastSignIn, u"Never"_s);
        case expires: {
            if (!user.expiresAt)
                return u"Never"_s;
            // The count of days is negative once the expiry has passed: -3 reads "Expired 3d ago".
            // From 0 up the date itself is shown.
            const int days = AdminUserList::dayCount(user);
            return days < 0 ? u"Expired %1d ago"_s.arg(-days) : mediumDate(user.expiresAt, QString());
        }
        default: return {};
        }
    }

    // `row` must be a current row. The reference ends with the next setRows(), so a caller that
    // hands control elsewhere should take a copy.
    const AdminUser &at(int row) const { return m_rows.at(row); }
    void setRows(QList<AdminUser> rows)
    {
        // The whole list is swapped between the two reset calls, so attached views drop the
        // indexes they hold and read every row again.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

private:
    static constexpr int columnCount_ = columnTotal;
    QList<AdminUser> m_rows;
};

// The rows of the per-account breakdown.
class AccountSummaryModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *titles[] = {"Owner Email", "Yacht", "Vessels", "Tasks", "Last Active", "Version"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
            return QString::fromLatin1(titles[section]);
        // The first two columns hold text and go left; the counts, date and version go right.
        // data() splits at the same column, so titles stand over their values.
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return QVariant::fromValue(section < 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(
                index.column() < 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        const AdminAccountSummaryRow &row = m_rows.at(index.row());
        switch (index.column()) {
        // Falls back from the owner's e-mail to the owner's id, and to a dash when both are
        // missing.
        case 0: return row.ownerEmail ? *row.ownerEmail : row.ownerUserId ? *row.ownerUserId : u"—"_s;
        case 1: return row.firstVesselName.value_or(u"—"_s);
        case 2: return LocaleFormat::count(row.vessels);
        case 3: return LocaleFormat::count(row.tasks);
        // Shown with the time of day, unlike the dates of the user table, and in the same time
        // zone as those.
        case 4:
            return row.lastActive
                ? QLocale().toString(row.lastActive->toTimeZone(Clock::timeZone()), LocaleFormat::dateTimeFormat())
                : u"—"_s;
        case 5: return row.appVersion.value_or(u"—"_s);
        default: return {};
        }
    }

    void setRows(QList<AdminAccountSummaryRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

private:
    QList<AdminAccountSummaryRow> m_rows;
};

namespace {

// Paints the status badge, the coloured expiry and the row actions; finds which action a click hit.
class AdminUserDelegate : public QStyledItemDelegate {
public:
    enum class Hit { none, edit, usage, suspension };
    struct Action {
        QString title;
        QString symbol;
        ui::Ink ink;
    };

    // Rows are looked up in the model by index.row(), so the view must show this model directly:
    // with a sorting proxy in between, a click would act on another user than the one painted.
    AdminUserDelegate(AdminUsersModel &model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) { }

    // Called with a button's kind and its user on a mouse release. While it is empty,
    // editorEvent() handles no click.
    std::function<void(Hit, const AdminUser &)> onHit;

    // The order counts: actionRects() lays the buttons out in it and editorEvent() pairs them with
    // its hits by position. The third button changes with the user's state, so its width differs
    // from row to row.
    static QList<Action> actionsFor(const AdminUser &user)
    {
        return {{u"Edit"_s, u"pencil.circle"_s, ui::ColorRole::accent},
            {u"Usage"_s, u"chart.bar.fill"_s, ui::Tint::purple},
            user.isBanned ? Action {u"Unsuspend"_s, u"checkmark.circle"_s, ui::Tint::green}
                          : Action {u"Suspend"_s, u"nosign"_s, ui::Tint::orange}};
    }

    // The single source of the button geometry for painting, clicking and tooltips, so that they
    // cannot drift apart. Each button is its title's width plus 16, and 8 separates two. In a cell
    // starting at 6, a title 24 wide gives a button from 10 to 50, and the next starts at 58.
    static QList<QRectF> actionRects(const QRectF &cell, const AdminUser &user)
    {
        QList<QRectF> rects;
        double x = cell.left() + 4;
        const ui::TextStyle style = ui::Text::footnote;
        for (const Action &action : actionsFor(user)) {
            const double width = 16 + QFontMetricsF(ui::font(style)).horizontalAdvance(action.title);
            rects.append(QRectF(x, cell.center().y() - 9, width, 18));
            x += width + 8;
        }
        return rects;
    }

    // Draws the cell by itself without calling the base class, so no selection or hover background
    // appears.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const AdminUser &user = m_model.at(index.row());
        const QWidget *widget = option.widget;
        const ui::Theme theme = ui::Theme::of(widget);
        // editorEvent() and helpEvent() inset the cell by the same 6; if one changes, all three
        // must, or clicks miss the buttons.
        const QRectF cell = QRectF(option.rect).adjusted(6, 0, -6, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        switch (index.column()) {
        case status: {
            const QString label = user.statusLabel();
            // The badge is as large as its label needs and centred by height, rather than filling
            // the cell.
            const QSizeF size = ui::badgeSize(label, ui::Text::caption.semibold(), {8, 3});
            ui::paintBadge(*painter, QRectF(QPointF(cell.left(), cell.center().y() - size.height() / 2), size), label,
                ui::Text::caption.semibold(), statusTint(user.statusColor()), widget, 5, 0.12);
            break;
        }
        case email:
            ui::paintText(*painter, cell, user.email, ui::Text::body.medium(), theme.color(ui::ColorRole::text));
            break;
        case displayName:
            ui::paintText(*painter, cell, index.data().toString(), ui::Text::body,
                theme.color(ui::ColorRole::secondaryText));
            break;
        case expires: {
            QColor color = theme.color(ui::ColorRole::secondaryText);
            if (user.expiresAt) {
                // Below 0 is red, 0 to 30 is orange, and from 31 days, or without an expiry, the
                // grey of ordinary text stays. A user whose expiry falls today has 0 days and is
                // therefore orange.
                const int days = AdminUserList::dayCount(user);
                if (days < 0)
                    color = theme.readable(ui::Ink(ui::Tint::red).in(theme), theme.color(ui::ColorRole::surface));
                else if (days <= 30)
                    color = theme.readable(ui::Ink(ui::Tint::orange).in(theme), theme.color(ui::ColorRole::surface));
            }
            ui::paintText(*painter, cell, index.data().toString(), ui::Text::subheadline, color);
            break;
        }
        case actions: {
            const QList<Action> list = actionsFor(user);
            const QList<QRectF> rects = actionRects(cell, user);
            for (qsizetype i = 0; i < list.size(); ++i) {
                const QRectF r = rects.at(i);
                // The button is 18 high, so a 12-high symbol placed 3 down leaves 3 below it. The
                // title starts at 15, which is the symbol and a gap of 3.
                ui::symbolIcon(list.at(i).symbol, list.at(i).ink).paint(painter, QRect(int(r.left()), int(r.top() + 3), 12, 12));
                ui::paintText(*painter, r.adjusted(15, 0, 0, 0), list.at(i).title, ui::Text::footnote,
                    theme.readable(list.at(i).ink.in(theme), theme.color(ui::ColorRole::surface)));
            }
            break;
        }
        // The two remaining date columns, created and last sign-in, are plain text from the model.
        default:
            ui::paintText(*painter, cell, index.data().toString(), ui::Text::subheadline,
                theme.color(ui::ColorRole::secondaryText));
        }
        painter->restore();
    }

    // The view passes mouse events on a cell here before it would start editing. Acting on the
    // release means that a press alone does nothing. True marks the click as used; a click between
    // two buttons gives false.
    bool editorEvent(
        QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease || index.column() != actions || !onHit)
            return false;
        // A copy, not a reference: it stays valid even if the handler replaces the model's rows.
        const AdminUser user = m_model.at(index.row());
        const QList<QRectF> rects = actionRects(QRectF(option.rect).adjusted(6, 0, -6, 0), user);
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        // In the order of actionsFor(); entry i belongs to rectangle i.
        static const Hit hits[] = {Hit::edit, Hit::usage, Hit::suspension};
        for (qsizetype i = 0; i < rects.size(); ++i) {
            if (rects.at(i).contains(at)) {
                onHit(hits[i], user);
                return true;
            }
        }
        return false;
    }

    // The row's actions name themselves under the pointer, as the buttons of the rest of the
    // window do.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        if (event->type() == QEvent::ToolTip && index.isValid() && index.column() == actions) {
            const AdminUser &user = m_model.at(index.row());
            const QList<Action> list = actionsFor(user);
            const QList<QRectF> rects = actionRects(QRectF(option.rect).adjusted(6, 0, -6, 0), user);
            for (qsizetype i = 0; i < rects.size(); ++i) {
                // The event's position and option.rect are both in the viewport's coordinates, so
                // they compare without conversion.
                if (rects.at(i).contains(event->pos())) {
                    QToolTip::showText(event->globalPos(), list.at(i).title, view);
                    return true;
                }
            }
            // In this column but beside the buttons: a tip left from a neighbouring button is
            // taken away, and the base class is not asked for one.
            QToolTip::hideText();
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    AdminUsersModel &m_model;
};

struct Tile {
    QString title;
    QString value;
    ui::Ink ink;
    QString symbol;
};

// Everything in the tile is a child of the card, and the card a child of `parent`, so deleting the
// card, as clearLayout() does, removes it all.
QWidget *makeTile(const Tile &tile, QWidget *parent)
{
    auto *card = new ui::Card(parent);
    card->setFill(ui::ColorRole::window);
    card->setOutline(ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.15), 0.5);
    card->setRadius(6);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    auto *symbol = new ui::SymbolLabel(tile.symbol, 13, tile.ink, card);
    symbol->setFixedWidth(18);
    row->addWidget(symbol);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new ui::Label(tile.value, ui::Text::callout.semibold(), ui::ColorRole::text, card));
    texts->addWidget(new ui::Label(tile.title, ui::Text::caption2, ui::ColorRole::secondaryText, card));
    row->addLayout(texts);
    row->addStretch();
    return card;
}

QString count(qint64 value)
{
    return LocaleFormat::count(value);
}

// Groups and tiles appear in the order given here. refreshStats() computes the rows from each
// group's size, so a tile can be added or removed without touching the layout code.
QList<std::pair<QString, QList<Tile>>> tileGroups(const GlobalStats &s)
{
    const ui::Ink purple = ui::Tint::purple;
    return {
        {u"Platform"_s,
            {{u"Users"_s, count(s.totalUsers), ui::Tint::blue, u"person.2.fill"_s},
                {u"Vessels"_s, count(s.vessels), ui::Tint::cyan, u"sailboat.fill"_s},
                {u"Crew"_s, count(s.crewMembers), ui::Tint::indigo, u"person.3.fill"_s},
                {u"Guests"_s, count(s.guests), ui::Tint::pink, u"person.crop.circle.badge.checkmark"_s},
                {u"Equipment"_s, count(s.equipment), ui::Tint::teal, u"cpu.fill"_s},
                {u"Documents"_s, count(s.documents), ui::Tint::brown, u"folder.fill"_s},
                {u"Contacts"_s, count(s.contacts), ui::Tint::mint, u"person.2.fill"_s},
                {u"Subscriptions"_s, count(s.subscriptions), purple, u"creditcard.fill"_s}}},
        {u"Operations"_s,
            {{u"Tasks"_s, count(s.tasks), ui::Tint::orange, u"checkmark.circle"_s},
                {u"Service logs"_s, count(s.serviceLogs), ui::Tint::teal, u"clock"_s},
                {u"Ship's log entries"_s, count(s.shipsLogEntries), ui::Tint::purple, u"book.pages.fill"_s},
                {u"Bunkering records"_s, count(s.bunkeringRecords), ui::Tint::green, u"fuelpump.fill"_s},
                {u"Voyage plans"_s, count(s.voyagePlans), ui::ColorRole::accent, u"map.fill"_s},
                {u"Waypoints"_s, count(s.savedWaypoints), ui::Tint::blue, u"mappin.circle.fill"_s},
                {u"ISM records"_s, count(s.ismRecords), ui::Tint::red, u"shield.lefthalf.filled"_s},
                {u"Calendar events"_s, count(s.calendarEvents), ui::Tint::yellow, u"calendar"_s}}},
        {u"Last 7 days"_s,
            {{u"New users"_s, count(s.newUsers7d), ui::Tint::blue, u"person.badge.plus"_s},
                {u"Sign-ins"_s, count(s.signIns7d), ui::Tint::green, u"key.fill"_s},
                {u"Tasks"_s, count(s.tasks7d), ui::Tint::orange, u"checkmark.circle"_s},
                {u"Logs"_s, count(s.logs7d), ui::Tint::teal, u"clock"_s},
                {u"Ship's log"_s, count(s.shipsLog7d), ui::Tint::purple, u"book.pages.fill"_s},
                {u"Bunkering"_s, count(s.bunkering7d), ui::Tint::green, u"fuelpump.fill"_s}}},
        {u"Money & Storage"_s,
            {{u"Subs annualised"_s, LocaleFormat::money(s.subscriptionsAnnualUSD), purple, u"dollarsign.circle.fill"_s},
                {u"Lifetime fuel spend"_s, LocaleFormat::money(s.fuelSpendLifetimeUSD), ui::Tint::green,
                    u"dollarsign.circle.fill"_s},
                {u"Lifetime gallons"_s, LocaleFormat::number(s.fuelGallonsLifetime, 0), ui::Tint::green,
                    u"drop.fill"_s},
                {u"Task photos"_s, count(s.storageTaskPhotos), ui::Tint::orange, u"photo.fill"_s},
                {u"Cert files"_s, count(s.storageCertAttachments), ui::Tint::indigo, u"doc.fill"_s},
                {u"Guest docs"_s, count(s.storageGuestDocuments), ui::Tint::pink, u"doc.fill"_s},
                {u"Ship docs"_s, count(s.storageShipDocuments), ui::Tint::brown, u"doc.fill"_s},
                {u"Vessel photos"_s, count(s.storageVesselPhotos), ui::Tint::cyan, u"photo.fill"_s}}},
    };
}

// Empties a layout so it can be filled again. Deleting an item does not delete its widget, which
// is why the widget is dealt with separately; deleteLater() leaves that to the event loop, in case
// one of its events is still being handled. Nested layouts are emptied first and then go with
// `delete item`, being items themselves.
void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        if (QLayout *inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

} // namespace

// Builds all widgets and requests nothing; loading waits for showEvent(). `admin` is kept as a
// reference and has to outlive the panel. `summaries` may be empty, in which case the accounts
// section reports that it is not available.
AdminPanelView::AdminPanelView(
    AdminClient &admin, QString administratorEmail, SummaryLoader summaries, QWidget *parent)
    : QWidget(parent), m_admin(admin), m_administratorEmail(std::move(administratorEmail)),
      m_summaries(std::move(summaries))
{
    setObjectName(u"adminPanelView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    headerRow->setSpacing(12);
    headerRow->addWidget(new ui::SymbolLabel(u"person.badge.key.fill"_s, 18, ui::ColorRole::accent, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"User Management"_s, ui::Text::sheetTitle.semibold(), ui::ColorRole::text, header));
    auto *subtitle = new ui::Label(u"Admin Panel · "_s + m_administratorEmail, ui::Text::footnote,
        ui::ColorRole::secondaryText, header);
    // Plain text, so an address containing markup characters is shown as it is written.
    subtitle->setTextFormat(Qt::PlainText);
    titles->addWidget(subtitle);
    headerRow->addLayout(titles);
    headerRow->addStretch();
    auto *searchBox = new ui::Card(header);
    searchBox->setFill(ui::ColorRole::control);
    searchBox->setRadius(7);
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(10, 6, 10, 6);
    searchRow->setSpacing(6);
    searchRow->addWidget(new ui::SymbolLabel(u"magnifyingglass"_s, 12, ui::ColorRole::secondaryText, searchBox));
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(u"adminSearchField"_s);
    m_search->setPlaceholderText(u"Search users…"_s);
    m_search->setFrame(false);
    m_search->setFixedWidth(180);
    // The slot uses m_model and m_userArea, which are made further down, so the field must not be
    // given a text before they exist.
    connect(m_search, &QLineEdit::textChanged, this, &AdminPanelView::refreshUsers);
    searchRow->addWidget(m_search);
    searchBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    headerRow->addWidget(searchBox);
    auto *refresh = new ui::PillButton(u"Refresh"_s, ui::ColorRole::text, ui::Fill::bordered, header);
    refresh->setSymbol(u"arrow.clockwise"_s, 12);
    connect(refresh, &QPushButton::clicked, this, [this] { loadUsers(); });
    headerRow->addWidget(refresh);
    auto *add = new ui::PillButton(u"Add User"_s, ui::ColorRole::accent, ui::Fill::solid, header);
    add->setObjectName(u"adminAddUser"_s);
    add->setSymbol(u"person.badge.plus"_s, 12);
    add->setTextStyle(ui::Text::subheadline.medium());
    connect(add, &QPushButton::clicked, this, &AdminPanelView::addUser);
    headerRow->addWidget(add);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    // Summary strip.
    auto *strip = new ui::Card(this);
    strip->setFill(ui::Ink(ui::ColorRole::control).withAlpha(0.5));
    strip->setOutline(std::nullopt);
    strip->setRadius(0);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    struct Card {
        const char *label;
        const char *symbol;
        ui::Tint tint;
    };
    // In the order of the values in refreshUsers(), which fills the labels by position.
    const Card cards[] = {{"Total Users", "person.2.fill", ui::Tint::blue},
        {"Active", "checkmark.circle.fill", ui::Tint::green},
        {"Expiring Soon", "clock.badge.exclamationmark.fill", ui::Tint::orange},
        {"Suspended", "person.crop.circle.badge.xmark.fill", ui::Tint::red}};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto *divider = new ui::Divider(strip, Qt::Vertical);
            divider->setFixedHeight(40);
            stripRow->addWidget(divider);
        }
        auto *card = new QWidget(strip);
        auto *cardRow = new QHBoxLayout(card);
        cardRow->setContentsMargins(0, 10, 0, 10);
        cardRow->setSpacing(8);
        cardRow->addStretch();
        cardRow->addWidget(new ui::SymbolLabel(QString::fromLatin1(cards[i].symbol), 14, cards[i].tint, card));
        auto *lines = new QVBoxLayout;
        lines->setSpacing(1);
        auto *value = new ui::Label(u"0"_s, ui::Text::sheetTitle.bold(), cards[i].tint, card);
        // Appended in card order; refreshUsers() expects exactly these four entries.
        m_countLabels.append(value);
        lines->addWidget(value);
        lines->addWidget(
            new ui::Label(QString::fromLatin1(cards[i].label), ui::Text::caption, ui::ColorRole::secondaryText, card));
        cardRow->addLayout(lines);
        cardRow->addStretch();
        // Equal stretch shares the width evenly among the four, whatever the length of their
        // numbers.
        stripRow->addWidget(card, 1);
    }
    column->addWidget(strip);
    column->addWidget(new ui::Divider(this));

    // The two sections scroll on their own, so the user table keeps its room.
    auto *sectionsScroll = new QScrollArea(this);
    sectionsScroll->setObjectName(u"adminSections"_s);
    sectionsScroll->setFrameShape(QFrame::NoFrame);
    sectionsScroll->setWidgetResizable(true);
    // The content is resized to the viewport's width, so sideways scrolling is left out and just
    // the height can overflow.
    sectionsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sectionsScroll = sectionsScroll;
    auto *sections = new QWidget(sectionsScroll);
    auto *sectionsColumn = new QVBoxLayout(sections);
    sectionsColumn->setContentsMargins(0, 0, 0, 0);
    sectionsColumn->setSpacing(0);
    sectionsScroll->setWidget(sections);

    // Platform statistics.
    auto *statsSection = new ui::Card(sections);
    statsSection->setFill(ui::Ink(ui::ColorRole::control).withAlpha(0.3));
    statsSection->setOutline(std::nullopt);
    statsSection->setRadius(0);
    auto *statsColumn = new QVBoxLayout(statsSection);
    statsColumn->setContentsMargins(0, 0, 0, 0);
    statsColumn->setSpacing(0);
    // The header function creates the chevron, the status label and the spinner and stores them in
    // these members, which refreshStats() uses from then on.
    statsColumn->addWidget(sectionHeader(u"Global Platform Statistics"_s, &m_statsChevron, &m_statsStatus,
        &m_statsSpinner, u"Refresh platform stats"_s, [this] { toggleGlobalStats(); }, [this] { loadGlobalStats(); }));
    m_statsBody = new QWidget(statsSection);
    auto *statsBody = new QVBoxLayout(m_statsBody);
    statsBody->setContentsMargins(20, 0, 20, 12);
    m_statsMessage = new ui::Label(QString(), ui::Text::footnote, ui::ColorRole::secondaryText, m_statsBody);
    // Error texts end up in this label, so they are not to be read as markup; they may also be
    // long, hence the wrapping below.
    m_statsMessage->setTextFormat(Qt::PlainText);
    m_statsMessage->setWordWrap(true);
    statsBody->addWidget(m_statsMessage);
    // The tiles have a widget of their own so that they can be hidden as one block while the
    // message takes their place.
    m_statsTiles = new QWidget(m_statsBody);
    m_statsGrid = new QGridLayout(m_statsTiles);
    m_statsGrid->setContentsMargins(0, 0, 0, 0);
    m_statsGrid->setSpacing(8);
    statsBody->addWidget(m_statsTiles);
    statsColumn->addWidget(m_statsBody);
    sectionsColumn->addWidget(statsSection);

    // Per-account breakdown.
    auto *breakdownSection = new ui::Card(sections);
    breakdownSection->setFill(ui::Ink(ui::ColorRole::control).withAlpha(0.3));
    breakdownSection->setOutline(std::nullopt);
    breakdownSection->setRadius(0);
    auto *breakdownColumn = new QVBoxLayout(breakdownSection);
    breakdownColumn->setContentsMargins(0, 0, 0, 0);
    breakdownColumn->setSpacing(0);
    // No status label is asked for here: the accounts carry no time of creation to show.
    breakdownColumn->addWidget(sectionHeader(u"Per-Account Breakdown"_s, &m_breakdownChevron, nullptr,
        &m_breakdownSpinner, u"Refresh account breakdown"_s, [this] { toggleAccountBreakdown(); },
        [this] { loadAccountRows(); }));
    m_breakdownBody = new QWidget(breakdownSection);
    auto *breakdownBody = new QVBoxLayout(m_breakdownBody);
    breakdownBody->setContentsMargins(20, 0, 20, 10);
    m_breakdownMessage = new ui::Label(QString(), ui::Text::footnote, ui::ColorRole::secondaryText, m_breakdownBody);
    m_breakdownMessage->setTextFormat(Qt::PlainText);
    breakdownBody->addWidget(m_breakdownMessage);
    m_breakdownModel = new AccountSummaryModel(this);
    m_breakdownTable = new QTableView(m_breakdownBody);
    m_breakdownTable->setObjectName(u"accountBreakdownTable"_s);
    m_breakdownTable->setModel(m_breakdownModel);
    m_breakdownTable->setFrameShape(QFrame::NoFrame);
    m_breakdownTable->setShowGrid(false);
    m_breakdownTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_breakdownTable->verticalHeader()->hide();
    m_breakdownTable->verticalHeader()->setDefaultSectionSize(24);
    // One width for each column of AccountSummaryModel, in its order.
    const int widths[] = {200, 120, 60, 60, 140, 60};
    for (int i = 0; i < 6; ++i)
        m_breakdownTable->setColumnWidth(i, widths[i]);
    breakdownBody->addWidget(m_breakdownTable);
    breakdownColumn->addWidget(m_breakdownBody);
    sectionsColumn->addWidget(breakdownSection);
    column->addWidget(sectionsScroll);
    column->addWidget(new ui::Divider(this));

    // User area.
    m_userArea = new QStackedWidget(this);
    auto *loading = new QWidget(m_userArea);
    auto *loadingRow = new QHBoxLayout(loading);
    loadingRow->addStretch();
    loadingRow->addWidget(new ui::Spinner(16, ui::ColorRole::secondaryText, loading));
    loadingRow->addWidget(new ui::Label(u"Loading users…"_s, ui::Text::body, ui::ColorRole::secondaryText, loading));
    loadingRow->addStretch();
    m_userArea->addWidget(loading);
    m_model = new AdminUsersModel(this);
    m_table = new QTableView(m_userArea);
    m_table->setObjectName(u"adminUserTable"_s);
    m_table->setModel(m_model);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setShowGrid(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(34);
    // The last column, the actions, takes whatever width is left, so its 240 below is just a
    // starting value.
    m_table->horizontalHeader()->setStretchLastSection(true);
    const int userWidths[] = {100, 200, 150, 100, 100, 130, 240};
    for (int i = 0; i < columnTotal; ++i)
        m_table->setColumnWidth(i, userWidths[i]);
    auto *delegate = new AdminUserDelegate(*m_model, m_table);
    // The two coroutines called here start at once and run on after their returned tasks are
    // dropped. They take the user by value for that reason.
    delegate->onHit = [this](AdminUserDelegate::Hit hit, const AdminUser &user) {
        switch (hit) {
        case AdminUserDelegate::Hit::edit: editUser(user); break;
        case AdminUserDelegate::Hit::usage: openUserStats(user); break;
        case AdminUserDelegate::Hit::suspension: toggleSuspension(user); break;
        case AdminUserDelegate::Hit::none: break;
        }
    };
    // The view does not take ownership of a delegate; it is freed as a child of the table.
    m_table->setItemDelegate(delegate);
    m_userArea->addWidget(m_table);
    auto *empty = new ui::EmptyState(
        u"person.3.sequence.fill"_s, u"No users yet"_s, u"Add your first user to get started."_s, m_userArea);
    empty->setSymbolStyle(36, ui::ColorRole::secondaryText);
    empty->setTitleStyle(ui::Text::headline.medium());
    m_userArea->addWidget(empty);
    // The only entry with stretch, so the user area gets all height the header, strip and sections
    // leave.
    column->addWidget(m_userArea, 1);

    // These come last because they touch widgets from all over the constructor. They set the first
    // state: no rows, zero counts, both spinners hidden and the sections' height fitted.
    refreshUsers();
    refreshBreakdown();
    refreshStats();
}

AdminPanelView::~AdminPanelView() = default;

// Makes the title row shared by both sections. `chevron` and `spinner` must point to members to be
// filled; `status` may be null for a section without that label. The chevron and the title both
// run `toggle`, while the reload button runs `refresh` even when the section is folded, without
// unfolding it.
QWidget *AdminPanelView::sectionHeader(const QString &title, ui::SymbolButton **chevron, ui::Label **status,
    ui::Spinner **spinner, const QString &refreshHelp, std::function<void()> toggle, std::function<void()> refresh)
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(8);
    *chevron = new ui::SymbolButton(u"chevron.down"_s, 10, ui::ColorRole::text, header);
    (*chevron)->setToolTip(title);
    connect(*chevron, &QToolButton::clicked, this, toggle);
    row->addWidget(*chevron);
    auto *titleButton = new ui::PillButton(title, ui::ColorRole::text, ui::Fill::plain, header);
    titleButton->setTextStyle(ui::Text::body.semibold());
    titleButton->setPadding(0, 0);
    connect(titleButton, &QPushButton::clicked, this, toggle);
    row->addWidget(titleButton);
    if (status) {
        *status = new ui::Label(QString(), ui::Text::caption, ui::ColorRole::secondaryText, header);
        row->addWidget(*status);
    }
    row->addStretch();
    *spinner = new ui::Spinner(12, ui::ColorRole::secondaryText, header);
    (*spinner)->hide();
    row->addWidget(*spinner);
    auto *reload = new ui::SymbolButton(u"arrow.clockwise"_s, 11, ui::ColorRole::secondaryText, header);
    reload->setToolTip(refreshHelp);
    connect(reload, &QToolButton::clicked, this, refresh);
    row->addWidget(reload);
    return header;
}

// Reads the accounts through a database procedure instead of the AdminClient. An empty array is a
// valid answer and gives no rows.
QCoro::Task<QList<AdminAccountSummaryRow>> AdminPanelView::loadSummaryFromCloud()
{
    const QString procedure = u"admin_account_summary"_s;
    const QByteArray empty = "{}";
    const QJsonValue reply = co_await SupabaseClient::shared().rpcJSON(procedure, empty);
    QList<AdminAccountSummaryRow> rows;
    if (!reply.isArray())
        throw std::runtime_error("The account summary could not be read.");
    for (const QJsonValue &element : reply.toArray()) {
        std::optional<AdminAccountSummaryRow> row = AdminAccountSummaryRow::fromJSON(element);
        // One unreadable row fails the whole load, so the table cannot show a shortened list as if
        // it were complete.
        if (!row)
            throw std::runtime_error("The account summary could not be read: a row lacks its account or counts.");
        rows.append(std::move(*row));
    }
    co_return rows;
}

// Each time the program shows the panel, users and statistics are loaded anew. Spontaneous events
// come from the window system, for instance when a minimised window returns, and load nothing. The
// accounts wait until their section is opened.
void AdminPanelView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        loadUsers();
        loadGlobalStats();
    }
}

// Filters the list that is already ordered, so a keystroke in the search field sorts nothing.
QList<AdminUser> AdminPanelView::filteredUsers() const
{
    return AdminUserList::matching(m_ordered, m_search->text());
}

// The administrator's own account is removed first, so it is neither listed nor counted. Order and
// counts are then derived once per load; m_ordered and m_counts must change together with m_users,
// which is why they are set here.
void AdminPanelView::usersLoaded(QList<AdminUser> users)
{
    m_users = AdminUserList::withoutAdministrator(std::move(users), m_administratorEmail);
    m_ordered = AdminUserList::ordered(m_users);
    m_counts = AdminUserList::counts(m_users);
}

bool AdminPanelView::showsEmptyState() const
{
    return m_userArea->currentIndex() == 2;
}

// Also the slot of the search field, so it runs at each keystroke. The counts come from the full
// list and do not follow the search.
void AdminPanelView::refreshUsers()
{
    m_model->setRows(filteredUsers());
    const AdminUserList::Counts c = m_counts;
    // Must keep the order in which the constructor made the count labels.
    const int values[] = {c.total, c.active, c.expiringSoon, c.suspended};
    for (int i = 0; i < 4; ++i)
        m_countLabels.at(i)->setText(LocaleFormat::count(values[i]));
    // Loading hides the table even when older rows exist. Emptiness is judged by m_users, not by
    // the filtered rows: a search without a match shows an empty table, not "No users yet".
    m_userArea->setCurrentIndex(m_isLoading ? 0 : m_users.isEmpty() ? 2 : 1);
}

// open() returns at once instead of running a nested event loop as exec() would, so the calling
// coroutine can finish while the alert is still up. The alert deletes itself when closed.
void AdminPanelView::showError(const QString &message)
{
    emit errorShown(message);
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Error"_s, message, QMessageBox::Ok, this);
    alert->setObjectName(u"adminErrorAlert"_s);
    alert->setTextFormat(Qt::PlainText);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

// Fetches the list and replaces the old one only on success; after a failure the earlier users are
// still there behind the alert.
QCoro::Task<> AdminPanelView::loadUsers()
{
    QPointer<AdminPanelView> self(this);
    // A count rather than a flag, because loads can overlap: with two running, the first to end
    // brings it to 1 and the loading page stays; the second brings it to 0 and the page goes.
    ++m_loadsRunning;
    m_isLoading = true;
    refreshUsers();
    std::optional<QList<AdminUser>> loaded;
    QString failure;
    try {
        loaded = co_await m_admin.listUsers();
    } catch (const std::exception &error) {
        failure = describe(error);
    }
    // Must come before any use of a member. The result and the failure are kept in locals so that
    // nothing of the panel is needed until this test.
    if (!self)
        co_return;
    // Overlapping loads: the last to finish leaves its list; the spinner goes with the last one.
    m_isLoading = --m_loadsRunning > 0;
    if (loaded)
        usersLoaded(std::move(*loaded));
    // The table is put back before the alert opens, so the alert does not stand over the loading
    // page.
    refreshUsers();
    if (!loaded)
        showError(failure);
}

// An earlier error is cleared at the start, but earlier statistics are kept, so their tiles stay
// visible during a reload and the spinner alone shows the activity.
QCoro::Task<> AdminPanelView::loadGlobalStats()
{
    QPointer<AdminPanelView> self(this);
    m_statsLoading = true;
    m_statsError.reset();
    refreshStats();
    try {
        GlobalStats loaded = co_await m_admin.fetchGlobalStats();
        if (!self)
            co_return;
        m_stats = std::move(loaded);
    } catch (const std::exception &error) {
        // The panel can be gone after a failure just as after a success, so both ways out of the
        // wait make the test; the lines after the block rely on it.
        if (!self)
            co_return;
        m_statsError = describe(error);
    }
    m_statsLoading = false;
    refreshStats();
}

// Rows from an earlier load stay in place until new ones arrive.
QCoro::Task<> AdminPanelView::loadAccountRows()
{
    QPointer<AdminPanelView> self(this);
    m_accountRowsLoading = true;
    m_accountRowsError.reset();
    refreshBreakdown();
    try {
        // Thrown inside the try so that a missing loader ends like a failed request, as a message
        // in the section instead of an exception to the caller.
        if (!m_summaries)
            throw std::runtime_error("The account summary is not available.");
        QList<AdminAccountSummaryRow> rows = co_await m_summaries();
        if (!self)
            co_return;
        m_accountRows = std::move(rows);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        m_accountRowsError = describe(error);
    }
    m_accountRowsLoading = false;
    refreshBreakdown();
}

// Just folds or unfolds; the data has been requested by showEvent() and is kept while folded.
void AdminPanelView::toggleGlobalStats()
{
    m_showGlobalStats = !m_showGlobalStats;
    refreshStats();
}

// Opening loads the accounts if none are held; later openings reuse the rows. After a failed first
// load or an empty answer there are still no rows, so the next opening asks again.
void AdminPanelView::toggleAccountBreakdown()
{
    m_showAccountBreakdown = !m_showAccountBreakdown;
    refreshBreakdown();
    if (m_showAccountBreakdown && m_accountRows.isEmpty())
        loadAccountRows();
}

// Sets the section from three members, in this priority: an error, then statistics, then the
// loading text. An error therefore hides tiles that are still held, and they come back when the
// next load clears it. Each way out ends with fitSections(), since each can change the height.
void AdminPanelView::refreshStats()
{
    m_statsChevron->setSymbol(m_showGlobalStats ? u"chevron.down"_s : u"chevron.right"_s);
    m_statsSpinner->setVisible(m_statsLoading);
    const bool asOf = m_stats && m_stats->generatedAt;
    m_statsStatus->setVisible(asOf);
    if (asOf)
        m_statsStatus->setText(u"· as of "_s + LocaleFormat::timeText(m_stats->generatedAt->toLocalTime().time()));
    // Unfolded but with nothing to show, neither error, data nor load, the body stays hidden and
    // leaves no blank strip.
    m_statsBody->setVisible(m_showGlobalStats && (m_statsError || m_stats || m_statsLoading));
    if (m_statsError) {
        m_statsMessage->setText(u"⚠ Couldn't load stats: "_s + *m_statsError);
        m_statsMessage->show();
        m_statsTiles->hide();
        fitSections();
        return;
    }
    if (m_stats) {
        m_statsMessage->hide();
        // The tiles are rebuilt from scratch at each refresh, folding included, rather than
        // updated one by one.
        clearLayout(m_statsGrid);
        int row = 0;
        constexpr int perRow = 4;
        for (const auto &[title, tiles] : tileGroups(*m_stats)) {
            // The title takes a row of its own across all four columns; row++ moves the tiles
            // below it.
            m_statsGrid->addWidget(new ui::Label(title.toUpper(), ui::Text::caption.semibold(),
                                       ui::ColorRole::secondaryText, m_statsTiles),
                row++, 0, 1, perRow);
            // Tile 5 of a group, counting from 0, goes one row down (5 / 4) into column 1 (5 % 4).
            for (qsizetype i = 0; i < tiles.size(); ++i)
                m_statsGrid->addWidget(makeTile(tiles.at(i), m_statsTiles), row + int(i / perRow), int(i % perRow));
            // Rounds up to whole rows: 6 tiles give (6 + 3) / 4 = 2, and 8 give 2 as well. The
            // first title is thus in row 0, its tiles in rows 1 and 2, and the next title in row
            // 3.
            row += int((tiles.size() + perRow - 1) / perRow);
        }
        m_statsTiles->show();
        fitSections();
        return;
    }
    m_statsTiles->hide();
    m_statsMessage->setText(u"Loading platform stats…"_s);
    m_statsMessage->setVisible(m_statsLoading);
    fitSections();
}

// Has to be called after whatever shows, hides or resizes something in the sections, as the scroll
// area's height is fixed and does not follow its content.
void AdminPanelView::fitSections()
{
    // As tall as the open sections, up to 380, then they scroll.
    if (QWidget *inner = m_sectionsScroll->widget()) {
        // Brings the inner widget to its new size before its layout is asked for the height.
        inner->adjustSize();
        m_sectionsScroll->setFixedHeight(qMin(380, inner->layout()->sizeHint().height()));
    }
}

// Sets the section from the rows, the error and the loading flag. The rows go into the model even
// when the table is hidden, so unfolding needs no further work.
void AdminPanelView::refreshBreakdown()
{
    m_breakdownChevron->setSymbol(m_showAccountBreakdown ? u"chevron.down"_s : u"chevron.right"_s);
    m_breakdownSpinner->setVisible(m_accountRowsLoading);
    m_breakdownModel->setRows(m_accountRows);
    // The loading text is for a load with no rows to show. During a reload the old table stays and
    // the spinner is the only sign.
    const bool message = m_accountRowsError || (m_accountRows.isEmpty() && m_accountRowsLoading);
    m_breakdownBody->setVisible(m_showAccountBreakdown && (message || !m_accountRows.isEmpty()));
    m_breakdownMessage->setVisible(message);
    m_breakdownMessage->setText(m_accountRowsError ? u"Couldn't load: "_s + *m_accountRowsError : u"Loading…"_s);
    // An error hides rows that are still held, so old figures do not stand under a failure
    // message.
    m_breakdownTable->setVisible(!m_accountRowsError && !m_accountRows.isEmpty());
    // As tall as its rows, up to 260, then it scrolls.
    const int rowsHeight = m_breakdownTable->horizontalHeader()->sizeHint().height()
        + m_breakdownTable->verticalHeader()->defaultSectionSize() * int(m_accountRows.size()) + 4;
    // Rows are 24 high. With a header of 26, 5 accounts need 26 + 120 + 4 = 150; 20 would need 510
    // and are cut to 260. The height must be set before fitSections() measures the section.
    m_breakdownTable->setFixedHeight(qMin(260, rowsHeight));
    fitSections();
}

// Takes the user by value because the row it came from can be replaced while the request runs.
QCoro::Task<> AdminPanelView::toggleSuspension(AdminUser user)
{
    QPointer<AdminPanelView> self(this);
    AdminClient::UserChange change;
    // The wanted state is the opposite of what the row showed, sent as a fixed value. If the
    // account was already changed elsewhere, the request repeats that state instead of flipping it
    // back.
    change.suspend = !user.isBanned;
    QString failure;
    try {
        co_await m_admin.updateUser(user.id, change);
    } catch (const std::exception &error) {
        failure = describe(error);
    }
    if (!self)
        co_return;
    // An empty text stands for success, so describe() has to give some text for each error.
    if (!failure.isEmpty()) {
        showError(failure);
        co_return;
    }
    // Fetches the list again, so the badge, the counts and the button's title all come from what
    // the server now holds.
    co_await loadUsers();
}

// Opens the sheet first and fills it when the reply arrives. m_statsUser records whose usage was
// asked for last, which lets a late reply for an earlier user be recognised.
QCoro::Task<> AdminPanelView::openUserStats(AdminUser user)
{
    QPointer<AdminPanelView> self(this);
    m_statsUser = user;
    m_userStats.reset();
    m_userStatsLoading = true;
    // One usage sheet at a time: the previous one is closed, and deletes itself, before the next
    // opens.
    if (m_usageSheet)
        m_usageSheet->close();
    auto *sheet = new UserStatsSheet(user, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    m_usageSheet = sheet;
    std::optional<UserStats> loaded;
    try {
        loaded = co_await m_admin.fetchUserStats(user.id);
    } catch (const std::exception &) {
        // The sheet says it could not load; the panel shows no alert for it.
    }
    // If A's usage is opened and then B's, A's reply finds B in m_statsUser and is dropped, so it
    // cannot fill B's sheet.
    if (!self || !m_statsUser || m_statsUser->id != user.id)
        co_return;
    // Holds nothing after a failure, and the sheet is told so through the same setStats() call.
    m_userStats = loaded;
    m_userStatsLoading = false;
    // The sheet may have been closed during the wait. The guarded pointer is then null, and so is
    // the cast, and just the members are updated.
    if (auto *shown = qobject_cast<UserStatsSheet *>(m_usageSheet.data()))
        shown->setStats(loaded);
}

// Returns as soon as the sheet is open; the work goes on in the sheet. The callback reloads the
// list and tests the guarded pointer first, so it does nothing once the panel is gone.
void AdminPanelView::addUser()
{
    QPointer<AdminPanelView> self(this);
    auto *sheet = new AddUserSheet(m_admin, [self] {
        if (self)
            self->loadUsers();
    }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// Works as addUser() does, with the row's user handed to the sheet. The values are those of the
// last load, and the row changes only when the callback has loaded the list again.
void AdminPanelView::editUser(const AdminUser &user)
{
    QPointer<AdminPanelView> self(this);
    auto *sheet = new EditUserSheet(m_admin, user, [self] {
        if (self)
            self->loadUsers();
    }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
