/*
 * Builds a fixed-size dialog around one ShipDocument: a header above a splitter with a details
 * pane and a stack of three preview pages. The build functions store pointers to the widgets that
 * depend on the file; refreshPreview then reads the bytes, updates those widgets and picks the
 * page. Each recordsChanged signal runs followStored, which swaps in a new header and details pane
 * if the record differs, then calls refreshPreview again. Zoom buttons, Ctrl with the wheel,
 * pinches and resizes meet in applyZoom, which draws from m_image and m_zoom.
 */
#include "features/equipment_documents/DocumentDetailView.h"

#include "app/export/ExportFile.h"
#include "app/export/ProposedName.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "features/equipment_documents/AddDocumentView.h"
#include "features/equipment_documents/DocumentRowList.h"
#include "features/equipment_documents/FullScreenImageView.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/PhotoImport.h"
#include "store/AppViewModel.h"

#include <QBuffer>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

ui::Ink statusInk(DocumentExpiryStatus status)
{
    switch (status) {
    case DocumentExpiryStatus::valid: return Tint::green;
    case DocumentExpiryStatus::expiring: return Tint::orange;
    case DocumentExpiryStatus::expired: return Tint::red;
    // Leaves the switch for the neutral ink below. With no default case, a compiler that checks
    // enum switches can point out a status added later.
    case DocumentExpiryStatus::noExpiryDate: break;
    }
    return ColorRole::secondaryText;
}

// One line of the details pane: the label on the left, the value at the right edge.
QWidget *detailRow(const QString &label, const QString &value, QWidget *parent, ui::Ink ink = ColorRole::text,
    QLabel **valueLabel = nullptr)
{
    // The row owns both labels, so deleting it removes them. The value takes all the spare width
    // and wraps there, which lets a long authority or file name grow downwards in the narrow pane.
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 3, 0, 3);
    line->addWidget(new ui::Label(label, Text::subheadline, ColorRole::secondaryText, row), 0, Qt::AlignTop);
    auto *text = new ui::Label(value, Text::subheadline.medium(), ink, row);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Values come from the record, so text that looks like markup is shown as typed instead of
    // being rendered.
    text->setTextFormat(Qt::PlainText);
    line->addWidget(text, 1);
    // Hands the value label to a caller that has to change its text later, as buildDetails does
    // for the file size.
    if (valueLabel)
        *valueLabel = text;
    return row;
}

ui::Label *sectionHeading(const QString &title, QWidget *parent)
{
    return new ui::Label(title.toUpper(), Text::caption.semibold(), ColorRole::secondaryText, parent);
}

} // namespace

