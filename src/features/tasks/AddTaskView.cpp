/*
 * Builds the dialog that collects a new maintenance task and hands it to the view model, together
 * with a service log entry when the task is to be closed at once. The widgets hold most of the
 * input; the refresh methods derive visibility, texts and enabled states from them and run when a
 * signal reports a change. Templates write into the same widgets, so save() reads the form in one
 * way, whatever filled it. save() checks the vessel and the intervals before it stores anything,
 * then adds the task, then the log, and closes the dialog.
 */
#include "features/tasks/AddTaskView.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/OpenPanel.h"
#include "app/widgets/SheetRights.h"
#include "features/tasks/PhotoStrip.h"
#include "features/tasks/TaskFormParts.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "model/ServiceLog.h"
#include "platform/gui/PhotoImport.h"
#include "store/AppViewModel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    return new ui::Label(text, Text::footnote.medium(), ColorRole::secondaryText, parent);
}
QLabel *smallLabel(const QString &text, QWidget *parent)
{
    return new ui::Label(text, Text::footnote, ColorRole::secondaryText, parent);
}
QLabel *unitLabel(const QString &text, QWidget *parent)
{
    return new ui::Label(text, Text::body, ColorRole::secondaryText, parent);
}

// A label over its content, `gap` points apart, in a widget of its own so it can be hidden whole.
QWidget *labelled(QLabel *label, QWidget *content, int gap, QWidget *parent)
{
    // Both widgets move into the box, which then owns them: hiding the box hides label and field
    // together, and deleting it deletes both. Callers can therefore pass widgets created without a
    // parent.
    auto *box = new QWidget(parent);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(gap);
    label->setParent(box);
    content->setParent(box);
    col->addWidget(label);
    col->addWidget(content);
    return box;
}

// Lays the widgets out from left to right and takes them over as children. With trailingStretch
// the spare width collects at the end of the row, so the widgets stay packed to the left.
QWidget *row(std::initializer_list<QWidget *> widgets, int spacing, QWidget *parent, bool trailingStretch = false)
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget *w : widgets) {
        w->setParent(box);
        line->addWidget(w);
    }
    if (trailingStretch)
        line->addStretch(1);
    return box;
}

// Draws a widget at 40 % when faded, fully opaque otherwise.
void setFaded(QWidget *widget, bool faded)
{
    // An effect from an earlier call is reused. If there is none, or one of another class, a new
    // effect is installed; the widget owns it and drops the one it had.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(faded ? 0.4 : 1.0);
    // At full opacity the effect is switched off, so the widget is painted directly and not by way
    // of the effect.
    effect->setEnabled(faded);
}

// Cuts spaces and tabs from both ends and leaves other white space, such as line breaks, alone.
// For " oil\t" start stops at 1 and end at 4, which gives "oil". A text of blanks moves start up
// to end, so the second loop does not run and the result is empty.
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

// Whether a label can show `hours` as a figure (finite, within what a label counts).
bool countable(double hours)
{
    // The finite test comes first and rules out NaN and infinity. The limit lies just under 2^63,
    // about 9.22e18, so the whole part also fits a signed 64-bit integer.
    return std::isfinite(hours) && std::fabs(std::trunc(hours)) < 9.2e18;
}

// Hours for a label as every screen shows them; an interval beyond what a label can count is
// shown with its leading digits.
QString shownHours(double hours)
{
    if (countable(hours))
        return LocaleFormat::hours(hours);
    // Six significant digits in the user's locale; a value of this size comes out in exponent
    // form.
    return QLocale().toString(hours, 'g', 6);
}

// A clickable area that draws only its own background and holds child labels (clicks on the
// labels reach the button).
class ClickableArea : public QAbstractButton {
public:
    ClickableArea(std::optional<ui::Ink> fill, int radius, QWidget *parent)
        : QAbstractButton(parent), m_fill(std::move(fill)), m_radius(radius)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // QAbstractButton leaves painting to its subclasses, so an override is required even for an
    // area without a fill. In that case nothing is drawn and only the child labels are seen.
    void paintEvent(QPaintEvent *) override
    {
        if (!m_fill)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.fillPath(path, (isDown() ? m_fill->withAlpha(2) : *m_fill).in(ui::Theme::of(this)));
    }

private:
    std::optional<ui::Ink> m_fill;
    int m_radius;
};

// A symbol and a text side by side (a title-and-icon label).
QWidget *iconLabel(const QString &symbol, const QString &text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(3);
    line->addWidget(new ui::SymbolLabel(symbol, Text::caption.pixels, ColorRole::secondaryText, box));
    line->addWidget(new ui::Label(text, Text::caption, ColorRole::secondaryText, box));
    // Qt skips this box and its children when it looks for the widget under the mouse, so a click
    // on the symbol or the text lands on the template row behind them.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

} // namespace

