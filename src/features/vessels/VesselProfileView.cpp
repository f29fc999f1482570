/*
 * Builds the profile screen and keeps three things in step: the stored profile, a working copy
 * (m_profile) and the reading that copy started from (m_loaded). Edits on the pages raise a signal
 * that ends in setDirty(true); save() merges the difference between the two copies into the stored
 * profile and calls load(), which replaces both and refills the pages already built. Header,
 * buttons and editability are derived again in refreshHeader(), which setDirty() and
 * refreshPhoto() both run. Pages are made on demand by page(), so code that walks them must allow
 * for those not yet built. The exports take their rows from m_profile, so unsaved edits are in
 * them.
 */
#include "features/vessels/VesselProfileView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/ShortWindow.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/OpenPanel.h"
#include "features/vessels/HourMetersSection.h"
#include "features/vessels/OperatingHistorySection.h"
#include "features/vessels/VesselPhoto.h"
#include "features/vessels/VesselProfileExport.h"
#include "model/Clock.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/PhotoImport.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"
#include "store/VesselProfileSaving.h"
#include "store/VesselRights.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

VesselPhotoFrame::VesselPhotoFrame(QWidget *parent) : QWidget(parent)
{
    // The starting size; the view sets a smaller one while its window is short, so paintEvent()
    // works from rect() and not from these numbers.
    setFixedSize(180, 120);
}

void VesselPhotoFrame::setPhoto(std::optional<QImage> photo)
{
    m_photo = std::move(photo);
    update();
}