// The argument is moved into m_document, so the body reads the member and not the parameter.
// refreshPreview has to come last: it uses m_exportButton from buildHeader, m_sizeValue from
// buildDetails and the pages from buildPreview.
DocumentDetailView::DocumentDetailView(AppViewModel &vm, ShipDocument document, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_document(std::move(document))
{
    setObjectName(u"documentDetailView"_s);
    setWindowTitle(m_document.title.isEmpty() ? u"Untitled Document"_s : m_document.title);
    setFixedSize(900, 640);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_header = buildHeader();
    m_column->addWidget(m_header);
    m_column->addWidget(new ui::Divider(this));
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(buildDetails());
    m_split->addWidget(buildPreview());
    // Gives spare width to the preview at index 1; the details pane is also capped by its own
    // maximum width.
    m_split->setStretchFactor(1, 1);
    m_column->addWidget(m_split, 1);
    // A file that reaches the folder with a sync shows from the next change on.
    connect(&vm.collection<ShipDocument>(), &RecordListModelBase::recordsChanged, this, [this] { followStored(); });
    refreshPreview();
}

// Runs on every change to the document collection, including changes to other documents, so it
// first works out whether this one is affected.
void DocumentDetailView::followStored()
{
    const ShipDocument *stored = m_vm.collection<ShipDocument>().find(m_document.id);
    if (!stored) {
        // The record is gone, so the sheet closes with the rejected result and returns before the
        // null pointer is read.
        reject();
        return;
    }
    // Documents compare by id: whether the sheet shows the stored one is told by their forms.
    if (encodeJSON(*stored) != encodeJSON(m_document)) {
        // Must be worked out before m_document is overwritten below, since afterwards both sides
        // would be equal.
        const bool otherFile = stored->filePath != m_document.filePath || stored->fileData != m_document.fileData
            || stored->fileType != m_document.fileType;
        m_document = *stored;
        setWindowTitle(m_document.title.isEmpty() ? u"Untitled Document"_s : m_document.title);
        // buildHeader also points m_exportButton at the new button, so the refreshPreview call at
        // the end acts on the header being shown, not on the one on its way out.
        QWidget *header = buildHeader();
        // QLayout::replaceWidget hands back the old layout item, which the caller must free.
        // Deleting the item leaves the old header widget alive, so that is disposed of separately.
        delete m_column->replaceWidget(m_header, header);
        // Hidden at once because it stays a child of the dialog until the event loop deletes it,
        // and would otherwise still be painted. The delayed delete also protects a handler of one
        // of its buttons that may still be running.
        m_header->hide();
        m_header->deleteLater();
        m_header = header;
        // QSplitter::replaceWidget returns the old pane without a parent, so nothing else would
        // delete it. buildDetails has by now moved m_sizeValue to the new pane.
        QWidget *details = m_split->replaceWidget(0, buildDetails());
        details->hide();
        details->deleteLater();
        if (otherFile) {
            // The PDF view holds the earlier file; the preview loads the new one.
            qDeleteAll(m_pdfPane->findChildren<QPdfView *>(Qt::FindDirectChildrenOnly));
            // Goes after the views, which point to these documents. Both are deleted at once
            // because refreshPreview looks for an existing QPdfView and would keep one that was
            // merely scheduled for deletion.
            qDeleteAll(m_pdfPane->findChildren<QPdfDocument *>(Qt::FindDirectChildrenOnly));
        }
    }
    // Also runs when the record is unchanged, because a file in the folder can appear without any
    // change to the record. After a rebuild it sets the visibility of the new export button and
    // the size row.
    refreshPreview();
}

// Returns a header that is not yet in the layout; the constructor adds it and followStored swaps
// it in. The member's edit right is read anew on each build.
QWidget *DocumentDetailView::buildHeader()
{
    auto *header = new QWidget(this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Window);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(12);

    auto *tile = new ui::Card(header);
    tile->setFixedSize(44, 44);
    tile->setRadius(10);
    tile->setOutline(std::nullopt);
    const ui::Theme theme = ui::Theme::of(this);
    const QColor categoryColor = DocumentStatusLook::categoryColor(m_document.category, theme);
    tile->setFill(ui::Ink(categoryColor).withAlpha(0.15));
    auto *tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->addWidget(new ui::SymbolLabel(icon(m_document.category), 20, categoryColor, tile), 0, Qt::AlignCenter);
    row->addWidget(tile);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new ui::Label(m_document.title.isEmpty() ? u"Untitled Document"_s : m_document.title,
        Text::sheetTitle.semibold(), ColorRole::text, header);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    titles->addWidget(title);
    titles->addWidget(
        new ui::Label(rawValue(m_document.category), Text::subheadline, ColorRole::secondaryText, header));
    // The title takes the room the badge and buttons leave, and wraps in it.
    row->addLayout(titles, 1);

    const DocumentExpiryStatus status = m_document.expiryStatus();
    auto *badge = new ui::PillButton(label(status), statusInk(status), ui::Fill::tinted, header);
    badge->setObjectName(u"documentStatusBadge"_s);
    badge->setSymbol(DocumentStatusLook::symbol(status), 11);
    badge->setTextStyle(Text::footnote.semibold());
    // The badge is a button in looks only: it takes no focus and lets mouse events through, so it
    // can't be pressed.
    badge->setFocusPolicy(Qt::NoFocus);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(badge);

    auto *exportButton = new ui::PillButton(u"Export File"_s, ColorRole::accentText, ui::Fill::tinted, header);
    exportButton->setObjectName(u"documentExportFile"_s);
    exportButton->setSymbol(u"square.and.arrow.up"_s, 11);
    exportButton->setTextStyle(Text::footnote.medium());
    exportButton->setRadius(ui::Metrics::radiusPill);
    exportButton->setWash(ui::Metrics::tintWash, ui::Metrics::tintOutline);
    exportButton->setToolTip(u"Save a copy of this file to disk"_s);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportFile(); });
    // Kept so that refreshPreview can hide the button while there are no bytes to export.
    m_exportButton = exportButton;
    row->addWidget(exportButton);

    auto *edit = new ui::PillButton(u"Edit"_s, ColorRole::accentText, ui::Fill::tinted, header);
    edit->setObjectName(u"documentEdit"_s);
    edit->setSymbol(u"pencil"_s, 11);
    edit->setTextStyle(Text::footnote.medium());
    edit->setRadius(ui::Metrics::radiusPill);
    // Push buttons in a QDialog are auto-default and take over Enter when focused. Turning this
    // off leaves Enter with Done, the default button.
    edit->setAutoDefault(false);
    connect(edit, &QPushButton::clicked, this, [this] { requestEdit(); });
    // Offered only to a member who may edit documents.
    edit->setVisible(m_vm.canEdit(AppTabPermissionKey::documents));
    row->addWidget(edit);

    auto *done = new ui::PillButton(u"Done"_s, ColorRole::accent, ui::Fill::solid, header);
    done->setObjectName(u"documentDone"_s);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(done);
    return header;
}

