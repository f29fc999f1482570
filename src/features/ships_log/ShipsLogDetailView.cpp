/*
 * Builds a window-modal sheet for one logged passage, with its facts on the left and its journal
 * on the right. The sheet works on copies: m_entry holds the passage and m_journal its notes,
 * while the view model's collection holds the stored entry. Adding or deleting a note changes
 * m_journal, writes it onto the stored entry, then reloads both copies and rebuilds the two panes.
 * The same reload runs when the stored row changes or the edit form finishes. The constructor
 * creates the lasting widgets first, because the rebuilds fill them in and move the delete button
 * between parents.
 */
#include "features/ships_log/ShipsLogDetailView.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/ElidedLabel.h"
#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "features/ships_log/AddShipsLogEntryView.h"
#include "features/ships_log/ShipsLogEntryPDF.h"
#include "features/ships_log/ShipsLogValues.h"
#include "model/AppTabPermissionKey.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// The symbol and tint of a journal category. The category menu, the compose button and the journal
// rows all get theirs through look(), so a category's icon is the same in each place.
struct CategoryLook {
    const char *symbol;
    Tint tint;
};

// The switch has no default, so a compiler can warn when a new enumerator lacks a case. The return
// after it covers a value outside the enumerators and gives it the look of `other`.
CategoryLook look(TripLogCategory category)
{
    switch (category) {
    case TripLogCategory::observation: return {"eye.fill", Tint::blue};
    case TripLogCategory::weather: return {"cloud.sun.fill", Tint::teal};
    case TripLogCategory::navigation: return {"location.north.fill", Tint::indigo};
    case TripLogCategory::engine: return {"engine.combustion", Tint::orange};
    case TripLogCategory::communication: return {"antenna.radiowaves.left.and.right", Tint::green};
    case TripLogCategory::safety: return {"exclamationmark.shield.fill", Tint::red};
    case TripLogCategory::other: return {"note.text", Tint::gray};
    }
    return {"note.text", Tint::gray};
}

// The badge of one fact cell. It carries no label of its own and is tied to its fact only by
// position in factLooks.
struct FactLook {
    const char *symbol;
    Tint tint;
};
// Indexed in step with the list that facts() returns, nine of each: index 5 is the wind symbol and
// index 5 of facts() is "Wind". Adding, removing or reordering a fact needs the same change here,
// since rebuildFacts() reads this array with no bounds check.
constexpr FactLook factLooks[] {{"point.topleft.down.curvedto.point.bottomright.up", Tint::blue},
    {"clock.fill", Tint::blue}, {"fuelpump", Tint::orange}, {"cloud.sun", Tint::teal}, {"water.waves", Tint::teal},
    {"wind", Tint::gray}, {"water.waves", Tint::blue}, {"person", Tint::indigo}, {"person.2", Tint::indigo}};

// Ports, names and notes are free text, and a label left to detect its format could render
// something like "<b>Nice</b>" as markup. Plain text shows the characters as they were typed.
ui::Label *plainLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink, QWidget *parent)
{
    auto *label = new ui::Label(text, style, ink, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A value as typed: it wraps onto the lines it needs rather than run past its column.
ui::Label *wrappedLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink, QWidget *parent)
{
    ui::Label *label = plainLabel(text, style, ink, parent);
    label->setWordWrap(true);
    return label;
}

QWidget *sectionLabel(const QString &symbol, const QString &text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ui::Metrics::iconGap);
    line->addWidget(new ui::SymbolLabel(symbol, 11, ColorRole::secondaryText, box));
    line->addWidget(new ui::Label(text, Text::footnote.medium(), ColorRole::secondaryText, box));
    line->addStretch(1);
    return box;
}

// An empty symbol gives a button with text alone, as the Close button uses it.
ui::PillButton *borderedButton(const QString &symbol, const QString &text, QWidget *parent)
{
    auto *button = new ui::PillButton(text, ColorRole::text, ui::Fill::bordered, parent);
    if (!symbol.isEmpty())
        button->setSymbol(symbol, 12);
    button->setTextStyle(Text::subheadline.medium());
    button->setRadius(ui::Metrics::radiusBadge);
    button->setPadding(9, 4);
    return button;
}

} // namespace