// Creates the widgets first, connects most signals after that, and then runs each refresh method
// once. The order matters: a combo box reports an index change when its first entry is added, and
// the handlers use widgets that would not exist yet. m_createdAt is taken once, here; it
// preselects the due date and later supplies the time of day that save() stores.
AddTaskView::AddTaskView(AppViewModel &vm, QWidget *parent) : QDialog(parent), m_vm(vm), m_createdAt(Clock::now())
{
    setWindowTitle(u"New maintenance task"_s);
    setWindowModality(Qt::WindowModal);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Header.
    auto *header = new ui::SheetHeader(u"New maintenance task"_s, u"Add task"_s, this);
    header->row()->setSpacing(6);
    header->setTitleStyle(Text::sheetTitle);
    header->titleLabel()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred); // never cut short
    header->setCompactButtons();
    auto *immediateClose
        = new ui::PillButton(u"Mark complete immediately"_s, ColorRole::secondaryText, ui::Fill::plain, header);
    immediateClose->setCheckable(true);
    immediateClose->setPadding(0, 0);
    immediateClose->setSymbol(u"checkmark.circle"_s, 14);
    // The checked state of this button is the sole record of the choice; refreshHeader() and
    // save() both read it. refreshHeader() casts the pointer back to ui::PillButton without a
    // check, so the button has to stay of that class.
    m_immediateClose = immediateClose;
    m_immediateClose->setToolTip(u"Log this as a completed entry now — no due date or recurring schedule needed"_s);
    header->addAccessory(m_immediateClose);
    m_immediateClose->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_cancel = header->cancelButton();
    m_save = header->confirmButton();
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::tasks, false);
    m_message = new ui::Label(QString(), Text::subheadline, Tint::statusRed, this);
    m_message->setObjectName(u"formMessage"_s);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(20, 0, 20, 10);
    // Stays hidden until showMessage() gets a text that is not empty, so the header reserves no
    // room for it.
    m_message->hide();
    header->addBelow(m_message);
    outer->addWidget(header);

    // Scrolling area.
    auto *scroll = TaskFormParts::verticalScrollArea(this);
    m_formScroll = scroll;
    auto *content = new QWidget(scroll);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(20);

    // What the task is: its name and optional notes.
    m_title = new QLineEdit;
    m_title->setPlaceholderText(u"e.g. Raw water impeller replacement"_s);
    col->addWidget(labelled(sectionLabel(u"Task name"_s, content), m_title, 6, content));
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(u"taskNotes"_s);
    m_notes->setFixedHeight(60);
    col->addWidget(labelled(sectionLabel(u"Notes (optional)"_s, content), m_notes, 6, content));
    col->addWidget(new ui::Divider(content));

    // How it is filed: category, priority and type side by side.
    m_category = new QComboBox;
    // In this and the other combo boxes, an entry's position must equal the numeric value of its
    // enum case, because save() turns the index into the enum with a plain cast. Sorting the
    // entries or leaving one out would store the wrong case without any error.
    for (const TaskCategory category : allCases<TaskCategory>())
        m_category->addItem(rawValue(category), QVariant::fromValue(int(category)));
    m_category->setFixedWidth(140);
    m_priority = new QComboBox;
    for (const TaskPriority priority : allCases<TaskPriority>())
        m_priority->addItem(displayName(priority), QVariant::fromValue(int(priority)));
    // The index is the enum value itself, which holds as long as the loop above adds the cases in
    // the order of their values, starting from 0.
    m_priority->setCurrentIndex(int(TaskPriority::medium));
    m_priority->setFixedWidth(110);
    m_kind = new QComboBox;
    for (const TaskKind kind : allCases<TaskKind>())
        m_kind->addItem(label(kind), QVariant::fromValue(int(kind)));
    m_kind->setFixedWidth(180);
    col->addWidget(row({labelled(sectionLabel(u"Category"_s, content), m_category, 6, content),
                           labelled(sectionLabel(u"Priority"_s, content), m_priority, 6, content),
                           labelled(sectionLabel(u"Type"_s, content), m_kind, 6, content)},
        16, content, true));

    // What makes it due: by date, by hours or both; for hours, the meter it counts on and that
    // meter's reading now.
    m_triggerType = new QComboBox;
    // These texts are typed in by hand, so their order has to follow TriggerType:
    // refreshTriggerSections() and save() cast the index to it, and applyTemplate() casts the
    // other way.
    m_triggerType->addItems({u"By date"_s, u"By hours"_s, u"Date + hours"_s});
    m_triggerType->setFixedWidth(150);
    m_hourSource = new QComboBox;
    for (const HourSource source : allCases<HourSource>())
        m_hourSource->addItem(rawValue(source));
    m_hourSource->setFixedWidth(140);
    m_currentReading = new ui::Label(QString(), Text::body.medium(), ColorRole::secondaryText, content);
    m_currentReading->setContentsMargins(0, 4, 0, 0);
    // The two columns are kept as members so that refreshTriggerSections() can hide each label
    // along with its field when no hours are involved.
    m_hourSourceColumn = labelled(sectionLabel(u"Hour source"_s, content), m_hourSource, 6, content);
    m_currentReadingColumn = labelled(sectionLabel(u"Current reading"_s, content), m_currentReading, 6, content);
    col->addWidget(row({labelled(sectionLabel(u"Trigger type"_s, content), m_triggerType, 6, content),
                           m_hourSourceColumn, m_currentReadingColumn},
        16, content, true));
    col->addWidget(new ui::Divider(content));

    // The date trigger: the due date and, when recurring, the interval in days.
    m_dueDate = new QDateEdit(m_createdAt.toTimeZone(Clock::timeZone()).date());
    m_dueDate->setCalendarPopup(true);
    m_dueDate->setDisplayFormat(LocaleFormat::dateFormat());
    m_recurring = new QCheckBox(u"Recurring"_s);
    m_recurringDays = new ui::NumberField(ui::NumberField::Kind::whole);
    // The field's value is cast to int when it changes, and a double outside the range of int has
    // no defined result in that cast; hence these bounds. Zero and negative numbers are within
    // them and are turned down in save().
    m_recurringDays->setBounds(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_recurringDays->setPlaceholderText(u"90"_s);
    m_recurringDays->setValue(m_recurringDaysValue);
    m_recurringDays->setFixedWidth(60);
    // Kept as one widget because refreshKindRule() shows the words and the number field together,
    // and only while the task recurs.
    m_everyDaysRow = row({unitLabel(u"Every"_s, content), m_recurringDays, unitLabel(u"days"_s, content)}, 6, content);
    auto *dueDateLabel = new QLabel(u"Due date"_s);
    m_dateSection = labelled(sectionLabel(u"Date trigger"_s, content),
        row({row({dueDateLabel, m_dueDate}, 6, content), m_recurring, m_everyDaysRow}, 16, content, true), 10, content);
    col->addWidget(m_dateSection);

    // The hours trigger: the reading it falls due at, its repeat interval and a quick fill from
    // the current reading.
    m_dueHours = new ui::NumberField;
    m_dueHours->setPlaceholderText(u"e.g. 500"_s);
    m_dueHours->setFixedWidth(90);
    m_recurringHours = new ui::NumberField;
    m_recurringHours->setPlaceholderText(u"e.g. 100"_s);
    m_recurringHours->setFixedWidth(90);
    m_repeatHoursRow = row({m_recurringHours, unitLabel(u"hrs"_s, content)}, 6, content);
    auto *quickFillButton = new ui::PillButton(QString(), ColorRole::text, ui::Fill::bordered);
    quickFillButton->setTextStyle(Text::footnote);
    quickFillButton->setRadius(ui::Metrics::radiusBadge);
    quickFillButton->setPadding(8, 3);
    m_quickFill = quickFillButton;
    m_quickFillColumn = labelled(smallLabel(u"Quick fill"_s, content), m_quickFill, 5, content);
    // Created without text, since the title names the selected hour source;
    // refreshTriggerSections() fills it in.
    m_hoursTitle = sectionLabel(QString(), content);
    m_hoursSection = labelled(m_hoursTitle,
        row({labelled(smallLabel(u"Due at hours"_s, content),
                 row({m_dueHours, unitLabel(u"hrs"_s, content)}, 6, content), 5, content),
                labelled(smallLabel(u"Repeat every"_s, content), m_repeatHoursRow, 5, content), m_quickFillColumn},
            16, content, true),
        10, content);
    col->addWidget(m_hoursSection);
    col->addWidget(new ui::Divider(content));

    // Photos attached to the new task.
    m_photoStrip = new PhotoStrip(60, 6);
    col->addWidget(labelled(sectionLabel(u"Photos (optional)"_s, content), m_photoStrip, 8, content));
    // The strip only reports what the user asks for. The photos themselves are kept in
    // m_selectedPhotos, and the strip is given the new list after each change.
    connect(m_photoStrip, &PhotoStrip::addRequested, this, &AddTaskView::addPhotos);
    connect(m_photoStrip, &PhotoStrip::removeRequested, this, &AddTaskView::removePhoto);

    // Below a divider, the template picker, which fills the form from a template.
    auto *pickerDivider = new QWidget(content);
    auto *pickerDividerLine = new QVBoxLayout(pickerDivider);
    pickerDividerLine->setContentsMargins(0, 4, 0, 4);
    pickerDividerLine->addWidget(new ui::Divider(pickerDivider));
    col->addWidget(pickerDivider);
    col->addWidget(buildTemplatePicker(content));
    col->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // Behaviour.
    connect(m_title, &QLineEdit::textChanged, this, &AddTaskView::refreshHeader);
    connect(m_immediateClose, &QAbstractButton::toggled, this, &AddTaskView::refreshHeader);
    connect(m_save, &QPushButton::clicked, this, &AddTaskView::save);
    // A task of another kind cannot recur, so leaving planned maintenance also clears the check
    // box. Going back to planned maintenance does not tick it again.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        if (m_kind->currentIndex() != int(TaskKind::plannedMaintenance))
            m_recurring->setChecked(false);
        // Called here as well because setChecked(false) sends no signal when the box was already
        // clear, and the enabled states and tooltip still have to follow the new kind.
        refreshKindRule();
    });
    connect(m_recurring, &QCheckBox::toggled, this, &AddTaskView::refreshKindRule);
    connect(m_triggerType, &QComboBox::currentIndexChanged, this, &AddTaskView::refreshTriggerSections);
    // The hour source appears in two places, the current reading and the title of the hours
    // section, so both are refreshed.
    connect(m_hourSource, &QComboBox::currentIndexChanged, this, [this] {
        refreshCurrentReading();
        refreshTriggerSections();
    });
    // Keeps the last number the field could deliver. While the field yields none, for instance
    // when it has been emptied, m_recurringDaysValue is left as it is, and save() takes the
    // interval from there.
    connect(m_recurringDays, &QLineEdit::textChanged, this, [this] {
        if (const std::optional<double> days = m_recurringDays->value())
            m_recurringDaysValue = int(*days);
    });
    connect(m_recurringHours, &QLineEdit::textChanged, this, &AddTaskView::refreshQuickFill);
    // The interval is read at the time of the click, so the button uses what the field holds then
    // and not the number it held when the label was made.
    connect(m_quickFill, &QPushButton::clicked, this, [this] {
        if (const std::optional<double> interval = m_recurringHours->value())
            quickFill(*interval);
    });
    // The reading on display depends on the selected vessel and its data, either of which can
    // change while the dialog is open.
    connect(&m_vm, &AppViewModel::vesselsChanged, this, &AddTaskView::refreshCurrentReading);
    connect(&m_vm, &AppViewModel::selectedVesselIDChanged, this, &AddTaskView::refreshCurrentReading);

    // The save button keeps one width in both of its states; the sheet is 560 wide, or as wide as
    // the header needs with this platform's fonts, so that no header text is ever cut.
    m_immediateClose->setChecked(true);
    refreshHeader();
    // Measured while the button carries the text "Log & Close". As a minimum width it stays in
    // force when the text goes back to "Add task", so toggling does not move the header.
    m_save->setMinimumWidth(m_save->sizeHint().width());
    m_immediateClose->setChecked(false);
    refreshHeader();
    // The header is measured after the minimum width is set, because its size hint has to include
    // it. With a hint of 530 the dialog is 560 wide, with 610 it is 610.
    header->adjustSize();
    setFixedWidth(std::max(560, header->sizeHint().width()));
    refreshKindRule();
    refreshTriggerSections();
    refreshCurrentReading();
    refreshQuickFill();
    refreshPhotos();
    // Has to come after the refresh calls: they hide sections, and hidden widgets do not count in
    // a layout's size hint. A form taller than the limit of 760 opens at that height and scrolls.
    resize(width(), std::min(content->sizeHint().height() + header->sizeHint().height() + 2, 760));
}

