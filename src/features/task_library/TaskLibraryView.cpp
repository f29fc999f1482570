/*
 * Shows the built-in templates as one flat list of headings and rows, and hands the ticked ones to
 * the store. A change of search or category runs refresh(), which filters, groups and flattens the
 * templates into LibraryEntry values, gives them to the model and picks the list page or the empty
 * page. The delegate paints straight from the model's entries and the sheet's selection set, so a
 * tick needs just a repaint and a new footer, not a rebuild. Ticks are held by template id, apart
 * from the rows, which is why filtering does not lose them.
 */
#include "features/task_library/TaskLibraryView.h"

#include "app/RightsAlert.h"
#include "app/ui/Card.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/SymbolButton.h"
#include "features/task_library/TaskListSheetParts.h"
#include "features/task_library/TaskListTexts.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "model/TextSupport.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"

#include <QAbstractListModel>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

constexpr int headerHeight = 30;
constexpr int rowHeightWithNotes = 46;
constexpr int rowHeightPlain = 34;
constexpr int listInset = 10; // the inset list's side margin

using TaskListSheetParts::divider;

// The category menu's face: its label row on a rounded surface, no arrow.
class MenuFace : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Draws the card alone, in another fill while the button is down; the symbols and the text
        // are child labels that paint themselves on top.
        QPainter painter(this);
        ui::KitOption option;
        option.initFrom(this);
        option.cardFill = isDown() ? ui::Ink(ColorRole::fill) : ui::Ink(ColorRole::surface);
        option.radius = ui::Metrics::radiusPill;
        ui::Style::of(this)->drawControl(QStyle::ControlElement(ui::CE_KitCard), &option, &painter, this);
    }
};

} // namespace

// One entry of the list: a category heading or a template row.
struct LibraryEntry {
    // A heading fills count and leaves tmpl at its default, a row does the opposite, so check this
    // flag before reading either.
    bool isHeader = false;
    TaskCategory category = TaskCategory::other;
    int count = 0;
    TaskTemplate tmpl;
};

// Holds the entries for the delegate, which reads them by row number; data() therefore has nothing
// to return.
class TaskLibraryView::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(entries.size()); }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    void setEntries(QList<LibraryEntry> value)
    {
        // The reset makes the view lay out its rows afresh, which it must do because headings,
        // plain rows and rows with notes differ in height.
        beginResetModel();
        entries = std::move(value);
        endResetModel();
    }
    void repaintAll()
    {
        // On an empty list index(0) would be invalid, so there is nothing to announce. Otherwise
        // the rows stay as they are and are merely drawn again with their current ticks.
        if (!entries.isEmpty())
            emit dataChanged(index(0), index(int(entries.size()) - 1));
    }
    QList<LibraryEntry> entries;
};

class TaskLibraryView::Delegate : public QStyledItemDelegate {
public:
    Delegate(TaskLibraryView *view, Model *model) : QStyledItemDelegate(view), m_view(view), m_model(model) { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const LibraryEntry &e = m_model->entries[index.row()];
        if (e.isHeader)
            return QSize(100, headerHeight);
        // Must use the same test on the notes as paint(), which draws two lines of text as soon as
        // there are notes.
        return QSize(100, e.tmpl.notes.isEmpty() ? rowHeightPlain : rowHeightWithNotes);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const LibraryEntry &e = m_model->entries[index.row()];
        // The side margin is taken off the painted area only; the row itself still spans the full
        // width of the list.
        const QRectF r = QRectF(option.rect).adjusted(listInset, 0, -listInset, 0);
        const QWidget *view = m_view->m_list;
        const ui::Theme theme = ui::Theme::of(view);
        const QColor text = theme.color(ColorRole::text);
        const QColor secondary = theme.color(ColorRole::secondaryText);
        // The view uses one painter for many rows, so this save needs its restore on both ways
        // out, the early return for headings included.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (e.isHeader) {
            // The heading sits low in its row, which leaves a gap to the category above: in a 30
            // high row starting at 0 the strip runs from 10 to 28.
            const QRectF line(r.left() + 4, r.bottom() - 20, r.width() - 8, 18);
            Symbols::paint(*p, QRectF(line.left(), line.center().y() - 6, 12, 12), icon(e.category),
                theme.color(ColorRole::accentText));
            // The 18 on the left clears the 12 wide symbol and a gap of 6; the 40 on the right
            // keeps a long name off the count.
            ui::paintText(*p, line.adjusted(18, 0, -40, 0), rawValue(e.category).toUpper(),
                Text::caption.bold().spaced(1), secondary);
            ui::paintText(
                *p, line, LocaleFormat::count(e.count), Text::caption, secondary, Qt::AlignRight | Qt::AlignVCenter);
            p->restore();
            return;
        }
        p->fillRect(r, theme.color(ColorRole::surface));
        const bool ticked = m_view->selected().contains(e.tmpl.id);
        const QRectF content = r.adjusted(12, 2, -12, -2);
        const QRectF box(content.left(), content.center().y() - 10, 20, 20);
        ui::paintCheckBox(*p, box, ticked, view);

