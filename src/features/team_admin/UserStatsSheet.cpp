/*
 * Builds a fixed-size, window-modal dialog whose body is a stack of three pages: a spinner, a
 * failure notice and a scrollable grid of figures. The constructor lays out all three and leaves
 * the spinner in front; setStats() later turns to the failure page or fills the grid from a static
 * table that ties a title, symbol and tint to one counter. Page indexes come from the order in
 * which the constructor adds the pages, so that order, setStats() and the values shownView()
 * reports have to agree. Object names given to the tiles let tileValue() find a figure again by
 * its title.
 */
#include "features/team_admin/UserStatsSheet.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Spinner.h"
#include "app/ui/SymbolButton.h"
#include "model/LocaleFormat.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the tile table. `field` is a pointer to member, so a single loop can read whichever
// counter a row names without a switch. The two text pointers are not owned; the table below
// points them at string literals, which last for the whole run.
struct Metric {
    const char *title;
    const char *symbol;
    ui::Tint tint;
    qint64 UserStats::*field;
};

// Table order is display order. The size is written in both the return type and the list: a
// sixteenth row does not compile until both say 16, while removing a row without lowering them
// leaves a last entry whose title and field are null.
const std::array<Metric, 15> &metrics()
{
    static const std::array<Metric, 15> list {{
        {"Vessels", "sailboat.fill", ui::Tint::cyan, &UserStats::vessels},
        {"Tasks", "checkmark.circle", ui::Tint::orange, &UserStats::tasks},
        {"Service Logs", "clock", ui::Tint::teal, &UserStats::serviceLogs},
        {"Equipment", "cpu.fill", ui::Tint::teal, &UserStats::equipment},
        {"Documents", "folder.fill", ui::Tint::brown, &UserStats::documents},
        {"Ship's Log", "book.pages.fill", ui::Tint::purple, &UserStats::shipsLog},
        {"Voyage Plans", "map.fill", ui::Tint::blue, &UserStats::voyagePlans},
        {"Bunkering", "fuelpump.fill", ui::Tint::green, &UserStats::bunkering},
        {"ISM Records", "shield.lefthalf.filled", ui::Tint::red, &UserStats::ismRecords},
        {"ISM Definitions", "list.clipboard.fill", ui::Tint::red, &UserStats::ismDefinitions},
        {"Crew Members", "person.3.fill", ui::Tint::indigo, &UserStats::crew},
        {"Guests", "person.crop.circle", ui::Tint::pink, &UserStats::guests},
        {"Waypoints", "mappin.circle.fill", ui::Tint::blue, &UserStats::waypoints},
        {"Calendar Events", "calendar", ui::Tint::yellow, &UserStats::calendarEvents},
        {"Subscriptions", "creditcard.fill", ui::Tint::purple, &UserStats::subscriptions},
    }};
    return list;
}

// Stacks the items in the middle of a new page: the equal stretches above and below share the
// spare height, and each item keeps its own width instead of filling the column.
QWidget *centred(QWidget *parent, QList<QWidget *> items, int spacing)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(spacing);
    column->addStretch();
    for (QWidget *item : items) {
        // The callers create the items without a parent; from here on the page owns and deletes
        // them.
        item->setParent(page);
        column->addWidget(item, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    return page;
}

} // namespace

QString UserStatsSheet::subtitle(const AdminUser &user)
{
    return user.displayName.isEmpty() ? user.email : user.displayName + u" · "_s + user.email;
}

