#include "features/task_library/TaskLibraryView.h"

#include "app/ShellStyle.h"
#include "features/task_library/TaskListSheetParts.h"
#include "features/task_library/TaskListTexts.h"
#include "features/task_library/TaskSheetStyle.h"
#include "model/Clock.h"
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
namespace S = TaskSheetStyle;

namespace {

constexpr int headerHeight = 30;
constexpr int rowHeightWithNotes = 46;
constexpr int rowHeightPlain = 34;
constexpr int listInset = 10; // the inset list's side margin

using TaskListSheetParts::divider;

} // namespace

// One entry of the list: a category heading or a template row.
struct LibraryEntry {
    bool isHeader = false;
    TaskCategory category = TaskCategory::other;
    int count = 0;
    TaskTemplate tmpl;
};

class TaskLibraryView::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(entries.size()); }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    void setEntries(QList<LibraryEntry> value)
    {
        beginResetModel();
        entries = std::move(value);
        endResetModel();
    }
    void repaintAll()
    {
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
        return QSize(100, e.tmpl.notes.isEmpty() ? rowHeightPlain : rowHeightWithNotes);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const LibraryEntry &e = m_model->entries[index.row()];
        const QRectF r = QRectF(option.rect).adjusted(listInset, 0, -listInset, 0);
        const QColor accent = ShellStyle::accent();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (e.isHeader) {
            const QRectF line(r.left() + 4, r.bottom() - 20, r.width() - 8, 18);
            Symbols::paint(*p, QRectF(line.left(), line.center().y() - 6, 12, 12), icon(e.category), accent);
            QFont caps = ShellStyle::font(10, QFont::Bold);
            caps.setLetterSpacing(QFont::AbsoluteSpacing, 1);
            S::paintText(*p, line.adjusted(18, 0, -40, 0), rawValue(e.category).toUpper(), caps, S::secondary());
            S::paintText(*p, line, QString::number(e.count), ShellStyle::font(10), S::secondary(),
                Qt::AlignRight | Qt::AlignVCenter);
            p->restore();
            return;
        }
        p->fillRect(r, S::controlBackground());
        const bool ticked = m_view->selected().contains(e.tmpl.id);
        const QRectF content = r.adjusted(12, 2, -12, -2);
        // Check box.
        const QRectF box(content.left(), content.center().y() - 10, 20, 20);
        QPainterPath boxPath;
        boxPath.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p->fillPath(boxPath, ticked ? accent : S::controlBackground());
        p->setPen(QPen(ticked ? accent : S::withAlpha(S::secondary(), 0.4), 1));
        p->drawPath(boxPath);
        if (ticked)
            Symbols::paint(*p, box.adjusted(4.5, 4.5, -4.5, -4.5), u"checkmark", Qt::white);

        // Interval chips, right-aligned and 6 apart.
        const QFont chipFont = ShellStyle::font(10, QFont::Medium);
        const QFontMetricsF chipMetrics(chipFont);
        double right = content.right();
        const QList<Chip> chips = TaskLibraryView::intervalChips(e.tmpl);
        for (qsizetype i = chips.size() - 1; i >= 0; --i) {
            const double w = chipMetrics.horizontalAdvance(chips[i].text) + 14;
            const double h = chipMetrics.height() + 6;
            const QRectF chip(right - w, content.center().y() - h / 2, w, h);
            S::paintChip(*p, chip, chips[i].text, chipFont, chips[i].color, h / 2);
            right -= w + 6;
        }
        // Title and notes.
        const QRectF text(box.right() + 12, content.top(), right - 12 - box.right() - 6, content.height());
        const QFont titleFont = ShellStyle::font(13, QFont::Medium);
        if (e.tmpl.notes.isEmpty()) {
            S::paintText(*p, text, e.tmpl.title, titleFont, S::primary());
        } else {
            const double titleH = QFontMetricsF(titleFont).height();
            const double notesH = QFontMetricsF(ShellStyle::font(11)).height();
            const double top = text.center().y() - (titleH + 3 + notesH) / 2;
            S::paintText(*p, QRectF(text.left(), top, text.width(), titleH), e.tmpl.title, titleFont, S::primary());
            S::paintText(*p, QRectF(text.left(), top + titleH + 3, text.width(), notesH), e.tmpl.notes,
                ShellStyle::font(11), S::secondary());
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
        const int d = *tmpl.recurringDays;
        const QString text = d >= 365 ? u"Every %1yr"_s.arg(d / 365) : u"Every %1d"_s.arg(d);
        chips.append({text, S::systemBlue()});
    }
    if (tmpl.recurringEngineHours)
        chips.append({u"Every %1h"_s.arg(TaskListTexts::wholeHours(*tmpl.recurringEngineHours)), S::systemOrange()});
    return chips;
}