// --- Template picker ----------------------------------------------------------------------------

QWidget *AddTaskView::buildTemplatePicker(QWidget *parent)
{
    // Creates the disclosure line and an empty, hidden list. The rows are left to
    // buildTemplateRows() on the first opening, so a dialog whose picker is never opened does not
    // pay for them.
    auto *picker = new QWidget(parent);
    auto *col = new QVBoxLayout(picker);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // Given no fill, so the line looks like plain text but can be clicked over its full width.
    auto *label = new ClickableArea(std::nullopt, 0, picker);
    label->setObjectName(u"templateDisclosure"_s);
    auto *line = new QHBoxLayout(label);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    m_disclosureArrow = new ui::SymbolButton(u"chevron.right"_s, 10, ColorRole::secondaryText, label);
    m_disclosureArrow->setFixedSize(14, 14);
    m_disclosureArrow->setToolTip(u"Choose from templates"_s);
    line->addWidget(m_disclosureArrow);
    line->addWidget(new ui::SymbolLabel(u"books.vertical.fill"_s, 12, Tint::meterBlue, label));
    line->addWidget(new ui::Label(u"Choose from templates"_s, Text::subheadline.medium(), ColorRole::text, label));
    line->addWidget(new ui::Label(
        u"(%1)"_s.arg(TaskTemplate::builtInLibrary().size()), Text::footnote, ColorRole::secondaryText, label));
    line->addStretch(1);
    connect(label, &QAbstractButton::clicked, this, [this] { setShowTemplates(!m_showTemplates); });
    // The arrow is a button of its own and keeps the clicks it receives, so the surrounding area
    // does not see them. Without this connection a click on the arrow would do nothing; with both,
    // one click still toggles once.
    connect(m_disclosureArrow, &QToolButton::clicked, this, [this] { setShowTemplates(!m_showTemplates); });
    col->addWidget(label);

    m_templateContent = new QWidget(picker);
    auto *content = new QVBoxLayout(m_templateContent);
    content->setContentsMargins(0, 8, 0, 0);
    content->setSpacing(8);

    auto *filterBar = new ui::SearchField(u"Filter templates"_s, m_templateContent);
    filterBar->setObjectName(u"templateFilterBar"_s);
    filterBar->setClearable(false);
    filterBar->setFill(ui::Ink(ColorRole::text).withAlpha(0.08));
    filterBar->setRadius(ui::Metrics::radiusControl);
    ui::setTextStyle(filterBar->field(), Text::subheadline);
    m_templateSearch = filterBar->field();
    content->addWidget(filterBar);
    // Each edit filters the existing rows by hiding and showing them; no row is created or deleted
    // by a search.
    connect(m_templateSearch, &QLineEdit::textChanged, this, &AddTaskView::applyTemplateFilter);

    m_templateScroll = TaskFormParts::verticalScrollArea(m_templateContent);
    auto *list = new QWidget(m_templateScroll);
    m_templateList = new QVBoxLayout(list);
    m_templateList->setContentsMargins(0, 0, 0, 0);
    m_templateList->setSpacing(10);
    m_templateScroll->setWidget(list);
    content->addWidget(m_templateScroll);
    col->addWidget(m_templateContent);
    m_templateContent->hide();
    return picker;
}

