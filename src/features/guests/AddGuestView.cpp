/*
 * Edits one guest profile in a long form. The constructor fills m_guest, a working copy, and the
 * section builders bind each control to a member of it, so typing changes the copy and not the
 * store. Picking a photo puts the reduced bytes into the copy at once and starts an upload,
 * numbered by m_pick so that late replies can be told apart. save() either calls store() or, while
 * an upload runs, leaves a note in m_saveWhenUploaded that makes finishUpload() or removePhoto()
 * call it. store() merges, writes, tidies up old photos and closes the sheet.
 */
#include "features/guests/AddGuestView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Spinner.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/widgets/OpenPanel.h"
#include "app/widgets/SheetRights.h"
#include "cloud/CloudError.h"
#include "cloud/SupabaseStorage.h"
#include "cloud/UserSentences.h"
#include "features/guests/GuestFiles.h"
#include "features/guests/GuestFormParts.h"
#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/PhotoImport.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// One uploader shared by all sheets, made on first use. It is empty until setPhotoUploader() fills
// it, and uploadPhoto() takes an empty one to mean uploadToStorage().
AddGuestView::PhotoUploader &photoUploader()
{
    static AddGuestView::PhotoUploader uploader;
    return uploader;
}

// Both parameters are taken by value: they live in the coroutine's frame and so remain valid while
// the upload is suspended.
QCoro::Task<QString> uploadToStorage(QByteArray bytes, QString path)
{
    const QString contentType = u"image/jpeg"_s;
    const QString stored = co_await SupabaseStorage::shared().upload(bytes, path, contentType);
    co_return stored;
}

// The 92-point tile that previews the photo, or a placeholder symbol.
class PhotoTile : public QWidget {
public:
    // Holds a function rather than an image, so each paint asks for the photo as it is then; a
    // change needs only update(), as in refreshPhoto().
    explicit PhotoTile(std::function<std::optional<QImage>()> image, QWidget *parent)
        : QWidget(parent), m_image(std::move(image))
    {
        setObjectName(u"guestPhotoPreview"_s);
        setFixedSize(92, 92);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const ui::Theme theme = ui::Theme::of(this);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 10, 10);
        const QColor gray = theme.tint(Tint::gray);
        painter.fillPath(tile, ui::withAlpha(gray, 0.15));
        const std::optional<QImage> image = m_image();
        if (image && !image->isNull()) {
            painter.setClipPath(tile);
            // The image is enlarged or reduced until it covers the tile, then centred, and the
            // clip cuts off the rest. A 400 by 200 photo becomes 184 by 92 and is drawn from x =
            // (92 - 184) / 2 = -46.
            const QSizeF size = QSizeF(image->size()).scaled(QSizeF(92, 92), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF((92 - size.width()) / 2, (92 - size.height()) / 2, size.width(),
                                  size.height()),
                *image);
            return;
        }
        // A 34-pixel symbol in the middle: 29 + 34 + 29 = 92.
        Symbols::paint(painter, QRectF(29, 29, 34, 34), u"person.crop.square"_s, ui::withAlpha(gray, 0.6));
    }

private:
    std::function<std::optional<QImage>()> m_image;
};

// Gives back two things: the box as the result and its margin-free layout through `layout`, for
// the caller to fill. With a null parent the box is owned by nobody until it is added to a layout.
QWidget *column(QWidget *parent, int spacing, QVBoxLayout **layout)
{
    auto *box = new QWidget(parent);
    *layout = new QVBoxLayout(box);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return box;
}

// Strips tabs and Unicode space separators, the no-break space among them, from both ends. Line
// breaks are not stripped, which sets it apart from QString::trimmed(). For "  nuts " start stops
// at 2 and end at 6, giving the four characters "nuts"; text made up of blanks alone gives an
// empty string.
QString trimmedSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// Takes effect for uploads begun afterwards; one already running works on its own copy.
void AddGuestView::setPhotoUploader(PhotoUploader uploader)
{
    photoUploader() = std::move(uploader);
}