void VesselPhotoFrame::paintEvent(QPaintEvent *)
{
    const ui::Theme theme = ui::Theme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The outline is 0.5 wide and centred on its path, so 0.25 of it falls outside. Insetting the
    // box by 0.25 keeps that half in the widget: at width 180 the path starts at 0.25 and the
    // stroke at 0.
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath clip;
    clip.addRoundedRect(box, 8, 8);
    // The clip rounds the picture's corners. It is dropped again by restore() before the outline
    // is drawn, as it would otherwise cut off the outer half of that line.
    painter.save();
    painter.setClipPath(clip);
    if (m_photo) {
        // The source rectangle is worked out from the box's proportions, so a photo of another
        // shape loses its edges instead of being stretched.
        painter.drawImage(box, *m_photo, PDFTableExporter::pictureCropRect(m_photo->size(), box.size()));
    } else {
        painter.fillRect(box, ui::Ink(ui::Tint::gray).withAlpha(0.08).in(theme));
        const QSize symbol(24, 24);
        const int textHeight = 14;
        // Symbol, gap and text are centred as one block of 24 + 6 + 14 = 44. In the 120 high frame
        // the middle is at 60, so the symbol starts at 38 and the text at 68, ending at 82 with 38
        // left below.
        const int top = int(box.center().y() - (symbol.height() + 6 + textHeight) / 2.0);
        ui::symbolIcon(u"sailboat.fill"_s, ui::Ink(ui::Tint::gray).withAlpha(0.5))
            .paint(&painter, QRect(QPoint(int(box.center().x()) - symbol.width() / 2, top), symbol));
        ui::paintText(painter, QRectF(box.left(), top + symbol.height() + 6, box.width(), textHeight), u"No photo"_s,
            ui::Text::caption, theme.color(ui::ColorRole::secondaryText), Qt::AlignCenter);
    }
    painter.restore();
    painter.setPen(QPen(ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.25).in(theme), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(clip);
}

// m_loaded is initialised from m_profile and so relies on being declared after it. The random id
// is a placeholder until load() runs at the end of the constructor.
VesselSettingsView::VesselSettingsView(AppViewModel &store, QWidget *parent)
    : QWidget(parent), m_store(store), m_profile(QUuid::createUuid()), m_loaded(m_profile)
{
    setWindowTitle(u"Vessel profile"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    headerRow->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Vessel Profile"_s, ui::Text::screenTitle, ui::ColorRole::text, header));
    m_name = new ui::Label(QString(), ui::Text::body, ui::ColorRole::secondaryText, header);
    // The name is typed by users; as plain text, a name holding markup such as "<b>" shows as
    // written instead of being formatted.
    m_name->setTextFormat(Qt::PlainText);
    titles->addWidget(m_name);
    headerRow->addLayout(titles);
    headerRow->addStretch();
    m_export = new ui::PillButton(u"Export"_s, ui::ColorRole::accent, ui::Fill::tinted, header);
    m_export->setSymbol(u"square.and.arrow.up"_s, 12);
    m_export->setTextStyle(ui::Text::subheadline.medium());
    auto *exportMenu = new QMenu(m_export);
    exportMenu->addAction(ui::symbolIcon(u"doc.text"_s), u"Export CSV"_s, this, &VesselSettingsView::exportCSV);
    exportMenu->addAction(
        ui::symbolIcon(u"tablecells"_s), u"Export for Excel (.csv)"_s, this, &VesselSettingsView::exportExcelCSV);
    exportMenu->addAction(ui::symbolIcon(u"doc.richtext"_s), u"Export PDF"_s, this, &VesselSettingsView::exportPDF);
    m_export->setMenu(exportMenu);
    headerRow->addWidget(m_export);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *split = new QHBoxLayout;
    split->setSpacing(0);
    auto *sidebar = new QWidget(this);
    sidebar->setMinimumWidth(180);
    sidebar->setMaximumWidth(200);
    auto *sidebarColumn = new QVBoxLayout(sidebar);
    sidebarColumn->setContentsMargins(0, 0, 0, 0);
    sidebarColumn->setSpacing(0);
    m_sidebarName = new ui::Label(QString(), ui::Text::headline, ui::ColorRole::text, sidebar);
    m_sidebarName->setTextFormat(Qt::PlainText);
    m_sidebarName->setContentsMargins(14, 16, 14, 10);
    sidebarColumn->addWidget(m_sidebarName);
    sidebarColumn->addWidget(new ui::Divider(sidebar));
    m_sections = new QListWidget(sidebar);
    m_sections->setFrameShape(QFrame::NoFrame);
    m_sections->setIconSize(QSize(14, 14));
    // Rows are added in the order of allCases(), and both the row handler below and
    // selectSection() turn a row into a section by that order. Sorting the list or leaving out a
    // section would break the match.
    for (ProfileSection section : allCases<ProfileSection>()) {
        // The chosen row sits on the accent: its symbol turns white there, as its title does.
        const QString symbol = QString::fromUtf8(enumRow(section).symbol);
        QIcon icon = ui::symbolIcon(symbol, ui::ColorRole::secondaryText);
        icon.addPixmap(ui::symbolIcon(symbol, ui::ColorRole::onAccent).pixmap(QSize(14, 14), devicePixelRatioF()),
            QIcon::Selected);
        auto *item = new QListWidgetItem(icon, rawValue(section));
        item->setData(Qt::UserRole, int(section));
        m_sections->addItem(item);
    }
    sidebarColumn->addWidget(m_sections, 1);
    split->addWidget(sidebar);
    split->addWidget(new ui::Divider(this, Qt::Vertical));

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    // Creates the photo frame and its buttons, which refreshHeader() uses without a null check, so
    // it must come before load().
    right->addWidget(buildPhotoCard());
    right->addWidget(new ui::Divider(this));
    auto *sectionHeader = new QWidget(this);
    auto *sectionRow = new QHBoxLayout(sectionHeader);
    m_sectionRow = sectionRow;
    sectionRow->setContentsMargins(20, 20, 20, 20);
    m_sectionSymbol = new ui::SymbolLabel(QString(), 16, ui::Tint::meterBlue, sectionHeader);
    sectionRow->addWidget(m_sectionSymbol);
    m_sectionTitle = new ui::Label(QString(), ui::Text::sheetTitle.semibold(), ui::ColorRole::text, sectionHeader);
    sectionRow->addWidget(m_sectionTitle);
    sectionRow->addStretch();
    m_save = new ui::PillButton(u"Save changes"_s, ui::ColorRole::accent, ui::Fill::solid, sectionHeader);
    connect(m_save, &QPushButton::clicked, this, &VesselSettingsView::save);
    sectionRow->addWidget(m_save);
    right->addWidget(sectionHeader);
    right->addWidget(new ui::Divider(this));

    // The chosen section's page only: each of the others is built when first chosen or asked for,
    // so the first show lays out and paints one form, not a hundred fields it does not show.
    m_content = new QStackedWidget(this);
    right->addWidget(m_content, 1);
    split->addLayout(right, 1);
    column->addLayout(split, 1);

    // The row is -1 when the list has no current row; that is no index into allCases(), and the
    // section shown then stays.
    connect(m_sections, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            selectSection(allCases<ProfileSection>().at(row));
    });
    // Runs whether or not there are unsaved edits, unlike the profile signal below: the working
    // copy belongs to the vessel that was selected before.
    connect(&store, &AppViewModel::selectedVesselIDChanged, this, &VesselSettingsView::load);
    // A profile changed elsewhere shows at once, unless this screen holds unsaved changes.
    connect(&store, &AppViewModel::vesselProfilesChanged, this, [this] {
        if (!m_dirty)
            load();
    });
    // A renamed vessel or a changed right affects the labels, the buttons and whether fields can
    // be edited, not the working copy, so unsaved edits survive these two signals.
    connect(&store, &AppViewModel::vesselsChanged, this, &VesselSettingsView::refreshHeader);
    connect(&store, &AppViewModel::accountMembersChanged, this, &VesselSettingsView::refreshHeader);
    // The stored photo's file name is made from the vessel's id, so a new picture can come in
    // under the same name with nothing in the profile to show it. The file is read again here.
    connect(&store, &AppViewModel::vesselPhotoCacheVersionChanged, this, &VesselSettingsView::refreshPhoto);
    // On a short window the photo and the section's title take less height, leaving the section's
    // fields more.
    ui::whenWindowShort(this, [this](bool isShort) {
        // The frame and its margins go from 120 + 2 × 20 = 160 in height to 80 + 2 × 10 = 100.
        // Both frame sizes are 3:2, so the photo's crop stays practically the same.
        const int margin = isShort ? 10 : 20;
        m_photoRow->setContentsMargins(20, margin, 20, margin);
        m_sectionRow->setContentsMargins(20, margin, 20, margin);
        m_photoFrame->setFixedSize(isShort ? QSize(120, 80) : QSize(180, 120));
    });
    // Comes before the first section is chosen, so that its form is built from the vessel's
    // profile and not from the blank placeholder. No page exists yet, so there is nothing to
    // refill.
    load();
    selectSection(ProfileSection::registration);
}

// Returns the section's page, building it on the first call and taking it from m_pages afterwards.
// Adding a page to the stack does not bring it to the front unless it is the first one, so asking
// for a form leaves the section on screen as it is.
QWidget *VesselSettingsView::page(ProfileSection section)
{
    if (QWidget *built = m_pages.value(section))
        return built;
    auto *scroll = new QScrollArea(m_content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(20, 20, 20, 20);
    // Read here because refreshHeader() reaches just the pages that exist at the time; a page
    // built later would miss the current right.
    const bool canChange = VesselRights::canChange(m_store);
    if (section == ProfileSection::hours) {
        // Gets the store and not the working copy, and no signal of it leads to setDirty(): the
        // meters have no part in "Save changes".
        m_meters = new HourMetersSection(m_store, page);
        pageColumn->addWidget(m_meters);
        pageColumn->addStretch();
    } else if (section == ProfileSection::history) {
        m_history = new OperatingHistorySection(m_profile, page);
        m_history->setEditable(canChange);
        // The signal brings no values along and the handler just marks the screen as changed, so
        // the section itself has to put its edits into m_profile.
        connect(m_history, &OperatingHistorySection::edited, this, [this] { setDirty(true); });
        pageColumn->addWidget(m_history);
    } else {
        // Made from the working copy as it is now, unsaved edits included.
        auto *form = new ProfileForm(section, m_profile, page);
        form->setEditable(canChange);
        connect(form, &ProfileForm::edited, this, [this] { setDirty(true); });
        m_forms.insert(section, form);
        pageColumn->addWidget(form);
    }
    // The page's layout is already set at this point; a widget given to a scroll area before it
    // has its layout may not show. The scroll area owns the page from here on.
    scroll->setWidget(page);
    m_pages.insert(section, scroll);
    m_content->addWidget(scroll);
    return scroll;
}

// Null for the two sections that have widgets of their own, and their pages are not built by
// asking. For the others, page() fills m_forms before it is read.
ProfileForm *VesselSettingsView::form(ProfileSection section)
{
    if (section == ProfileSection::hours || section == ProfileSection::history)
        return nullptr;
    page(section);
    return m_forms.value(section);
}

HourMetersSection *VesselSettingsView::hourMeters()
{
    // Called for its side effect: it sets m_meters, which is null until the page exists.
    page(ProfileSection::hours);
    return m_meters;
}

OperatingHistorySection *VesselSettingsView::history()
{
    page(ProfileSection::history);
    return m_history;
}

// Reached from code and from the sidebar. From code, setCurrentRow() signals back into this method
// with the same section; that inner call finds the row already current and goes no deeper, then
// the outer one repeats the remaining steps, which changes nothing.
void VesselSettingsView::selectSection(ProfileSection section)
{
    m_section = section;
    const int row = int(allCases<ProfileSection>().indexOf(section));
    if (m_sections->currentRow() != row)
        m_sections->setCurrentRow(row);
    m_content->setCurrentWidget(page(section));
    m_sectionSymbol->setSymbol(QString::fromUtf8(enumRow(section).symbol));
    m_sectionTitle->setText(rawValue(section));
}

// Replaces both copies and drops unsaved edits, so callers that must keep them have to check
// m_dirty first. With no vessel selected the screen shows a blank profile under a new id, which
// save() refuses to store.
void VesselSettingsView::load()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    m_profile = vessel ? m_store.vesselProfile(vessel->id) : VesselProfile(QUuid::createUuid());
    m_loaded = m_profile;
    // The forms are told to read again after m_profile has its new value; reload() gets no
    // argument and would otherwise show the old one.
    for (ProfileForm *form : std::as_const(m_forms))
        form->reload();
    if (m_history)
        m_history->reload();
    // Comes after the reloads, so that an edit signal raised while the fields are refilled cannot
    // leave the screen marked as changed.
    setDirty(false);
    // Also settles the Remove button: the header refresh just before still saw the previous
    // vessel's picture in the frame.
    refreshPhoto();
}

// Marks the state without comparing the copies: typing a value and then typing the old one back
// leaves "Save changes" showing until the next load().
void VesselSettingsView::setDirty(bool dirty)
{
    m_dirty = dirty;
    refreshHeader();
}

void VesselSettingsView::refreshHeader()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    const QString name = vessel ? vessel->name : QString();
    m_name->setText(name);
    m_sidebarName->setText(name);
    const bool canChange = VesselRights::canChange(m_store);
    // When the right to change is lost, the button goes but the edits stay in the working copy; if
    // the right returns, the button does too.
    m_save->setVisible(m_dirty && canChange);
    if (m_history)
        m_history->setEditable(canChange);
    for (ProfileForm *form : std::as_const(m_forms))
        form->setEditable(canChange);
    m_photoButton->setVisible(canChange);
    // Depends on what the frame holds now, so a new picture has to be set before this runs, as
    // refreshPhoto() does.
    m_removePhoto->setVisible(canChange && m_photoFrame->hasPhoto());
}

