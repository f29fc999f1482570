/*
 * Builds the form that adds or edits a ship document, holds the attached file in memory while the
 * form is open, and changes the store only on save. The constructor builds the header and body,
 * copies an edited record into the fields with load(), then shows the file state with
 * refreshFile(). m_fileData, m_fileName, m_fileType and m_fileRemoved are the shared file state:
 * loading, choosing and removing change it, refreshFile() draws it, and builtDocument() turns it
 * into record fields. save() merges an edit onto the record as stored at that moment, and closes
 * the sheet unless the file write failed.
 */
#include "features/equipment_documents/AddDocumentView.h"

#include "app/ui/Card.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/Captioned.h"
#include "app/widgets/OpenPanel.h"
#include "app/widgets/PickedFile.h"
#include "app/widgets/RecordFormSheet.h"
#include "app/widgets/SheetRights.h"
#include "features/equipment_documents/AddEquipmentView.h"
#include "model/Clock.h"
#include "platform/AttachmentStore.h"
#include "store/AppViewModel.h"
#include "store/AttachmentWriteFailure.h"
#include "store/RecordEdits.h"
#include "store/ShipDocuments.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// load() and builtDocument() both pass this folder when reading the stored file. They must agree,
// or the unchanged-file comparison in builtDocument() would look in another place than load() did.
const QString documentsFolder = u"ship_documents"_s;

// The dashed drop-area look of "Click to attach a file": a button over the whole block.
class AttachArea : public QAbstractButton {
public:
    explicit AttachArea(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(u"documentAttachArea"_s);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(u"Click to attach a file"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 24, 12, 24);
        column->setSpacing(8);
        auto *symbol
            = new ui::SymbolLabel(u"arrow.up.doc.fill"_s, 28, ui::Ink(ColorRole::accentText).withAlpha(0.6), this);
        column->addWidget(symbol, 0, Qt::AlignHCenter);
        column->addWidget(new ui::Label(u"Click to attach a file"_s, Text::body.medium(), ColorRole::accentText, this),
            0, Qt::AlignHCenter);
        column->addWidget(new ui::Label(u"PDF, PNG, JPG, HEIC supported"_s, Text::footnote,
                              ColorRole::secondaryText, this),
            0, Qt::AlignHCenter);
        // The symbol and the labels let the mouse through, so the whole block acts as one button.
        // The loop has to come after the children are added, because it reaches only those that
        // exist by then.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // refreshFile() reads this hint to fix the height of the attachment block, so it has to follow
    // the layout's content and margins.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // QAbstractButton leaves painting to its subclasses, so the fill, the dashed border and the
    // focus ring are all drawn here.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = ui::Theme::of(this).color(ColorRole::accent);
        // The inset is half the 1.5 pen width, which keeps the stroke inside the widget: at a
        // width of 200 the outline runs from 0.75 to 199.25 and its stroke covers 0 to 200.
        const QRectF area = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.setBrush(ui::withAlpha(accent, underMouse() ? 0.08 : 0.04));
        QPen pen(ui::withAlpha(accent, 0.25), 1.5);
        // Dash lengths count in pen widths, so 4.0 at a width of 1.5 gives dashes and gaps of 6
        // pixels.
        pen.setDashPattern({4.0, 4.0});
        painter.setPen(pen);
        painter.drawRoundedRect(area, 10, 10);
        // Keyboard focus adds a solid, stronger line on the same outline, covering the dashes and
        // their gaps.
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(ui::withAlpha(accent, 0.6), 1.5));
            painter.drawRoundedRect(area, 10, 10);
        }
    }
    void enterEvent(QEnterEvent *event) override
    {
        // The fill depends on underMouse(), so entering and leaving must each ask for a repaint.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

} // namespace