// The edit permission is read once, here, and kept in m_canEdit for the sheet's lifetime. It
// governs the Edit button, the compose area and the trash button on each note; the delete button
// at the foot of the facts follows the separate delete permission.
ShipsLogDetailView::ShipsLogDetailView(AppViewModel &vm, const ShipsLogEntry &entry, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_entry(entry), m_journal(entry.tripLog),
      m_canEdit(vm.canEdit(AppTabPermissionKey::shipslog))
{
    setWindowTitle(u"Ship's Log Entry"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(860, 580);
    // A new note is credited to the first candidate by default: the skipper if there is one, else
    // the first named roster member. With no names at all, m_author stays as it was constructed.
    const QStringList authors = authorCandidates(entry);
    if (!authors.isEmpty())
        m_author = authors.first();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Header: the route and when, then the buttons.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 16, 24, 16);
    header->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(3);
    // The title and the date line start empty; rebuildFacts() fills them, so an edited port or
    // date shows up here as well.
    m_route = wrappedLabel(QString(), Text::screenTitle.semibold(), ColorRole::text, this);
    m_route->setObjectName(u"route"_s);
    titles->addWidget(m_route);
    m_when = plainLabel(QString(), Text::subheadline, ColorRole::secondaryText, this);
    titles->addWidget(m_when);
    header->addLayout(titles, 1);
    m_edit = borderedButton(u"pencil"_s, u"Edit Entry"_s, this);
    m_edit->setVisible(m_canEdit);
    connect(m_edit, &QPushButton::clicked, this, &ShipsLogDetailView::editEntry);
    header->addWidget(m_edit);
    auto *exportButton = borderedButton(u"square.and.arrow.up"_s, u"Export"_s, this);
    exportButton->setObjectName(u"exportButton"_s);
    // The vessel is looked up at the click, for its name in the PDF. With no vessel selected the
    // click does nothing. The entry exported is the sheet's current copy, which reload() keeps up
    // with the stored one.
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const std::optional<Vessel> vessel = m_vm.selectedVessel();
        if (vessel)
            ShipsLogEntryPDF::save(m_entry, vessel->name, this);
    });
    header->addWidget(exportButton);
    auto *close = borderedButton(QString(), u"Close"_s, this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(this));

    auto *panes = new QHBoxLayout;
    panes->setSpacing(0);
    auto *leftScroll = new QScrollArea(this);
    leftScroll->setFixedWidth(300);
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *left = new QWidget(leftScroll);
    // This column outlives the rebuilds. It holds the m_facts widget, which rebuildFacts()
    // replaces as a whole, and its parent widget is where the delete button waits in between.
    m_factsColumn = new QVBoxLayout(left);
    m_factsColumn->setContentsMargins(20, 20, 20, 20);
    m_factsColumn->setSpacing(16);
    leftScroll->setWidget(left);
    panes->addWidget(leftScroll);
    panes->addWidget(new ui::Divider(this, Qt::Vertical));

    // The journal pane.
    auto *journal = new QVBoxLayout;
    journal->setSpacing(0);
    auto *journalHeader = new QHBoxLayout;
    journalHeader->setContentsMargins(16, 10, 16, 10);
    journalHeader->addWidget(new ui::SymbolLabel(u"list.bullet.clipboard"_s, 13, ColorRole::text, this));
    journalHeader->addWidget(new ui::Label(u"Trip Journal"_s, Text::body.semibold(), ColorRole::text, this));
    journalHeader->addStretch(1);
    m_count = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, this);
    m_count->setObjectName(u"journalCount"_s);
    journalHeader->addWidget(m_count);
    journal->addLayout(journalHeader);
    journal->addWidget(new ui::Divider(this));
    auto *notesScroll = new QScrollArea(this);
    notesScroll->setWidgetResizable(true);
    notesScroll->setFrameShape(QFrame::NoFrame);
    notesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *notes = new QWidget(notesScroll);
    m_notes = new QVBoxLayout(notes);
    m_notes->setContentsMargins(0, 8, 0, 8);
    m_notes->setSpacing(0);
    notesScroll->setWidget(notes);
    journal->addWidget(notesScroll, 1);

    m_compose = new QWidget(this);
    m_compose->setObjectName(u"composeArea"_s);
    auto *compose = new QVBoxLayout(m_compose);
    compose->setContentsMargins(12, 10, 12, 10);
    compose->setSpacing(8);
    auto *menus = new QHBoxLayout;
    menus->setSpacing(8);
    m_categoryButton = new ui::PillButton(QString(), ColorRole::accentText, ui::Fill::tinted, m_compose);
    m_categoryButton->setTextStyle(Text::footnote);
    m_categoryButton->setRadius(ui::Metrics::radiusControl);
    m_categoryButton->setPadding(8, 5);
    auto *categories = new QMenu(m_categoryButton);
    // Each action captures its category by value, because the loop variable is gone by the time
    // the menu is used.
    for (const TripLogCategory category : allCases<TripLogCategory>()) {
        categories->addAction(ui::symbolIcon(QString::fromLatin1(look(category).symbol), look(category).tint),
            rawValue(category), this, [this, category] { setComposedCategory(category); });
    }
    m_categoryButton->setMenu(categories);
    menus->addWidget(m_categoryButton);
    m_authorButton = new ui::PillButton(QString(), ColorRole::text, ui::Fill::tinted, m_compose);
    m_authorButton->setObjectName(u"authorButton"_s);
    m_authorButton->setTextStyle(Text::footnote);
    m_authorButton->setSymbol(u"person.fill"_s, 11);
    m_authorButton->setRadius(ui::Metrics::radiusControl);
    m_authorButton->setPadding(8, 5);
    auto *authorsMenu = new QMenu(m_authorButton);
    // The names are gathered anew at every opening, so a skipper or roster changed since the last
    // one is offered at once. An author already chosen is left alone, even if that name is no
    // longer on the roster.
    connect(authorsMenu, &QMenu::aboutToShow, this, [this, authorsMenu] {
        authorsMenu->clear();
        const QStringList names = authorCandidates(m_entry);
        for (const QString &name : names)
            authorsMenu->addAction(name, this, [this, name] { setComposedAuthor(name); });
        // The disabled line only explains why the list is empty. "Clear author" is added either
        // way, so a chosen author can still be removed when there are no candidates.
        if (names.isEmpty())
            authorsMenu->addAction(u"No crew on roster"_s)->setEnabled(false);
        authorsMenu->addSeparator();
        authorsMenu->addAction(u"Clear author"_s, this, [this] { setComposedAuthor(QString()); });
    });
    m_authorButton->setMenu(authorsMenu);
    menus->addWidget(m_authorButton);
    menus->addStretch(1);
    compose->addLayout(menus);
    auto *input = new QHBoxLayout;
    input->setSpacing(10);
    m_text = new QPlainTextEdit(m_compose);
    m_text->setObjectName(u"journalText"_s);
    m_text->setPlaceholderText(u"Add a journal entry…"_s);
    ui::setTextStyle(m_text, Text::title3.regular());
    m_text->setMinimumHeight(110);
    m_text->setMaximumHeight(180);
    input->addWidget(m_text, 1);
    m_add = new ui::PillButton(u"Add"_s, ColorRole::accent, ui::Fill::solid, m_compose);
    m_add->setSymbol(u"arrow.up.circle.fill"_s, 15);
    m_add->setTextStyle(Text::headline);
    m_add->setPadding(16, 12);
    connect(m_add, &QPushButton::clicked, this, &ShipsLogDetailView::addJournalEntry);
    // Add follows the trimmed text, so spaces and line breaks alone keep it disabled. Clearing the
    // field after a note is added also comes through here and disables the button again.
    connect(m_text, &QPlainTextEdit::textChanged, this,
        [this] { m_add->setEnabled(!m_text->toPlainText().trimmed().isEmpty()); });
    input->addWidget(m_add, 0, Qt::AlignBottom);
    compose->addLayout(input);
    auto *composeDivider = new ui::Divider(this);
    composeDivider->setVisible(m_canEdit);
    journal->addWidget(composeDivider);
    journal->addWidget(m_compose);
    m_compose->setVisible(m_canEdit);
    panes->addLayout(journal, 1);
    outer->addLayout(panes, 1);

    // Created once, with its click connection, and carried over from one facts widget to the next
    // rather than built again. The left pane is only its first parent; the first rebuildFacts()
    // moves it.
    m_delete = new ui::PillButton(u"Delete this entry"_s, Tint::statusRed, ui::Fill::plain, left);
    m_delete->setSymbol(u"trash"_s, 12);
    m_delete->setTextStyle(Text::subheadline);
    m_delete->setPadding(0, 0);
    m_delete->setVisible(vm.canDelete(AppTabPermissionKey::shipslog));
    connect(m_delete, &QPushButton::clicked, this, &ShipsLogDetailView::deleteEntry);

    // An edit saved anywhere reaches the sheet as the passage's changed row.
    connect(&vm.collection<ShipsLogEntry>(), &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &to) {
            // The signal reports a range of rows, so the entry's current row is looked up and
            // compared with it. A change to rows 2 to 4 reloads a sheet whose entry is at row 3
            // but not one at row 5.
            const qsizetype row = m_vm.collection<ShipsLogEntry>().rowOf(m_entry.id);
            if (row >= from.row() && row <= to.row())
                reload();
        });

    // No textChanged has fired for the still empty field, so the button's first state is set by
    // hand. The calls below need every widget above to exist: rebuildFacts() uses the title, date
    // and delete button, and rebuildJournal() the count and the notes column.
    m_add->setEnabled(false);
    setComposedCategory(TripLogCategory::observation);
    refreshAuthorLabel();
    rebuildFacts();
    rebuildJournal();
}