// Reduces the image so that its longer side is at most `longestSide` and encodes it as JPEG. A
// null image, a side that shrinks to nothing or a failed write gives nullopt, and
// acceptPhotoFile() then keeps the original bytes.
std::optional<QByteArray> AddGuestView::downscaledJPEG(const QImage &image, int longestSide, double quality)
{
    if (image.isNull())
        return std::nullopt;
    // Capped at 1, so small images are not enlarged. With longestSide 1000, a 4000 by 3000 image
    // gets 0.25 and becomes 1000 by 750, while an 800 by 600 one keeps its size.
    const double scale = std::min(1.0, double(longestSide) / std::max(image.width(), image.height()));
    const int width = int(image.width() * scale);
    const int height = int(image.height() * scale);
    // Truncation can take a very thin image to zero: 5000 by 1 at scale 0.2 would have height 0.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // Width and height already carry the proportions, so the aspect ratio need not be enforced
    // again.
    QImage scaled = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // JPEG has no alpha: transparent parts are laid on white.
    QImage opaque(scaled.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so drawing is finished before
    // `opaque` is encoded.
    QPainter(&opaque).drawImage(0, 0, scaled);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // The quality comes in as a fraction and the writer wants 0 to 100: 0.8 becomes 80.
    writer.setQuality(int(std::round(quality * 100)));
    if (!writer.write(opaque))
        return std::nullopt;
    return bytes;
}

// m_guest and the date members must be filled before the sections are built, since every control
// reads its opening value from them. The refresh calls come after all the widgets exist because
// they use pointers that the builders set.
AddGuestView::AddGuestView(AppViewModel &vm, const std::optional<GuestProfile> &editing, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_editing(editing)
{
    setObjectName(u"addGuestView"_s);
    setWindowTitle(editing ? u"Edit Guest Profile"_s : u"New Guest Profile"_s);
    setFixedSize(640, 740);
    const QDateTime now = Clock::now();
    if (editing) {
        m_guest = *editing;
    } else {
        // With no vessel selected the new guest gets a random vessel id, which matches no vessel;
        // finishedGuest() replaces it if there is one to choose by then.
        m_guest = GuestProfile(vm.selectedVesselID().value_or(QUuid::createUuid()));
        m_guest.createdAt = now;
        m_guest.updatedAt = now;
    }
    // Each optional date is split into a flag and a value, so the picker has a date to stand on
    // even when none is set. finishedGuest() joins the two again.
    m_hasDateOfBirth = m_guest.dateOfBirth.has_value();
    m_dobValue = m_guest.dateOfBirth.value_or(now);
    m_hasPassportExpiry = m_guest.passportExpiry.has_value();
    m_passportExpiryValue = m_guest.passportExpiry.value_or(now);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buildHeader());
    stack->addWidget(new ui::Divider(this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *body = new QWidget;
    body->setObjectName(u"guestFormBody"_s);
    auto *cards = new QVBoxLayout(body);
    cards->setContentsMargins(20, 20, 20, 20);
    cards->setSpacing(22);
    // The order in this list is the order of the cards on the page. The sections come without a
    // parent, and addWidget() below gives them one.
    for (QWidget *section : {basicInfoSection(), identitySection(), photoSection(), foodSection(), allergiesSection(),
             watersportsSection(), beveragesSection(), likesSection(), sundriesSection(), medicalSection(),
             notesSection()})
        cards->addWidget(section);
    cards->addStretch();
    scroll->setWidget(body);
    stack->addWidget(scroll, 1);
    stack->addWidget(new ui::Divider(this));
    stack->addWidget(buildButtonBar());
    refreshPhoto();
    refreshAllergies();
    refreshChips();
    refreshSave();
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::guests, isEditing());
}

QWidget *AddGuestView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(10);
    row->addWidget(new ui::SymbolLabel(u"person.crop.circle.badge.plus"_s, 20, ColorRole::accentText, header));
    auto *title = new ui::Label(m_editing ? u"Edit Guest Profile"_s : u"New Guest Profile"_s, Text::title3.semibold(),
        ColorRole::text, header);
    title->setObjectName(u"guestFormTitle"_s);
    row->addWidget(title);
    row->addStretch();
    auto *close = new ui::SymbolButton(u"xmark.circle.fill"_s, 18, ui::Ink(ColorRole::secondaryText).withAlpha(0.6), header);
    close->setObjectName(u"guestFormClose"_s);
    close->setToolTip(u"Close"_s);
    // Closing goes through reject(), as Cancel does: the working copy is dropped and the store is
    // not touched.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    return header;
}

QWidget *AddGuestView::buildButtonBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 20, 20, 20);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::text, ui::Fill::bordered, bar);
    cancel->setObjectName(u"guestFormCancel"_s);
    // Push buttons in a dialog are auto-default unless told otherwise. Switching that off here and
    // on the photo and allergen buttons leaves Return to the save button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    row->addStretch();
    // Hidden until a save waits for an upload; refreshSave() then shows it.
    m_saveSpinner = new ui::Spinner(14, ColorRole::secondaryText, bar);
    m_saveSpinner->setObjectName(u"guestFormSaveProgress"_s);
    m_saveSpinner->hide();
    row->addWidget(m_saveSpinner);
    m_save = new ui::PillButton(m_editing ? u"Save Changes"_s : u"Add Guest"_s, ColorRole::accent, ui::Fill::solid, bar);
    m_save->setObjectName(u"guestFormSave"_s);
    m_save->setDefault(true);
    m_save->setAutoDefault(true);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    row->addWidget(m_save);
    return bar;
}

// Makes the titled frame of a section and returns its layout through `items` for the section to
// fill. The object name carries the title, as in "guestFormCard:Medical", so changing a title also
// changes the name the card is found by.
QWidget *AddGuestView::card(const QString &title, QVBoxLayout **items)
{
    auto *frame = new ui::Card;
    frame->setObjectName(u"guestFormCard:"_s + title);
    frame->setRadius(10);
    frame->setOutline(std::nullopt);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addWidget(new ui::Label(title, Text::body.semibold(), ColorRole::text, frame));
    *items = layout;
    return frame;
}

// Binds a line edit to a string of the guest. `field` is called again at every use with m_guest
// and returns a reference into it, so one function serves both reading and writing. A `width`
// above 0 fixes the width of the whole box; otherwise the layout decides.
QLineEdit *AddGuestView::addField(QLayout *into, const QString &label, const QString &placeholder,
    std::function<QString &(GuestProfile &)> field, int width)
{
    QVBoxLayout *stack = nullptr;
    QWidget *box = column(nullptr, 4, &stack);
    stack->addWidget(formCaption(label, box));
    auto *edit = new QLineEdit(box);
    edit->setAccessibleName(label);
    edit->setPlaceholderText(placeholder);
    ui::setTextStyle(edit, Text::body);
    // Set before the signal is connected: the handler calls refreshSave(), which uses m_save, and
    // buildButtonBar() makes that button only after the sections.
    edit->setText(field(m_guest));
    if (width > 0)
        box->setFixedWidth(width);
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString &text) {
        field(m_guest) = text;
        refreshSave();
    });
    stack->addWidget(edit);
    into->addWidget(box);
    m_fields.append(edit);
    return edit;
}

// Works like addField() for longer text. The signal of QPlainTextEdit carries no text, so the
// handler reads the editor; it leaves the save button alone, because only the names decide about
// that.
QPlainTextEdit *AddGuestView::addNotes(QLayout *into, const QString &label, const QString &placeholder,
    std::function<QString &(GuestProfile &)> field)
{
    QVBoxLayout *stack = nullptr;
    QWidget *box = column(nullptr, 4, &stack);
    stack->addWidget(formCaption(label, box));
    auto *edit = new QPlainTextEdit(box);
    edit->setAccessibleName(label);
    edit->setPlaceholderText(placeholder);
    edit->setFixedHeight(64);
    // Tab moves on to the next control instead of putting a tab character into the notes.
    edit->setTabChangesFocus(true);
    ui::setTextStyle(edit, Text::body);
    edit->setPlainText(field(m_guest));
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] { field(m_guest) = edit->toPlainText(); });
    stack->addWidget(edit);
    into->addWidget(box);
    m_notes.append(edit);
    return edit;
}

// The box starts on the guest's value before it is connected, so opening the form writes nothing
// back.
QCheckBox *AddGuestView::addToggle(QLayout *into, const QString &label, std::function<bool &(GuestProfile &)> field)
{
    auto *toggle = new QCheckBox(label);
    ui::setTextStyle(toggle, Text::subheadline);
    toggle->setChecked(field(m_guest));
    connect(toggle, &QCheckBox::toggled, this, [this, field](bool on) { field(m_guest) = on; });
    into->addWidget(toggle);
    m_toggles.append(toggle);
    return toggle;
}