TaskLibraryView::TaskLibraryView(AppViewModel &vm, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_startDate(Clock::now())
{
    setWindowTitle(u"Template Library"_s);
    setFixedSize(620, 580);
    setObjectName(u"TaskLibraryView"_s);
    const QColor accent = ShellStyle::accent();

    // Header.
    auto *header = TaskListSheetParts::band(this, u"libraryHeader"_s, S::windowBackground());
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(20, 14, 20, 14);
    headerLayout->setSpacing(6);

    auto *first = new QHBoxLayout;
    first->setSpacing(10);
    first->addWidget(ShellStyle::symbolLabel(u"books.vertical.fill"_s, 18, accent, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(S::label(u"Template Library"_s, 16, QFont::DemiBold, S::primary(), header));
    titles->addWidget(S::label(u"Browse "_s + QString::number(TaskTemplate::builtInLibrary().size())
            + u" pre-built maintenance tasks — select any to add to your vessel"_s,
        11, QFont::Normal, S::secondary(), header));
    first->addLayout(titles);
    first->addStretch(1);
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(6);
    dateRow->addWidget(S::label(u"Start date:"_s, 12, QFont::Normal, S::secondary(), header));
    m_datePicker = new QDateEdit(m_startDate.toTimeZone(Clock::timeZone()).date(), header);
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setToolTip(u"First due date for selected tasks"_s);
    m_datePicker->setFont(ShellStyle::font(12));
    dateRow->addWidget(m_datePicker);
    first->addLayout(dateRow);
    headerLayout->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    const QString boxStyle = u"#%1 { background: %2; border-radius: 7px; }"_s;
    auto *searchBox = new QFrame(header);
    searchBox->setObjectName(u"librarySearchBox"_s);
    searchBox->setStyleSheet(boxStyle.arg(searchBox->objectName(), ShellStyle::css(S::controlBackground())));
    auto *searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setContentsMargins(10, 6, 10, 6);
    searchLayout->setSpacing(6);
    searchLayout->addWidget(ShellStyle::symbolLabel(u"magnifyingglass"_s, 12, S::secondary(), searchBox));
    m_searchField = new QLineEdit(searchBox);
    m_searchField->setPlaceholderText(u"Search templates…"_s);
    S::makePlain(m_searchField, 13);
    searchLayout->addWidget(m_searchField, 1);
    m_clearSearch = S::symbolButton(u"xmark.circle.fill"_s, 13, S::secondary(), searchBox);
    m_clearSearch->setVisible(false);
    searchLayout->addWidget(m_clearSearch);
    second->addWidget(searchBox, 1);

    m_categoryButton = new QToolButton(header);
    m_categoryButton->setObjectName(u"categoryMenu"_s);
    m_categoryButton->setPopupMode(QToolButton::InstantPopup);
    m_categoryButton->setCursor(Qt::PointingHandCursor);
    m_categoryButton->setStyleSheet(
        u"QToolButton { background: %1; border: none; border-radius: 7px; }"
        u"QToolButton::menu-indicator { image: none; width: 0; }"_s.arg(ShellStyle::css(S::controlBackground())));
    auto *categoryLayout = new QHBoxLayout(m_categoryButton);
    categoryLayout->setContentsMargins(10, 6, 10, 6);
    categoryLayout->setSpacing(4);
    auto *filterSymbol = ShellStyle::symbolLabel(u"line.3.horizontal.decrease.circle"_s, 12, S::primary());
    auto *categoryText = S::label(u"All Categories"_s, 12, QFont::Normal, S::primary(), nullptr);
    categoryText->setObjectName(u"categoryText"_s);
    auto *chevron = ShellStyle::symbolLabel(u"chevron.down"_s, 10, S::primary());
    for (QLabel *l : {filterSymbol, categoryText, chevron}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        categoryLayout->addWidget(l);
    }
    auto *menu = new QMenu(m_categoryButton);
    menu->addAction(u"All Categories"_s, this, [this] { setFilterCategory(std::nullopt); });
    menu->addSeparator();
    for (TaskCategory category : allCases<TaskCategory>())
        menu->addAction(rawValue(category), this, [this, category] { setFilterCategory(category); });
    m_categoryButton->setMenu(menu);
    // The button keeps the natural size of its label row.
    m_categoryButton->setFixedSize(categoryLayout->sizeHint());
    second->addWidget(m_categoryButton);
    headerLayout->addLayout(second);

    // Body: the list or the empty state.
    m_body = new QStackedWidget(this);
    m_model = new Model(this);
    m_list = new QListView(m_body);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new Delegate(this, m_model));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->setStyleSheet(u"QListView { background: %1; border: none; }"_s.arg(ShellStyle::css(S::windowBackground())));
    m_body->addWidget(m_list);

    auto *empty = new QWidget(m_body);
    empty->setObjectName(u"emptyState"_s);
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setSpacing(10);
    emptyLayout->addStretch(1);
    for (QWidget *w :
        std::initializer_list<QWidget *> {ShellStyle::symbolLabel(u"magnifyingglass"_s, 28, S::secondary(), empty),
            S::label(u"No templates match"_s, 14, QFont::Medium, S::primary(), empty),
            S::label(u"Try a different search or category"_s, 12, QFont::Normal, S::secondary(), empty)})
        emptyLayout->addWidget(w, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);
    m_body->addWidget(empty);

    // Footer.
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->setSpacing(8);
    m_selectAll = new QPushButton(u"Select All"_s, this);
    m_clear = new QPushButton(u"Clear"_s, this);
    m_selectedCount = S::label(QString(), 12, QFont::Normal, S::secondary(), this);
    auto *cancel = new QPushButton(u"Cancel"_s, this);
    m_add = new QPushButton(this);
    m_add->setObjectName(u"addButton"_s);
    m_add->setIcon(Symbols::icon(u"plus.circle.fill"_s, Qt::white, 14));
    S::makeProminent(m_add, accent);
    m_add->setDefault(true);
    for (QPushButton *b : {m_selectAll, m_clear, cancel}) {
        b->setAutoDefault(false);
        b->setFont(ShellStyle::font(13));
    }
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
        const QDateTime local = m_startDate.toTimeZone(Clock::timeZone());
        m_startDate = QDateTime(date, local.time(), Clock::timeZone()).toUTC();
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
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
}

QList<TaskTemplate> TaskLibraryView::filteredTemplates() const
{
    QList<TaskTemplate> result;
    for (const TaskTemplate &t : TaskTemplate::builtInLibrary()) {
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
    const QMap<TaskCategory, QList<TaskTemplate>> map = groupTemplatesByCategory(filteredTemplates());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        groups.append({it.key(), it.value()});
    return groups;
}

void TaskLibraryView::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    if (m_searchField->text() != text)
        m_searchField->setText(text);
    refresh();
}

void TaskLibraryView::setFilterCategory(std::optional<TaskCategory> category)
{
    m_filterCategory = category;
    if (auto *text = m_categoryButton->findChild<QLabel *>(u"categoryText"_s)) {
        text->setText(category ? rawValue(*category) : u"All Categories"_s);
        m_categoryButton->layout()->invalidate();
        m_categoryButton->setFixedSize(m_categoryButton->layout()->sizeHint());
    }
    refresh();
}

void TaskLibraryView::toggleSelection(const QUuid &templateID)
{
    if (!m_selected.remove(templateID))
        m_selected.insert(templateID);
    m_model->repaintAll();
    refreshFooter();
}

void TaskLibraryView::setStartDate(const QDateTime &date)
{
    m_startDate = date;
    m_datePicker->setDate(date.toTimeZone(Clock::timeZone()).date());
}

void TaskLibraryView::selectAll()
{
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
    QList<TaskTemplate> chosen;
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
        entries.append(LibraryEntry {true, category, int(templates.size()), {}});
        for (const TaskTemplate &t : templates)
            entries.append(LibraryEntry {false, category, 0, t});
    }
    const bool empty = entries.isEmpty();
    m_model->setEntries(std::move(entries));
    m_body->setCurrentIndex(empty ? 1 : 0);
    refreshFooter();
}

void TaskLibraryView::refreshFooter()
{
    const qsizetype count = m_selected.size();
    m_selectAll->setEnabled(!showsEmptyState());
    m_clear->setEnabled(count > 0);
    m_selectedCount->setText(QString::number(count) + u" selected"_s);
    m_selectedCount->setVisible(count > 0);
    m_add->setText(count > 0 ? u"Add %1 to My Tasks"_s.arg(count) : u"Add to My Tasks"_s);
    m_add->setEnabled(count > 0);
}