AddDocumentView::AddDocumentView(AppViewModel &vm, std::optional<ShipDocument> editing, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_editing(std::move(editing))
{
    setObjectName(u"addDocumentView"_s);
    setWindowTitle(isEditing() ? u"Edit Document"_s : u"Add Document"_s);
    setFixedSize(580, 560);
    // The vessel is fixed when the sheet opens: an edit keeps its own, a new document the selected one.
    m_vessel = m_editing ? std::optional(m_editing->vesselID) : vm.selectedVesselID();
    // Both dates start at the same moment, so switching on a date the record lacks offers today.
    m_issueValue = Clock::now();
    m_expiryValue = m_issueValue;

    // The header creates m_save and the body creates the input fields. Both must exist before
    // load() and the connection below use them.
    QWidget *header = buildHeader();
    QWidget *body = buildBody();
    RecordFormSheet::stack(this, header, body);

    load();
    connect(m_title, &QLineEdit::textChanged, this, [this] { m_save->setEnabled(canSave()); });
    // load() fills the title before textChanged is connected, so the button's first state has to
    // be set by hand.
    m_save->setEnabled(canSave());
    refreshFile();
}

QWidget *AddDocumentView::buildHeader()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    ui::SheetHeader *header = RecordFormSheet::header(this, isEditing() ? u"Edit Document"_s : u"Add Document"_s,
        isEditing() ? u"Save"_s : u"Add"_s, isEditing() ? u"pencil.circle.fill"_s : u"plus.circle.fill"_s,
        vessel ? vessel->name : QString());
    header->cancelButton()->setObjectName(u"documentCancel"_s);
    m_save = header->confirmButton();
    m_save->setObjectName(u"documentSave"_s);
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::documents, isEditing());
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    return header;
}

namespace {

// A control under its caption, as the form's columns show them.
QWidget *labeled(const QString &label, QWidget *control, QWidget *parent = nullptr)
{
    return captioned(label, control, parent);
}

// Creates the field and hands it back through `field` before returning, so the caller can use the
// member in its next statement.
QWidget *labeledField(const QString &label, const QString &placeholder, QLineEdit **field)
{
    *field = RecordFormSheet::lineField(label, placeholder);
    return labeled(label, *field);
}

} // namespace

// Builds a switch with a date picker under it, both editing the date held at `value`. The handlers
// keep that pointer for as long as the box lives, so it must point to something that lasts as
// long, such as a member of the sheet.
QWidget *AddDocumentView::dateColumn(const QString &label, QCheckBox **toggle, QDateEdit **picker, QDateTime *value)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    *toggle = new QCheckBox(label, box);
    ui::setTextStyle(*toggle, Text::subheadline.medium());
    column->addWidget(*toggle);
    *picker = new QDateEdit(box);
    (*picker)->setCalendarPopup(true);
    (*picker)->setAccessibleName(label);
    (*picker)->setMinimumWidth(150);
    column->addWidget(*picker);
    column->addStretch();
    QDateEdit *edit = *picker;
    QCheckBox *flag = *toggle;
    // The picker edits the day; the time of day stays that of the held value.
    const auto show = [edit, flag, value] {
        // Switching the date off only hides the picker. The held value stays, so switching it on
        // again brings back the day picked before.
        edit->setVisible(flag->isChecked());
        // Without the blocker, setDate() would run the handler below and write the value back
        // while it is only being shown.
        const QSignalBlocker blocker(edit);
        edit->setDate(value->toTimeZone(Clock::timeZone()).date());
    };
    connect(flag, &QCheckBox::toggled, box, show);
    // With 5 March 14:30 held, picking 9 March stores 9 March 14:30 in the clock's time zone.
    connect(edit, &QDateEdit::userDateChanged, box, [value](const QDate &picked) {
        *value = QDateTime(picked, value->toTimeZone(Clock::timeZone()).time(), Clock::timeZone());
    });
    // toggled fires only on a change, so the first state, switch off and picker hidden, is applied
    // directly.
    show();
    return box;
}