// Offers every case of the enum `E` and stores the choice as the enum's integer in the item data.
// The template is defined in this source file, so it can be used only from here unless its
// definition is moved.
template <typename E>
QComboBox *AddGuestView::addPicker(QLayout *into, const QString &caption, std::function<E &(GuestProfile &)> field)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QWidget *label = formCaption(caption, row);
    label->setFixedWidth(130);
    line->addWidget(label);
    auto *picker = new QComboBox(row);
    picker->setAccessibleName(caption);
    for (E value : allCases<E>())
        picker->addItem(rawValue(value), int(value));
    // Selects by value, not by position, and does so before connecting, so the opening choice is
    // not written back. A value that is not among the cases gives index -1, which is no selection.
    picker->setCurrentIndex(picker->findData(int(field(m_guest))));
    connect(picker, &QComboBox::currentIndexChanged, this,
        [this, picker, field](int) { field(m_guest) = E(picker->currentData().toInt()); });
    line->addWidget(picker);
    line->addStretch();
    into->addWidget(row);
    m_pickers.append(picker);
    return picker;
}

// Shows a tick box with either a date picker or the words "Not set". `flag` and `value` are
// written from the signal handlers long after this returns, so they must live as long as the
// dialog; the callers pass addresses of its members.
QWidget *AddGuestView::dateField(const QString &label, bool *flag, QDateTime *value)
{
    QVBoxLayout *stack = nullptr;
    QWidget *box = column(nullptr, 4, &stack);
    stack->addWidget(new ui::Label(label, Text::footnote, ColorRole::secondaryText, box));
    auto *row = new QHBoxLayout;
    auto *toggle = new QCheckBox(box);
    toggle->setAccessibleName(label);
    toggle->setChecked(*flag);
    row->addWidget(toggle);
    auto *picker = new QDateEdit(box);
    picker->setAccessibleName(label);
    picker->setCalendarPopup(true);
    // The day shown is the one in Clock's time zone, since the same instant can fall on different
    // days elsewhere. The date is set before the connection, so an untouched value stays exactly
    // as it was.
    picker->setDate(value->toTimeZone(Clock::timeZone()).date());
    row->addWidget(picker);
    auto *notSet = new ui::Label(u"Not set"_s, Text::subheadline, ColorRole::secondaryText, box);
    row->addWidget(notSet);
    row->addStretch();
    stack->addLayout(row);
    // The picker and the words take turns. Both were created inside `box`, so making one visible
    // cannot open it as a window of its own.
    const auto show = [picker, notSet, toggle] {
        picker->setVisible(toggle->isChecked());
        notSet->setVisible(!toggle->isChecked());
    };
    // Unticking changes only the flag. The date stays in `value`, so ticking the box again brings
    // the same day back.
    connect(toggle, &QCheckBox::toggled, this, [flag, show](bool on) {
        *flag = on;
        show();
    });
    // Replaces the day and keeps the time of day: with 3 May at 14:30 stored, picking 4 May gives
    // 4 May at 14:30 in Clock's time zone.
    connect(picker, &QDateEdit::userDateChanged, this, [value](const QDate &picked) {
        *value = QDateTime(picked, value->toTimeZone(Clock::timeZone()).time(), Clock::timeZone());
    });
    show();
    m_toggles.append(toggle);
    m_dates.append(picker);
    return box;
}

QWidget *AddGuestView::basicInfoSection()
{
    QVBoxLayout *items = nullptr;
    QWidget *frame = card(u"Basic Information"_s, &items);
    auto *names = new QHBoxLayout;
    names->setSpacing(10);
    addField(names, u"Title"_s, u"Mr./Mrs."_s, [](GuestProfile &g) -> QString & { return g.title; }, 80);
    addField(names, u"First name"_s, QString(), [](GuestProfile &g) -> QString & { return g.firstName; });
    addField(names, u"Last name"_s, QString(), [](GuestProfile &g) -> QString & { return g.lastName; });
    // The fields were added to a layout that had no widget yet; joining it to the card's layout
    // gives them the card as parent.
    items->addLayout(names);
    auto *contact = new QHBoxLayout;
    contact->setSpacing(10);
    addField(contact, u"Nationality"_s, QString(), [](GuestProfile &g) -> QString & { return g.nationality; });
    addField(contact, u"Email"_s, QString(), [](GuestProfile &g) -> QString & { return g.email; });
    addField(contact, u"Phone"_s, QString(), [](GuestProfile &g) -> QString & { return g.phone; });
    items->addLayout(contact);
    addField(items, u"Party / Group"_s, u"e.g. Owner's family, Charter Aug 2026"_s,
        [](GuestProfile &g) -> QString & { return g.partyGroup; });
    addToggle(items, u"VIP Guest"_s, [](GuestProfile &g) -> bool & { return g.isVIP; });
    return frame;
}

QWidget *AddGuestView::identitySection()
{
    QVBoxLayout *items = nullptr;
    QWidget *frame = card(u"Identity & Passport"_s, &items);
    auto *dob = new QHBoxLayout;
    // The addresses passed here are those of members, as dateField() needs.
    dob->addWidget(dateField(u"Date of Birth"_s, &m_hasDateOfBirth, &m_dobValue));
    dob->addStretch();
    items->addLayout(dob);
    auto *passport = new QHBoxLayout;
    passport->setSpacing(10);
    addField(passport, u"Passport #"_s, u"Passport number"_s, [](GuestProfile &g) -> QString & { return g.passportNumber; });
    addField(passport, u"Issuing Country"_s, u"e.g. USA"_s, [](GuestProfile &g) -> QString & { return g.passportCountry; });
    items->addLayout(passport);
    items->addWidget(dateField(u"Passport Expiry"_s, &m_hasPassportExpiry, &m_passportExpiryValue));
    return frame;
}

