/*
 * Turns a form into one record-book entry, for a new entry or an edited one. The record type
 * decides the caption and the presets of the operation, and the operation's text field is what
 * counts: picking a preset writes into it, and each change of its text selects the matching
 * preset. setRecordType() keeps the type, picker, caption and presets together, and it needs the
 * widgets built first. canSave() and record() trim the operation in the same way, and store()
 * either adds the record or merges it into the stored entry.
 */
#include "features/marpol_gmdss/AddMarpolRecordView.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/SheetRights.h"
#include "features/marpol_gmdss/MarpolLog.h"
#include "model/Clock.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {
// Spaces, tabs and the other space characters at both ends; line breaks stay.
QString trimSpaces(const QString &text)
{
    // For " \tBilge  " start stops at 2 and end at 7, which leaves the 5 characters "Bilge". With
    // nothing but blanks start reaches the end, the second loop does not run, and the result is
    // empty.
    const auto isSpace = [](QChar c) { return c.category() == QChar::Separator_Space || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpace(text[start]))
        ++start;
    while (end > start && isSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QLineEdit *field(const QString &placeholder, const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(placeholder);
    edit->setObjectName(name);
    return edit;
}
} // namespace

// Each list ends in "Other". The strings are both what the picker shows and what is saved as the
// operation, so a reworded preset no longer matches entries saved with the old wording; those then
// show as custom text.
QStringList AddMarpolRecordView::operationPresets(MarpolRecordType type)
{
    switch (type) {
    case MarpolRecordType::oilRecordBook:
        return {u"Ballasting/deballasting of fuel tanks"_s, u"Discharge of bilge water"_s, u"Bunkering of fuel/oil"_s,
            u"Disposal of oil residue (sludge)"_s, u"Accidental discharge"_s, u"Other"_s};
    case MarpolRecordType::garbageRecordBook:
        return {u"Plastics"_s, u"Food waste"_s, u"Domestic waste"_s, u"Cooking oil"_s, u"Incinerator ash"_s,
            u"Operational waste"_s, u"Fishing gear"_s, u"E-waste"_s, u"Other"_s};
    case MarpolRecordType::portReceptionReceipt:
        // Leaves the switch for the list below it, which also serves a value outside the three
        // cases.
        break;
    }
    return {u"Oily waste/sludge"_s, u"Garbage — mixed"_s, u"Garbage — plastics"_s, u"Sewage"_s, u"Other"_s};
}

AddMarpolRecordView::AddMarpolRecordView(AppViewModel &vm, std::optional<MarpolRecord> editing, QWidget *parent)
    : LogEntrySheet(vm, editing ? u"Edit MARPOL Entry"_s : u"Log MARPOL Entry"_s, editing ? u"Save"_s : u"Log Entry"_s,
        QSize(540, 680), parent),
      m_editing(std::move(editing))
{
    SheetRights::follow(saveButton(), vm, AppTabPermissionKey::marpol, m_editing.has_value());
    const auto sideBySide = [this](QWidget *left, QWidget *right) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(left, 1);
        row->addWidget(right, 1);
        form()->addLayout(row);
    };

    m_recordType = new QComboBox;
    m_recordType->setObjectName(u"recordType"_s);
    for (const MarpolRecordType type : allCases<MarpolRecordType>())
        m_recordType->addItem(ui::symbolIcon(MarpolLog::typeSymbol(type), ColorRole::text), rawValue(type));
    // activated comes from the user's choice and not from setCurrentIndex(), so setRecordType()
    // can set this picker without being called again.
    connect(m_recordType, &QComboBox::activated, this,
        [this](int index) { setRecordType(allCases<MarpolRecordType>().value(index)); });
    form()->addWidget(section(u"Record Type"_s, {m_recordType}));
    form()->addWidget(section(u"Date"_s, {datePicker()}));

    m_presets = new QComboBox;
    m_presets->setObjectName(u"presets"_s);
    m_operation = field(u"Or type a custom description"_s, u"operation"_s);
    // Row 0 is "Select…", so choosing it empties the operation; a later row copies its text into
    // the field.
    connect(m_presets, &QComboBox::activated, this, [this](int index) {
        m_operation->setText(index > 0 ? m_presets->itemText(index) : QString());
    });
    // An unknown text gives -1 from findText(), which leaves the picker without a selection. In
    // the oil record book "Other" selects row 6, after "Select…" and five other presets, while
    // "Tank cleaning" gives -1.
    connect(m_operation, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The picker shows the preset the text names, or nothing.
        const int found = text.isEmpty() ? 0 : m_presets->findText(text, Qt::MatchExactly);
        m_presets->setCurrentIndex(found);
        refreshSave();
    });
    // The caption label comes back through the last argument. setRecordType() writes to it, so it
    // may be called only after this line.
    form()->addWidget(section(u"Operation"_s, {m_presets, m_operation}, {}, &m_operationCaption));

    m_quantity = field(u"e.g. 50 L, 2 bags, 1.2 m³"_s, u"quantity"_s);
    m_disposal = new QComboBox;
    m_disposal->setObjectName(u"disposal"_s);
    for (const MarpolDisposalMethod method : allCases<MarpolDisposalMethod>())
        m_disposal->addItem(rawValue(method));
    m_disposal->setCurrentIndex(int(MarpolDisposalMethod::portReceptionFacility));
    sideBySide(section(u"Quantity"_s, {m_quantity}), section(u"Disposal Method"_s, {m_disposal}));
    m_port = field(u"e.g. Port Everglades, FL"_s, u"port"_s);
    m_receipt = field(u"Reference / receipt number"_s, u"receipt"_s);
    sideBySide(section(u"Port / Location"_s, {m_port}), section(u"Receipt # (if applicable)"_s, {m_receipt}));
    m_latitude = field(u"e.g. 25.7617 N"_s, u"latitude"_s);
    m_longitude = field(u"e.g. 80.1918 W"_s, u"longitude"_s);
    sideBySide(section(u"Latitude (if at sea)"_s, {m_latitude}), section(u"Longitude (if at sea)"_s, {m_longitude}));
    m_signedBy = field(u"Officer name/rank"_s, u"signedBy"_s);
    form()->addWidget(section(u"Signed By"_s, {m_signedBy}));
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(u"notes"_s);
    m_notes->setMinimumHeight(60);
    form()->addWidget(section(u"Notes"_s, {m_notes}));
    form()->addStretch(1);

    // The type comes before the operation, so the presets are already those of the entry's type
    // when setText() looks for a match.
    if (m_editing) {
        const MarpolRecord &r = *m_editing;
        setDate(r.date);
        setRecordType(r.recordType);
        m_operation->setText(r.operationCategory);
        m_quantity->setText(r.quantity);
        m_disposal->setCurrentIndex(int(r.disposalMethod));
        m_port->setText(r.port);
        m_latitude->setText(r.latitude);
        m_longitude->setText(r.longitude);
        m_receipt->setText(r.receiptNumber);
        m_signedBy->setText(r.signedBy);
        m_notes->setPlainText(r.notes);
    } else {
        // The type equals the default of m_type and so counts as unchanged, but the call is still
        // needed to set the caption and fill the presets.
        setRecordType(MarpolRecordType::oilRecordBook);
    }
    // Setting an empty field to an empty text emits no textChanged, so the save button is brought
    // up to date here in any case.
    refreshSave();
}