// The sign picks the wording and the count is passed on without it: -5 is counted as 5 and gets "
// ago", while 0, the expiry day itself, still counts as not past.
QString DocumentDetailView::daysText(int days)
{
    return days >= 0 ? LocaleFormat::counted(days, u"day") : LocaleFormat::counted(-days, u"day") + u" ago"_s;
}

QWidget *DocumentDetailView::buildDetails()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumWidth(240);
    scroll->setMaximumWidth(300);
    // Has no parent here; setWidget at the end gives it to the scroll area.
    auto *pane = new QWidget;
    pane->setAutoFillBackground(true);
    pane->setBackgroundRole(QPalette::Base);
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    const auto orDash = [](const QString &text) { return text.isEmpty() ? u"—"_s : text; };

    column->addWidget(sectionHeading(u"Document Details"_s, pane));
    column->addWidget(detailRow(u"Document #"_s, orDash(m_document.documentNumber), pane));
    column->addWidget(detailRow(u"Issuing Authority"_s, orDash(m_document.issuingAuthority), pane));
    column->addWidget(detailRow(u"Issue Date"_s, m_document.issueDateText(), pane));
    column->addWidget(detailRow(u"Expiry Date"_s, m_document.expiryDateText(), pane));
    // A document without a day count gets no row at all, rather than an empty one.
    if (const std::optional<int> days = m_document.daysUntilExpiry()) {
        // Red below 0, orange from 0 to 60, green from 61: -1 is red, 60 orange, 61 green. This
        // test doesn't consult expiryStatus(), which colours the header badge, so a change to one
        // doesn't reach the other.
        const ui::Ink ink = *days < 0 ? Tint::red : (*days > 60 ? Tint::green : Tint::orange);
        QWidget *row = detailRow(u"Days Until Expiry"_s, daysText(*days), pane, ink);
        row->setObjectName(u"daysUntilExpiry"_s);
        column->addWidget(row);
    }
    column->addWidget(new ui::Divider(pane));

    column->addWidget(sectionHeading(u"File"_s, pane));
    column->addWidget(
        detailRow(u"File Name"_s, m_document.fileName.isEmpty() ? u"No file attached"_s : m_document.fileName, pane));
    // Starts empty; refreshPreview fills the value through m_sizeValue, or hides the whole row
    // when there is no file.
    QWidget *size = detailRow(u"File Size"_s, QString(), pane, ColorRole::text, &m_sizeValue);
    size->setObjectName(u"fileSize"_s);
    column->addWidget(size);
    // Date and time are both converted to Clock::timeZone(), so they name the same moment even
    // close to midnight.
    column->addWidget(detailRow(u"Added"_s,
        Formatting::mediumDate(m_document.dateAdded, QLocale(), Clock::timeZone()) + u", "_s
            + LocaleFormat::timeText(m_document.dateAdded.toTimeZone(Clock::timeZone()).time()),
        pane));
    column->addWidget(new ui::Divider(pane));

    if (!m_document.notes.isEmpty()) {
        column->addWidget(sectionHeading(u"Notes"_s, pane));
        auto *notes = new ui::Label(m_document.notes, Text::subheadline, ColorRole::text, pane);
        notes->setObjectName(u"documentNotes"_s);
        notes->setTextFormat(Qt::PlainText);
        notes->setWordWrap(true);
        column->addWidget(notes);
    }
    column->addStretch();
    scroll->setWidget(pane);
    return scroll;
}