QWidget *AddGuestView::photoSection()
{
    QVBoxLayout *items = nullptr;
    QWidget *frame = card(u"Photo & Documents"_s, &items);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    QVBoxLayout *photo = nullptr;
    QWidget *photoColumn = column(frame, 8, &photo);
    // The tile calls back into this dialog when it paints. It is also a child of the dialog, so
    // the captured `this` remains valid while the tile can be painted.
    m_preview = new PhotoTile([this] { return previewImage(); }, photoColumn);
    photo->addWidget(m_preview, 0, Qt::AlignHCenter);
    auto *choose = new ui::PillButton(u"Choose Photo…"_s, ColorRole::accent, ui::Fill::plain, photoColumn);
    choose->setObjectName(u"guestChoosePhoto"_s);
    choose->setTextStyle(Text::footnote);
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, [this] { choosePhoto(); });
    photo->addWidget(choose, 0, Qt::AlignHCenter);
    m_remove = new ui::PillButton(u"Remove"_s, ui::Ink(Tint::red).withAlpha(0.8), ui::Fill::plain, photoColumn);
    m_remove->setObjectName(u"guestRemovePhoto"_s);
    m_remove->setTextStyle(Text::caption);
    m_remove->setAutoDefault(false);
    connect(m_remove, &QPushButton::clicked, this, [this] { removePhoto(); });
    photo->addWidget(m_remove, 0, Qt::AlignHCenter);
    auto *status = new QHBoxLayout;
    status->setSpacing(4);
    m_uploadSpinner = new ui::Spinner(10, ColorRole::secondaryText, photoColumn);
    status->addWidget(m_uploadSpinner);
    m_uploadStatus = new ui::Label(QString(), Text::caption, ColorRole::secondaryText, photoColumn);
    m_uploadStatus->setObjectName(u"guestUploadStatus"_s);
    // The text can contain an error sentence from outside; as plain text, any markup in it is
    // shown and not interpreted.
    m_uploadStatus->setTextFormat(Qt::PlainText);
    m_uploadStatus->setWordWrap(true);
    m_uploadStatus->setMaximumWidth(200);
    status->addWidget(m_uploadStatus);
    photo->addLayout(status);
    row->addWidget(photoColumn, 0, Qt::AlignTop);
    QVBoxLayout *hint = nullptr;
    QWidget *hintColumn = column(frame, 4, &hint);
    hint->addWidget(new ui::Label(u"Documents"_s, Text::subheadline.semibold(), ColorRole::text, hintColumn));
    auto *text = new ui::Label(u"Add passports, visas, licenses, etc. from the guest's detail view after saving."_s,
        Text::footnote, ColorRole::secondaryText, hintColumn);
    text->setWordWrap(true);
    hint->addWidget(text);
    hint->addStretch();
    row->addWidget(hintColumn, 1, Qt::AlignTop);
    items->addLayout(row);
    return frame;
}

QWidget *AddGuestView::foodSection()
{
    QVBoxLayout *items = nullptr;
    QWidget *frame = card(u"Food & Dining"_s, &items);
    items->addWidget(formCaption(u"DIETARY RESTRICTIONS"_s, frame));
    auto *grid = new AdaptiveGrid(130, true, frame);
    grid->setObjectName(u"guestDietaryChips"_s);
    // Chips are created in the order of allCases(), and refreshChips() depends on it when it pairs
    // chip and case by index.
    for (GuestDietaryRestriction restriction : allCases<GuestDietaryRestriction>()) {
        auto *chip = new ToggleChip(rawValue(restriction));
        // Listens to clicked and not to toggled, because setChecked() does not emit clicked:
        // refreshChips() can set the chips without starting this handler again. Whether to add or
        // remove is decided from the list, not from the chip's own state.
        connect(chip, &QAbstractButton::clicked, this, [this, chip, restriction] {
            toggleDietaryRestriction(restriction, !m_guest.food.dietaryRestrictions.contains(restriction));
            chip->setChecked(m_guest.food.dietaryRestrictions.contains(restriction));
        });
        grid->addItem(chip);
        m_dietChips.append(chip);
    }
    items->addWidget(grid);
    addField(items, u"Favorite foods"_s, u"Steak, sushi, fresh fruit"_s,
        [](GuestProfile &g) -> QString & { return g.food.favoriteFoods; });
    addField(items, u"Disliked foods"_s, u"Cilantro, organ meats"_s,
        [](GuestProfile &g) -> QString & { return g.food.dislikedFoods; });
    addField(items, u"Cuisine preferences"_s, u"Italian, Japanese, Mediterranean"_s,
        [](GuestProfile &g) -> QString & { return g.food.cuisinePreferences; });
    addPicker<GuestSpiceLevel>(
        items, u"SPICE LEVEL"_s, [](GuestProfile &g) -> GuestSpiceLevel & { return g.food.spiceLevel; });
    addNotes(items, u"Food notes"_s, QString(), [](GuestProfile &g) -> QString & { return g.food.notes; });
    return frame;
}

QWidget *AddGuestView::allergiesSection()
{
    QVBoxLayout *items = nullptr;
    QWidget *frame = card(u"Allergies"_s, &items);
    QVBoxLayout *block = nullptr;
    QWidget *blockBox = column(frame, 6, &block);
    block->addWidget(formCaption(u"FOOD ALLERGIES"_s, blockBox));
    auto *input = new QHBoxLayout;
    m_allergyInput = new QLineEdit(blockBox);
    m_allergyInput->setObjectName(u"guestAllergyInput"_s);
    m_allergyInput->setPlaceholderText(u"Type allergen and press Enter"_s);
    ui::setTextStyle(m_allergyInput, Text::body);
    // m_foodAllergyInput mirrors the line as typed, and Add is available only when something is
    // left after trimming. The handler uses m_addAllergy, which is made a few lines below; no text
    // is set in between, so it cannot run too early.
    connect(m_allergyInput, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_foodAllergyInput = text;
        m_addAllergy->setEnabled(!trimmedSpacesAndTabs(text).isEmpty());
    });
    // Return here adds the allergen; it must not reach the sheet's default button and save.
    m_allergyInput->installEventFilter(this);
    input->addWidget(m_allergyInput, 1);
    m_addAllergy = new ui::PillButton(u"Add"_s, ColorRole::text, ui::Fill::bordered, blockBox);
    m_addAllergy->setObjectName(u"guestAddAllergy"_s);
    m_addAllergy->setAutoDefault(false);
    m_addAllergy->setEnabled(false);
    connect(m_addAllergy, &QPushButton::clicked, this, [this] { addFoodAllergy(); });
    input->addWidget(m_addAllergy);
    block->addLayout(input);
    m_allergyChips = new AdaptiveGrid(100, false, blockBox);
    m_allergyChips->setObjectName(u"guestAllergyChips"_s);
    block->addWidget(m_allergyChips);
    items->addWidget(blockBox);
    addField(items, u"Environmental"_s, u"Pollen, latex, etc."_s,
        [](GuestProfile &g) -> QString & { return g.allergies.environmentalAllergies; });
    addPicker<GuestAllergySeverity>(
        items, u"SEVERITY"_s, [](GuestProfile &g) -> GuestAllergySeverity & { return g.allergies.severity; });
    addToggle(items, u"EpiPen required"_s, [](GuestProfile &g) -> bool & { return g.allergies.epiPenRequired; });
    addNotes(items, u"Allergy notes"_s, QString(), [](GuestProfile &g) -> QString & { return g.allergies.notes; });
    return frame;
}