        // Interval chips, right-aligned and 6 apart.
        const ui::TextStyle chipStyle = Text::caption.medium();
        // Chips are placed from the last to the first so that they read in list order from left to
        // right. With the content ending at 500 and two chips 60 wide, the second spans 440 to
        // 500, `right` moves to 434 and the first spans 374 to 434.
        double right = content.right();
        const QList<Chip> chips = TaskLibraryView::intervalChips(e.tmpl);
        for (qsizetype i = chips.size() - 1; i >= 0; --i) {
            const QSizeF size = ui::badgeSize(chips[i].text, chipStyle, QSizeF(7, 3));
            const QRectF chip(QPointF(right - size.width(), content.center().y() - size.height() / 2), size);
            ui::paintBadge(*p, chip, chips[i].text, chipStyle, chips[i].tint, view);
            // After the loop `right` stands 6 left of the leftmost chip, and the text cell ends
            // another 6 before that. Without chips it stays at the content's edge, so the text
            // gets the full room.
            right -= size.width() + 6;
        }
        // Title and notes.
        const QRectF textCell(box.right() + 12, content.top(), right - 12 - box.right() - 6, content.height());
        const ui::TextStyle titleStyle = Text::body.medium();
        if (e.tmpl.notes.isEmpty()) {
            ui::paintText(*p, textCell, e.tmpl.title, titleStyle, text);
        } else {
            const double titleH = QFontMetricsF(ui::font(titleStyle)).height();
            const double notesH = QFontMetricsF(ui::font(Text::footnote)).height();
            // Centres the title, a gap of 3 and the notes as one block: heights of 16 and 13 make
            // 32, so the title starts 16 above the centre.
            const double top = textCell.center().y() - (titleH + 3 + notesH) / 2;
            ui::paintText(*p, QRectF(textCell.left(), top, textCell.width(), titleH), e.tmpl.title, titleStyle, text);
            ui::paintText(*p, QRectF(textCell.left(), top + titleH + 3, textCell.width(), notesH), e.tmpl.notes,
                Text::footnote, secondary);
        }
        p->restore();
    }

private:
    TaskLibraryView *m_view;
    Model *m_model;
};

QList<TaskLibraryView::Chip> TaskLibraryView::intervalChips(const TaskTemplate &tmpl)
{
    QList<Chip> chips;
    if (tmpl.recurringDays) {
        // From 365 days on the text counts whole years by integer division: 364 reads "Every
        // 364d", 365 reads "Every 1yr" and 730 reads "Every 2yr".
        const int d = *tmpl.recurringDays;
        const QString text
            = d >= 365 ? u"Every %1yr"_s.arg(LocaleFormat::count(d / 365)) : u"Every %1d"_s.arg(LocaleFormat::count(d));
        chips.append({text, Tint::blue});
    }
    if (tmpl.recurringEngineHours)
        chips.append({u"Every %1h"_s.arg(LocaleFormat::hours(*tmpl.recurringEngineHours)), Tint::orange});
    return chips;
}

