/*
 * Builds the form that adds or edits one equipment item and turns it back into a stored record.
 * The constructor builds the header and body, lets load() copy an edited item into the controls,
 * and only then runs the refresh methods that bring the Save button, the critical card and the
 * linked documents in line. Text, switches and the system stay in their widgets until builtItem()
 * reads them; the warranty dates and linked ids live in members that the controls write to
 * directly. save() passes the built item to the store's equipment collection, and changes to the
 * ship documents rebuild the linked rows and the link menu while the sheet is open.
 */
#include "features/equipment_documents/AddEquipmentView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/Captioned.h"
#include "app/widgets/RecordFormSheet.h"
#include "app/widgets/SheetRights.h"
#include "model/Clock.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/AttachmentOpener.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

using RecordFormSheet::notesEditor;
using RecordFormSheet::sectionTitle;

// A control under its caption, as the form's columns show them.
QWidget *labeled(const QString &label, QWidget *control, QWidget *parent = nullptr)
{
    return captioned(label, control, parent);
}

// A linked document: category symbol, name, category (and "no file attached"), the open arrow
// and the unlink button. A click on the row opens the file when there is one.
class LinkedDocumentRow : public ui::Card {
public:
    // Both callbacks are taken by value and moved, so the row owns them and doesn't depend on the
    // caller's variables. Whether the document has an attachment is read once here; a document
    // that gains a file later gets a new row through refreshDocuments(), not an update of this
    // one.
    LinkedDocumentRow(
        const ShipDocument &document, std::function<void()> open, std::function<void()> unlink, QWidget *parent)
        : ui::Card(parent), m_open(std::move(open)), m_hasFile(document.hasAttachment())
    {
        setObjectName(u"linkedDocumentRow"_s);
        setFill(ui::Ink(Tint::gray).withAlpha(0.06));
        setOutline(std::nullopt);
        setRadius(6);
        setCursor(m_hasFile ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setToolTip(m_hasFile ? u"Click to open the document file"_s : u"No file attached to this document"_s);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(10);
        auto *symbol = new ui::SymbolLabel(icon(document.category), 13, ColorRole::accentText, this);
        symbol->setFixedWidth(18);
        row->addWidget(symbol);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(
            new ui::Label(AddEquipmentView::displayName(document), Text::subheadline.medium(), ColorRole::text, this));
        texts->addWidget(new ui::Label(rawValue(document.category) + (m_hasFile ? QString() : u" · no file attached"_s),
            Text::caption, ColorRole::secondaryText, this));
        row->addLayout(texts, 1);
        if (m_hasFile)
            row->addWidget(new ui::SymbolLabel(
                u"arrow.up.right.square"_s, 11, ui::Ink(ColorRole::secondaryText).withAlpha(0.6), this));
        auto *remove
            = new ui::SymbolButton(u"minus.circle.fill"_s, 14, ui::Ink(ColorRole::secondaryText).withAlpha(0.7), this);
        remove->setObjectName(u"unlinkDocument"_s);
        remove->setToolTip(u"Unlink this document from the equipment"_s);
        // The callback ends up destroying this row and the button that is still emitting the
        // signal, so whoever supplies it must put that work off until the click has been handled.
        connect(remove, &QToolButton::clicked, this, std::move(unlink));
        row->addWidget(remove);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must land inside the row, so a user can press, drag away and let go without
        // opening anything. A row without a file ignores the click.
        if (event->button() == Qt::LeftButton && m_hasFile && rect().contains(event->position().toPoint()))
            m_open();
    }

private:
    std::function<void()> m_open;
    bool m_hasFile;
};

// The date a date-only picker shows for a value (today when there is none).
QDate pickerDate(const std::optional<QDateTime> &value)
{
    // The conversion to the clock's zone comes before the date is taken, because the same moment
    // can fall on two days: 23:30 UTC on 1 January is 2 January in a zone two hours ahead.
    return (value ? *value : Clock::now()).toTimeZone(Clock::timeZone()).date();
}

} // namespace

