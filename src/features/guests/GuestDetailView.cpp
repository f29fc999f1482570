/*
 * Shows one guest as a scrolling column: a header, a banner for a severe allergy, and the cards.
 * redraw() describes each part as a value, its look, and builds a widget only where the look
 * differs from the one last drawn; rebuild() starts with empty content and lets redraw() fill it.
 * The documents are read from the store through currentGuest(), while names, banner and rows come
 * from m_guest. Buttons and menus lead to sheets and message boxes that open without blocking, so
 * their handlers run later.
 */
#include "features/guests/GuestDetailView.h"

#include "app/export/GuestPreferencesPDF.h"
#include "app/ui/Card.h"
#include "app/ui/CardColumn.h"
#include "app/ui/ElidedLabel.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/widgets/DeleteConfirmation.h"
#include "features/guests/AddGuestDocumentView.h"
#include "features/guests/FlowChips.h"
#include "features/guests/GuestCardRows.h"
#include "features/guests/GuestDocumentDetailView.h"
#include "features/guests/GuestDocumentRow.h"
#include "features/guests/GuestFiles.h"
#include "features/guests/GuestLooks.h"
#include "model/Clock.h"
#include "platform/AttachmentStore.h"
#include "store/AppViewModel.h"
#include "store/AttachedDocuments.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <variant>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// The 72-point avatar with its white ring.
class Avatar : public QWidget {
public:
    // The guest and photo are held as copies, so the avatar keeps painting what it was built with
    // until the header is built again.
    Avatar(const GuestProfile &guest, std::optional<QImage> photo, QWidget *parent)
        : QWidget(parent), m_guest(guest), m_photo(std::move(photo))
    {
        setObjectName(u"guestAvatar"_s);
        // The circle of 72 leaves 2 pixels on each side. The ring is 2 wide and centred on the
        // circle's edge, so it reaches 1 pixel beyond it and would be clipped in a widget of 72.
        setFixedSize(76, 76);
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 0);
        shadow->setColor(QColor(0, 0, 0, 84));
        setGraphicsEffect(shadow);
    }
    // An image that is present but null counts as no photo.
    bool showsPhoto() const { return m_photo && !m_photo->isNull(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(this);
        const QRectF circle(2, 2, 72, 72);
        GuestLooks::paintAvatar(painter, circle, m_guest, m_photo, ui::TextStyle {28, QFont::Bold}, theme,
            theme.color(ColorRole::window));
        // Drawn after the avatar, so that the ring lies over the edge of the photo.
        painter.setPen(QPen(QColor(255, 255, 255, 153), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
    }

private:
    GuestProfile m_guest;
    std::optional<QImage> m_photo;
};

// For text that people typed in: a label left to detect the format itself could take something
// like "<b>" for markup, while here it appears as written.
ui::Label *plainLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink, QWidget *parent)
{
    auto *label = new ui::Label(text, style, ink, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// One item of the header's contact line. The line is one row: in a narrow pane an item gives up
// width and ends with "…", its whole text in the tooltip.
QWidget *iconText(const QString &symbol, const QString &text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new ui::SymbolLabel(symbol, 11, ColorRole::secondaryText, box));
    auto *label = new ui::ElidedLabel(text, Text::footnote, ColorRole::secondaryText, box);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // whole while there is room
    row->addWidget(label, 1);
    return box;
}

// The card frame: a rounded panel with the section header (symbol, upper-case title).
ui::Card *cardFrame(const QString &symbol, Tint tint, const QString &title, QVBoxLayout **rows, QWidget *parent)
{
    auto *card = new ui::Card(parent);
    card->setObjectName(u"guestCard:"_s + title);
    card->setRadius(10);
    // The caller gets this same column back through `rows`, so what it adds lands beneath the
    // header with the card's spacing.
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *mark = new ui::SymbolLabel(symbol, 12, tint, card);
    mark->setFixedWidth(18);
    mark->setAlignment(Qt::AlignCenter);
    header->addWidget(mark);
    header->addWidget(new ui::Label(title.toUpper(), Text::caption.bold().spaced(1.2), ColorRole::secondaryText, card));
    header->addStretch();
    column->addLayout(header);
    *rows = column;
    return card;
}

QWidget *cardRow(const GuestCardRow &row, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *label = plainLabel(row.label, Text::footnote.semibold(), ColorRole::secondaryText, box);
    // One fixed width for every label makes the values line up down a card and from card to card.
    label->setFixedWidth(130);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->addWidget(label, 0, Qt::AlignTop);
    if (row.isChips()) {
        line->addWidget(new FlowChips(row.chips, box), 1);
    } else {
        auto *value = plainLabel(row.value, Text::subheadline, row.alert ? ui::Ink(Tint::red) : ui::Ink(ColorRole::text), box);
        value->setObjectName(u"guestRowValue:"_s + row.label);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(value, 1, Qt::AlignTop);
    }
    return box;
}

// What the header reads: the name, the avatar's letters and photo, the VIP badge, the party group
// and contact line, and which of the guest's actions the member may use.
struct HeaderLook {
    // buildHeader takes the photo from this look but reads the rest from m_guest and m_vm.
    // Whatever else the header is made to show must therefore be added here too, or a change of it
    // would leave the old header standing.
    QString name;
    QString letters;
    std::optional<QByteArray> photo;
    bool vip;
    QString group;
    QString nationality;
    QString email;
    QString phone;
    bool canEdit;
    bool canDelete;
    friend bool operator==(const HeaderLook &, const HeaderLook &) = default;
};

// What the severe-allergy banner reads.
struct BannerLook {
    // The severity is not part of the look, because the banner exists only while it is severe.
    QStringList foodAllergies;
    bool epiPen;
    friend bool operator==(const BannerLook &, const BannerLook &) = default;
};

// One card with what it reads besides its rows: the notes card its text, the documents card the
// stored documents, whether the archived ones show and whether documents may be added.
struct CardLook {
    // The rows are compared along with the card, so an edited value, or a passport that has
    // expired since the last drawing, is enough to have the card drawn again.
    GuestCard card;
    QString notes;
    QList<GuestDocument> documents;
    bool showArchived = false;
    bool canAdd = false;
    friend bool operator==(const CardLook &, const CardLook &) = default;
};

// One part of the pane as a value: the pane draws a part again only when its look changed.
using PartLook = std::variant<HeaderLook, BannerLook, CardLook>;

// Whether two looks are of the same part, whatever they show.
bool samePart(const PartLook &a, const PartLook &b)
{
    // The index tells header, banner and card apart. There is one header and at most one banner,
    // so for these it settles the question; cards are told apart by their kind, which cards() uses
    // at most once each.
    if (a.index() != b.index())
        return false;
    const auto *card = std::get_if<CardLook>(&a);
    // The test above ensures that b holds a card whenever a does, so std::get cannot throw here.
    return !card || card->card.kind == std::get<CardLook>(b).card.kind;
}

} // namespace

// A part as drawn: the look it was built from, and its widget in the column.
struct GuestDetailView::Drawn {
    PartLook look;
    // A child of the pane's content widget, which frees it; this record does not delete it.
    QWidget *widget;
};

GuestDetailView::GuestDetailView(AppViewModel &vm, const GuestProfile &guest, std::function<void()> onEdit,
    std::function<void()> onDelete, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_guest(guest), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete))
{
    setObjectName(u"guestDetailView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content always takes the width of the viewport, so long texts have to wrap or be elided;
    // there is no scrolling sideways to reach them.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the viewport's width the same when the content outgrows the
    // pane, so texts do not wrap anew at that moment.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(m_scroll);
    // Rights decide which of the guest's and the documents' actions show.
    const auto again = [this] { rebuild(); };
    // With `this` as the context, the connections end with the view and the captured pointer is
    // not used after it.
    connect(&vm, &AppViewModel::accountMembersChanged, this, again);
    connect(&vm, &AppViewModel::isAuthenticatedChanged, this, again);
    rebuild();
}

// Defined here, where Drawn is a complete type, because destroying m_parts needs its full
// definition.
GuestDetailView::~GuestDetailView() = default;

// The store's version of the guest, or the last one handed to the view when the store no longer
// has that id. It is returned by value, so the caller can go on using it after the store changes.
GuestProfile GuestDetailView::currentGuest() const
{
    if (const GuestProfile *stored = m_vm.collection<GuestProfile>().find(m_guest.id))
        return *stored;
    return m_guest;
}

void GuestDetailView::setGuest(const GuestProfile &guest)
{
    if (guest == m_guest)
        return;
    // Has to be worked out before m_guest is overwritten. A different guest gets every part anew,
    // so that no widget or handler made for one guest is kept for another; the same guest with new
    // values only has the changed parts replaced.
    const bool other = guest.id != m_guest.id;
    m_guest = guest;
    if (other)
        rebuild();
    else
        redraw();
}

void GuestDetailView::rebuild()
{
    // Read before the content is swapped, because the bar then belongs to new content and the old
    // position would be lost.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto *content = new QWidget;
    content->setObjectName(u"guestDetailContent"_s);
    content->setAutoFillBackground(true);
    content->setBackgroundRole(QPalette::Window);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addStretch();
    // Both must be set before redraw(), which gives new widgets this parent and places them in
    // this column.
    m_content = content;
    m_column = column;
    // The old widgets go away with the old content. If their records stayed, redraw() would find
    // equal looks and carry those widgets over instead of building new ones.
    m_parts.clear();
    redraw(); // every part, none being drawn in the new content
    // The old content is taken out first, since setWidget would delete it on the spot. A rebuild
    // may be running while one of its widgets still handles an event, so it is freed later from
    // the event loop.
    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(content);
    if (old)
        old->deleteLater();
    // The scroll bar limits the value to its range, so a position beyond the end of shorter
    // content is cut back.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Works in three steps: list the looks in display order, find or build a widget for each, and
// place the widgets in the column. With nothing changed, every widget is kept, and with it such
// things as a text selection.
void GuestDetailView::redraw()
{
    QList<PartLook> looks;
    looks.append(HeaderLook {m_guest.displayName(), GuestLooks::avatarLetters(m_guest),
        GuestFiles::photoBytes(m_vm, m_guest), m_guest.isVIP, m_guest.partyGroup, m_guest.nationality, m_guest.email,
        m_guest.phone, m_vm.canEdit(AppTabPermissionKey::guests), m_vm.canDelete(AppTabPermissionKey::guests)});
    if (m_guest.allergies.severity == GuestAllergySeverity::severe)
        looks.append(BannerLook {m_guest.allergies.foodAllergies, m_guest.allergies.epiPenRequired});
    // The time is taken anew at each redraw, so a passport that ran out while the pane was open
    // turns red at the next one.
    for (const GuestCard &card : GuestCardRows::cards(m_guest, Clock::now())) {
        CardLook look {card, {}, {}, false, false};
        if (card.kind == GuestCard::Kind::notes) {
            look.notes = m_guest.notes;
        } else if (card.kind == GuestCard::Kind::documents) {
            // Taken from the store and not from m_guest, because archiving and deleting act on the
            // stored guest by id. The redraw thus shows their result even if m_guest has not been
            // replaced.
            look.documents = currentGuest().documents;
            look.showArchived = m_showArchived;
            look.canAdd = m_vm.canAdd(AppTabPermissionKey::guests);
        }
        looks.append(look);
    }

    std::vector<Drawn> parts;
    QList<QWidget *> widgets;
    for (PartLook &look : looks) {
        // Looks for the same part first and compares its content afterwards. A part that is found
        // but differs is built again, just like one that was not there.
        const auto drawn = std::find_if(
            m_parts.cbegin(), m_parts.cend(), [&look](const Drawn &part) { return samePart(part.look, look); });
        QWidget *widget = nullptr;
        if (drawn != m_parts.cend() && drawn->look == look)
            widget = drawn->widget;
        else if (const auto *header = std::get_if<HeaderLook>(&look))
            widget = buildHeader(m_content, header->photo);
        else if (std::holds_alternative<BannerLook>(look))
            widget = buildBanner(m_content);
        else
            widget = buildCard(std::get<CardLook>(look).card, m_content);
        widgets.append(widget);
        // The look is moved away only now, after the comparison and the builders have read it;
        // buildHeader is given a reference into it.
        parts.push_back({std::move(look), widget});
    }
    ui::placeCards(*m_column, widgets, [](QWidget *part) {
        // A part can go while one of its own widgets is still handling an event (the menu of a
        // document row): it leaves the page now and is freed once that has returned.
        part->setParent(nullptr);
        part->deleteLater();
    });
    // Replaced last, because the search above runs over the old records for every look.
    m_parts = std::move(parts);
}

// Only the last branch draws card.rows. The documents and notes cards come with empty rows, and
// their content is read from the guest instead.
QWidget *GuestDetailView::buildCard(const GuestCard &card, QWidget *parent)
{
    QVBoxLayout *rows = nullptr;
    ui::Card *frame = cardFrame(card.symbol, ui::tintNamed(card.tint), card.title, &rows, parent);
    if (card.kind == GuestCard::Kind::documents) {
        buildDocuments(frame, rows);
    } else if (card.kind == GuestCard::Kind::notes) {
        auto *notes = plainLabel(m_guest.notes, Text::body, ColorRole::text, frame);
        notes->setObjectName(u"guestGeneralNotes"_s);
        notes->setWordWrap(true);
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rows->addWidget(notes);
    } else {
        for (const GuestCardRow &row : card.rows)
            rows->addWidget(cardRow(row, frame));
    }
    return frame;
}

// The photo bytes come in from the look, so they are not fetched a second time and the avatar
// shows the same bytes the look was compared by.
QWidget *GuestDetailView::buildHeader(QWidget *parent, const std::optional<QByteArray> &photo)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new Avatar(m_guest, GuestFiles::photo(photo), header));

    auto *names = new QVBoxLayout;
    names->setSpacing(4);
    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    // The name and its badge are one row: a name longer than the pane ends with "…" and shows
    // whole in its tooltip.
    auto *name = new ui::ElidedLabel(m_guest.displayName(), ui::TextStyle {19, QFont::DemiBold}, ColorRole::text, header);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // whole while there is room
    name->setObjectName(u"guestDetailName"_s);
    nameLine->addWidget(name);
    if (m_guest.isVIP) {
        auto *badge = new ui::PillButton(u"VIP"_s, Tint::orange, ui::Fill::tinted, header);
        badge->setObjectName(u"guestVipBadge"_s);
        badge->setSymbol(u"star.fill"_s, 10);
        badge->setTextStyle(Text::caption.semibold());
        badge->setPadding(6, 2);
        badge->setWash(0.15);
        // The badge is a button in appearance only: it takes no focus and lets the mouse through,
        // so it cannot be pressed.
        badge->setFocusPolicy(Qt::NoFocus);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        nameLine->addWidget(badge);
    }
    nameLine->addStretch();
    names->addLayout(nameLine);
    if (!m_guest.partyGroup.isEmpty()) {
        auto *group = plainLabel(m_guest.partyGroup, Text::subheadline, ColorRole::secondaryText, header);
        group->setObjectName(u"guestDetailGroup"_s);
        // Unlike the name and contacts, which end with "…" when space is short, the group runs on
        // over several lines.
        group->setWordWrap(true);
        names->addWidget(group);
    }
    auto *contacts = new QHBoxLayout;
    contacts->setSpacing(14);
    if (!m_guest.nationality.isEmpty())
        contacts->addWidget(iconText(u"flag"_s, m_guest.nationality, header), 0, Qt::AlignLeft);
    if (!m_guest.email.isEmpty())
        contacts->addWidget(iconText(u"envelope"_s, m_guest.email, header), 0, Qt::AlignLeft);
    if (!m_guest.phone.isEmpty())
        contacts->addWidget(iconText(u"phone"_s, m_guest.phone, header), 0, Qt::AlignLeft);
    // Takes up the spare width, so the items stay together at the left. For a guest without any
    // contact details it is all the line holds.
    contacts->addStretch(1);
    names->addLayout(contacts);
    row->addLayout(names, 1);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    // Edit and Delete are offered to the members who may edit and delete guests: a button that
    // is there works.
    const struct {
        const char *text;
        const char *symbol;
        // Serves as the object name and also as the key by which the loop below chooses the click
        // handler. A new entry needs a branch of its own there, since the last branch treats
        // whatever is left as Delete.
        const char *name;
        bool destructive;
        bool allowed;
    } entries[] {
        {"Export PDF", "square.and.arrow.up", "guestExportPDF", false, true},
        {"Edit", "pencil", "guestEdit", false, m_vm.canEdit(AppTabPermissionKey::guests)},
        {"Delete", "trash", "guestDelete", true, m_vm.canDelete(AppTabPermissionKey::guests)},
    };
    for (const auto &entry : entries) {
        // The rights are read when the header is built. They are also part of HeaderLook, so a
        // change of them brings a new header with the right buttons.
        if (!entry.allowed)
            continue;
        auto *button = new ui::PillButton(QString::fromUtf8(entry.text),
            entry.destructive ? ui::Ink(Tint::red) : ui::Ink(ColorRole::text), ui::Fill::bordered, header);
        button->setObjectName(QString::fromUtf8(entry.name));
        button->setSymbol(QString::fromUtf8(entry.symbol), 12);
        button->setTextStyle(Text::subheadline);
        buttons->addWidget(button);
        if (QLatin1StringView(entry.name) == "guestExportPDF"_L1) {
            button->setToolTip(u"Export this guest's preferences and documents as a PDF"_s);
            connect(button, &QPushButton::clicked, this, [this] { exportPDF(); });
        } else if (QLatin1StringView(entry.name) == "guestEdit"_L1) {
            connect(button, &QPushButton::clicked, this, [this] {
                // The callback may be empty, in which case the click does nothing; calling an
                // empty std::function would throw.
                if (m_onEdit)
                    m_onEdit();
            });
        } else {
            connect(button, &QPushButton::clicked, this, [this] { confirmDelete(); });
        }
    }
    row->addLayout(buttons);
    return header;
}