// Builds the controls from top to bottom, connects them, and calls refresh() last, since that
// writes to the model, the body and the footer buttons and so needs them all to exist.
TaskLibraryView::TaskLibraryView(AppViewModel &vm, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_startDate(Clock::now())
{
    setWindowTitle(u"Template Library"_s);
    setFixedSize(620, 580);
    setObjectName(u"TaskLibraryView"_s);

    // Header.
    auto *header = TaskListSheetParts::band(this, u"libraryHeader"_s, ColorRole::window);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(20, 14, 20, 14);
    headerLayout->setSpacing(6);

    auto *first = new QHBoxLayout;
    first->setSpacing(10);
    first->addWidget(new ui::SymbolLabel(u"books.vertical.fill"_s, 18, ColorRole::accentText, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(new ui::Label(u"Template Library"_s, Text::title3, ColorRole::text, header));
    auto *subtitle = new ui::Label(u"Browse "_s + LocaleFormat::count(TaskTemplate::builtInLibrary().size())
            + u" pre-built maintenance tasks — select any to add to your vessel"_s,
        Text::footnote, ColorRole::secondaryText, header);
    subtitle->setObjectName(u"librarySubtitle"_s);
    // Beside the date picker the line is longer than the room it has: it wraps rather than clips.
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    first->addLayout(titles, 1); // the titles take the room the date picker leaves
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(6);
    dateRow->addWidget(new ui::Label(u"Start date:"_s, Text::subheadline, ColorRole::secondaryText, header));
    // The start date is an instant, while the picker knows only a day; both directions of the
    // conversion go through Clock::timeZone(), or the day could shift.
    m_datePicker = new QDateEdit(m_startDate.toTimeZone(Clock::timeZone()).date(), header);
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setDisplayFormat(LocaleFormat::dateFormat());
    m_datePicker->setToolTip(u"First due date for selected tasks"_s);
    ui::setTextStyle(m_datePicker, Text::subheadline);
    dateRow->addWidget(m_datePicker);
    first->addLayout(dateRow);
    headerLayout->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    auto *searchBox = new ui::SearchField(u"Search templates…"_s, header);
    searchBox->setObjectName(u"librarySearchBox"_s);
    m_searchField = searchBox->field();
    m_clearSearch = searchBox->clearButton();
    second->addWidget(searchBox, 1);

    m_categoryButton = new MenuFace(header);
    m_categoryButton->setObjectName(u"categoryMenu"_s);
    m_categoryButton->setPopupMode(QToolButton::InstantPopup);
    m_categoryButton->setCursor(Qt::PointingHandCursor);
    auto *categoryLayout = new QHBoxLayout(m_categoryButton);
    categoryLayout->setContentsMargins(10, 6, 10, 6);
    categoryLayout->setSpacing(4);
    auto *filterSymbol = new ui::SymbolLabel(u"line.3.horizontal.decrease.circle"_s, 12, ColorRole::text);
    auto *categoryText = new ui::Label(u"All Categories"_s, Text::subheadline, ColorRole::text);
    categoryText->setObjectName(u"categoryText"_s);
    auto *chevron = new ui::SymbolLabel(u"chevron.down"_s, 10, ColorRole::text);
    for (QLabel *l :
        {static_cast<QLabel *>(filterSymbol), static_cast<QLabel *>(categoryText), static_cast<QLabel *>(chevron)}) {
        // Presses on the labels must reach the button, which is what opens the menu.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        categoryLayout->addWidget(l);
    }
    auto *menu = new QMenu(m_categoryButton);
    menu->addAction(u"All Categories"_s, this, [this] { setFilterCategory(std::nullopt); });
    menu->addSeparator();
    // The lambda copies `category`, because the loop variable is gone by the time the action is
    // chosen.
    for (TaskCategory category : allCases<TaskCategory>())
        menu->addAction(rawValue(category), this, [this, category] { setFilterCategory(category); });
    m_categoryButton->setMenu(menu);
    // The button keeps the natural size of its label row.
    m_categoryButton->setFixedSize(categoryLayout->sizeHint());
    second->addWidget(m_categoryButton);
    headerLayout->addLayout(second);

    // Body: the list or the empty state.
    m_body = new QStackedWidget(this);
    // A view does not take ownership of its model or delegate, so both are given this sheet as
    // their parent.
    m_model = new Model(this);
    m_list = new QListView(m_body);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new Delegate(this, m_model));
    // Qt's own selection stays off because the ticks live in m_selected, which also covers
    // templates that have no row at the moment.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->viewport()->setBackgroundRole(QPalette::Window);
    // The list is added first and becomes page 0, the empty state page 1; refresh() and
    // showsEmptyState() depend on these numbers.
    m_body->addWidget(m_list);

    auto *empty = new ui::EmptyState(
        u"magnifyingglass"_s, u"No templates match"_s, u"Try a different search or category"_s, m_body);
    empty->setObjectName(u"emptyState"_s);
    m_body->addWidget(empty);

    // Footer.
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->setSpacing(8);
    auto footerButton = [this](const QString &text) {
        auto *button = new ui::PillButton(text, ColorRole::text, ui::Fill::bordered, this);
        button->setTextStyle(Text::body);
        button->setRadius(ui::Metrics::radiusControl);
        button->setPadding(12, 4);
        return button;
    };
    m_selectAll = footerButton(u"Select All"_s);
    m_clear = footerButton(u"Clear"_s);
    m_selectedCount = new ui::Label(QString(), Text::subheadline, ColorRole::secondaryText, this);
    QPushButton *cancel = footerButton(u"Cancel"_s);
    // The text stays empty here, as refreshFooter() writes it together with the count.
    auto *add = new ui::PillButton(QString(), ColorRole::accent, ui::Fill::solid, this);
    add->setSymbol(u"plus.circle.fill"_s, 14);
    add->setTextStyle(Text::body.medium());
    add->setRadius(ui::Metrics::radiusControl);
    add->setPadding(14, 5);
    m_add = add;
    m_add->setObjectName(u"addButton"_s);
    // As the default button it answers Enter in the search field; refreshFooter() keeps it
    // disabled while nothing is ticked.
    m_add->setDefault(true);
    footer->addWidget(m_selectAll);
    footer->addWidget(m_clear);
    footer->addStretch(1);
    footer->addWidget(m_selectedCount);
    footer->addWidget(cancel);
    footer->addWidget(m_add);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(divider(this));
    layout->addWidget(m_body, 1);
    layout->addWidget(divider(this));
    layout->addLayout(footer);

    connect(m_searchField, &QLineEdit::textChanged, this, &TaskLibraryView::setSearchText);
    connect(m_clearSearch, &QToolButton::clicked, this, [this] { setSearchText(QString()); });
    connect(m_datePicker, &QDateEdit::dateChanged, this, [this](QDate date) {
        // Replaces the day and keeps the time of day: a start of 3 May 09:15 with 10 May picked
        // becomes 10 May 09:15 in that zone, which is then stored as UTC.
        const QDateTime local = m_startDate.toTimeZone(Clock::timeZone());
        m_startDate = QDateTime(date, local.time(), Clock::timeZone()).toUTC();
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        // The row indexes m_model->entries directly, so it is checked against the current size
        // first. A click on a heading changes nothing.
        if (!index.isValid() || index.row() >= m_model->entries.size())
            return;
        const LibraryEntry &e = m_model->entries[index.row()];
        if (!e.isHeader)
            toggleSelection(e.tmpl.id);
    });
    connect(m_selectAll, &QPushButton::clicked, this, &TaskLibraryView::selectAll);
    connect(m_clear, &QPushButton::clicked, this, &TaskLibraryView::clearSelection);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &TaskLibraryView::addSelected);

    refresh();
    // Typing goes to the search, never into the start date (the first field in the chain).
    m_searchField->setFocus();
}

QList<TaskTemplate> TaskLibraryView::filteredTemplates() const
{
    QList<TaskTemplate> result;
    for (const TaskTemplate &t : TaskTemplate::builtInLibrary()) {
        // A template must pass both tests, and an unset category or an empty search lets
        // everything through. For the search, a match in either the title or the notes is enough.
        if (m_filterCategory && t.category != *m_filterCategory)
            continue;
        if (!m_searchText.isEmpty() && !containsFolded(t.title, m_searchText) && !containsFolded(t.notes, m_searchText))
            continue;
        result.append(t);
    }
    return result;
}

QList<std::pair<TaskCategory, QList<TaskTemplate>>> TaskLibraryView::groupedTemplates() const
{
    QList<std::pair<TaskCategory, QList<TaskTemplate>>> groups;
    // A QMap is walked in key order, and that alone puts the groups in category order.
    const QMap<TaskCategory, QList<TaskTemplate>> map = groupTemplatesByCategory(filteredTemplates());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        groups.append({it.key(), it.value()});
    return groups;
}

void TaskLibraryView::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    // Stored before the field is written: setText() emits textChanged, which calls this method
    // again, and that inner call then finds the same text and returns at once. Text typed by the
    // user is already in the field, so the write is skipped.
    m_searchText = text;
    if (m_searchField->text() != text)
        m_searchField->setText(text);
    refresh();
}