QWidget *AddDocumentView::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    // The row has no parent widget of its own. Its widgets get the form as their parent when the
    // caller adds the row to the column.
    const auto pair = [](QWidget *left, QWidget *right, int spacing = 16) {
        auto *row = new QHBoxLayout;
        row->setSpacing(spacing);
        row->addWidget(left, 1);
        row->addWidget(right, 1);
        return row;
    };

    column->addWidget(RecordFormSheet::sectionTitle(u"Document Information"_s, body));
    m_category = new QComboBox;
    m_category->setObjectName(u"documentCategory"_s);
    m_category->setAccessibleName(u"Category"_s);
    for (DocumentCategory category : allCases<DocumentCategory>())
        m_category->addItem(ui::symbolIcon(icon(category)), rawValue(category), QVariant::fromValue(int(category)));
    // Items are added in the order of allCases, so a category's position there is also its index
    // in the box. load() relies on the same match, while builtDocument() reads the enum value kept
    // as item data.
    m_category->setCurrentIndex(int(allCases<DocumentCategory>().indexOf(DocumentCategory::other)));
    QWidget *categoryBox = labeled(u"Category"_s, m_category, body);
    column->addLayout(pair(labeledField(u"Title *"_s, u"e.g. USCG Documentation"_s, &m_title), categoryBox));
    m_title->setObjectName(u"documentTitle"_s);
    column->addLayout(pair(labeledField(u"Document / Permit Number"_s, u"e.g. 1234567"_s, &m_number),
        labeledField(u"Issuing Authority"_s, u"e.g. USCG, FWC"_s, &m_authority)));

    column->addWidget(RecordFormSheet::sectionTitle(u"Dates"_s, body));
    auto *dates = pair(dateColumn(u"Issue Date"_s, &m_hasIssue, &m_issue, &m_issueValue),
        dateColumn(u"Expiry Date"_s, &m_hasExpiry, &m_expiry, &m_expiryValue), 24);
    column->addLayout(dates);

    column->addWidget(RecordFormSheet::sectionTitle(u"Attached File"_s, body));
    column->addWidget(buildAttachment(body));

    column->addWidget(RecordFormSheet::sectionTitle(u"Notes"_s, body));
    m_notes = RecordFormSheet::notesEditor(u"Additional notes…"_s, 72, body);
    m_notes->setObjectName(u"documentNotes"_s);
    column->addWidget(m_notes);
    column->addStretch();
    return body;
}

// Stacks two pages, the card for an attached file and the area for choosing one, with the error
// line below. refreshFile() decides which page shows.
QWidget *AddDocumentView::buildAttachment(QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_attachment = new QStackedWidget(block);

    auto *card = new ui::Card(m_attachment);
    card->setObjectName(u"documentFileCard"_s);
    card->setFill(ui::Ink(ColorRole::accent).withAlpha(0.07));
    card->setOutline(ui::Ink(ColorRole::accent).withAlpha(0.2), 1);
    card->setRadius(8);
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(10, 10, 10, 10);
    cardRow->setSpacing(10);
    auto *symbol = new ui::SymbolLabel(u"doc.richtext.fill"_s, 20, ColorRole::accentText, card);
    symbol->setObjectName(u"documentFileSymbol"_s);
    cardRow->addWidget(symbol);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_cardName = new ui::Label(QString(), Text::body.medium(), ColorRole::text, card);
    m_cardName->setObjectName(u"documentFileName"_s);
    // File names are shown literally; with automatic format detection, a name containing tags
    // could be drawn as rich text.
    m_cardName->setTextFormat(Qt::PlainText);
    texts->addWidget(m_cardName);
    m_cardSize = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, card);
    m_cardSize->setObjectName(u"documentFileSize"_s);
    texts->addWidget(m_cardSize);
    cardRow->addLayout(texts, 1);
    auto *remove = new ui::SymbolButton(u"xmark.circle.fill"_s, 16, ColorRole::secondaryText, card);
    remove->setObjectName(u"documentRemoveFile"_s);
    remove->setToolTip(u"Remove file"_s);
    connect(remove, &QToolButton::clicked, this, [this] { removeFile(); });
    cardRow->addWidget(remove);
    m_fileCard = card;
    m_attachment->addWidget(card);

    auto *area = new AttachArea(m_attachment);
    connect(area, &QAbstractButton::clicked, this, [this] { chooseFile(); });
    m_attachArea = area;
    m_attachment->addWidget(area);
    column->addWidget(m_attachment);

    m_error = new ui::Label(QString(), Text::footnote, Tint::red, block);
    m_error->setObjectName(u"documentFileError"_s);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    return block;
}