// The order matters: load() and the refresh methods write to widgets that buildHeader() and
// buildBody() create. The text connection is made after load(), so filling the component field
// doesn't trigger it, and the closing refresh calls set the first state for new and edited items
// alike.
AddEquipmentView::AddEquipmentView(
    AppViewModel &vm, std::optional<EquipmentItem> editing, std::function<void()> onViewHistory, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_editing(std::move(editing)), m_onViewHistory(std::move(onViewHistory))
{
    setObjectName(u"addEquipmentView"_s);
    setWindowTitle(isEditing() ? u"Edit Equipment"_s : u"Add Equipment"_s);
    setFixedSize(560, 720);
    // The vessel is fixed when the sheet opens: an edit keeps its own, a new item the selected one.
    m_vessel = m_editing ? std::optional(m_editing->vesselID) : vm.selectedVesselID();

    QWidget *header = buildHeader();
    QWidget *body = buildBody();
    RecordFormSheet::stack(this, header, body);

    load();
    connect(m_component, &QLineEdit::textChanged, this, [this] { refreshSave(); });
    // Documents can be added, renamed or deleted while the sheet is open, so each change to the
    // collection rebuilds the rows and the menu from the store. The linked ids themselves are left
    // alone.
    connect(&vm.collection<ShipDocument>(), &RecordListModelBase::recordsChanged, this, [this] { refreshDocuments(); });
    // Only a new item's document list depends on the current selection; an edit reads its vessel
    // from m_editing, so a change of selection has no effect on its list.
    if (!m_editing)
        connect(&vm, &AppViewModel::selectedVesselIDChanged, this, [this] { refreshDocuments(); });
    refreshSave();
    refreshCritical();
    refreshDocuments();
}

// The history button exists only for an edit, so m_history stays null for a new item and callers
// of historyButton() must allow for that.
QWidget *AddEquipmentView::buildHeader()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    ui::SheetHeader *header = RecordFormSheet::header(this, isEditing() ? u"Edit Equipment"_s : u"Add Equipment"_s,
        isEditing() ? u"Save"_s : u"Add"_s, isEditing() ? u"pencil.circle.fill"_s : u"plus.circle.fill"_s,
        vessel ? vessel->name : QString());

    if (isEditing()) {
        m_history = new ui::PillButton(u"Service History"_s, ColorRole::text, ui::Fill::bordered, header);
        m_history->setObjectName(u"equipmentServiceHistory"_s);
        m_history->setSymbol(u"clock.arrow.circlepath"_s, 12);
        m_history->setToolTip(u"Close this dialog and open service history for this equipment"_s);
        connect(m_history, &QPushButton::clicked, this, [this] {
            // The callback is copied to a local before reject(), since closing may lead the owner
            // to destroy the sheet and its members with it. After reject() only the local is used.
            // The sheet is therefore already closed when the history callback runs, and unsaved
            // changes are dropped.
            const std::function<void()> history = m_onViewHistory;
            reject();
            if (history)
                history();
        });
        header->addAccessory(m_history);
    }
    header->cancelButton()->setObjectName(u"equipmentCancel"_s);
    m_save = header->confirmButton();
    m_save->setObjectName(u"equipmentSave"_s);
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::equipment, isEditing());
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    return header;
}

QWidget *AddEquipmentView::labeledField(const QString &label, const QString &placeholder, QLineEdit **field)
{
    *field = RecordFormSheet::lineField(label, placeholder);
    return labeled(label, *field);
}

