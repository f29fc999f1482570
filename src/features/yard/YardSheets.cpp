/*
 * Builds the fixed-size dialogs that create and edit yard periods, work orders and punch-list
 * items. YardSheet supplies the frame of header, scrolling form and footer; each subclass keeps
 * the record it was given in m_base and fills its controls from it. A click on the confirm button
 * must first pass the number-field check, then the subclass's confirm() calls built(), which
 * copies m_base and writes the controls over the copy. The result leaves the sheet through the
 * save callback, and only then does the sheet close. Cancel rejects the dialog without calling
 * that callback.
 */
#include "features/yard/YardSheets.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "app/widgets/Captioned.h"
#include "app/widgets/DeleteConfirmation.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RecordFormParts.h"
#include "app/widgets/YardAttachmentsSection.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

QLineEdit *textField(const QString &placeholder, const QString &text = QString())
{
    auto *field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setText(text);
    ui::setTextStyle(field, Text::body);
    return field;
}

// A money amount: a stored one shows as it is and, left alone, saves unchanged.
ui::NumberField *costField(std::optional<double> stored)
{
    auto *field = new ui::NumberField;
    field->setPlaceholderText(u"0"_s);
    field->setValue(stored);
    ui::setTextStyle(field, Text::body);
    return field;
}

QPlainTextEdit *textEditor(const QString &placeholder, const QString &text, int height)
{
    auto *editor = new QPlainTextEdit;
    editor->setPlaceholderText(placeholder);
    editor->setPlainText(text);
    editor->setFixedHeight(height);
    // Tab moves on to the next control, as in the one-line fields, instead of typing a tab
    // character into the text.
    editor->setTabChangesFocus(true);
    ui::setTextStyle(editor, Text::body);
    return editor;
}

// Each row shows the value's raw text but carries its integer as item data, which chosen() reads
// back, so neither the order of allCases nor the wording affects what is saved. The current value
// has to be among allCases: findData gives -1 otherwise, and the picker would open with nothing
// chosen.
template <typename E>
QComboBox *enumPicker(E current)
{
    auto *picker = new QComboBox;
    for (E value : allCases<E>())
        picker->addItem(rawValue(value), int(value));
    picker->setCurrentIndex(picker->findData(int(current)));
    return picker;
}

// The item data is a plain int, so the compiler cannot check that E is the enum the picker was
// filled with. The caller must name the same type that was passed to enumPicker.
template <typename E>
E chosen(const QComboBox *picker)
{
    return static_cast<E>(picker->currentData().toInt());
}

QComboBox *makeCurrencyPicker(const QString &current)
{
    auto *picker = new QComboBox;
    FormControls::currencyPickerRows(picker, FormControls::currencyCodes());
    // A currency stored elsewhere that the menu does not offer stays chosen.
    if (picker->findText(current) < 0 && !current.isEmpty())
        FormControls::textPickerRow(picker, current);
    // On a combo box that is not editable, setCurrentText only selects a row that already exists,
    // which is why an unlisted currency gets its row first. An empty currency asks for USD.
    picker->setCurrentText(current.isEmpty() ? u"USD"_s : current);
    picker->setFixedWidth(90);
    return picker;
}

// Every widget gets stretch 1, so two share the line in halves and three in thirds. Callers that
// add the currency picker afterwards give it stretch 0, so that it takes only the width it needs.
// The layout has no parent until the caller adds it to the form.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    for (QWidget *widget : widgets)
        line->addWidget(widget, 1);
    return line;
}

} // namespace

// Only the space and the tab count as blank: an empty text or " \t" is refused, " a" is accepted
// at its second character. Any other character, even another kind of white space, makes the title
// valid.
bool isValidYardTitle(const QString &text)
{
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t')
            return true;
    }
    return false;
}

OptionalDateRow::OptionalDateRow(QWidget *parent) : QWidget(parent)
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    m_box = new QCheckBox(this);
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(LocaleFormat::dateFormat());
    m_notSet = new ui::Label(u"Not set"_s, Text::subheadline, ColorRole::secondaryText, this);
    line->addWidget(m_box);
    line->addWidget(m_date);
    line->addWidget(m_notSet);
    line->addStretch(1);
    // Exactly one of the date editor and the "Not set" label is meant to show. The box starts
    // unticked and toggled fires only on a change, so without the direct call to sync() below both
    // would be visible at first.
    const auto sync = [this] {
        m_date->setVisible(m_box->isChecked());
        m_notSet->setVisible(!m_box->isChecked());
    };
    connect(m_box, &QCheckBox::toggled, this, sync);
    sync();
}