void AddTaskView::buildTemplateRows()
{
    // The rows are made once and kept. Without this test, each opening of the picker would add the
    // templates to the list again.
    if (!m_templateRows.isEmpty())
        return;
    QWidget *list = m_templateScroll->widget();
    const ui::Ink fill = ui::Ink(ColorRole::text).withAlpha(0.05);
    // The whole library is used here, whatever the search field holds, because
    // applyTemplateFilter() can only show rows that exist.
    for (const auto &[category, templates] : groupTemplates(TaskTemplate::builtInLibrary())) {
        auto *header
            = new ui::Label(rawValue(category).toUpper(), Text::caption.semibold(), ColorRole::secondaryText, list);
        header->setTextFormat(Qt::PlainText);
        header->setContentsMargins(0, 4, 0, 0);
        m_templateList->addWidget(header);
        // Recorded by category so that the filter can hide a heading once all rows under it are
        // hidden.
        m_templateHeaders.insert(category, header);
        for (const TaskTemplate &tmpl : templates) {
            auto *button = new ClickableArea(fill, 6, list);
            button->setToolTip(u"Click to fill in the form above with this template"_s);
            // ClickableArea does not paint this text; what the user sees is the title label inside
            // the row.
            button->setText(tmpl.title);
            auto *stack = new QVBoxLayout(button);
            stack->setContentsMargins(8, 8, 8, 8);
            stack->setSpacing(2);
            auto *title = new ui::Label(tmpl.title, Text::subheadline.medium(), ColorRole::text, button);
            // Plain text keeps a title that contains characters such as "<" from being read as
            // rich text.
            title->setTextFormat(Qt::PlainText);
            stack->addWidget(title);
            if (tmpl.recurringDays || tmpl.recurringEngineHours) {
                auto *intervals = new QHBoxLayout;
                intervals->setSpacing(8);
                if (tmpl.recurringDays)
                    intervals->addWidget(
                        iconLabel(u"calendar"_s, u"Every %1d"_s.arg(LocaleFormat::count(*tmpl.recurringDays)), button));
                if (tmpl.recurringEngineHours)
                    intervals->addWidget(
                        iconLabel(u"clock"_s, u"Every "_s + shownHours(*tmpl.recurringEngineHours) + u'h', button));
                intervals->addStretch(1);
                stack->addLayout(intervals);
            }
            if (!tmpl.notes.isEmpty()) {
                // The notes are shortened by hand to 560 - 40 - 16 - 20 = 484 pixels, as the row
                // has no final width yet. The 40 are the form's side margins of 20 each and the 16
                // the row's own of 8 each. The font is taken from the label itself, so the
                // measurement matches what is drawn.
                auto *notes = new ui::Label(QString(), Text::caption, ColorRole::secondaryText, button);
                notes->setTextFormat(Qt::PlainText);
                // One line: the rest is cut off with an ellipsis at the row's width.
                notes->setText(QFontMetrics(notes->font()).elidedText(tmpl.notes, Qt::ElideRight, 560 - 40 - 16 - 20));
                // With no tooltip of its own, the label passes the request on to the row, and the
                // hint about filling in the form appears there too.
                notes->setToolTip(QString());
                stack->addWidget(notes);
            }
            // The click comes long after this loop, when the grouped list that tmpl refers to is
            // gone. The handler therefore captures its own copy.
            const TaskTemplate copy = tmpl;
            connect(button, &QAbstractButton::clicked, this, [this, copy] { applyTemplate(copy); });
            m_templateList->addWidget(button);
            // Pairs the button with its template, so the filter can match by id and
            // visibleTemplateRows() can return the buttons in display order.
            m_templateRows.append({tmpl, button});
        }
    }
    // Takes up spare height below the last row, so a short list stays at the top and its rows are
    // not spread out.
    m_templateList->addStretch(1);
}