// Called once by the constructor. Unlike the header and details, these pages stay for the life of
// the sheet, and refreshPreview switches between them.
QWidget *DocumentDetailView::buildPreview()
{
    m_preview = new QStackedWidget(this);
    m_preview->setMinimumWidth(520);

    auto *empty = new ui::EmptyState(u"doc.badge.plus"_s, u"No file attached"_s,
        u"Edit this document to attach a PDF or image file."_s, m_preview);
    empty->setSymbolStyle(48, ui::Ink(ColorRole::secondaryText).withAlpha(0.3));
    empty->setTitleStyle(Text::headline.medium(), ColorRole::secondaryText);
    empty->setMessageStyle(Text::subheadline, ColorRole::secondaryText);
    ui::PillButton *editDocument = empty->addAction(u"Edit Document"_s, true);
    editDocument->setObjectName(u"documentEditDocument"_s);
    editDocument->setAutoDefault(false);
    connect(editDocument, &QPushButton::clicked, this, [this] { requestEdit(); });
    // The hint and its button ask for an edit only a member with the right can make.
    const bool mayEdit = m_vm.canEdit(AppTabPermissionKey::documents);
    editDocument->setVisible(mayEdit);
    empty->messageLabel()->setVisible(mayEdit);
    m_noFile = empty;
    m_preview->addWidget(empty);

    m_pdfPane = new QWidget(m_preview);
    auto *pdfColumn = new QVBoxLayout(m_pdfPane);
    pdfColumn->setContentsMargins(0, 0, 0, 0);
    m_preview->addWidget(m_pdfPane);

    m_imagePane = new QWidget(m_preview);
    m_imagePane->setAutoFillBackground(true);
    m_imagePane->setBackgroundRole(QPalette::Base);
    auto *imageColumn = new QVBoxLayout(m_imagePane);
    imageColumn->setContentsMargins(0, 0, 0, 0);
    m_imageScroll = new QScrollArea(m_imagePane);
    m_imageScroll->setFrameShape(QFrame::NoFrame);
    m_imageScroll->setAlignment(Qt::AlignCenter);
    // Wheel events reach the viewport, not the scroll area itself, so the filter sits there to
    // catch Ctrl with the wheel before the area scrolls.
    m_imageScroll->viewport()->installEventFilter(this);
    m_imageLabel = new QLabel;
    m_imageLabel->setObjectName(u"documentImage"_s);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    // The scroll area is not set to resize its widget, so the label has just the size applyZoom
    // gives it.
    m_imageScroll->setWidget(m_imageLabel);
    imageColumn->addWidget(m_imageScroll, 1);
    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(12, 8, 12, 12);
    controls->addStretch();
    const struct {
        const char *symbol;
        const char *tip;
        void (DocumentDetailView::*run)();
    } zoomButtons[] {
        {"arrow.up.left.and.arrow.down.right", "Open full screen", &DocumentDetailView::openFullScreen},
        {"plus.magnifyingglass", "Zoom in", &DocumentDetailView::zoomIn},
        {"minus.magnifyingglass", "Zoom out", &DocumentDetailView::zoomOut},
        {"arrow.counterclockwise", "Reset zoom", &DocumentDetailView::resetZoom},
    };
    for (const auto &button : zoomButtons) {
        auto *control = new ui::SymbolButton(QString::fromLatin1(button.symbol), 13, ColorRole::text, m_imagePane);
        control->setToolTip(QString::fromLatin1(button.tip));
        // Copied out so that the lambda holds the member pointer by value; the table is a local
        // that is gone by the time a button is clicked.
        const auto run = button.run;
        connect(control, &QToolButton::clicked, this, [this, run] { (this->*run)(); });
        controls->addWidget(control);
    }
    imageColumn->addLayout(controls);
    m_preview->addWidget(m_imagePane);
    // Pinch gestures arrive as native zoom events where the platform sends them.
    grabGesture(Qt::PinchGesture);
    return m_preview;
}