// The box alone says whether there is a date. Without a stored value the row still loads the
// proposal, or the present moment if the proposal is invalid, so that ticking the box reveals a
// sensible date; until it is ticked, value() returns nothing.
void OptionalDateRow::setValue(const std::optional<QDateTime> &value, const QDateTime &proposed)
{
    m_loaded = value.value_or(proposed.isValid() ? proposed : Clock::now());
    m_box->setChecked(value.has_value());
    // The editor shows the local day. A moment stored as 1 March 02:00 UTC appears as 28 February,
    // in a common year, where local time is five hours behind.
    m_date->setDate(m_loaded.toLocalTime().date());
}

std::optional<QDateTime> OptionalDateRow::value() const
{
    if (!m_box->isChecked())
        return std::nullopt;
    // The editor holds only a day, so the full moment is taken from m_loaded while the day still
    // matches. A date loaded as 1 March 14:30 therefore saves with its 14:30 intact, even after
    // being moved to 5 March and back. The comparison must use local time, as setValue does, or an
    // untouched date near midnight could look changed.
    if (m_loaded.isValid() && m_loaded.toLocalTime().date() == m_date->date())
        return m_loaded;
    // A newly picked day takes the current local time of day and is then converted to UTC: picking
    // 5 March at 09:15, two hours ahead of UTC, gives 5 March 07:15 UTC.
    return QDateTime(m_date->date(), Clock::now().toLocalTime().time()).toUTC();
}

// The sheet cannot be resized, so the form sits in a scroll area that takes all the height the
// header and footer leave. Subclasses add their fields to that form after this constructor has
// run, and the header and footer stay in view while it scrolls.
YardSheet::YardSheet(const QString &title, const QString &confirmTitle, QSize size, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    setFixedSize(size);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 20, 16);
    headerRow->addWidget(new ui::Label(title, Text::sheetTitle.semibold(), ColorRole::text, header));
    headerRow->addStretch(1);
    auto *topCancel = new ui::PillButton(u"Cancel"_s, ColorRole::secondaryText, ui::Fill::plain, header);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // take the Enter key over from the confirm button.
    topCancel->setAutoDefault(false);
    m_cancels.append(topCancel);
    connect(topCancel, &QPushButton::clicked, this, &QDialog::reject);
    headerRow->addWidget(topCancel);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    // Lets the body follow the width of the viewport. With the horizontal scroll bar switched off,
    // a body that kept its own width could be cut off at the side.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    m_form = new QVBoxLayout(body);
    m_form->setContentsMargins(20, 16, 20, 16);
    m_form->setSpacing(14);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    column->addWidget(new ui::Divider(this));

    auto *footer = new QWidget(this);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(20, 12, 20, 12);
    footerRow->addStretch(1);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::text, ui::Fill::bordered, footer);
    cancel->setAutoDefault(false);
    // The footer's button must be appended after the header's: offerCloseOnly() takes the last
    // entry as the new default button.
    m_cancels.append(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footerRow->addWidget(cancel);
    m_confirm = new ui::PillButton(confirmTitle, ColorRole::accent, ui::Fill::solid, footer);
    m_confirm->setObjectName(u"yardSheetConfirm"_s);
    m_confirm->setDefault(true);
    // When refusesSave returns true, confirm() is not reached and the sheet stays open with its
    // contents. The subclasses' confirm() methods do not repeat this check, so saving has to go
    // through this handler.
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (m_confirm->isEnabled() && !ui::NumberField::refusesSave(this))
            confirm();
    });
    footerRow->addWidget(m_confirm);
    column->addWidget(footer);
}

// Both cancel buttons remain connected to reject(), so under their new label they still close the
// sheet without saving.
void YardSheet::offerCloseOnly()
{
    m_confirm->hide();
    for (ui::PillButton *cancel : std::as_const(m_cancels))
        cancel->setText(u"Close"_s);
    // The confirm button was the default and is now hidden, so Enter is handed to the footer's
    // Close button.
    if (!m_cancels.isEmpty())
        m_cancels.last()->setDefault(true);
}