QWidget *GuestDetailView::buildBanner(QWidget *parent)
{
    auto *banner = new ui::Card(parent);
    banner->setObjectName(u"guestAllergyBanner"_s);
    banner->setFill(ui::Ink(Tint::red).withAlpha(0.10));
    banner->setOutline(ui::Ink(Tint::red).withAlpha(0.40), 1);
    banner->setRadius(8);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(new ui::SymbolLabel(u"exclamationmark.triangle.fill"_s, 18, Tint::red, banner));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(new ui::Label(u"SEVERE ALLERGY"_s, Text::footnote.bold(), Tint::red, banner));
    // The list and the EpiPen line are independent of each other. "Nuts" and "Shellfish" read
    // "Nuts, Shellfish"; with neither allergies nor EpiPen the headline stands alone.
    if (!m_guest.allergies.foodAllergies.isEmpty()) {
        auto *list = plainLabel(m_guest.allergies.foodAllergies.join(u", "_s), Text::subheadline, ColorRole::text, banner);
        list->setObjectName(u"guestBannerAllergies"_s);
        list->setWordWrap(true);
        lines->addWidget(list);
    }
    if (m_guest.allergies.epiPenRequired)
        lines->addWidget(new ui::Label(u"⚠︎ EpiPen required"_s, Text::footnote.semibold(), Tint::red, banner));
    row->addLayout(lines, 1);
    return banner;
}