// The comparison has to come before m_type is overwritten. When a new entry moves from oil to
// garbage, the presets are refilled and the operation is then emptied, which puts the picker back
// on "Select…" through textChanged.
void AddMarpolRecordView::setRecordType(MarpolRecordType type)
{
    const bool changed = type != m_type;
    m_type = type;
    m_recordType->setCurrentIndex(int(type));
    m_operationCaption->setText(type == MarpolRecordType::oilRecordBook ? u"Operation"_s : u"Category"_s);
    fillPresets();
    // A new entry starts its operation afresh with its type; an edited one keeps its text.
    if (changed && !m_editing)
        m_operation->clear();
}

void AddMarpolRecordView::fillPresets()
{
    // Clearing and refilling moves the current row several times; the blocker keeps those passing
    // states from anyone listening to the picker.
    const QSignalBlocker quiet(m_presets);
    m_presets->clear();
    m_presets->addItem(u"Select…"_s);
    m_presets->addItems(operationPresets(m_type));
    // The text field outlives the refill, so the selection is worked out from it again: row 0 for
    // no text, -1 for a text that is not among the new presets.
    const int found = m_operation->text().isEmpty() ? 0 : m_presets->findText(m_operation->text(), Qt::MatchExactly);
    m_presets->setCurrentIndex(found);
}

// Adds to the base's conditions that the operation is not blank: "   " trims to nothing and keeps
// the entry from being saved.
bool AddMarpolRecordView::canSave() const
{
    return LogEntrySheet::canSave() && !trimSpaces(m_operation->text()).isEmpty();
}

// An edited entry starts as a copy and so keeps its vessel and creation time, whichever vessel is
// selected now. A new one takes the selected vessel, or a null id if there is none.
MarpolRecord AddMarpolRecordView::record() const
{
    MarpolRecord r;
    if (m_editing) {
        r = *m_editing;
    } else {
        r.vesselID = m_vm.selectedVesselID().value_or(QUuid());
        r.createdAt = Clock::now();
    }
    r.recordType = m_type;
    r.date = date();
    r.disposalMethod = allCases<MarpolDisposalMethod>().value(m_disposal->currentIndex());
    // Trimmed as in canSave(), so what is stored is the text that was checked. The other texts are
    // stored as typed.
    r.operationCategory = trimSpaces(m_operation->text());
    r.quantity = m_quantity->text();
    r.port = m_port->text();
    r.latitude = m_latitude->text();
    r.longitude = m_longitude->text();
    r.receiptNumber = m_receipt->text();
    r.signedBy = m_signedBy->text();
    r.notes = m_notes->toPlainText();
    return r;
}

// The merge gets three versions: the collection as it is now, the entry as it was opened, and the
// entry as the form reads. Without a result nothing is updated.
void AddMarpolRecordView::store()
{
    if (!m_editing) {
        m_vm.addMarpolRecord(record());
        return;
    }
    // Only the fields changed here go onto the entry as stored now; an entry deleted meanwhile
    // stays deleted.
    if (const std::optional<MarpolRecord> saved
        = RecordEdits::ontoStored(m_vm.collection<MarpolRecord>(), *m_editing, record()))
        m_vm.updateMarpolRecord(*saved);
}