// The check also runs once at the end, because textChanged reports only later edits and a sheet
// opened with an empty title must start with its confirm button disabled. Each check sets the
// button on its own, so use this for one field per sheet: with two, the field edited last would
// decide alone.
void YardSheet::requireTitle(QLineEdit *field)
{
    const auto check = [this, field] { m_confirm->setEnabled(isValidYardTitle(field->text())); };
    connect(field, &QLineEdit::textChanged, this, check);
    check();
}

// --- periods ---------------------------------------------------------------------------------------

YardPeriodForm::YardPeriodForm(
    const QString &title, const QString &confirmTitle, YardPeriod base, bool editing, OnSave onSave, QWidget *parent)
    : YardSheet(title, confirmTitle, QSize(520, editing ? 600 : 560), parent), m_base(std::move(base)),
      m_onSave(std::move(onSave))
{
    m_name = textField(u"e.g. 2025 Annual Haul-Out"_s, m_base.name);
    m_name->setObjectName(u"yardPeriodName"_s);
    form()->addWidget(captioned(u"Period Name *"_s, m_name));
    m_yard = textField(u"e.g. Derecktor Shipyards"_s, m_base.yardName);
    m_location = textField(u"e.g. Fort Lauderdale, FL"_s, m_base.location);
    form()->addLayout(row({captioned(u"Yard / Shipyard"_s, m_yard), captioned(u"Location"_s, m_location)}));
    m_status = enumPicker(m_base.status);
    m_currency = makeCurrencyPicker(m_base.currency);
    // The currency picker is added with stretch 0 to a line whose other widget has stretch 1, so
    // the status picker takes the rest of the width.
    auto *statusLine = row({captioned(u"Status"_s, m_status)});
    statusLine->addWidget(captioned(u"Currency"_s, m_currency), 0);
    form()->addLayout(statusLine);
    // A new period proposes an end two weeks ahead; an edited one without an end, today.
    const QDateTime opened = Clock::now();
    m_start = new OptionalDateRow;
    m_start->setValue(m_base.startDate, opened);
    m_end = new OptionalDateRow;
    // Both proposals count from the same moment: a sheet opened on 1 March proposes 15 March as
    // the end. It is only a proposal, since a base without an end date leaves the box unticked and
    // saves no end unless the user ticks it.
    m_end->setValue(m_base.endDate, editing ? opened : opened.addSecs(14 * 24 * 3600));
    form()->addLayout(row({captioned(u"Start Date"_s, m_start), captioned(u"End Date"_s, m_end)}));
    m_estimated = costField(m_base.estimatedCost);
    m_estimated->setObjectName(u"yardPeriodEstimated"_s);
    // The actual cost is offered only while editing. For a new period no field is made, and
    // built() tests m_actual for null and leaves the base's value alone.
    if (editing) {
        m_actual = costField(m_base.actualCost);
        form()->addLayout(row({captioned(u"Estimated Cost"_s, m_estimated), captioned(u"Actual Cost"_s, m_actual)}));
    } else {
        form()->addWidget(captioned(u"Estimated Cost"_s, m_estimated));
    }
    m_notes = textEditor(QString(), m_base.notes, 80);
    form()->addWidget(captioned(u"Notes"_s, m_notes));
    form()->addStretch(1);
    // Only a new period needs a name; an edit saves whatever the name field holds.
    if (!editing)
        requireTitle(m_name);
}

YardPeriod YardPeriodForm::built() const
{
    // Starting from a copy of the base carries over whatever has no control in the form, such as
    // the vessel's id. A field added to the form needs its line here too, or edits to it are lost.
    YardPeriod period = m_base;
    period.name = m_name->text();
    period.yardName = m_yard->text();
    period.location = m_location->text();
    period.status = chosen<YardPeriodStatus>(m_status);
    period.currency = m_currency->currentText();
    period.startDate = m_start->value();
    period.endDate = m_end->value();
    period.estimatedCost = m_estimated->value();
    if (m_actual)
        period.actualCost = m_actual->value();
    period.notes = m_notes->toPlainText();
    return period;
}

void YardPeriodForm::confirm()
{
    // The callback may be empty, and calling an empty std::function throws, hence the test. The
    // sheet then closes as accepted whether or not a callback was set.
    const YardPeriod period = built();
    if (m_onSave)
        m_onSave(period);
    accept();
}