void TaskLibraryView::setFilterCategory(std::optional<TaskCategory> category)
{
    m_filterCategory = category;
    // The label is found by the object name given in the constructor, so the two names have to
    // stay the same.
    if (auto *text = m_categoryButton->findChild<QLabel *>(u"categoryText"_s)) {
        text->setText(category ? rawValue(*category) : u"All Categories"_s);
        // The button has a fixed size, so the layout's cached hint is dropped and the size set
        // again; otherwise a longer category name would be squeezed into the old width.
        m_categoryButton->layout()->invalidate();
        m_categoryButton->setFixedSize(m_categoryButton->layout()->sizeHint());
    }
    refresh();
}

void TaskLibraryView::toggleSelection(const QUuid &templateID)
{
    // QSet::remove() returns true when the id was there, which means it was ticked and is now
    // cleared; on false it is ticked instead.
    if (!m_selected.remove(templateID))
        m_selected.insert(templateID);
    m_model->repaintAll();
    refreshFooter();
}

void TaskLibraryView::setStartDate(const QDateTime &date)
{
    // The full instant is stored first. If the day differs, setDate() fires the picker's handler,
    // which joins that same day with the time of day just stored and so arrives at the same start.
    m_startDate = date;
    m_datePicker->setDate(date.toTimeZone(Clock::timeZone()).date());
}