// Keeps the stored order. Of five documents with two archived it returns three, or all five while
// the archived ones are shown.
QList<GuestDocument> GuestDetailView::shownDocuments() const
{
    QList<GuestDocument> shown;
    for (const GuestDocument &document : currentGuest().documents) {
        if (m_showArchived || !document.isArchived)
            shown.append(document);
    }
    return shown;
}

void GuestDetailView::buildDocuments(QWidget *parent, QVBoxLayout *card)
{
    const GuestProfile current = currentGuest();
    qsizetype archived = 0;
    // Counts every archived document whether or not they are shown, so the switch stays available
    // for hiding them again.
    for (const GuestDocument &document : current.documents)
        archived += document.isArchived ? 1 : 0;
    auto *actions = new QHBoxLayout;
    // Cleared first: the previous switch belongs to the card being replaced, and with no archived
    // documents none is made to take its place.
    m_archivedSwitch = nullptr;
    if (archived > 0) {
        m_archivedSwitch = new QCheckBox(u"Show archived (%1)"_s.arg(archived), parent);
        m_archivedSwitch->setObjectName(u"guestShowArchived"_s);
        ui::setTextStyle(m_archivedSwitch, Text::footnote);
        // Set before the connection is made, so that restoring the state does not run the handler.
        m_archivedSwitch->setChecked(m_showArchived);
        connect(m_archivedSwitch, &QCheckBox::toggled, this, [this](bool on) { setShowArchivedDocuments(on); });
        actions->addWidget(m_archivedSwitch);
    }
    actions->addStretch();
    // Cleared for the same reason as the switch: a member who may not add documents gets no
    // button.
    m_addDocument = nullptr;
    if (m_vm.canAdd(AppTabPermissionKey::guests)) {
        m_addDocument = new ui::PillButton(u"Add Document"_s, ColorRole::text, ui::Fill::bordered, parent);
        m_addDocument->setObjectName(u"guestAddDocument"_s);
        m_addDocument->setSymbol(u"plus.circle"_s, 11);
        m_addDocument->setTextStyle(Text::footnote.medium());
        connect(m_addDocument, &QPushButton::clicked, this, [this] { presentAddDocument(); });
        actions->addWidget(m_addDocument);
    }
    card->addLayout(actions);
    const QList<GuestDocument> shown = shownDocuments();
    // Nothing to show has two causes: there are no documents, or all of them are archived and
    // hidden. With the switch on, only the first is possible.
    if (shown.isEmpty()) {
        auto *empty = new ui::Label(current.documents.isEmpty() ? u"No documents on file yet"_s
                                                                : u"All documents are archived"_s,
            Text::subheadline, ColorRole::secondaryText, parent);
        empty->setObjectName(u"guestDocumentsEmpty"_s);
        empty->setContentsMargins(0, 4, 0, 4);
        card->addWidget(empty);
    }
    for (const GuestDocument &document : shown) {
        auto *row = new GuestDocumentRow(document, parent);
        row->setObjectName(u"guestDocumentRow"_s);
        // The handlers hold a copy of the document. It cannot go stale unnoticed at a redraw,
        // since a changed document changes the card's look and the rows are built again with new
        // copies.
        connect(row, &GuestDocumentRow::clicked, this, [this, document] { presentDocument(document); });
        connect(row, &GuestDocumentRow::menuRequested, this, [this, document, row](const QPoint &at) {
            // No menu comes back for a member who may neither edit nor delete, and the request
            // then does nothing.
            if (QMenu *menu = documentMenu(document, row)) {
                menu->setAttribute(Qt::WA_DeleteOnClose);
                // popup returns at once, so the menu must outlive this handler; it deletes itself
                // on closing.
                menu->popup(at);
            }
        });
        card->addWidget(row);
    }
}