// Compares in lower case and ignores blanks around the search text: " Oil " becomes "oil" and
// finds a title such as "Engine oil change". The title and the category name are searched, the
// notes are not. Matches keep the order of the library, and a blank search returns the library
// whole.
QList<TaskTemplate> AddTaskView::filterTemplates(const QList<TaskTemplate> &library, const QString &search)
{
    const QString needle = trimSpacesAndTabs(search).toLower();
    if (needle.isEmpty())
        return library;
    QList<TaskTemplate> result;
    for (const TaskTemplate &tmpl : library) {
        if (tmpl.title.toLower().contains(needle) || rawValue(tmpl.category).toLower().contains(needle))
            result.append(tmpl);
    }
    return result;
}

// The order of the groups comes from allCases and not from the map. Categories without templates
// are left out, so no heading is made for an empty group.
QList<AddTaskView::TemplateGroup> AddTaskView::groupTemplates(const QList<TaskTemplate> &templates)
{
    const QMap<TaskCategory, QList<TaskTemplate>> byCategory = groupTemplatesByCategory(templates);
    QList<TemplateGroup> groups;
    for (const TaskCategory category : allCases<TaskCategory>()) {
        const auto found = byCategory.constFind(category);
        if (found != byCategory.cend() && !found->isEmpty())
            groups.append({category, *found});
    }
    return groups;
}