QWidget *AddGuestView::watersportsSection()
{
    QVBoxLayout *items = nullptr;
    QWidget *frame = card(u"Watersports & Activities"_s, &items);
    items->addWidget(formCaption(u"INTERESTS"_s, frame));
    auto *grid = new AdaptiveGrid(130, true, frame);
    grid->setObjectName(u"guestInterestChips"_s);
    for (GuestWatersport sport : allCases<GuestWatersport>()) {
        auto *chip = new ToggleChip(rawValue(sport));
        // Same scheme as the dietary chips: the list decides the direction, and the chip is then
        // set from the list.
        connect(chip, &QAbstractButton::clicked, this, [this, chip, sport] {
            toggleWatersportInterest(sport, !m_guest.watersports.interests.contains(sport));
            chip->setChecked(m_guest.watersports.interests.contains(sport));
        });
        grid->addItem(chip);
        m_sportChips.append(chip);
    }
    items->addWidget(grid);
    addPicker<GuestSwimAbility>(
        items, u"SWIM ABILITY"_s, [](GuestProfile &g) -> GuestSwimAbility & { return g.watersports.swimAbility; });
    QCheckBox *diver = addToggle(
        items, u"Experienced diver"_s, [](GuestProfile &g) -> bool & { return g.watersports.experiencedDiver; });
    auto *diverBox = new QWidget(frame);
    auto *diverLayout = new QVBoxLayout(diverBox);
    diverLayout->setContentsMargins(0, 0, 0, 0);
    addField(diverLayout, u"Diving certification"_s, u"e.g. PADI Open Water Advanced"_s,
        [](GuestProfile &g) -> QString & { return g.watersports.divingCertification; });
    items->addWidget(diverBox);
    // The certification is shown for experienced divers only. Hiding the box does not clear the
    // text: what was entered stays in m_guest, is saved with it and shows again when the toggle
    // comes back on.
    diverBox->setVisible(m_guest.watersports.experiencedDiver);
    connect(diver, &QCheckBox::toggled, diverBox, &QWidget::setVisible);
    addField(items, u"Preferred equipment size"_s, u"Wetsuit M, fins 10"_s,
        [](GuestProfile &g) -> QString & { return g.watersports.preferredEquipmentSize; });
    addNotes(items, u"Watersport notes"_s, QString(), [](GuestProfile &g) -> QString & { return g.watersports.notes; });
    return frame;
}

QWidget *AddGuestView::beveragesSection()
{
    QVBoxLayout *items = nullptr;
    QWidget *frame = card(u"Beverages"_s, &items);
    addField(items, u"Coffee"_s, u"Espresso, no sugar"_s, [](GuestProfile &g) -> QString & { return g.beverages.coffee; });
    addField(items, u"Tea"_s, QString(), [](GuestProfile &g) -> QString & { return g.beverages.tea; });
    addField(items, u"Bottled water"_s, u"Brand / still / sparkling"_s,
        [](GuestProfile &g) -> QString & { return g.beverages.bottledWater; });
    QCheckBox *avoids
        = addToggle(items, u"Avoids alcohol"_s, [](GuestProfile &g) -> bool & { return g.beverages.avoidsAlcohol; });
    auto *alcohol = new QWidget(frame);
    auto *alcoholLayout = new QVBoxLayout(alcohol);
    alcoholLayout->setContentsMargins(0, 0, 0, 0);
    alcoholLayout->setSpacing(10);
    addField(alcoholLayout, u"Alcohol preferences"_s, u"Wine, spirits, beer"_s,
        [](GuestProfile &g) -> QString & { return g.beverages.alcoholPreferences; });
    addField(alcoholLayout, u"Favorite cocktails"_s, QString(),
        [](GuestProfile &g) -> QString & { return g.beverages.favoriteCocktails; });
    items->addWidget(alcohol);
    // Shown the other way round: the two fields are there unless the guest avoids alcohol. As with
    // the certification, hidden text is kept.
    alcohol->setVisible(!m_guest.beverages.avoidsAlcohol);
    connect(avoids, &QCheckBox::toggled, alcohol, [alcohol](bool on) { alcohol->setVisible(!on); });
    addNotes(items, u"Beverage notes"_s, QString(), [](GuestProfile &g) -> QString & { return g.beverages.notes; });
    return frame;
}

QWidget *AddGuestView::likesSection()
{
    QVBoxLayout *items = nullptr;
    QWidget *frame = card(u"Likes & Dislikes"_s, &items);
    addNotes(items, u"Likes"_s, u"Things this guest enjoys"_s, [](GuestProfile &g) -> QString & { return g.likes; });
    addNotes(items, u"Dislikes"_s, u"Things to avoid"_s, [](GuestProfile &g) -> QString & { return g.dislikes; });
    return frame;
}