void GuestDetailView::setShowArchivedDocuments(bool on)
{
    if (m_showArchived == on)
        return;
    // The flag changes at once and only the drawing waits, so shownDocuments() already gives the
    // new answer. The queued call is dropped if the view is destroyed first.
    m_showArchived = on;
    // The switch that changed this sits inside the card being replaced: draw it afterwards.
    QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection);
}

// Returns null when no action is allowed, otherwise a menu that is a child of `parent`. Showing it
// and having it deleted on closing is left to the caller.
QMenu *GuestDetailView::documentMenu(const GuestDocument &document, QWidget *parent)
{
    const bool mayEdit = m_vm.canEdit(AppTabPermissionKey::guests);
    const bool mayDelete = m_vm.canDelete(AppTabPermissionKey::guests);
    if (!mayEdit && !mayDelete)
        return nullptr;
    auto *menu = new QMenu(parent);
    menu->setObjectName(u"guestDocumentMenu"_s);
    // Captured by value, so archiving applies to the guest the menu was opened for, even if the
    // view has been given another one by the time the action runs.
    const QUuid guestID = m_guest.id;
    if (mayEdit) {
        menu->addAction(u"Edit…"_s, this, [this, document] { presentEditDocument(document); });
        menu->addSeparator();
        if (document.isArchived) {
            menu->addAction(ui::symbolIcon(u"tray.and.arrow.up"_s), u"Unarchive"_s, this,
                [this, document, guestID] { setGuestDocumentArchived(m_vm, document.id, false, guestID); });
        } else {
            menu->addAction(ui::symbolIcon(u"archivebox"_s), u"Archive"_s, this,
                [this, document, guestID] { setGuestDocumentArchived(m_vm, document.id, true, guestID); });
        }
    }
    if (mayDelete) {
        // The separator belongs between two groups; without the right to edit, Delete is the only
        // entry and needs none.
        if (mayEdit)
            menu->addSeparator();
        menu->addAction(ui::symbolIcon(u"trash"_s, Tint::red), u"Delete Permanently"_s, this,
            [this, document] { requestDeleteDocument(document); });
    }
    return menu;
}