// Reads the search field on each call and caches nothing, so the result always fits the text now
// in it.
QList<TaskTemplate> AddTaskView::filteredTemplates() const
{
    return filterTemplates(TaskTemplate::builtInLibrary(), m_templateSearch->text());
}

QList<AddTaskView::TemplateGroup> AddTaskView::groupedTemplates() const
{
    return groupTemplates(filteredTemplates());
}

void AddTaskView::applyTemplateFilter()
{
    // Before the first opening there are no rows to filter. Nothing is lost, because
    // setShowTemplates() calls this method again right after building them.
    if (m_templateRows.isEmpty())
        return;
    // Matching goes by id, since the filtered list holds templates of its own and not the ones
    // stored with the buttons.
    QSet<QUuid> shown;
    for (const TaskTemplate &tmpl : filteredTemplates())
        shown.insert(tmpl.id);
    // Collects the categories that still have a row on display; the headings of the others are
    // hidden below.
    QSet<TaskCategory> categories;
    for (const auto &[tmpl, button] : std::as_const(m_templateRows)) {
        const bool visible = shown.contains(tmpl.id);
        button->setVisible(visible);
        if (visible)
            categories.insert(tmpl.category);
    }
    for (auto it = m_templateHeaders.cbegin(); it != m_templateHeaders.cend(); ++it)
        it.value()->setVisible(categories.contains(it.key()));
    // The list is resized first so that the scroll area can take its new height. Few matches
    // shrink the area to fit, while a list of 500 pixels is cut to 280 and scrolls.
    m_templateScroll->widget()->adjustSize();
    m_templateScroll->setFixedHeight(std::min(280, m_templateScroll->widget()->sizeHint().height()));
    // The matches start at the top; an old position would leave the first one half hidden.
    m_templateScroll->verticalScrollBar()->setValue(0);
}

QList<QAbstractButton *> AddTaskView::visibleTemplateRows() const
{
    QList<QAbstractButton *> rows;
    for (const auto &[tmpl, button] : m_templateRows) {
        // isHidden() tells whether the row itself was hidden. isVisible() would also be false for
        // matching rows whenever the picker or the dialog is not on screen.
        if (!button->isHidden())
            rows.append(button);
    }
    return rows;
}

void AddTaskView::setShowTemplates(bool shown)
{
    // Set before anything else because the delayed scroll below checks it.
    m_showTemplates = shown;
    if (shown) {
        // Build, then filter: the filter sets the height of the list and applies a search text
        // left from an earlier opening, and it does nothing while there are no rows.
        buildTemplateRows();
        applyTemplateFilter();
    }
    m_templateContent->setVisible(shown);
    static_cast<ui::SymbolButton *>(m_disclosureArrow)->setRotation(shown ? 90 : 0);
    if (shown) {
        // The picker opens below the form's end: scroll it into view once the form has its height.
        QTimer::singleShot(0, this, [this] {
            // Runs once control is back in the event loop. The picker may have been closed again
            // by then, and in that case the form must not move. As the timer is bound to the
            // dialog, the call is dropped if the dialog is destroyed first.
            if (m_showTemplates)
                m_formScroll->ensureWidgetVisible(m_templateContent, 0, 0);
        });
    }
}

// Writes the template into the widgets, whose signals then update the rest: the title enables the
// save button and the trigger shows its sections. An interval the template does not have leaves
// that field untouched, and the kind, priority, hour source and photos stay as they are.
void AddTaskView::applyTemplate(const TaskTemplate &tmpl)
{
    m_title->setText(tmpl.title);
    m_category->setCurrentIndex(int(tmpl.category));
    m_triggerType->setCurrentIndex(int(tmpl.triggerType));
    m_notes->setPlainText(tmpl.notes);
    if (tmpl.recurringDays) {
        // The field's change signal carries the number on to m_recurringDaysValue. A template with
        // 90 days puts 90 into the field and from there into the member that save() reads.
        m_recurringDays->setValue(*tmpl.recurringDays);
        m_recurring->setChecked(true);
    }
    if (tmpl.recurringEngineHours)
        m_recurringHours->setValue(*tmpl.recurringEngineHours);
    // Folds the picker away, which leaves the filled form in view; the search text is kept for the
    // next opening.
    setShowTemplates(false);
}