void TaskLibraryView::selectAll()
{
    // Ticks on templates hidden by the filter go as well: with three ticked in another category
    // and five on display, the result is five, not eight.
    m_selected.clear();
    for (const TaskTemplate &t : filteredTemplates())
        m_selected.insert(t.id);
    m_model->repaintAll();
    refreshFooter();
}

void TaskLibraryView::clearSelection()
{
    m_selected.clear();
    m_model->repaintAll();
    refreshFooter();
}

void TaskLibraryView::addSelected()
{
    // The right is checked when the user adds, not when the sheet opens. Without it the sheet
    // stays open and the ticks are kept.
    if (!m_vm.canAdd(AppTabPermissionKey::tasks)) {
        RightsAlert::show(this, u"add tasks"_s);
        return;
    }
    QList<TaskTemplate> chosen;
    // Walks the whole library rather than the set, because a QSet has no dependable order and the
    // filtered list would leave out hidden ticks.
    for (const TaskTemplate &t : TaskTemplate::builtInLibrary()) {
        if (m_selected.contains(t.id))
            chosen.append(t);
    }
    m_vm.addTasksFromTemplates(chosen, m_startDate);
    accept();
}

bool TaskLibraryView::showsEmptyState() const
{
    return m_body->currentIndex() == 1;
}

void TaskLibraryView::refresh()
{
    m_clearSearch->setVisible(!m_searchText.isEmpty());
    QList<LibraryEntry> entries;
    for (const auto &[category, templates] : groupedTemplates()) {
        // Each group becomes a heading followed by its rows, so groups of 3 and 2 templates give 7
        // entries.
        entries.append(LibraryEntry {true, category, int(templates.size()), {}});
        for (const TaskTemplate &t : templates)
            entries.append(LibraryEntry {false, category, 0, t});
    }
    // Has to be read before the entries are moved into the model, as the list must not be relied
    // on after that.
    const bool empty = entries.isEmpty();
    m_model->setEntries(std::move(entries));
    m_body->setCurrentIndex(empty ? 1 : 0);
    // Comes after the page is chosen, since the state of Select All depends on showsEmptyState().
    refreshFooter();
}

void TaskLibraryView::refreshFooter()
{
    // Counts hidden ticks too, so the number on the button matches what addSelected() hands to the
    // store.
    const qsizetype count = m_selected.size();
    m_selectAll->setEnabled(!showsEmptyState());
    m_clear->setEnabled(count > 0);
    m_selectedCount->setText(LocaleFormat::count(count) + u" selected"_s);
    m_selectedCount->setVisible(count > 0);
    m_add->setText(count > 0 ? u"Add %1 to My Tasks"_s.arg(LocaleFormat::count(count)) : u"Add to My Tasks"_s);
    m_add->setEnabled(count > 0);
}