// Builds one switchable date and ties it to the optional that date points to, which must outlive
// the returned widget; buildBody() passes members of the sheet. The created controls are handed
// back through the pointer arguments, which are filled before the connections below copy them.
QWidget *AddEquipmentView::dateColumn(
    const QString &label, QCheckBox **toggle, QDateEdit **picker, ui::Label **notSet, std::optional<QDateTime> *date)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(new ui::Label(label, Text::subheadline.medium(), ColorRole::secondaryText, box));
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    *toggle = new QCheckBox(box);
    (*toggle)->setAccessibleName(label);
    line->addWidget(*toggle);
    *picker = new QDateEdit(box);
    (*picker)->setCalendarPopup(true);
    (*picker)->setAccessibleName(label);
    line->addWidget(*picker);
    *notSet = new ui::Label(u"Not set"_s, Text::subheadline, ColorRole::secondaryText, box);
    line->addWidget(*notSet);
    line->addStretch();
    column->addLayout(line);

    // Local copies of the pointers are captured by the lambda instead of the arguments, which
    // point at the caller's variables and are gone from scope once this method returns.
    QCheckBox *flag = *toggle;
    QDateEdit *edit = *picker;
    ui::Label *placeholder = *notSet;
    const auto show = [flag, edit, placeholder, date] {
        // Switching off only hides the date; switching on again shows the one held before.
        edit->setVisible(flag->isChecked());
        placeholder->setVisible(!flag->isChecked());
        // Without the blocker, setDate() would emit userDateChanged and the handler below would
        // store the displayed day as if the user had picked it. An empty value shows today but
        // must stay empty, so that builtItem() can still tell that no date was chosen.
        const QSignalBlocker blocker(edit);
        edit->setDate(pickerDate(*date));
    };
    connect(flag, &QCheckBox::toggled, box, show);
    // Only the day is replaced; the time of day comes from the held value, or from now when there
    // is none. A value of 5 March 14:30 with 9 March picked becomes 9 March 14:30, in the clock's
    // zone.
    connect(edit, &QDateEdit::userDateChanged, box, [date](const QDate &picked) {
        const QDateTime base = (*date ? **date : Clock::now()).toTimeZone(Clock::timeZone());
        *date = QDateTime(picked, base.time(), Clock::timeZone());
    });
    // Sets the first state by hand, because toggled fires only on a change and the box starts
    // unchecked: the picker is hidden and "Not set" is shown.
    show();
    return box;
}