// Keeps one sheet open at a time by closing the earlier one. The sheet must be created with new,
// because it deletes itself when closed.
void GuestDetailView::openSheet(QDialog *sheet)
{
    if (m_sheet)
        m_sheet->close();
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    // open() returns immediately, unlike exec(), so the callers must not expect the sheet to be
    // finished when they go on.
    sheet->open();
}

void GuestDetailView::presentAddDocument()
{
    // Asked again although the button is shown only with this right: the function can be reached
    // by other ways than the button.
    if (!m_vm.canAdd(AppTabPermissionKey::guests))
        return;
    // No document is passed, which is what sets adding apart from editing; presentEditDocument
    // opens the same sheet with one.
    openSheet(new AddGuestDocumentView(m_vm, currentGuest(), std::nullopt, this));
}

void GuestDetailView::presentEditDocument(const GuestDocument &document)
{
    if (!m_vm.canEdit(AppTabPermissionKey::guests))
        return;
    openSheet(new AddGuestDocumentView(m_vm, currentGuest(), document, this));
}

// Opening a document to look at it asks for no right here, unlike adding, editing and deleting.
void GuestDetailView::presentDocument(const GuestDocument &document)
{
    openSheet(new GuestDocumentDetailView(m_vm, currentGuest(), document, this));
}