void AddDocumentView::load()
{
    // A new document keeps the empty fields, the category `other` and both date switches off, as
    // the body set them up.
    if (!m_editing)
        return;
    const ShipDocument &document = *m_editing;
    m_title->setText(document.title);
    m_category->setCurrentIndex(int(allCases<DocumentCategory>().indexOf(document.category)));
    m_number->setText(document.documentNumber);
    m_authority->setText(document.issuingAuthority);
    m_notes->setPlainText(document.notes);
    m_fileName = document.fileName;
    m_fileType = document.fileType;
    // Bytes held on the record win over the stored file. A record can carry both after a failed
    // write, and then its bytes are the newer content.
    if (document.fileData && !document.fileData->isEmpty())
        m_fileData = document.fileData;
    else if (!document.filePath.isEmpty())
        m_fileData
            = m_vm.attachments().loadAttachmentFile(document.filePath, documentsFolder, m_vm.currentStorageUserKey());
    // The held values must be set before the switches below, because toggling a switch redraws its
    // picker from the held value.
    if (document.issueDate)
        m_issueValue = *document.issueDate;
    if (document.expiryDate)
        m_expiryValue = *document.expiryDate;
    // Setting the switches redraws the pickers with the record's days.
    m_hasIssue->setChecked(document.issueDate.has_value());
    m_hasExpiry->setChecked(document.expiryDate.has_value());
}

bool AddDocumentView::canSave() const
{
    // A title that is empty once trimmed keeps the button off. builtDocument() stores the same
    // trimmed text.
    return !AddEquipmentView::blankTrimmed(m_title->text()).isEmpty();
}

QString AddDocumentView::fileError() const
{
    // isHidden() reports only an explicit hide, so an error set before the sheet is on screen is
    // still returned.
    return m_error->isHidden() ? QString() : m_error->text();
}

QString AddDocumentView::sizeText(qint64 bytes)
{
    // Units are multiples of 1000 without decimals, so 2,400,000 bytes reads as 2 MB in an English
    // locale.
    return QLocale().formattedDataSize(bytes, 0, QLocale::DataSizeSIFormat);
}

void AddDocumentView::setFileError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

void AddDocumentView::chooseFile()
{
    // The pointer turns null if the sheet is destroyed before the panel answers, and the answer is
    // then dropped.
    QPointer<AddDocumentView> self(this);
    OpenPanel::askForFile(this, u"Choose a File"_s,
        u"Documents and images (*.pdf *.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff)"_s, [self](const QString &path) {
            if (self)
                self->acceptChosenFile(path);
        });
}

void AddDocumentView::acceptChosenFile(const QString &path)
{
    const PickedFile picked = PickedFile::read(path);
    // A failed read shows its error and leaves the file attached so far as it was.
    if (!picked.isRead()) {
        setFileError(picked.error);
        return;
    }
    setFileError(QString());
    // A file with no content attaches nothing.
    if (picked.bytes.isEmpty())
        return;
    m_fileData = picked.bytes;
    m_fileName = picked.fileName;
    // The type follows the last suffix in any letter case: `permit.v2.PDF` is a pdf, and every
    // other suffix counts as an image.
    m_fileType = QFileInfo(picked.fileName).suffix().toLower() == u"pdf"_s ? DocFileType::pdf : DocFileType::image;
    // Choosing a file after removing one turns the removal into a replacement.
    m_fileRemoved = false;
    refreshFile();
}

void AddDocumentView::removeFile()
{
    // Only the form's state changes here. The stored file is untouched until save(), so cancelling
    // keeps it.
    m_fileData.reset();
    m_fileName.clear();
    m_fileType = DocFileType::other;
    m_fileRemoved = true;
    refreshFile();
}

void AddDocumentView::refreshFile()
{
    const bool attached = hasFile();
    m_attachment->setCurrentWidget(attached ? m_fileCard : m_attachArea);
    // A stacked widget sizes itself for its largest page, so the height is fixed to the current
    // page; otherwise the small file card would take the room of the attach area.
    m_attachment->setFixedHeight(m_attachment->currentWidget()->sizeHint().height());
    if (!attached)
        return;
    m_cardName->setText(m_fileName);
    m_cardSize->setText(sizeText(m_fileData->size()));
    if (auto *symbol = m_fileCard->findChild<ui::SymbolLabel *>(u"documentFileSymbol"_s))
        symbol->setSymbol(m_fileType == DocFileType::pdf ? u"doc.richtext.fill"_s : u"photo.fill"_s);
}