// Creates every control that load(), builtItem() and the refresh methods use, so it has to run
// before them. The label "Component *" marks the one field that canSave() requires.
QWidget *AddEquipmentView::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    const auto pair = [](QWidget *left, QWidget *right) {
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(left, 1);
        row->addWidget(right, 1);
        return row;
    };

    column->addWidget(sectionTitle(u"Component Information"_s, body));
    column->addLayout(pair(labeledField(u"Component *"_s, u"e.g. Main Engine"_s, &m_component),
        labeledField(u"Make / Manufacturer"_s, u"e.g. Caterpillar"_s, &m_make)));
    column->addLayout(pair(labeledField(u"Model"_s, u"e.g. C18 ACERT"_s, &m_model),
        labeledField(u"Serial Number"_s, u"e.g. CAT-2019-00421"_s, &m_serial)));

    // Entries follow the order of allCases, so a system's position in that list is also its index
    // in the box; load() relies on this. The value is stored as item data too, and builtItem()
    // reads that data rather than the index or the visible text.
    m_system = new QComboBox;
    m_system->setObjectName(u"equipmentSystem"_s);
    m_system->setAccessibleName(u"System"_s);
    for (EquipmentSystem system : allCases<EquipmentSystem>())
        m_system->addItem(ui::symbolIcon(icon(system)), rawValue(system), QVariant::fromValue(int(system)));
    // A new item starts in "Other"; an edit loads its own system.
    m_system->setCurrentIndex(int(allCases<EquipmentSystem>().indexOf(EquipmentSystem::other)));
    QWidget *systemBox = labeled(u"System"_s, m_system, body);
    column->addLayout(pair(systemBox, labeledField(u"Year Installed"_s, u"e.g. 2019"_s, &m_year)));
    column->addWidget(labeledField(u"Location on Vessel"_s, u"e.g. Engine room, port side"_s, &m_location));

    column->addWidget(sectionTitle(u"Classification"_s, body));
    auto *criticalCard = new ui::Card(body);
    criticalCard->setRadius(8);
    // Kept as a plain QWidget pointer, while refreshCritical() casts it back to ui::Card. Anything
    // assigned here must therefore be a card.
    m_criticalBox = criticalCard;
    auto *criticalRow = new QHBoxLayout(criticalCard);
    criticalRow->setContentsMargins(12, 12, 12, 12);
    criticalRow->setSpacing(8);
    m_critical = new QCheckBox(criticalCard);
    m_critical->setObjectName(u"equipmentCriticalSwitch"_s);
    m_critical->setAccessibleName(u"Critical Component"_s);
    criticalRow->addWidget(m_critical);
    auto *criticalSymbol
        = new ui::SymbolLabel(u"exclamationmark.triangle"_s, 14, ColorRole::secondaryText, criticalCard);
    criticalSymbol->setObjectName(u"criticalSymbol"_s);
    criticalRow->addWidget(criticalSymbol);
    auto *criticalTexts = new QVBoxLayout;
    criticalTexts->setSpacing(2);
    criticalTexts->addWidget(
        new ui::Label(u"Critical Component"_s, Text::body.medium(), ColorRole::text, criticalCard));
    criticalTexts->addWidget(new ui::Label(u"Flags this as safety-critical or operationally essential"_s,
        Text::footnote, ColorRole::secondaryText, criticalCard));
    criticalRow->addLayout(criticalTexts, 1);
    connect(m_critical, &QCheckBox::toggled, this, [this] { refreshCritical(); });
    column->addWidget(criticalCard);

    column->addWidget(sectionTitle(u"Notes"_s, body));
    m_notes = notesEditor(u"Additional notes about this component…"_s, 80, body);
    m_notes->setObjectName(u"equipmentNotes"_s);
    column->addWidget(m_notes);

    column->addWidget(sectionTitle(u"Warranty"_s, body));
    // The addresses of m_warrantyStart and m_warrantyExpiry go into the columns' handlers, so a
    // picked date lands in the member at once and builtItem() needs no look at the pickers.
    column->addLayout(pair(dateColumn(u"Start Date"_s, &m_hasStart, &m_start, &m_startNotSet, &m_warrantyStart),
        dateColumn(u"Expiry Date"_s, &m_hasExpiry, &m_expiry, &m_expiryNotSet, &m_warrantyExpiry)));
    m_warrantyNotes = notesEditor(u"Warranty provider, claim process, reference numbers…"_s, 60, body);
    m_warrantyNotes->setObjectName(u"equipmentWarrantyNotes"_s);
    column->addWidget(m_warrantyNotes);

    auto *documents = new QVBoxLayout;
    documents->setSpacing(8);
    auto *documentsHeader = new QHBoxLayout;
    documentsHeader->addWidget(sectionTitle(u"Linked Documents"_s, body));
    documentsHeader->addStretch();
    m_linkMenu = new QToolButton(body);
    m_linkMenu->setObjectName(u"linkDocumentMenu"_s);
    m_linkMenu->setText(u"Link Document"_s);
    m_linkMenu->setIcon(ui::symbolIcon(u"plus"_s, ColorRole::accentText));
    m_linkMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_linkMenu->setPopupMode(QToolButton::InstantPopup);
    m_linkMenu->setAutoRaise(true);
    ui::setTextStyle(m_linkMenu, Text::footnote);
    // The menu is created once and stays with the button; refreshDocuments() clears and refills
    // its entries each time instead of replacing it.
    m_linkMenu->setMenu(new QMenu(m_linkMenu));
    documentsHeader->addWidget(m_linkMenu);
    documents->addLayout(documentsHeader);
    m_documentRows = new QVBoxLayout;
    m_documentRows->setSpacing(8);
    documents->addLayout(m_documentRows);
    column->addLayout(documents);
    column->addStretch();
    return body;
}