// Gives the skipper first, then the roster in its order, leaving out empty names and repeats. A
// skipper "Ann" with a roster of "Bo", "Ann" and "" gives "Ann", "Bo". Names are compared exactly,
// so "ann" would be listed beside "Ann".
QStringList ShipsLogDetailView::authorCandidates(const ShipsLogEntry &entry)
{
    QStringList names;
    if (!entry.skipper.isEmpty())
        names.append(entry.skipper);
    for (const CrewDutyEntry &member : entry.crewRoster) {
        if (!member.name.isEmpty() && !names.contains(member.name))
            names.append(member.name);
    }
    return names;
}

// The label and value pairs in display order, which factLooks must match. "Crew aboard" is the
// entry's own crewCount, not the length of its roster, so the two can differ on screen.
QList<QPair<QString, QString>> ShipsLogDetailView::facts(const ShipsLogEntry &entry)
{
    using ShipsLogValues::fixed;
    // The direction is shown only with a speed: 12 knots and "NW" read "12 kts NW", while a
    // direction without a speed shows just the dash.
    const QString wind = entry.windSpeedKnots
        ? LocaleFormat::number(*entry.windSpeedKnots, 0) + u" kts "_s + entry.windDirection
        : u"—"_s;
    using ShipsLogValues::measure;
    return {{u"Distance"_s, measure(entry.distanceNM, u" nm"_s)}, {u"Hours"_s, measure(entry.hoursUnderway, u" hrs"_s)},
        {u"Fuel used"_s, measure(entry.fuelUsedGallons, u" gal"_s)}, {u"Weather"_s, rawValue(entry.weather)},
        {u"Sea state"_s, rawValue(entry.seaState)}, {u"Wind"_s, wind},
        {u"Waves"_s, fixed(entry.waveHeightFeet, 1, u" ft"_s)}, {u"Captain"_s, ShipsLogValues::orDash(entry.skipper)},
        {u"Crew aboard"_s, QString::number(entry.crewCount)}};
}