QWidget *AddGuestView::sundriesSection()
{
    QVBoxLayout *items = nullptr;
    QWidget *frame = card(u"Sundries & Cabin Comforts"_s, &items);
    addField(items, u"Pillow type"_s, u"Firm / soft / hypoallergenic"_s,
        [](GuestProfile &g) -> QString & { return g.sundries.pillowType; });
    addField(items, u"Room temperature"_s, u"Cool 68°F"_s,
        [](GuestProfile &g) -> QString & { return g.sundries.roomTemperature; });
    addField(items, u"Aromatherapy"_s, u"Lavender preferred / avoid musk"_s,
        [](GuestProfile &g) -> QString & { return g.sundries.aromatherapy; });
    addField(items, u"Flowers"_s, u"Roses yes, lilies no"_s, [](GuestProfile &g) -> QString & { return g.sundries.flowers; });
    addField(items, u"Toiletry brands"_s, u"Hermès, Acqua di Parma…"_s,
        [](GuestProfile &g) -> QString & { return g.sundries.preferredBrands; });
    addField(items, u"Newspapers"_s, u"FT, NYT, WSJ"_s, [](GuestProfile &g) -> QString & { return g.sundries.newspapers; });
    addNotes(items, u"Sundry notes"_s, QString(), [](GuestProfile &g) -> QString & { return g.sundries.notes; });
    return frame;
}

QWidget *AddGuestView::medicalSection()
{
    QVBoxLayout *items = nullptr;
    QWidget *frame = card(u"Medical"_s, &items);
    addNotes(items, u"Conditions / medications"_s, u"Conditions, current medications, etc. (handled with discretion)"_s,
        [](GuestProfile &g) -> QString & { return g.medical; });
    return frame;
}

QWidget *AddGuestView::notesSection()
{
    QVBoxLayout *items = nullptr;
    QWidget *frame = card(u"General Notes"_s, &items);
    addNotes(items, u"Notes"_s, u"Anything else the crew should know"_s, [](GuestProfile &g) -> QString & { return g.notes; });
    return frame;
}

// Takes both Return and the keypad's Enter when the allergen line has the focus. Returning true
// ends the event there, even when the line is empty and nothing is added; all other keys and
// objects go to the base class.
bool AddGuestView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_allergyInput && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addFoodAllergy();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Lookups for callers and tests ------------------------------------------------------------

QLineEdit *AddGuestView::field(const QString &label) const
{
    for (QLineEdit *edit : m_fields) {
        if (edit->accessibleName() == label)
            return edit;
    }
    return nullptr;
}

QPlainTextEdit *AddGuestView::notesEditor(const QString &label) const
{
    for (QPlainTextEdit *edit : m_notes) {
        if (edit->accessibleName() == label)
            return edit;
    }
    return nullptr;
}

QCheckBox *AddGuestView::toggle(const QString &label) const
{
    // Two kinds of box are in this list: those from addToggle() carry the label as text, those
    // from dateField() have no text and carry it as accessible name, so both are compared.
    for (QCheckBox *box : m_toggles) {
        if (box->text() == label || box->accessibleName() == label)
            return box;
    }
    return nullptr;
}

QComboBox *AddGuestView::picker(const QString &caption) const
{
    for (QComboBox *box : m_pickers) {
        if (box->accessibleName() == caption)
            return box;
    }
    return nullptr;
}

QDateEdit *AddGuestView::datePicker(const QString &label) const
{
    for (QDateEdit *edit : m_dates) {
        if (edit->accessibleName() == label)
            return edit;
    }
    return nullptr;
}

// --- Chips and allergens ----------------------------------------------------------------------

void AddGuestView::toggleDietaryRestriction(GuestDietaryRestriction restriction, bool add)
{
    // Appends without looking for an existing entry, so callers should pass `add` only for a case
    // not yet listed, as the chip handlers do. Removal takes out every copy.
    if (add)
        m_guest.food.dietaryRestrictions.append(restriction);
    else
        m_guest.food.dietaryRestrictions.removeAll(restriction);
    refreshChips();
}

void AddGuestView::toggleWatersportInterest(GuestWatersport interest, bool add)
{
    if (add)
        m_guest.watersports.interests.append(interest);
    else
        m_guest.watersports.interests.removeAll(interest);
    refreshChips();
}

// Brings all chips in line with m_guest. The index is shared between chips and cases, so both must
// come from the same allCases() order.
void AddGuestView::refreshChips()
{
    const QList<GuestDietaryRestriction> diets = allCases<GuestDietaryRestriction>();
    for (qsizetype i = 0; i < m_dietChips.size(); ++i)
        m_dietChips[i]->setChecked(m_guest.food.dietaryRestrictions.contains(diets.at(i)));
    const QList<GuestWatersport> sports = allCases<GuestWatersport>();
    for (qsizetype i = 0; i < m_sportChips.size(); ++i)
        m_sportChips[i]->setChecked(m_guest.watersports.interests.contains(sports.at(i)));
}

// Adds the typed allergen unless it is blank or already listed in any mix of upper and lower case.
// With "Nuts" in the list, typing " nuts " adds nothing, yet the input is cleared as after a
// successful entry.
void AddGuestView::addFoodAllergy()
{
    const QString allergen = trimmedSpacesAndTabs(m_foodAllergyInput);
    const bool listed = std::any_of(m_guest.allergies.foodAllergies.cbegin(), m_guest.allergies.foodAllergies.cend(),
        [&](const QString &entry) { return entry.compare(allergen, Qt::CaseInsensitive) == 0; });
    if (!allergen.isEmpty() && !listed) {
        m_guest.allergies.foodAllergies.append(allergen);
        refreshAllergies();
    }
    // Clearing the line also fires its textChanged handler, which disables the Add button again.
    m_allergyInput->clear();
    m_foodAllergyInput.clear();
}

// Compares exactly, unlike the check on adding: only entries spelled the same as `allergen` go.
void AddGuestView::removeFoodAllergy(const QString &allergen)
{
    m_guest.allergies.foodAllergies.removeAll(allergen);
    refreshAllergies();
}