// Turns the form into a record without storing it. An edit starts from a copy of the opened
// record, so properties the form does not show keep their values.
ShipDocument AddDocumentView::builtDocument() const
{
    ShipDocument document;
    if (m_editing) {
        document = *m_editing;
    } else {
        document.id = QUuid::createUuid();
        // The null id is only a filler: save() stops before building a document when there is no
        // vessel.
        document.vesselID = m_vessel.value_or(QUuid());
        document.dateAdded = Clock::now();
        document.category = DocumentCategory::other;
        document.fileType = DocFileType::other;
    }
    document.title = AddEquipmentView::blankTrimmed(m_title->text());
    document.category = DocumentCategory(m_category->currentData().toInt());
    document.documentNumber = m_number->text();
    document.issuingAuthority = m_authority->text();
    // The switch decides whether a date is stored. With it off the record gets no date, even
    // though the form still holds one.
    document.issueDate = m_hasIssue->isChecked() ? std::optional(m_issueValue) : std::nullopt;
    document.expiryDate = m_hasExpiry->isChecked() ? std::optional(m_expiryValue) : std::nullopt;
    document.notes = m_notes->toPlainText();
    document.fileName = m_fileName;
    document.fileType = m_fileType;

    if (m_editing && m_fileRemoved && !m_fileData) {
        // Removing the file detaches it; the store deletes what was stored for it.
        document.fileData.reset();
        document.filePath.clear();
        return document;
    }
    // No bytes and no removal means there was no file, or the stored one could not be loaded. An
    // edited record keeps its filePath here, so an unreadable file is not detached by changing the
    // title.
    if (!m_fileData)
        return document;
    // True only when the opened record had a path and no bytes. A record that still carries bytes
    // from a failed write skips the comparison, and its bytes are handed over again.
    const bool keptInStore = m_editing && !m_editing->fileData && !m_editing->filePath.isEmpty();
    if (keptInStore) {
        // An unchanged stored file is not handed over, so it is neither written nor uploaded again.
        const std::optional<QByteArray> stored = m_vm.attachments().loadAttachmentFile(
            m_editing->filePath, documentsFolder, m_vm.currentStorageUserKey());
        // The content decides, so choosing a file with the same bytes again also counts as
        // unchanged. If the stored file cannot be read, the form's bytes are handed over.
        if (stored && *stored == *m_fileData) {
            document.fileData.reset();
            return document;
        }
    }
    // filePath is left alone for a replaced file. An empty path is what save() takes as a removal.
    document.fileData = m_fileData;
    return document;
}

void AddDocumentView::save()
{
    if (!canSave() || !m_vessel)
        return;
    ShipDocument document = builtDocument();
    // The watch is set up before the store calls, because it is asked afterwards whether the file
    // write of this document failed.
    const AttachmentWriteWatch watch;
    if (!m_editing) {
        addShipDocument(m_vm, document);
    } else {
        // Only the fields changed here go onto the document as stored now (a file attached
        // meanwhile stays unless this form removed or replaced it); a document deleted meanwhile
        // stays deleted.
        RecordListModel<ShipDocument> &documents = m_vm.collection<ShipDocument>();
        const ShipDocument *stored = documents.find(m_editing->id);
        if (!stored) {
            accept();
            return;
        }
        const bool hadFile = !stored->filePath.isEmpty();
        // Three versions meet here: the record stored now, the record as opened, and the form. If
        // the notes changed elsewhere while this form changed the title, the result has the new
        // title and the other side's notes.
        document = RecordEdits::applied(*stored, *m_editing, document);
        // Detaching needs a path in the store and none in the merged record. A document that never
        // had a stored file takes the plain update, and so does a replaced file, whose path is
        // still set.
        if (hadFile && document.filePath.isEmpty())
            updateShipDocumentDetachingFile(m_vm, document);
        else
            updateShipDocument(m_vm, document);
    }
    if (const std::optional<QString> failure = watch.failureFor(document.id)) {
        // The store kept the record with the file's bytes and its earlier file. The sheet stays
        // open on that record, so that Save tries the write again instead of adding a copy.
        const auto stored = std::find_if(m_vm.documents().cbegin(), m_vm.documents().cend(),
            [&](const ShipDocument &d) { return d.id == document.id; });
        // From here the sheet edits the stored record, even if it began as a new document. The
        // next save therefore takes the update branch with the same id, and the bytes still on the
        // record make builtDocument() pass them on again.
        if (stored != m_vm.documents().cend())
            m_editing = *stored;
        m_save->setText(u"Save"_s);
        setFileError(u"Could not save file: "_s + *failure);
        return;
    }
    accept();
}