// Takes the stored entry again and redraws both panes. m_entry and m_journal are replaced together
// so that they describe the same stored state. If the passage is no longer in the collection, the
// copies in hand are kept and redrawn. Text being composed and the chosen category and author are
// not touched.
void ShipsLogDetailView::reload()
{
    if (const ShipsLogEntry *stored = m_vm.collection<ShipsLogEntry>().find(m_entry.id)) {
        m_entry = *stored;
        m_journal = stored->tripLog;
    }
    rebuildFacts();
    rebuildJournal();
}

void ShipsLogDetailView::rebuildFacts()
{
    // With an arrival port the title reads like "Nice  →  Calvi"; without one the arrow is left
    // out too and only the departure stands.
    QString route = ShipsLogValues::orDash(m_entry.departurePort);
    if (!m_entry.arrivalPort.isEmpty())
        route += u"  →  "_s + m_entry.arrivalPort;
    m_route->setText(route);
    // The stored moment is converted to local time before the date and the time are taken from it,
    // so the two agree. An entry at 23:30 UTC, read two hours east, shows 01:30 with the next
    // day's date.
    const QLocale locale;
    m_when->setText(locale.toString(m_entry.date.toLocalTime().date(), QLocale::LongFormat) + u' '
        + LocaleFormat::timeText(m_entry.date.toLocalTime().time(), locale));

    // The delete button sits inside the old facts widget and would be destroyed with it, so it is
    // handed back to the left pane first. Detaching the old widget takes it out of the column now,
    // while deleteLater() puts off its destruction until control is back in the event loop.
    if (m_facts) {
        m_factsColumn->removeWidget(m_delete);
        m_delete->setParent(m_factsColumn->parentWidget());
        m_facts->hide();
        m_facts->setParent(nullptr);
        m_facts->deleteLater();
    }
    QWidget *left = m_factsColumn->parentWidget();
    m_facts = new QWidget(left);
    auto *column = new QVBoxLayout(m_facts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    const QList<QPair<QString, QString>> cells = facts(m_entry);
    // Cells fill the grid row by row, two to a row: index 5 lands in row 2, column 1, and the
    // ninth cell, index 8, stands alone in row 4, column 0.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        auto *cell = new ui::Card(m_facts);
        cell->setFill(ColorRole::window);
        cell->setOutline(ui::Ink(ColorRole::separator));
        cell->setRadius(ui::Metrics::radiusCard);
        // Named after its label, for example "fact:Wind", so a single cell can be found among the
        // children.
        cell->setObjectName(u"fact:"_s + cells[i].first);
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(10, 10, 10, 10);
        line->setSpacing(10);
        auto *badge = new ui::SymbolLabel(QString::fromLatin1(factLooks[i].symbol), 13, factLooks[i].tint, cell);
        badge->setFixedSize(30, 30);
        badge->setAlignment(Qt::AlignCenter);
        // A cell beside a taller one keeps its lines together at the top.
        line->addWidget(badge, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(wrappedLabel(cells[i].first, Text::caption.medium(), ColorRole::secondaryText, cell));
        texts->addWidget(wrappedLabel(cells[i].second, Text::body.medium(), ColorRole::text, cell));
        texts->addStretch(1);
        line->addLayout(texts, 1);
        grid->addWidget(cell, int(i / 2), int(i % 2));
    }
    // Two equal columns; a long value wraps inside its cell.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    if (!m_entry.notes.isEmpty()) {
        column->addWidget(sectionLabel(u"note.text"_s, u"Notes"_s, m_facts));
        auto *notes = wrappedLabel(m_entry.notes, Text::body, ColorRole::text, m_facts);
        notes->setContentsMargins(10, 10, 10, 10);
        column->addWidget(notes);
    }
    if (!m_entry.crewRoster.isEmpty()) {
        column->addWidget(sectionLabel(u"person.3.fill"_s, u"Crew Roster"_s, m_facts));
        for (const CrewDutyEntry &member : m_entry.crewRoster) {
            auto *line = new QHBoxLayout;
            line->setContentsMargins(8, 4, 8, 4);
            line->setSpacing(8);
            // A pill used as a plain badge: nothing is connected to its click, and without a focus
            // policy it is skipped when tabbing through the sheet.
            auto *role = new ui::PillButton(rawValue(member.role), ColorRole::accentText, ui::Fill::tinted, m_facts);
            role->setTextStyle(Text::caption.semibold());
            role->setPadding(7, 2);
            role->setFocusPolicy(Qt::NoFocus);
            line->addWidget(role);
            line->addWidget(wrappedLabel(member.name, Text::subheadline, ColorRole::text, m_facts), 1);
            if (!member.watch.isEmpty())
                line->addWidget(wrappedLabel(member.watch, Text::footnote, ColorRole::secondaryText, m_facts), 1);
            column->addLayout(line);
        }
    }
    if (!m_entry.guests.isEmpty()) {
        column->addWidget(sectionLabel(u"person.crop.circle"_s, u"Passengers"_s, m_facts));
        for (const GuestManifestEntry &guest : m_entry.guests) {
            auto *line = new QHBoxLayout;
            line->setContentsMargins(8, 4, 8, 4);
            line->setSpacing(8);
            line->addWidget(new ui::SymbolLabel(u"person.fill"_s, 10, Tint::indigo, m_facts));
            line->addWidget(wrappedLabel(guest.name, Text::subheadline, ColorRole::text, m_facts), 1);
            if (!guest.note.isEmpty())
                line->addWidget(wrappedLabel(guest.note, Text::footnote, ColorRole::secondaryText, m_facts), 1);
            column->addLayout(line);
        }
    }
    // Adding the button to this layout makes it a child of the new m_facts, which is why the next
    // rebuild has to move it out before discarding that widget.
    column->addWidget(m_delete, 0, Qt::AlignLeft);
    column->addStretch(1);
    m_factsColumn->addWidget(m_facts);
}