// A new item returns at once and keeps the defaults set by buildBody().
void AddEquipmentView::load()
{
    if (!m_editing)
        return;
    const EquipmentItem &item = *m_editing;
    m_component->setText(item.component);
    m_make->setText(item.make);
    m_model->setText(item.model);
    m_serial->setText(item.serialNumber);
    m_system->setCurrentIndex(int(allCases<EquipmentSystem>().indexOf(item.system)));
    m_critical->setChecked(item.isCritical);
    m_year->setText(item.yearInstalled);
    // The dates must be in the members before the switches are set below. Checking a switch emits
    // toggled, whose handler shows the picker with whatever the member holds at that moment; in
    // the other order the picker would show today instead of the stored day.
    m_warrantyStart = item.warrantyStart;
    m_warrantyExpiry = item.warrantyExpiry;
    m_warrantyNotes->setPlainText(item.warrantyNotes);
    m_hasStart->setChecked(item.warrantyStart.has_value());
    m_hasExpiry->setChecked(item.warrantyExpiry.has_value());
    m_location->setText(item.location);
    m_notes->setPlainText(item.notes);
    // Copies the ids as stored. Linking and unlinking change this copy, so cancelling the sheet
    // leaves the item's links as they were.
    m_linkedIDs = item.documentIDs;
}