// --- Form state -------------------------------------------------------------------------------

void AddTaskView::refreshHeader()
{
    const bool immediate = m_immediateClose->isChecked();
    auto *toggle = static_cast<ui::PillButton *>(m_immediateClose);
    toggle->setInk(immediate ? ui::Ink(Tint::statusGreen) : ui::Ink(ColorRole::secondaryText));
    toggle->setSymbol(immediate ? u"checkmark.circle.fill"_s : u"checkmark.circle"_s, 14);
    m_save->setText(immediate ? u"Log && Close"_s /* "&&" shows one ampersand */ : u"Add task"_s);
    static_cast<ui::PillButton *>(m_save)->setInk(immediate ? ui::Ink(Tint::statusGreen) : ui::Ink(ColorRole::accent));
    // save() has no title check of its own and relies on the button being disabled while the title
    // is empty.
    m_save->setEnabled(!m_title->text().isEmpty());
}

void AddTaskView::refreshKindRule()
{
    // The repeat settings apply to planned maintenance alone, and the lines below pass that rule
    // on to each widget concerned.
    const bool planned = m_kind->currentIndex() == int(TaskKind::plannedMaintenance);
    m_recurring->setEnabled(planned);
    setFaded(m_recurring, !planned);
    m_recurring->setToolTip(planned ? u"Repeats this task on the schedule below after completion."_s
                                    : u"Recurring is only available for Planned Maintenance tasks."_s);
    m_everyDaysRow->setVisible(planned && m_recurring->isChecked());
    // The hours interval is disabled and faded, not cleared, so it is still there when the user
    // returns to planned maintenance. save() ignores it for the other kinds.
    m_repeatHoursRow->setEnabled(planned);
    setFaded(m_repeatHoursRow, !planned);
}

// Two tests cover the three choices. "By date" shows only the date section, "By hours" shows the
// hours section with source and reading, and "Date + hours" passes both tests and shows
// everything.
void AddTaskView::refreshTriggerSections()
{
    const auto trigger = TriggerType(m_triggerType->currentIndex());
    const bool hours = trigger != TriggerType::date;
    m_hourSourceColumn->setVisible(hours);
    m_currentReadingColumn->setVisible(hours);
    m_dateSection->setVisible(trigger != TriggerType::engineHours);
    m_hoursSection->setVisible(hours);
    m_hoursTitle->setText(u"Hours trigger ("_s + m_hourSource->currentText() + u')');
}

void AddTaskView::refreshCurrentReading()
{
    m_currentReading->setText(
        u"Current: %1 hrs"_s.arg(LocaleFormat::hours(m_vm.currentHours(HourSource(m_hourSource->currentIndex())))));
}

// Without a usable interval the whole column disappears, label included. An interval of 100 gives
// a button that reads "Set to current + 100h".
void AddTaskView::refreshQuickFill()
{
    const std::optional<double> interval = m_recurringHours->value();
    // The label counts whole hours; an interval too large to count that way offers no quick fill.
    const bool usable = interval && countable(*interval);
    m_quickFillColumn->setVisible(usable);
    if (usable)
        m_quickFill->setText(u"Set to current + "_s + shownHours(*interval) + u'h');
}

void AddTaskView::quickFill(double interval)
{
    // The field shows the sum without decimals, and that whole number is what it then holds.
    const double sum = m_vm.currentHours(HourSource(m_hourSource->currentIndex())) + interval;
    // With a reading of 512.4 and an interval of 100 the sum is 612.4 and the field gets 612. In
    // the default rounding mode an exact half goes to the even neighbour, so 612.5 also becomes
    // 612. A value already in the field is replaced.
    m_dueHours->setValue(std::nearbyint(sum));
}

// An empty text hides the line, which is how save() clears an earlier message.
void AddTaskView::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

// --- Photos -----------------------------------------------------------------------------------

void AddTaskView::addPhotos()
{
    // The answer arrives through a callback, and the dialog may be gone by then. The guarded
    // pointer turns null in that case and the chosen files are ignored.
    QPointer<AddTaskView> self(this);
    OpenPanel::askForFiles(this, u"Choose photos"_s, PhotoImport::fileDialogFilter(), [self](const QStringList &paths) {
        if (self)
            self->addPhotoFiles(paths);
    });
}

void AddTaskView::addPhotoFiles(const QStringList &paths)
{
    // New photos go behind those already chosen, so the positions of the earlier ones do not
    // change.
    m_selectedPhotos.append(PhotoImport::importFiles(paths));
    refreshPhotos();
}

void AddTaskView::removePhoto(int index)
{
    // The index comes from the strip and counts in the same order as m_selectedPhotos. One outside
    // the list is ignored, since removeAt() requires a valid position.
    if (index < 0 || index >= m_selectedPhotos.size())
        return;
    m_selectedPhotos.removeAt(index);
    refreshPhotos();
}