QWidget *VesselSettingsView::buildPhotoCard()
{
    auto *card = new QWidget(this);
    auto *row = new QHBoxLayout(card);
    m_photoRow = row;
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(16);
    m_photoFrame = new VesselPhotoFrame(card);
    row->addWidget(m_photoFrame, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(new ui::Label(u"Vessel Photo"_s, ui::Text::body.semibold(), ui::ColorRole::text, card));
    auto *caption = new ui::Label(
        u"Used in the vessel profile view and on exported PDFs. Will sync to your other devices."_s,
        ui::Text::footnote, ui::ColorRole::secondaryText, card);
    caption->setWordWrap(true);
    texts->addWidget(caption);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_photoButton = new ui::PillButton(u"Add Photo…"_s, ui::ColorRole::text, ui::Fill::bordered, card);
    m_photoButton->setSymbol(u"photo"_s, 12);
    m_photoButton->setTextStyle(ui::Text::subheadline);
    connect(m_photoButton, &QPushButton::clicked, this, &VesselSettingsView::pickPhoto);
    buttons->addWidget(m_photoButton);
    m_removePhoto = new ui::PillButton(u"Remove"_s, ui::Tint::red, ui::Fill::bordered, card);
    m_removePhoto->setSymbol(u"trash"_s, 12);
    m_removePhoto->setTextStyle(ui::Text::subheadline);
    connect(m_removePhoto, &QPushButton::clicked, this, &VesselSettingsView::removePhoto);
    buttons->addWidget(m_removePhoto);
    buttons->addStretch();
    texts->addLayout(buttons);
    texts->addStretch();
    row->addLayout(texts, 1);
    return card;
}

// Reads and decodes the picture on each call, with nothing kept between calls. The frame holds the
// decoded image, so painting does not come here.
std::optional<QImage> VesselSettingsView::currentPhoto() const
{
    std::optional<QByteArray> bytes;
    if (m_profile.photoData) {
        bytes = m_profile.photoData;
    } else if (m_profile.photoPath && !m_profile.photoPath->isEmpty()) {
        // The path in the profile serves as a sign that a photo exists. The file is looked up by a
        // name made from the selected vessel's id, which is why there is no photo without a
        // vessel.
        const std::optional<Vessel> vessel = m_store.selectedVessel();
        if (!vessel)
            return std::nullopt;
        const QString name = VesselProfileSaving::photoFileName(vessel->id);
        bytes = m_store.attachments().loadAttachmentFile(name, u"vessel_photos"_s, m_store.currentStorageUserKey());
    }
    if (!bytes)
        return std::nullopt;
    return PhotoImport::readImage(*bytes);
}

void VesselSettingsView::refreshPhoto()
{
    m_photoFrame->setPhoto(currentPhoto());
    m_photoButton->setText(m_photoFrame->hasPhoto() ? u"Replace…"_s : u"Add Photo…"_s);
    refreshHeader();
}

void VesselSettingsView::pickPhoto()
{
    // The panel may answer after this screen is gone; the guarded pointer is null then and the
    // choice is dropped.
    QPointer<VesselSettingsView> self(this);
    OpenPanel::askForFile(this, u"Choose a Vessel Photo"_s, PhotoImport::fileDialogFilter(), [self](const QString &path) {
        if (self)
            self->choosePhotoFile(path);
    });
}

// The right is checked here and not just by hiding the button, since it can change while the panel
// is open. The picture goes into the working copy and reaches the store through save().
bool VesselSettingsView::choosePhotoFile(const QString &path)
{
    if (!VesselRights::canChange(m_store))
        return false;
    // A file that is no picture is ignored, as a cancelled panel is.
    std::optional<QByteArray> jpeg = VesselPhoto::fromFile(path);
    if (!jpeg)
        return false;
    // The old photoPath stays, but currentPhoto() looks at photoData first, so the new picture is
    // the one shown.
    m_profile.photoData = std::move(jpeg);
    setDirty(true);
    refreshPhoto();
    return true;
}

void VesselSettingsView::removePhoto()
{
    // Both must go: with photoData alone cleared, currentPhoto() would fall back to the stored
    // file and the old picture would return. The store itself is untouched until save().
    m_profile.photoData.reset();
    m_profile.photoPath.reset();
    setDirty(true);
    refreshPhoto();
}

// Three versions meet here. If two fields were 1 and 1 when loaded, this screen made the first 2
// and another device has since stored 3 in the second, then 2 and 3 are saved.
void VesselSettingsView::save()
{
    if (!m_dirty || !VesselRights::canChange(m_store) || !m_store.selectedVessel())
        return;
    // Only what was changed on this screen goes onto the profile as stored now: a section
    // another device saved meanwhile keeps its values.
    const VesselProfile changed = RecordEdits::applied(m_store.vesselProfile(m_profile.vesselID), m_loaded, m_profile);
    // An error leaves without load(), so m_loaded keeps the earlier reading and the next attempt
    // finds the same changes again.
    const std::optional<QString> photoError = VesselProfileSaving::save(m_store, changed);
    if (photoError) {
        // The rest is stored; the photo stays in the working copy, and "Save changes" with it,
        // so that saving again tries the file once more.
        auto *alert = new QMessageBox(QMessageBox::Warning, u"Photo not saved"_s,
            u"The vessel photo could not be written to its file."_s, QMessageBox::Ok, this);
        alert->setInformativeText(*photoError);
        alert->setTextFormat(Qt::PlainText);
        // open() returns at once and the alert outlives this method, so it has to delete itself
        // when closed.
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setObjectName(u"photoNotSavedAlert"_s);
        alert->open();
        return;
    }
    load(); // the profile as stored now, with what came meanwhile
}

// Uses the default figures, which keep the stored decimals. The text is made now and captured by
// value, so the file holds the profile as it was when the menu entry was chosen.
void VesselSettingsView::exportCSV()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    if (!vessel)
        return;
    const QString text = VesselProfileExport::csv(VesselProfileExport::profileRows(m_profile, *vessel));
    ExportFile::saveText(this, VesselProfileExport::proposedName(*vessel, u".csv"_s), [text] { return text; });
}