NewYardPeriodSheet::NewYardPeriodSheet(const QUuid &vesselID, OnSave onSave, QWidget *parent)
    : YardPeriodForm(u"New Yard Period"_s, u"Create Yard Period"_s,
          [&] {
              // The base class needs the finished period as a constructor argument, before this
              // constructor's body runs, so a lambda called on the spot prepares it.
              YardPeriod blank;
              blank.vesselID = vesselID;
              return blank;
          }(),
          false, std::move(onSave), parent)
{
    setObjectName(u"newYardPeriodSheet"_s);
}

EditYardPeriodSheet::EditYardPeriodSheet(
    const YardPeriod &period, bool canDelete, OnSave onSave, std::function<void()> onDelete, QWidget *parent)
    : YardPeriodForm(u"Edit Yard Period"_s, u"Save Changes"_s, period, true, std::move(onSave), parent),
      m_onDelete(std::move(onDelete))
{
    setObjectName(u"editYardPeriodSheet"_s);
    // Without the delete right the button is not created at all, so m_delete is set only inside
    // this branch.
    if (canDelete) {
        m_delete = new ui::PillButton(u"Delete Yard Period"_s, ui::Tint::red, ui::Fill::plain);
        m_delete->setSymbol(u"trash"_s);
        m_delete->setAutoDefault(false);
        connect(m_delete, &QPushButton::clicked, this, [this] {
            auto *box = new QMessageBox(QMessageBox::Warning, u"Delete Yard Period?"_s,
                u"This will permanently delete the yard period and all associated work orders, punch list and log entries."_s,
                QMessageBox::NoButton, this);
            box->setTextFormat(Qt::PlainText);
            QPushButton *remove = box->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
            addCancelAsDefault(box);
            // open() returns at once and the answer arrives later through buttonClicked. The box
            // therefore has to live on the heap, and this attribute frees it when it closes.
            box->setAttribute(Qt::WA_DeleteOnClose);
            // Only the Delete button leads to deletePeriod(). Any other way out of the box leaves
            // the period and the sheet as they were.
            connect(box, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton *button) {
                if (button == remove)
                    deletePeriod();
            });
            box->open();
        });
        // The form already ends in a stretch, so the button added after it settles at the bottom,
        // apart from the fields.
        form()->addWidget(m_delete, 0, Qt::AlignLeft);
    }
}

// The save callback is not called, so unsaved edits in the fields go with the period. The dialog
// ends as accepted, just as after a save, so its result code does not tell the two apart.
void EditYardPeriodSheet::deletePeriod()
{
    if (m_onDelete)
        m_onDelete();
    accept();
}

// --- work orders -----------------------------------------------------------------------------------

namespace {
// The check for a new order comes first, so read-only access changes the title only for an order
// that already exists.
QString workOrderSheetTitle(bool existing, WorkOrderEditSheet::Access access)
{
    if (!existing)
        return u"New Work Order"_s;
    return access == WorkOrderEditSheet::Access::readOnly ? u"Work Order"_s : u"Edit Work Order"_s;
}
} // namespace