// Only asks the question. The deletion hangs on the Delete button's click, so closing the box in
// any other way leaves the document alone.
void GuestDetailView::requestDeleteDocument(const GuestDocument &document)
{
    if (!m_vm.canDelete(AppTabPermissionKey::guests))
        return;
    if (m_docAlert)
        m_docAlert->close();
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Delete document?"_s,
        u"\""_s + document.displayName() + u"\" will be permanently removed for "_s + m_guest.displayName()
            + u". The attachment file will also be deleted. This can't be undone."_s,
        QMessageBox::NoButton, this);
    alert->setObjectName(u"guestDocumentDeleteAlert"_s);
    // The document's and the guest's names are part of the message, and this shows them as typed
    // even if they look like markup.
    alert->setTextFormat(Qt::PlainText);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *remove = alert->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    addCancelAsDefault(alert);
    // Fixed when the question is asked, so the answer concerns that guest even if the view shows
    // another one by then.
    const QUuid guestID = m_guest.id;
    connect(remove, &QPushButton::clicked, this, [this, document, guestID] {
        GuestFiles::deleteDocument(m_vm, document, guestID);
    });
    m_docAlert = alert;
    alert->open();
}

// Opens a box that replaces an earlier one still on screen. The view does not remove the guest
// itself: a click on Delete calls the owner's callback, if there is one.
void GuestDetailView::confirmDelete()
{
    if (m_confirm)
        m_confirm->close();
    auto *confirm = new QMessageBox(QMessageBox::Warning, u"Delete "_s + m_guest.displayName() + u"?"_s,
        u"This will permanently remove this guest profile."_s, QMessageBox::NoButton, this);
    confirm->setObjectName(u"guestDeleteConfirmation"_s);
    confirm->setTextFormat(Qt::PlainText);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *remove = confirm->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    addCancelAsDefault(confirm);
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_onDelete)
            m_onDelete();
    });
    m_confirm = confirm;
    confirm->open();
}

// Prefers the vessel the guest belongs to, then the selected one when that id is not among the
// known vessels, and last the plain word "Vessel", so the export has a name to print in each case.
QString GuestDetailView::vesselName() const
{
    for (const Vessel &vessel : m_vm.vessels()) {
        if (vessel.id == m_guest.vesselID)
            return vessel.name;
    }
    if (const std::optional<Vessel> selected = m_vm.selectedVessel())
        return selected->name;
    return u"Vessel"_s;
}

void GuestDetailView::exportPDF()
{
    // There may be no folder, and the export is then given an empty path.
    const std::optional<QString> folder
        = m_vm.attachments().attachmentDirectory(GuestFiles::documentFolder, m_vm.currentStorageUserKey());
    // The photo the pane shows goes into the sheet too, also once it lives in its file.
    GuestProfile guest = currentGuest();
    // Photo bytes held in the profile are used as they are; otherwise they are fetched. They go
    // into this local copy only, so exporting does not write the photo into the stored guest.
    if (!guest.photoData)
        guest.photoData = GuestFiles::photoBytes(m_vm, guest);
    GuestPreferencesPDF::exportPDF(this, guest, vesselName(), folder.value_or(QString()));
}