// Rebuilds the chips from the list every time, so the list in m_guest is the one source of truth.
// With no allergens the empty grid is hidden.
void AddGuestView::refreshAllergies()
{
    m_allergyChips->clearItems();
    for (const QString &allergen : std::as_const(m_guest.allergies.foodAllergies)) {
        auto *chip = new ui::Card;
        chip->setObjectName(u"guestAllergyChip"_s);
        chip->setFill(ui::Ink(Tint::red).withAlpha(0.12));
        chip->setOutline(std::nullopt);
        chip->setRadius(11);
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(8, 3, 8, 3);
        row->setSpacing(4);
        auto *text = new ui::Label(allergen, Text::footnote, ColorRole::text, chip);
        text->setTextFormat(Qt::PlainText);
        row->addWidget(text);
        auto *remove = new ui::SymbolButton(u"xmark.circle.fill"_s, 10, ColorRole::secondaryText, chip);
        remove->setAccessibleName(u"Remove "_s + allergen);
        // `allergen` is captured by value because the loop's reference would not outlast this
        // function, while the click comes much later.
        connect(remove, &QToolButton::clicked, this, [this, allergen] {
            // The chip that was clicked goes with the grid's next rebuild.
            QMetaObject::invokeMethod(this, [this, allergen] { removeFoodAllergy(allergen); }, Qt::QueuedConnection);
        });
        row->addWidget(remove);
        m_allergyChips->addItem(chip);
    }
    m_allergyChips->setVisible(!m_guest.allergies.foodAllergies.isEmpty());
}

// --- Photo ------------------------------------------------------------------------------------

std::optional<QImage> AddGuestView::previewImage() const
{
    // Looks in order at the photo picked in this form, the bytes held in the record and the file
    // kept for this guest on the device. The picked image is kept decoded because the tile asks
    // again at every paint. Bytes in the record settle the matter: if they cannot be read, the
    // file is not tried.
    if (m_photoImage)
        return m_photoImage;
    if (m_guest.photoData)
        return PhotoImport::readImage(*m_guest.photoData);
    const std::optional<QByteArray> file = m_vm.attachments().loadAttachmentFile(
        GuestFiles::photoFileName(m_guest.id), GuestFiles::photoFolder, m_vm.currentStorageUserKey());
    if (!file)
        return std::nullopt;
    return PhotoImport::readImage(*file);
}

void AddGuestView::choosePhoto()
{
    // The answer may come when the form is already gone; the guarded pointer is then null and the
    // choice is ignored.
    QPointer<AddGuestView> self(this);
    OpenPanel::askForFile(this, u"Choose a Guest Photo"_s, PhotoImport::fileDialogFilter(), [self](const QString &path) {
        if (self)
            self->acceptPhotoFile(path);
    });
}

// Leaves the form as it was when the file cannot be opened or is not a readable image.
void AddGuestView::acceptPhotoFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray original = file.readAll();
    const std::optional<QImage> image = PhotoImport::readImage(original);
    if (!image || image->isNull())
        return;
    const QByteArray bytes = downscaledJPEG(*image).value_or(original);
    // The preview is decoded from the reduced bytes, so it shows what will be saved and not the
    // original file.
    m_photoImage = PhotoImport::readImage(bytes);
    m_guest.photoData = bytes;
    // A new choice cancels an earlier removal; otherwise store() could still treat the photo as
    // removed.
    m_photoRemoved = false;
    refreshPhoto();
    startUpload(bytes);
}

// Drops the bytes, the decoded image and the cloud path from the working copy. The stored guest
// and the files are not touched until store() runs, so cancelling the form keeps the old photo.
void AddGuestView::removePhoto()
{
    m_guest.photoData.reset();
    m_photoImage.reset();
    m_guest.photoPath.clear();
    m_photoRemoved = true;
    // A reply still on its way belongs to a photo the form no longer shows.
    ++m_pick;
    m_uploading = false;
    m_uploadError.clear();
    refreshPhoto();
    // A save that waited for the upload has nothing left to wait for and goes ahead at once.
    if (m_saveWhenUploaded)
        store();
}

// Gives each upload a new number and marks the form as busy before the first refresh, so the
// progress text appears immediately.
void AddGuestView::startUpload(const QByteArray &bytes)
{
    const int pick = ++m_pick;
    m_uploading = true;
    m_uploadError.clear();
    refreshPhoto();
    // Without a sign-in the pick ends at once with an error. The bytes are already in m_guest, so
    // the guest can still be saved with the photo.
    if (!m_vm.isAuthenticated()) {
        finishUpload(pick, QString(), u"You must be signed in to manage files."_s);
        return;
    }
    // The name is built from the user's prefix, the guest's id and a new random id, so a second
    // photo does not overwrite the first. The first is removed by store() only once the guest no
    // longer refers to it.
    const QString path = m_vm.storageObjectPrefix(m_vm.currentStorageUserKey()) + u'/'
        + JsonValues::uuidText(m_guest.id) + u'/' + JsonValues::uuidText(QUuid::createUuid()) + u"-photo.jpg"_s;
    uploadPhoto(bytes, path, pick);
}

// The values are copied into the coroutine's frame, because the caller returns while the upload is
// still running.
QCoro::Task<> AddGuestView::uploadPhoto(QByteArray bytes, QString path, int pick)
{
    QPointer<AddGuestView> self(this);
    // A copy, so replacing the shared uploader in the meantime does not pull away the function in
    // use.
    const PhotoUploader uploader = photoUploader() ? photoUploader() : PhotoUploader(uploadToStorage);
    QString error;
    QString stored;
    // A failure is turned into a sentence here and takes the same way as success, through
    // finishUpload(); otherwise the form would stay in its uploading state.
    try {
        stored = co_await uploader(bytes, path);
    } catch (const std::exception &failure) {
        error = UserSentences::of(failure);
    }
    // The sheet may have been destroyed while the upload was suspended; no member may be used
    // before this check.
    if (!self)
        co_return;
    self->finishUpload(pick, error.isEmpty() ? path : QString(), error);
}

// Accepts only the reply to the latest pick. If photo 1 is still uploading when photo 2 is chosen,
// m_pick is 2 and the reply numbered 1 is dropped; removing the photo raises the number as well.
void AddGuestView::finishUpload(int pick, const QString &path, const QString &error)
{
    if (pick != m_pick)
        return; // an earlier pick's reply
    // On failure photoPath keeps its earlier value, and the new picture remains in photoData.
    m_uploading = false;
    if (error.isEmpty())
        m_guest.photoPath = path;
    else
        m_uploadError = u"Photo upload failed: "_s + error;
    refreshPhoto();
    // Sent before a waiting save goes on, since store() closes the sheet. That save also goes
    // ahead after a failed upload, so a broken connection does not hold the guest back.
    emit uploadFinished();
    if (m_saveWhenUploaded)
        store();
}