void AddTaskView::refreshPhotos()
{
    // Has to follow every change to the list; otherwise the strip would go on showing, and
    // reporting positions for, photos that are no longer there.
    m_photoStrip->setPhotos(m_selectedPhotos);
}

// --- Save -------------------------------------------------------------------------------------

void AddTaskView::save()
{
    // Taken once at the start, so the task and its log entry carry the same vessel. Without a
    // selected vessel nothing is stored and the dialog stays open.
    const std::optional<QUuid> vesselID = m_vm.selectedVesselID();
    if (!vesselID || ui::NumberField::refusesSave(this))
        return;

    const auto kind = TaskKind(m_kind->currentIndex());
    const auto trigger = TriggerType(m_triggerType->currentIndex());
    const bool planned = kind == TaskKind::plannedMaintenance;
    // The interval counts only for planned maintenance with the box ticked. With the box clear the
    // member may still hold 90, yet the task gets no interval, which is different from an interval
    // of 0.
    const std::optional<int> recurringDays
        = planned && m_recurring->isChecked() ? std::optional<int>(m_recurringDaysValue) : std::nullopt;
    const std::optional<double> recurringHours = planned ? m_recurringHours->value() : std::nullopt;
    // A schedule that repeats every 0 (or fewer) days or hours would never move on.
    if ((recurringDays && *recurringDays <= 0) || (recurringHours && *recurringHours <= 0)) {
        showMessage(u"A repeat interval must be greater than 0."_s);
        // Leaves before anything is stored; the dialog stays open with the input intact.
        return;
    }
    // Removes the message of an earlier refused attempt once the intervals have passed.
    showMessage(QString());

    MaintenanceTask task;
    // The id is created here because it is needed again below, for the log entry and to find the
    // stored task.
    task.id = QUuid::createUuid();
    task.vesselID = *vesselID;
    task.title = m_title->text();
    task.notes = m_notes->toPlainText();
    task.category = TaskCategory(m_category->currentIndex());
    task.triggerType = trigger;
    task.hourSource = HourSource(m_hourSource->currentIndex());
    task.priority = TaskPriority(m_priority->currentIndex());
    task.kind = kind;
    if (trigger != TriggerType::engineHours) {
        // Only the day is edited; the time of day is the moment the form was opened.
        const QDateTime opened = m_createdAt.toTimeZone(Clock::timeZone());
        // The chosen day and the time of opening are joined in the clock's time zone and only then
        // converted. With the form opened at 14:30 in a zone two hours ahead of UTC, 10 May is
        // stored as 10 May 12:30 UTC. Converting first could shift the day.
        task.dueDate = QDateTime(m_dueDate->date(), opened.time(), Clock::timeZone()).toUTC();
    }
    task.recurringDays = recurringDays;
    task.dueAtEngineHours = m_dueHours->value();
    task.recurringEngineHours = recurringHours;
    task.snoozedUntil.reset();
    task.isCompleted = m_immediateClose->isChecked();
    task.photoData = m_selectedPhotos;
    task.photoPaths.clear();

    // The task goes in before the log entry, which refers to it by id.
    m_vm.addTask(task);

    if (task.isCompleted) {
        ServiceLog log;
        log.id = QUuid::createUuid();
        log.taskID = task.id;
        log.vesselID = *vesselID;
        log.equipmentID.reset();
        log.taskTitle = task.title;
        log.category = task.category;
        log.kind = task.kind;
        // The moment of saving, not the time the form was opened, which only goes into the due
        // date.
        log.completedDate = Clock::now();
        // The reading of the meter the task follows, as completing a task records it.
        const std::optional<Vessel> vessel = m_vm.selectedVessel();
        // If the vessel is no longer available, the entry records 0 hours and is still written.
        log.engineHoursAtService = vessel ? vessel->hours(task.hourSource) : 0;
        log.technicianNotes = task.notes;
        log.cost.reset();
        log.completedBy = QString();
        m_vm.addServiceLog(log);
    }

    // Photos that could not be written stay inside the task (and its local copy) until they can
    // be; the user is told rather than left to believe they are saved as files.
    for (const MaintenanceTask &stored : m_vm.tasks()) {
        // The stored task is examined, not the local one, whose photoData was filled above and
        // says nothing about the outcome.
        if (stored.id == task.id && !stored.photoData.isEmpty()) {
            qWarning().noquote() << "❌ task photos could not be written to disk";
            // The box belongs to the dialog's parent, because this dialog closes immediately
            // afterwards and would take a child box with it.
            auto *box = new QMessageBox(QMessageBox::Warning, u"Photos"_s,
                u"The photos could not be written to disk. They are kept with the task and "
                "written when its data is next loaded."_s,
                QMessageBox::Ok, parentWidget());
            // Nothing keeps a pointer to the box, so it deletes itself when closed.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::WindowModal);
            // open() returns at once, so accept() below does not wait for the user to dismiss the
            // warning.
            box->open();
            break;
        }
    }
    // Reached with or without the photo warning, since the task has been added in both cases.
    accept();
}