std::optional<QByteArray> DocumentDetailView::fileBytes() const
{
    // Empty bytes in the record count as missing, so the lookup goes on to the stored path.
    // Nothing is cached here: each call reads again.
    if (m_document.fileData && !m_document.fileData->isEmpty())
        return m_document.fileData;
    if (!m_document.filePath.isEmpty())
        return m_vm.attachments().loadAttachmentFile(
            m_document.filePath, u"ship_documents"_s, m_vm.currentStorageUserKey());
    return std::nullopt;
}

// Answers from the page on display, not from the file type, so a PDF document whose bytes can't be
// found gives "none".
QString DocumentDetailView::previewKind() const
{
    if (m_preview->currentWidget() == m_pdfPane)
        return u"pdf"_s;
    if (m_preview->currentWidget() == m_imagePane)
        return u"image"_s;
    return u"none"_s;
}

void DocumentDetailView::refreshPreview()
{
    const std::optional<QByteArray> bytes = fileBytes();
    m_exportButton->setVisible(bytes.has_value());
    // The label's parent is its row, so the caption disappears together with the value.
    m_sizeValue->parentWidget()->setVisible(bytes.has_value());
    if (bytes)
        m_sizeValue->setText(AddDocumentView::sizeText(bytes->size()));
    if (!bytes) {
        m_preview->setCurrentWidget(m_noFile);
        return;
    }
    if (m_document.fileType == DocFileType::pdf) {
        // An existing view is kept, so a refresh caused by another record doesn't reload the PDF
        // or lose the reader's place. followStored removes the view when the file fields change.
        if (!m_pdfPane->findChild<QPdfView *>()) {
            // A damaged PDF leaves the view empty; nothing else is affected.
            auto *pdf = new QPdfDocument(m_pdfPane);
            // QPdfDocument goes on reading from the device after load, so the buffer is made its
            // child and lives as long as it does. The data is set before opening because QBuffer
            // ignores setData while open.
            auto *buffer = new QBuffer(pdf);
            buffer->setData(*bytes);
            buffer->open(QIODevice::ReadOnly);
            pdf->load(buffer);
            auto *view = new QPdfView(m_pdfPane);
            view->setObjectName(u"documentPDF"_s);
            view->setPageMode(QPdfView::PageMode::MultiPage);
            view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
            view->setDocument(pdf);
            m_pdfPane->layout()->addWidget(view);
        }
        m_preview->setCurrentWidget(m_pdfPane);
        return;
    }
    // Every type other than PDF is treated as a picture. Bytes that can't be decoded become a null
    // image, for which applyZoom clears the label, and the image page is shown blank.
    m_image = PhotoImport::readImage(*bytes).value_or(QImage());
    applyZoom();
    m_preview->setCurrentWidget(m_imagePane);
}

void DocumentDetailView::zoomIn()
{
    // Adds a fixed quarter, so twelve steps lead from 1.0 to 4.0. A pinch can leave a value
    // between steps: 3.9 would become 4.15 and is held at 4.0.
    m_zoom = std::min(m_zoom + 0.25, maximumZoom);
    applyZoom();
}

void DocumentDetailView::zoomOut()
{
    m_zoom = std::max(m_zoom - 0.25, minimumZoom);
    applyZoom();
}

void DocumentDetailView::resetZoom()
{
    // 1.0 means fitted to the visible area, not one image pixel per screen pixel.
    m_zoom = 1.0;
    applyZoom();
}