// Empties the notes column and fills it again from m_journal. It reads only the sheet's copy, so
// the caller must have brought m_journal up to date first.
void ShipsLogDetailView::rebuildJournal()
{
    // takeAt() passes ownership of the layout item to this loop, and deleting the item does not
    // delete the widget it holds, so the two are disposed of separately. The trailing stretch is
    // an item without a widget and only needs the delete.
    while (QLayoutItem *item = m_notes->takeAt(0)) {
        // The row may be the sender of what rebuilds it (its menu or remove button): it goes later.
        if (QWidget *row = item->widget()) {
            row->hide();
            row->setParent(nullptr);
            row->deleteLater();
        }
        delete item;
    }
    QWidget *pane = m_notes->parentWidget();
    m_count->setText(LocaleFormat::counted(m_journal.size(), u"entry", u"entries"));
    // An empty journal gets a hint in place of rows and returns before the sort. Its widget goes
    // into the same column, so the next rebuild clears it like a row.
    if (m_journal.isEmpty()) {
        auto *empty = new QWidget(pane);
        auto *column = new QVBoxLayout(empty);
        column->setContentsMargins(40, 40, 40, 40);
        column->setSpacing(10);
        column->addWidget(new ui::SymbolLabel(u"list.bullet.clipboard"_s, 28, ColorRole::secondaryText, empty), 0,
            Qt::AlignHCenter);
        column->addWidget(new ui::Label(u"No journal entries yet"_s, Text::body.medium(), ColorRole::secondaryText, empty),
            0, Qt::AlignHCenter);
        auto *hint = new ui::Label(u"Add timestamped observations, weather updates,\nnavigation notes and more below."_s,
            Text::footnote, ColorRole::secondaryText, empty);
        hint->setAlignment(Qt::AlignHCenter);
        column->addWidget(hint, 0, Qt::AlignHCenter);
        m_notes->addWidget(empty);
        m_notes->addStretch(1);
        return;
    }
    // A copy is sorted, oldest first, so m_journal keeps the order in which it is written back.
    // The sort is stable: notes at 09:10, 08:50 and 09:10 show 08:50 first, then the two 09:10
    // notes in their stored order.
    QList<TripLogEntry> shown = m_journal;
    std::stable_sort(shown.begin(), shown.end(),
        [](const TripLogEntry &a, const TripLogEntry &b) { return a.timestamp < b.timestamp; });
    const QLocale locale;
    for (const TripLogEntry &note : shown) {
        const CategoryLook category = look(note.category);
        auto *row = new QWidget(pane);
        row->setObjectName(u"journalNote"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(16, 12, 16, 12);
        line->setSpacing(12);
        auto *badge = new ui::SymbolLabel(QString::fromLatin1(category.symbol), 13, category.tint, row);
        badge->setFixedSize(32, 32);
        badge->setAlignment(Qt::AlignCenter);
        line->addWidget(badge, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto *meta = new QHBoxLayout;
        meta->setSpacing(8);
        meta->addWidget(new ui::Label(rawValue(note.category), Text::caption.semibold(), category.tint, row));
        if (!note.author.isEmpty()) {
            meta->addWidget(new ui::Label(u"·"_s, Text::caption, ColorRole::secondaryText, row));
            // The note's line is one row: a long author gives up width to the time and the
            // delete button, ending with "…" and showing whole in the tooltip.
            auto *author = new ui::ElidedLabel(note.author, Text::caption, ColorRole::secondaryText, row);
            author->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            meta->addWidget(author);
        }
        meta->addStretch(1);
        meta->addWidget(new ui::Label(LocaleFormat::timeText(note.timestamp.toLocalTime().time(), locale),
            Text::caption.medium(), ColorRole::secondaryText, row));
        if (m_canEdit) {
            auto *remove = new ui::SymbolButton(u"trash"_s, 10, ColorRole::secondaryText, row);
            remove->setToolTip(u"Delete this entry"_s);
            // The id is copied because `note` refers into the local `shown` list, which no longer
            // exists when the button is clicked. An id also still finds the right note after the
            // journal has changed, where a position might not.
            const QUuid id = note.id;
            connect(remove, &QToolButton::clicked, this, [this, id] { deleteJournalEntry(id); });
            meta->addWidget(remove);
        }
        texts->addLayout(meta);
        auto *text = plainLabel(note.text, Text::callout, ColorRole::text, row);
        text->setWordWrap(true);
        text->setContentsMargins(10, 10, 10, 10);
        texts->addWidget(text);
        line->addLayout(texts, 1);
        m_notes->addWidget(row);
    }
    m_notes->addStretch(1);
}

void ShipsLogDetailView::setComposedText(const QString &text)
{
    m_text->setPlainText(text);
}

// Keeps the category for the next note and shows it on the button. It stays in force after a note
// is added, so several notes in a row can share it.
void ShipsLogDetailView::setComposedCategory(TripLogCategory category)
{
    m_category = category;
    m_categoryButton->setText(rawValue(category));
    m_categoryButton->setSymbol(QString::fromLatin1(look(category).symbol), 12);
}

void ShipsLogDetailView::setComposedAuthor(const QString &author)
{
    m_author = author;
    refreshAuthorLabel();
}

// Without an author the button shows the word "Author" in the secondary colour, so the placeholder
// does not pass for a name.
void ShipsLogDetailView::refreshAuthorLabel()
{
    m_authorButton->setText(m_author.isEmpty() ? u"Author"_s : m_author);
    m_authorButton->setInk(m_author.isEmpty() ? ColorRole::secondaryText : ColorRole::text);
}

// Trimming serves only the test for blank text; the note keeps its text as typed, outer spaces and
// line breaks included. The test is repeated here so that a call that does not come from the
// button cannot add a blank note.
void ShipsLogDetailView::addJournalEntry()
{
    const QString text = m_text->toPlainText();
    if (text.trimmed().isEmpty())
        return;
    // Only these three fields are given. The id that deletion looks for and the timestamp that
    // sorting uses are left to TripLogEntry's own initialisation.
    m_journal.append(TripLogEntry {.category = m_category, .author = m_author, .text = text});
    m_text->clear();
    writeJournal();
}

// Removes by id from the sheet's copy and then writes the whole journal back. An id that matches
// nothing leaves the notes as they were, though the write still happens.
void ShipsLogDetailView::deleteJournalEntry(const QUuid &noteID)
{
    m_journal.removeIf([&](const TripLogEntry &note) { return note.id == noteID; });
    writeJournal();
}

void ShipsLogDetailView::writeJournal()
{
    // Only the journal is written, onto the passage as stored now.
    const ShipsLogEntry *stored = m_vm.collection<ShipsLogEntry>().find(m_entry.id);
    // The passage has left the collection, so there is nothing to write onto. The change is kept
    // in the sheet's own copies, and only the journal pane needs redrawing.
    if (!stored) {
        m_entry.tripLog = m_journal;
        rebuildJournal();
        return;
    }
    // Starting from the stored entry rather than from m_entry keeps any other field that was
    // changed there in the meantime. The journal itself is replaced whole by m_journal, not
    // merged.
    ShipsLogEntry entry = *stored;
    entry.tripLog = m_journal;
    m_vm.updateShipsLogEntry(entry);
    reload();
}

// Closes with accept(), whereas the Close button uses reject(), so the dialog's result tells the
// caller whether the passage was deleted here.
void ShipsLogDetailView::deleteEntry()
{
    m_vm.collection<ShipsLogEntry>().remove(m_entry.id);
    accept();
}

// Opens at most one form at a time: while m_form is set, a further call returns that form instead
// of opening another. Without the edit permission no form is created, even if this is called
// directly rather than from the hidden button.
QDialog *ShipsLogDetailView::editEntry()
{
    if (!m_canEdit || m_form)
        return m_form;
    m_form = new AddShipsLogEntryView(m_vm, m_entry, this);
    m_form->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted whether the form was saved or cancelled, so the sheet is reloaded in
    // both cases. open() returns at once, so the result is picked up here and not after the call.
    connect(m_form, &QDialog::finished, this, &ShipsLogDetailView::reload);
    m_form->open();
    return m_form;
}