WorkOrderEditSheet::WorkOrderEditSheet(AppViewModel &vm, std::optional<WorkOrder> order, const YardPeriod &period,
    OnSave onSave, QWidget *parent, Access access)
    : YardSheet(workOrderSheetTitle(order.has_value(), access), order ? u"Save Changes"_s : u"Add Work Order"_s,
        QSize(560, 680), parent),
      m_onSave(std::move(onSave))
{
    setObjectName(u"workOrderEditSheet"_s);
    const bool isNew = !order;
    // An existing order keeps its own currency, even if it differs from the period's. Only a new
    // one is tied to the period and its vessel here.
    if (order) {
        m_base = *order;
    } else {
        m_base = WorkOrder(period.vesselID, period.id);
        // The period's budget is in its currency: a new order's costs are too, unless changed.
        if (!period.currency.isEmpty())
            m_base.currency = period.currency;
    }

    m_title = textField(u"e.g. Hull blasting and fairing"_s, m_base.title);
    m_title->setObjectName(u"workOrderTitle"_s);
    form()->addWidget(captioned(u"Title *"_s, m_title));
    m_trade = enumPicker(m_base.trade);
    m_contractor = textField(u"e.g. Bay Marine Services"_s, m_base.contractor);
    form()->addLayout(row({captioned(u"Trade"_s, m_trade), captioned(u"Contractor"_s, m_contractor)}));
    m_status = enumPicker(m_base.status);
    m_priority = enumPicker(m_base.priority);
    form()->addLayout(row({captioned(u"Status"_s, m_status), captioned(u"Priority"_s, m_priority)}));
    m_quoted = costField(m_base.quotedCost);
    m_actual = costField(m_base.actualCost);
    m_currency = makeCurrencyPicker(m_base.currency);
    auto *costs = row({captioned(u"Quoted Cost"_s, m_quoted), captioned(u"Actual Cost"_s, m_actual)});
    costs->addWidget(captioned(u"Currency"_s, m_currency), 0);
    form()->addLayout(costs);
    m_start = new OptionalDateRow;
    m_start->setValue(m_base.startDate);
    m_end = new OptionalDateRow;
    m_end->setValue(m_base.completionDate);
    form()->addLayout(row({captioned(u"Start Date"_s, m_start), captioned(u"Completion"_s, m_end)}));
    m_description = textEditor(QString(), m_base.description, 70);
    form()->addWidget(RecordFormParts::descriptionEditorField(m_description));
    m_notes = textEditor(QString(), m_base.notes, 60);
    form()->addWidget(captioned(u"Notes"_s, m_notes));
    m_attachments = new YardAttachmentsSection(u"Photos & Documents"_s, vm.currentStorageUserKey(),
        isNew ? QUuid::createUuid() : m_base.id, {u"yard_photos"_s, u"yard_docs"_s}, vm.attachments());
    // built() writes both path lists back whole from the section, so the stored paths must be
    // loaded here; otherwise a save would replace them with whatever the section held.
    m_attachments->setPhotoPaths(m_base.photoPaths);
    m_attachments->setDocumentPaths(m_base.documentPaths);
    form()->addWidget(m_attachments);
    form()->addStretch(1);
    // Unlike the period form, this applies to existing orders as well: an order whose title has
    // been emptied cannot be saved.
    requireTitle(m_title);
    // This has to come last, because showReadOnly() goes through the fields and the attachments
    // section, which must all exist by then.
    if (access == Access::readOnly)
        showReadOnly();
}

void WorkOrderEditSheet::showReadOnly()
{
    m_readOnly = true;
    // A braced list in a range-for needs one element type, so the number fields are cast to the
    // QLineEdit they derive from. A new text field must be added to this list by hand, or it stays
    // editable in a read-only sheet.
    for (QLineEdit *field :
        {m_title, m_contractor, static_cast<QLineEdit *>(m_quoted), static_cast<QLineEdit *>(m_actual)})
        field->setReadOnly(true);
    for (QPlainTextEdit *editor : {m_description, m_notes})
        editor->setReadOnly(true);
    // A drop-down or a check box cannot be made read-only: they are off, showing their value.
    for (QWidget *choice : {static_cast<QWidget *>(m_trade), static_cast<QWidget *>(m_status),
             static_cast<QWidget *>(m_priority), static_cast<QWidget *>(m_currency)})
        choice->setEnabled(false);
    for (OptionalDateRow *date : {m_start, m_end}) {
        // With the box off, the user cannot switch between a date and "Not set"; the editor beside
        // it is made read-only separately.
        date->box()->setEnabled(false);
        date->dateEdit()->setReadOnly(true);
    }
    m_attachments->setEditable(false);
    offerCloseOnly();
}

WorkOrder WorkOrderEditSheet::built() const
{
    WorkOrder order = m_base;
    order.title = m_title->text();
    order.trade = chosen<WorkOrderTrade>(m_trade);
    order.contractor = m_contractor->text();
    order.description = m_description->toPlainText();
    order.status = chosen<WorkOrderStatus>(m_status);
    order.priority = chosen<WorkOrderPriority>(m_priority);
    order.quotedCost = m_quoted->value();
    order.actualCost = m_actual->value();
    order.currency = m_currency->currentText();
    order.startDate = m_start->value();
    order.completionDate = m_end->value();
    order.photoPaths = m_attachments->photoPaths();
    order.documentPaths = m_attachments->documentPaths();
    order.notes = m_notes->toPlainText();
    return order;
}

void WorkOrderEditSheet::confirm()
{
    // The confirm button is hidden in a read-only sheet, and this guard also keeps any other call
    // to confirm() from saving.
    if (m_readOnly)
        return;
    const WorkOrder order = built();
    if (m_onSave)
        m_onSave(order);
    accept();
}

// --- punch list ------------------------------------------------------------------------------------