UserStatsSheet::UserStatsSheet(const AdminUser &user, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"userStatsSheet"_s);
    setWindowTitle(u"Usage Statistics"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(420, 460);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new ui::Card(this);
    header->setFill(ui::ColorRole::control);
    header->setOutline(std::nullopt);
    header->setRadius(0);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(10);
    row->addWidget(new ui::SymbolLabel(u"chart.bar.fill"_s, 16, ui::Tint::purple, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Usage Statistics"_s, ui::Text::headline, ui::ColorRole::text, header));
    auto *sub = new ui::Label(subtitle(user), ui::Text::footnote, ui::ColorRole::secondaryText, header);
    // Name and e-mail are account data, so they are shown literally; a name containing "<b>" must
    // not be read as markup.
    sub->setTextFormat(Qt::PlainText);
    titles->addWidget(sub);
    row->addLayout(titles);
    row->addStretch();
    auto *close = new ui::SymbolButton(u"xmark.circle.fill"_s, 16, ui::ColorRole::placeholder, header);
    close->setToolTip(u"Close"_s);
    // Closing here rejects and "Done" accepts; the sheet has nothing to save, so the two differ
    // only in the dialog's result code.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    // Pages are numbered as they are added: the spinner is 0, the failure notice 1 and the scroll
    // area 2. Inserting a page before the last one shifts the numbers used in setStats().
    m_body = new QStackedWidget(this);
    m_body->addWidget(centred(m_body,
        {new ui::Spinner(20, ui::ColorRole::secondaryText),
            new ui::Label(u"Loading usage data…"_s, ui::Text::subheadline, ui::ColorRole::secondaryText)},
        12));
    m_body->addWidget(centred(m_body,
        {new ui::SymbolLabel(u"exclamationmark.triangle"_s, 24, ui::Tint::orange),
            new ui::Label(u"Could not load stats"_s, ui::Text::body, ui::ColorRole::secondaryText)},
        8));
    auto *scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content widget take the width of the viewport, so the tiles spread over it and only
    // the height scrolls when the rows do not fit.
    scroll->setWidgetResizable(true);
    auto *figures = new QWidget(scroll);
    auto *figuresColumn = new QVBoxLayout(figures);
    figuresColumn->setContentsMargins(18, 18, 18, 12);
    // The grid stays empty until setStats() adds the tiles; tileValue() searches below this
    // widget.
    m_tiles = new QWidget(figures);
    m_grid = new QGridLayout(m_tiles);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(10);
    figuresColumn->addWidget(m_tiles);
    m_generated = new ui::Label(QString(), ui::Text::caption, ui::ColorRole::secondaryText, figures);
    figuresColumn->addWidget(m_generated);
    // Takes up spare height, which keeps the tiles and the time line at the top.
    figuresColumn->addStretch();
    scroll->setWidget(figures);
    m_body->addWidget(scroll);
    // Stretch 1 gives the body the height that header, dividers and footer leave of the fixed 460.
    column->addWidget(m_body, 1);
    column->addWidget(new ui::Divider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(14, 14, 14, 14);
    footer->addStretch();
    auto *done = new ui::PillButton(u"Done"_s, ui::ColorRole::accent, ui::Fill::solid, this);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(done);
    column->addLayout(footer);
    m_body->setCurrentIndex(0);
}

// An empty optional means the figures could not be had: the failure page comes up and the grid is
// not touched.
void UserStatsSheet::setStats(const std::optional<UserStats> &stats)
{
    if (!stats) {
        m_body->setCurrentIndex(1);
        return;
    }
    for (qsizetype i = 0; i < qsizetype(metrics().size()); ++i) {
        const Metric &metric = metrics().at(size_t(i));
        // Applies the row's member pointer to the figures; the "Tasks" row, for example, reads
        // stats->tasks.
        const qint64 value = (*stats).*metric.field;
        // Zero and anything below it are drawn muted, with a grey number and a fainter outline;
        // the badge keeps its tint either way.
        const bool muted = value < 1;
        auto *tile = new ui::Card(m_tiles);
        // The title doubles as the lookup key of tileValue(), together with the name "value" on
        // the number label below. Changing either name breaks that lookup.
        tile->setObjectName(QString::fromUtf8(metric.title));
        tile->setFill(ui::ColorRole::window);
        tile->setOutline(muted ? ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.1)
                               : ui::Ink(metric.tint).withAlpha(0.25),
            0.5);
        tile->setRadius(8);
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        auto *badge = new ui::Card(tile);
        badge->setFill(ui::Ink(metric.tint).withAlpha(0.12));
        badge->setOutline(std::nullopt);
        badge->setRadius(7);
        badge->setFixedSize(34, 34);
        auto *badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(0, 0, 0, 0);
        badgeRow->addWidget(new ui::SymbolLabel(QString::fromLatin1(metric.symbol), 14, metric.tint, badge), 0,
            Qt::AlignCenter);
        row->addWidget(badge);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *number = new ui::Label(LocaleFormat::count(value), ui::Text::sheetTitle.bold(),
            muted ? ui::ColorRole::secondaryText : ui::ColorRole::text, tile);
        number->setObjectName(u"value"_s);
        texts->addWidget(number);
        texts->addWidget(new ui::Label(QString::fromUtf8(metric.title), ui::Text::caption, ui::ColorRole::secondaryText,
            tile));
        row->addLayout(texts);
        row->addStretch();
        // Two columns, filled row by row: index 5 lands in row 2, column 1, and the last one,
        // index 14, sits alone in row 7, column 0.
        m_grid->addWidget(tile, int(i / 2), int(i % 2));
    }
    // The time is optional and its line is hidden without it. It is converted to local time, and
    // only the time of day is shown, not the date.
    m_generated->setVisible(stats->generatedAt.has_value());
    if (stats->generatedAt)
        m_generated->setText(u"Generated "_s + LocaleFormat::timeText(stats->generatedAt->toLocalTime().time()));
    m_body->setCurrentIndex(2);
}

int UserStatsSheet::shownView() const
{
    return m_body->currentIndex();
}

// Finds the tile by its object name, then the number label inside it. The result is the text as
// formatted for display, not the raw number; an unknown title, or a sheet without tiles yet, gives
// an empty string.
QString UserStatsSheet::tileValue(const QString &title) const
{
    const QWidget *tile = m_tiles->findChild<QWidget *>(title);
    const auto *value = tile ? tile->findChild<ui::Label *>(u"value"_s) : nullptr;
    return value ? value->text() : QString();
}