// Scales from the full m_image each time, not from the pixmap on show, so zooming in and out
// repeatedly loses no sharpness.
void DocumentDetailView::applyZoom()
{
    if (m_image.isNull()) {
        m_imageLabel->clear();
        return;
    }
    // Fitted into the visible area, then scaled by the zoom.
    const QSize area = m_imageScroll->viewport()->size().expandedTo(QSize(200, 200));
    // A 2000 by 1000 picture in an 800 by 600 area is fitted to 800 by 400. Zoom 2 then shows 1600
    // by 800, and zoom 0.5 shows 400 by 200. Small pictures are enlarged to fit in the same way.
    const QSize fitted = m_image.size().scaled(area, Qt::KeepAspectRatio);
    // A very thin picture can round to a height or width of 0, so each side is kept at 1 or more.
    const QSize shown = (QSizeF(fitted) * m_zoom).toSize().expandedTo(QSize(1, 1));
    m_imageLabel->setPixmap(QPixmap::fromImage(m_image.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // From zoom 1 up the label is as large as the picture, and the area scrolls once it doesn't
    // fit. Below 1 the label still covers the area, with the smaller picture centred in it.
    m_imageLabel->resize(shown.expandedTo(m_zoom < 1 ? area : shown));
}

bool DocumentDetailView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_imageScroll->viewport()) {
        if (event->type() == QEvent::Wheel) {
            auto *wheel = static_cast<QWheelEvent *>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                wheel->angleDelta().y() > 0 ? zoomIn() : zoomOut();
                // Consumes the event so that the area doesn't scroll as well; a wheel turn without
                // Ctrl falls through and scrolls as usual.
                return true;
            }
        } else if (event->type() == QEvent::NativeGesture) {
            auto *gesture = static_cast<QNativeGestureEvent *>(event);
            if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                // The gesture's value is a relative change, so the zoom is multiplied: 2.0 with a
                // value of 0.1 becomes 2.2. The clamp keeps it within the same limits as the
                // buttons.
                m_zoom = std::clamp(m_zoom * (1.0 + gesture->value()), minimumZoom, maximumZoom);
                applyZoom();
                return true;
            }
        } else if (event->type() == QEvent::Resize) {
            // Fits the picture to the new area at the current zoom. The event is passed on, since
            // the viewport still has to handle its own resize.
            applyZoom();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DocumentDetailView::requestEdit()
{
    // Checked again on each call, because the method is public and the buttons' visibility was
    // settled when they were built.
    if (!m_vm.canEdit(AppTabPermissionKey::documents))
        return;
    // Keeps to one form at a time. Forms delete themselves on close, and m_edit is a QPointer, so
    // it turns null by itself once the form is gone.
    if (m_edit)
        m_edit->close();
    auto *form = new AddDocumentView(m_vm, m_document, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_edit = form;
    // open() returns at once, so no result is awaited here; a saved change reaches the sheet
    // through recordsChanged.
    form->open();
}

void DocumentDetailView::openFullScreen()
{
    // Same pattern as requestEdit: an earlier viewer is closed first, and the QPointer clears
    // itself when the viewer is deleted.
    if (m_fullScreen)
        m_fullScreen->close();
    auto *viewer = new FullScreenImageView(m_vm, m_document, this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    m_fullScreen = viewer;
    viewer->open();
}

void DocumentDetailView::exportFile()
{
    const std::optional<QByteArray> bytes = fileBytes();
    if (!bytes)
        return;
    // Captured by value below, so the copy written is the file as it was at the click, even if the
    // record changes while a destination is being chosen. QByteArray shares its data, so this is
    // cheap.
    const QByteArray data = *bytes;
    // The sheet may be closed before the callback runs. The guard lets the write go ahead without
    // it and skips just the error message, which needs the sheet as its parent.
    QPointer<DocumentDetailView> self(this);
    ExportFile::askForDestination(this,
        proposedFileName(m_document.fileName.isEmpty() ? u"document"_s : m_document.fileName), QString(),
        [self, data](const QString &path) {
            if (const std::optional<QString> error = ExportFile::writeAtomically(path, data); error && self)
                ExportFile::showWriteError(self, path, *error);
        });
}