// Moves two positions inwards until each meets another character, so blanks inside the text stay.
// " \tMain Engine " gives "Main Engine". For three blanks begin reaches 3, the second loop has
// nothing left to check, and the result is empty, which is how canSave() recognises a blank
// component.
QString AddEquipmentView::blankTrimmed(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString AddEquipmentView::displayName(const ShipDocument &document)
{
    return document.title.isEmpty() ? document.fileName : document.title;
}

bool AddEquipmentView::canSave() const
{
    return !blankTrimmed(m_component->text()).isEmpty();
}

// An edit starts from a copy of the item it was opened with, so fields without a control here,
// such as the id, vessel and purchase date, pass through unchanged. Only the component is trimmed;
// the other texts are taken exactly as typed.
EquipmentItem AddEquipmentView::builtItem() const
{
    EquipmentItem item;
    if (m_editing) {
        item = *m_editing;
    } else {
        // Without a vessel the item gets a null id. That is acceptable for a caller that only
        // looks at the result, since save() refuses a new item in that state.
        item.vesselID = m_vessel.value_or(QUuid());
        item.purchaseDate.reset();
        item.dateAdded = Clock::now();
    }
    item.component = blankTrimmed(m_component->text());
    item.make = m_make->text();
    item.model = m_model->text();
    item.serialNumber = m_serial->text();
    item.system = EquipmentSystem(m_system->currentData().toInt());
    item.isCritical = m_critical->isChecked();
    item.yearInstalled = m_year->text();
    // A switched-on date without a picked one is the moment of saving; switched off, none.
    const QDateTime now = Clock::now();
    // The switch decides, not the held date: a date picked and then switched off is not saved,
    // although the sheet still remembers it. Both dates share one reading of the clock, so two
    // switched-on dates without a pick come out identical.
    item.warrantyStart = m_hasStart->isChecked() ? std::optional(m_warrantyStart.value_or(now)) : std::nullopt;
    item.warrantyExpiry = m_hasExpiry->isChecked() ? std::optional(m_warrantyExpiry.value_or(now)) : std::nullopt;
    item.warrantyNotes = m_warrantyNotes->toPlainText();
    item.location = m_location->text();
    item.notes = m_notes->toPlainText();
    item.documentIDs = m_linkedIDs;
    return item;
}

// The check is repeated here because save() is public and can be called without the button, whose
// enabled state covers only the component text.
void AddEquipmentView::save()
{
    if (!canSave() || (!m_editing && !m_vessel))
        return;
    const EquipmentItem item = builtItem();
    RecordListModel<EquipmentItem> &equipment = m_vm.collection<EquipmentItem>();
    // Three versions meet here: m_editing as the sheet was opened, item as it stands in the form,
    // and the record now in the collection. m_editing has to stay unmodified while the sheet is
    // open, as it is the base for finding out what the user changed.
    if (m_editing) {
        // Only the fields changed here go onto the item as stored now; an item deleted meanwhile
        // stays deleted.
        if (const std::optional<EquipmentItem> saved = RecordEdits::ontoStored(equipment, *m_editing, item))
            equipment.update(*saved);
    } else {
        equipment.add(item);
    }
    accept();
}

// For a new item this follows the current selection, unlike m_vessel, which is read once in the
// constructor.
std::optional<QUuid> AddEquipmentView::documentsVessel() const
{
    return m_editing ? std::optional(m_editing->vesselID) : m_vm.selectedVesselID();
}

QList<ShipDocument> AddEquipmentView::vesselDocuments() const
{
    const std::optional<QUuid> vessel = documentsVessel();
    QList<ShipDocument> documents;
    for (const ShipDocument &document : m_vm.documents()) {
        if (!vessel || document.vesselID == *vessel)
            documents.append(document);
    }
    return documents;
}

// Rows follow the order of the documents in the store, not the order in which they were linked. An
// id with no matching document among the vessel's produces no row here, but stays in m_linkedIDs.
QList<ShipDocument> AddEquipmentView::linkedDocuments() const
{
    QList<ShipDocument> linked;
    for (const ShipDocument &document : vesselDocuments()) {
        if (m_linkedIDs.contains(document.id))
            linked.append(document);
    }
    return linked;
}

QList<ShipDocument> AddEquipmentView::unlinkedDocuments() const
{
    QList<ShipDocument> unlinked;
    for (const ShipDocument &document : vesselDocuments()) {
        if (!m_linkedIDs.contains(document.id))
            unlinked.append(document);
    }
    return unlinked;
}

void AddEquipmentView::linkDocument(const ShipDocument &document)
{
    // Appends without looking for the id first; the menu offers only documents from
    // unlinkedDocuments(), so a linked one can't be chosen there again. unlinkDocument() removes
    // every occurrence.
    m_linkedIDs.append(document.id);
    refreshDocuments();
}

void AddEquipmentView::unlinkDocument(const ShipDocument &document)
{
    m_linkedIDs.removeAll(document.id);
    refreshDocuments();
}

// Bytes held in the record come first, and the attachment store is asked only when there are none
// and a path is known. A missing result and an empty one are treated alike: beep, log and stop.
void AddEquipmentView::openLinkedDocument(const ShipDocument &document)
{
    std::optional<QByteArray> bytes = document.fileData;
    if (!bytes && !document.filePath.isEmpty())
        bytes = m_vm.attachments().loadAttachmentFile(
            document.filePath, u"ship_documents"_s, m_vm.currentStorageUserKey());
    const QString uid = document.id.toString(QUuid::WithoutBraces).toUpper();
    if (!bytes || bytes->isEmpty()) {
        QApplication::beep();
        qInfo().noquote() << u"⚠️ openLinkedDocument: no bytes for doc "_s + uid + u" — filePath='"_s
                + document.filePath + u"'"_s;
        return;
    }
    // The name falls back from the file name to the stored path and then to a fixed one, so
    // neither the opener nor the save panel gets an empty name.
    const QString name = !document.fileName.isEmpty() ? document.fileName
        : !document.filePath.isEmpty()                ? document.filePath
                                                      : u"document.bin"_s;
    QString error;
    switch (AttachmentOpener::open(*bytes, name, u"corvanta-doc-"_s + uid + u"-"_s, &error)) {
    case AttachmentOpener::Outcome::opened: return;
    case AttachmentOpener::Outcome::failed:
        qInfo().noquote() << u"⚠️ openLinkedDocument: failed writing temp file: "_s + error;
        QApplication::beep();
        return;
    case AttachmentOpener::Outcome::notOpenable: {
        // Never run a file of another kind: offer to save it instead.
        const QByteArray data = *bytes;
        // The destination may be chosen after the sheet is gone. The callback therefore owns its
        // copy of the bytes and can still write the file, while the guarded pointer is needed only
        // to show an error over the sheet.
        QPointer<AddEquipmentView> self(this);
        ExportFile::askForDestination(
            this, AttachmentOpener::plainName(name), QString(), [self, data](const QString &path) {
                if (const std::optional<QString> failure = ExportFile::writeAtomically(path, data); failure && self)
                    ExportFile::showWriteError(self, path, *failure);
            });
        return;
    }
    }
}

void AddEquipmentView::refreshSave()
{
    m_save->setEnabled(canSave());
}

void AddEquipmentView::refreshCritical()
{
    // The symbol is found by the object name set in buildBody(), so the two strings must stay the
    // same; if they differ, the card changes colour but its symbol does not.
    auto *card = static_cast<ui::Card *>(m_criticalBox);
    const bool on = m_critical->isChecked();
    card->setFill(on ? ui::Ink(Tint::red).withAlpha(0.06) : ui::Ink(ColorRole::surface));
    card->setOutline(on ? std::optional(ui::Ink(Tint::red).withAlpha(0.3)) : std::nullopt, 1);
    if (auto *symbol = card->findChild<ui::SymbolLabel *>(u"criticalSymbol"_s)) {
        symbol->setSymbol(on ? u"exclamationmark.triangle.fill"_s : u"exclamationmark.triangle"_s);
        symbol->setInk(on ? ui::Ink(Tint::red) : ui::Ink(ColorRole::secondaryText));
    }
}

// Rebuilds everything instead of patching single rows, so it can be called after any change to
// links, documents or vessel.
void AddEquipmentView::refreshDocuments()
{
    while (QLayoutItem *child = m_documentRows->takeAt(0)) {
        // Deleting a layout item doesn't delete the widget it holds, so the widget goes first,
        // while the item can still return it.
        delete child->widget();
        delete child;
    }
    const QList<ShipDocument> vessel = vesselDocuments();
    const QList<ShipDocument> linked = linkedDocuments();
    const QList<ShipDocument> unlinked = unlinkedDocuments();
    if (linked.isEmpty()) {
        auto *none = new ui::Label(
            u"No documents linked. Use the Link Document menu to attach service manuals, schematics, warranty papers, etc."_s,
            Text::footnote, ColorRole::secondaryText);
        none->setObjectName(u"noLinkedDocuments"_s);
        none->setWordWrap(true);
        none->setContentsMargins(0, 6, 0, 6);
        m_documentRows->addWidget(none);
    }
    for (const ShipDocument &document : linked) {
        // The row's callbacks hold a guarded pointer and their own copy of the document. The
        // unlink step runs from the event queue, by which time the row, its captures and even the
        // sheet may be gone, hence the second check inside the queued call.
        QPointer<AddEquipmentView> self(this);
        m_documentRows->addWidget(new LinkedDocumentRow(
            document,
            [self, document] {
                if (self)
                    self->openLinkedDocument(document);
            },
            [self, document] {
                // Deferred: the row that runs this is rebuilt by it.
                if (self)
                    QMetaObject::invokeMethod(
                        self.data(),
                        [self, document] {
                            if (self)
                                self->unlinkDocument(document);
                        },
                        Qt::QueuedConnection);
            },
            nullptr));
    }

    m_linkMenu->setToolTip(vessel.isEmpty()
            ? u"Add documents to the Ship Documents database first"_s
            : u"Link service manual, schematic, or other paperwork to this equipment"_s);
    QMenu *menu = m_linkMenu->menu();
    menu->clear();
    // With nothing left to link, a disabled entry gives the reason: no linked rows either means
    // the list is empty, otherwise every document is already linked. With two documents, one of
    // them linked, this entry is skipped and the other document is offered.
    if (unlinked.isEmpty()) {
        QAction *none
            = menu->addAction(linked.isEmpty() ? u"No documents on this vessel"_s : u"All documents are linked"_s);
        none->setEnabled(false);
    }
    for (const ShipDocument &document : unlinked) {
        menu->addAction(ui::symbolIcon(icon(document.category)), displayName(document), this,
            [this, document] { linkDocument(document); });
    }
}