void VesselSettingsView::exportExcelCSV()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    if (!vessel)
        return;
    const QString text = VesselProfileExport::excelCsv(VesselProfileExport::profileRows(m_profile, *vessel));
    // The suffix keeps the two CSV kinds apart: a vessel "Anna" gives "Anna Vessel Profile
    // (Excel).csv" here and "Anna Vessel Profile.csv" for the plain file.
    ExportFile::saveText(
        this, VesselProfileExport::proposedName(*vessel, u" (Excel).csv"_s), [text] { return text; });
}

// Rows and photo are gathered before the destination is asked for, and the file is then written in
// the background. Each later step works on captured copies, so edits or another selected vessel in
// the meantime do not alter the page.
void VesselSettingsView::exportPDF()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    if (!vessel)
        return;
    const QList<QStringList> rows = VesselProfileExport::pdfRows(
        VesselProfileExport::profileRows(m_profile, *vessel, VesselProfileExport::Figures::shown));
    // Unlike the rows, the picture comes from the stored file: a photo chosen but not saved shows
    // in the card and is not on the page.
    const std::optional<QImage> photo = VesselProfileExport::storedPhoto(
        m_profile, *vessel, m_store.attachments(), m_store.currentStorageUserKey());
    const Vessel shown = *vessel;
    QPointer<VesselSettingsView> self(this);
    ExportFile::askForDestination(this, VesselProfileExport::proposedName(shown, u".pdf"_s), ExportFile::pdfFilter(),
        [self, rows, photo, shown](const QString &path) {
            // If the screen was closed while the panel was open, nothing is written.
            if (!self)
                return;
            const QString title = VesselProfileExport::pdfTitle(shown);
            // The time is read once a destination is chosen, so the page tells when the export was
            // started and not when the menu was opened.
            const QString subtitle = VesselProfileExport::pdfSubtitle(shown, Clock::now());
            ExportFile::runInBackground(
                self,
                [=]() -> std::optional<QString> {
                    // No value means success, so a failure has to return a text. If the exporter
                    // gives none, a general sentence stands in, and the user is not shown an empty
                    // message.
                    QString error;
                    if (PDFTableExporter::exportTable(
                            title, subtitle, VesselProfileExport::pdfColumns(), rows, path, false, photo, &error))
                        return std::nullopt;
                    return error.isEmpty() ? u"The PDF could not be written."_s : error;
                },
                [self, path](const std::optional<QString> &error) {
                    // Checked again because the screen can close while the file is being written;
                    // a failure then goes unreported, as there is no window to show it on.
                    if (error && self)
                        ExportFile::showWriteError(self, path, *error);
                });
        });
}