PunchListEditSheet::PunchListEditSheet(AppViewModel &vm, const PunchListItem &item, QStringList crewNames, bool isNew,
    OnSave onSave, QWidget *parent)
    : YardSheet(isNew ? u"New Punch List Item"_s : u"Edit Punch List Item"_s, u"Save Changes"_s, QSize(520, 640),
          parent),
      m_base(item), m_onSave(std::move(onSave))
{
    setObjectName(u"punchListEditSheet"_s);
    m_title = textField(u"Describe the issue"_s, m_base.title);
    m_title->setObjectName(u"punchItemTitle"_s);
    form()->addWidget(captioned(u"Title *"_s, m_title));
    m_description = textEditor(u"Additional details…"_s, m_base.description, 70);
    form()->addWidget(RecordFormParts::descriptionEditorField(m_description));

    m_assignee = new QComboBox;
    // What gets saved is the row's data, not its text: "Unassigned" carries an empty string, so
    // choosing it clears the assignee.
    m_assignee->addItem(u"Unassigned"_s, QString());
    if (!crewNames.isEmpty())
        m_assignee->insertSeparator(1);
    for (const QString &name : std::as_const(crewNames))
        FormControls::textPickerRow(m_assignee, name);
    // An assignee who is not in the crew list gets an extra row. Otherwise findData would return
    // -1, no row would be chosen, and saving any other change would silently clear the assignment.
    if (!m_base.assignedTo.isEmpty() && m_assignee->findData(m_base.assignedTo) < 0)
        FormControls::textPickerRow(m_assignee, m_base.assignedTo);
    m_assignee->setCurrentIndex(m_assignee->findData(m_base.assignedTo));
    m_trade = enumPicker(m_base.trade);
    m_priority = enumPicker(m_base.priority);
    form()->addLayout(row({captioned(u"Assigned To"_s, m_assignee), captioned(u"Trade"_s, m_trade),
        captioned(u"Priority"_s, m_priority)}));

    m_resolved = new QCheckBox(u"Mark as Resolved"_s);
    m_resolved->setChecked(m_base.isResolved);
    ui::setTextStyle(m_resolved, Text::body);
    form()->addWidget(m_resolved);
    m_resolution = textEditor(u"How was this resolved?"_s, m_base.resolvedNotes, 60);
    m_resolutionBlock = captioned(u"Resolution Notes"_s, m_resolution);
    form()->addWidget(m_resolutionBlock);
    // The box was ticked before its signal is connected below, so the first state has to be set by
    // hand. Hiding the block does not clear it: notes already typed stay in the editor and built()
    // still saves them.
    m_resolutionBlock->setVisible(m_base.isResolved);
    connect(m_resolved, &QCheckBox::toggled, m_resolutionBlock, &QWidget::setVisible);

    m_attachments = new YardAttachmentsSection(u"Photos & Documents"_s, vm.currentStorageUserKey(), m_base.id,
        {u"yard_photos"_s, u"yard_docs"_s}, vm.attachments());
    m_attachments->setPhotoPaths(m_base.photoPaths);
    m_attachments->setDocumentPaths(m_base.documentPaths);
    form()->addWidget(m_attachments);
    form()->addStretch(1);
    requireTitle(m_title);
}

PunchListItem PunchListEditSheet::built() const
{
    PunchListItem item = m_base;
    item.title = m_title->text();
    item.description = m_description->toPlainText();
    item.assignedTo = m_assignee->currentData().toString();
    item.trade = chosen<WorkOrderTrade>(m_trade);
    item.priority = chosen<PunchListPriority>(m_priority);
    item.isResolved = m_resolved->isChecked();
    // The resolution date follows the box. Unticked, it is cleared; ticked without a date, it
    // becomes the present moment; ticked with one, it stays. An item resolved on 3 May and edited
    // on 10 May keeps 3 May, even if the box was unticked and ticked again before saving, because
    // the date comes from m_base. Once saved as unresolved, it gets a new date the next time it is
    // resolved.
    if (!item.isResolved)
        item.resolvedDate.reset();
    else if (!item.resolvedDate)
        item.resolvedDate = Clock::now();
    item.resolvedNotes = m_resolution->toPlainText();
    item.photoPaths = m_attachments->photoPaths();
    item.documentPaths = m_attachments->documentPaths();
    return item;
}

void PunchListEditSheet::confirm()
{
    // The item is built once, at this point, so a resolution date set by built() is the moment of
    // saving, not the moment the box was ticked.
    const PunchListItem item = built();
    if (m_onSave)
        m_onSave(item);
    accept();
}