// Sets the tile, the Remove button and the status line from the current state; every change to the
// photo ends here. A running upload takes precedence over an error, and an empty status line is
// hidden so that it takes no room.
void AddGuestView::refreshPhoto()
{
    m_preview->update();
    // Also offered for a photo kept only in the local file (its upload never went through).
    m_remove->setVisible(!m_guest.photoPath.isEmpty() || m_guest.photoData.has_value() || previewImage().has_value());
    m_uploadSpinner->setVisible(m_uploading);
    if (m_uploading) {
        m_uploadStatus->setInk(ColorRole::secondaryText);
        m_uploadStatus->setText(u"Uploading photo…"_s);
    } else if (!m_uploadError.isEmpty()) {
        m_uploadStatus->setInk(Tint::red);
        m_uploadStatus->setText(m_uploadError);
    } else {
        m_uploadStatus->setText(QString());
    }
    m_uploadStatus->setVisible(!m_uploadStatus->text().isEmpty());
}

// --- Save -------------------------------------------------------------------------------------

void AddGuestView::refreshSave()
{
    // Either name is enough. While a save is waiting the button is disabled, so it cannot be
    // pressed twice. Its label needs no way back, because every path through store() closes the
    // sheet.
    const bool named = !m_guest.firstName.isEmpty() || !m_guest.lastName.isEmpty();
    m_save->setEnabled(named && !m_saveWhenUploaded);
    m_saveSpinner->setVisible(m_saveWhenUploaded);
    if (m_saveWhenUploaded)
        m_save->setText(u"Uploading photo…"_s);
}

// Returns a completed copy and leaves m_guest as it is, which is why it can be const.
GuestProfile AddGuestView::finishedGuest() const
{
    GuestProfile guest = m_guest;
    const QList<Vessel> &vessels = m_vm.vessels();
    // A vessel id counts only if such a vessel exists now. Otherwise the selected vessel is taken,
    // then the first in the list, and with no vessels at all a random id, so the field is not left
    // null.
    const bool known = !guest.vesselID.isNull()
        && std::any_of(vessels.cbegin(), vessels.cend(), [&](const Vessel &v) { return v.id == guest.vesselID; });
    if (!known) {
        if (const std::optional<QUuid> selected = m_vm.selectedVesselID())
            guest.vesselID = *selected;
        else if (!vessels.isEmpty())
            guest.vesselID = vessels.first().id;
        else
            guest.vesselID = QUuid::createUuid();
    }
    // A date whose box is not ticked is saved as absent, whatever value is kept behind it.
    guest.dateOfBirth = m_hasDateOfBirth ? std::optional(m_dobValue) : std::nullopt;
    guest.passportExpiry = m_hasPassportExpiry ? std::optional(m_passportExpiryValue) : std::nullopt;
    return guest;
}

void AddGuestView::save()
{
    if (m_guest.firstName.isEmpty() && m_guest.lastName.isEmpty())
        return;
    // Saving now would store the guest without the path of the new photo. The request is noted
    // instead, and the upload's end or the photo's removal carries it out.
    if (m_uploading) {
        m_saveWhenUploaded = true;
        refreshSave();
        return;
    }
    store();
}

void AddGuestView::store()
{
    // Cleared first, so that no later upload reply or removal starts a second save.
    m_saveWhenUploaded = false;
    GuestProfile guest = finishedGuest();
    if (m_editing) {
        // Only the fields changed here go onto the guest as stored now; a guest deleted meanwhile
        // stays deleted.
        const std::optional<GuestProfile> saved
            = RecordEdits::ontoStored(m_vm.collection<GuestProfile>(), *m_editing, guest);
        if (!saved) {
            accept();
            return;
        }
        guest = *saved;
    }
    const QString userKey = m_vm.currentStorageUserKey();
    QString folderError;
    // Asked before the guest is written, as is the folder's error text: the warning at the end
    // needs both, and by then the record may have passed its bytes on to a file.
    const bool hasPhoto = guest.photoData && !guest.photoData->isEmpty();
    if (hasPhoto)
        m_vm.attachments().attachmentDirectory(GuestFiles::photoFolder, userKey, &folderError);
    // The path the guest named when the form opened, as stored now.
    QString previousPath;
    // The old path has to be copied before the update, because afterwards the stored guest shows
    // the new one. If the guest is not found, the path from the form's opening serves.
    if (m_editing) {
        const GuestProfile *stored = m_vm.collection<GuestProfile>().find(m_editing->id);
        previousPath = stored ? stored->photoPath : m_editing->photoPath;
        m_vm.updateGuestProfile(guest);
    } else {
        m_vm.addGuestProfile(guest);
        emit added(guest.id);
    }
    // Fetched again after the write, so the decisions below rest on what the store holds and not
    // on what the form asked for.
    const GuestProfile *saved = m_vm.collection<GuestProfile>().find(guest.id);
    // The old cloud photo goes only when the stored guest has moved away from it. After a
    // successful new upload the paths differ and the old object is deleted; after a failed one, or
    // an update that did not take, they are equal and it stays.
    if (saved && !previousPath.isEmpty() && saved->photoPath != previousPath)
        GuestFiles::deleteCloudPhoto(m_vm, previousPath);
    // A removed photo also leaves this device.
    if (saved && m_photoRemoved && !saved->photoData && saved->photoPath.isEmpty())
        m_vm.attachments().deleteAttachmentFile(GuestFiles::photoFileName(guest.id), GuestFiles::photoFolder, userKey);
    // The parent is noted before closing and owns the warning, so the message can outlive this
    // sheet. Without a parent there is no message.
    QWidget *owner = parentWidget();
    accept();
    if (saved && hasPhoto && saved->photoData && owner) {
        // The photo stays in the record until it reaches its file; say why it has not yet.
        auto *alert = new QMessageBox(QMessageBox::Warning, u"Photo not saved to disk"_s,
            u"The guest was saved, but the photo could not be written to disk. It is kept with the guest and "
            "saved again next time."_s,
            QMessageBox::Ok, owner);
        alert->setObjectName(u"guestPhotoWriteError"_s);
        alert->setTextFormat(Qt::PlainText);
        // Adds the reason if preparing the photo folder gave one; otherwise the general sentence
        // stands alone.
        if (!folderError.isEmpty())
            alert->setInformativeText(folderError);
        // open() does not wait for an answer, so the box frees itself when the user closes it.
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
    }
}
