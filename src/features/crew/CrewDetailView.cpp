/*
 * Shows one crew member as a scrolling column of cards and opens the sheets and menus that act on
 * the member. cardLooks() turns the member into plain values, one per card; redraw() compares them
 * with the looks in m_cards and builds widgets just for those that changed, while rebuild() starts
 * with an empty column. The member is read through liveMember(), so the store's record wins over
 * the copy in m_member. A redraw can delete the widget whose signal is running, so the archive
 * switch and the row menu queue their work.
 */
#include "features/crew/CrewDetailView.h"

#include "app/ui/Badge.h"
#include "app/ui/Card.h"
#include "app/ui/CardColumn.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/DeleteConfirmation.h"
#include "features/crew/AddCertView.h"
#include "features/crew/AddCrewView.h"
#include "features/crew/CertDetailView.h"
#include "features/crew/CrewAvatar.h"
#include "features/crew/CrewProfileExport.h"
#include "features/crew/CrewRules.h"
#include "features/crew/SensitiveFields.h"
#include "features/crew/StatusDot.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/AttachmentOpener.h"
#include "store/AppViewModel.h"
#include "store/AttachedDocuments.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

#include <variant>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// No expiry date gives green, like a date far off. The 30th day still counts as soon: -1 is red, 0
// and 30 are orange, 31 is green.
Tint statusTint(const std::optional<int> &days)
{
    if (days && *days < 0)
        return Tint::red;
    if (days && *days <= 30)
        return Tint::orange;
    return Tint::green;
}

ui::Card *card(QWidget *parent)
{
    auto *box = new ui::Card(parent);
    box->setFill(ColorRole::surface);
    box->setRadius(10);
    return box;
}

// One line of a profile card: a caption and its value, plain or masked, or a paragraph of text.
struct ProfileLine {
    enum class Kind { plain, masked, paragraph };
    Kind kind;
    QString label;
    QString value;
    // Equality decides whether a drawn card is kept, so whatever affects the drawing has to be a
    // field of the look; anything left out would not cause a redraw.
    friend bool operator==(const ProfileLine &, const ProfileLine &) = default;
};

// A profile card as the member's fields fill it: the title, then its lines. Empty values give no
// line; a card with a title alone still shows.
struct ProfileLook {
    QString title;
    QList<ProfileLine> lines;

    void info(const QString &label, const QString &value)
    {
        if (!value.isEmpty())
            lines.append({ProfileLine::Kind::plain, label, value});
    }
    void masked(const QString &label, const QString &value)
    {
        // Blanks are trimmed for the test alone: a number of two spaces gives no line, while one
        // with spaces round it is passed on as stored.
        if (!CrewRules::trimBlanks(value).isEmpty())
            lines.append({ProfileLine::Kind::masked, label, value});
    }
    void date(const QString &label, const std::optional<QDateTime> &value)
    {
        if (value)
            info(label, CrewRules::longDate(*value));
    }
    // Adds the paragraph without a check for empty text; cardLooks() makes the notes card only
    // when there are notes.
    void text(const QString &value) { lines.append({ProfileLine::Kind::paragraph, QString(), value}); }
    friend bool operator==(const ProfileLook &, const ProfileLook &) = default;
};

// What the header reads: the avatar's initials and warning, the name, role and nationality, and
// whether the member may be edited (the Edit and Add Cert buttons).
struct HeaderLook {
    QString initials;
    // Depends on the current date as well as on the record, so it is part of the look: a header
    // drawn before a certificate came close to expiry compares as different.
    bool warning;
    QString name;
    CrewRole role;
    QString nationality;
    bool canEdit;
    friend bool operator==(const HeaderLook &, const HeaderLook &) = default;
};

// What the certificates card reads: the certificates with the days each has left, whether the
// archived ones show, and whether certificates may be added.
struct CertificatesLook {
    QList<CrewCertification> certifications;
    // One entry per certificate, in the same order. The count moves with the calendar while the
    // certificate stays as it is: when 31 becomes 30 the look differs, and the next redraw paints
    // the row orange instead of green.
    QList<std::optional<int>> days;
    bool showArchived;
    bool canEdit;
    friend bool operator==(const CertificatesLook &, const CertificatesLook &) = default;
};

// One card of the pane as a value: the pane draws a card again only when its look changed.
using CardLook = std::variant<HeaderLook, ProfileLook, CertificatesLook>;

// Whether two looks are of the same card, whatever they show.
bool sameCard(const CardLook &a, const CardLook &b)
{
    // The header and the certificates occur once each, so the type is enough to match them.
    // Profile cards share one type and are told apart by title, so the titles in cardLooks() must
    // be unique.
    if (a.index() != b.index())
        return false;
    // Null for the header and the certificates. With the indexes equal, std::get on the second
    // look cannot throw.
    const auto *profile = std::get_if<ProfileLook>(&a);
    return !profile || profile->title == std::get<ProfileLook>(b).title;
}

// The pane's cards for a member, top to bottom: the header, the profile sections that have
// something to show, the certificates, the notes.
QList<CardLook> cardLooks(const CrewMember &member, bool canEdit, bool showArchived, const QDateTime &now)
{
    QList<CardLook> looks;
    looks.append(HeaderLook {member.initials(), CrewRules::needsAttention(member), member.fullName(), member.role,
        member.nationality, canEdit});

    // Added whatever the fields hold: with no phone, email or emergency contact the card shows its
    // title alone.
    ProfileLook contact {u"Contact Information"_s, {}};
    contact.info(u"Phone"_s, member.phone);
    contact.info(u"Email"_s, member.email);
    contact.info(u"Emergency Contact"_s, member.emergencyName);
    contact.info(u"Emergency Phone"_s, member.emergencyPhone);
    looks.append(contact);

    ProfileLook assignment {u"Assignment"_s, {}};
    assignment.date(u"Embarked"_s, member.embarkDate);
    assignment.date(u"Disembarked"_s, member.disembarkDate);
    // Written for every member, so the assignment card has at least this line.
    assignment.info(u"Status"_s, member.isActive ? u"Active"_s : u"Inactive"_s);
    looks.append(assignment);

    // From here to the banking section, a card is made when one of the fields tested is set.
    // Marital status counts only once it differs from unspecified.
    if (member.dateOfBirth || !member.placeOfBirth.isEmpty() || member.maritalStatus != CrewMaritalStatus::unspecified
        || !member.gender.isEmpty()) {
        ProfileLook card {u"Demographics"_s, {}};
        if (member.dateOfBirth) {
            card.date(u"Date of Birth"_s, member.dateOfBirth);
            // The age is worked out against the `now` passed in and stored as text, so a redraw
            // after a birthday finds a different look and replaces the card.
            card.info(u"Age"_s, LocaleFormat::counted(CrewRules::age(*member.dateOfBirth, now), u"year"));
        }
        card.info(u"Place of Birth"_s, member.placeOfBirth);
        if (member.maritalStatus != CrewMaritalStatus::unspecified)
            card.info(u"Marital Status"_s, displayName(member.maritalStatus));
        card.info(u"Gender"_s, member.gender);
        looks.append(card);
    }

    if (!member.passportCountry.isEmpty() || !member.passportNumber.isEmpty() || member.passportExpiry
        || !member.driverLicenseNumber.isEmpty() || !member.taxIdNumber.isEmpty() || !member.seafarerIdNumber.isEmpty()) {
        ProfileLook card {u"Identification"_s, {}};
        if (!member.passportCountry.isEmpty() || !member.passportNumber.isEmpty()) {
            card.info(u"Passport Country"_s, CrewRules::countryDisplay(member.passportCountry));
            card.info(u"Passport Number"_s, member.passportNumber);
            card.date(u"Passport Expires"_s, member.passportExpiry);
        }
        // The licence state and expiry hang on the number: without it neither is shown, and they
        // do not bring up the card on their own.
        if (!member.driverLicenseNumber.isEmpty()) {
            card.info(u"Driver's License"_s, member.driverLicenseNumber);
            card.info(u"DL State"_s, member.driverLicenseState);
            card.date(u"DL Expires"_s, member.driverLicenseExpiry);
        }
        if (!member.taxIdNumber.isEmpty()) {
            card.info(u"Tax ID Country"_s, CrewRules::countryDisplay(member.taxIdCountry));
            // The caption follows the kind of tax number. The number goes in as masked, which
            // makes profileCard() use a SensitiveReadOnly instead of a plain label.
            card.masked(label(member.taxIdType), member.taxIdNumber);
        }
        if (!member.seafarerIdNumber.isEmpty()) {
            card.info(u"Seafarer's ID"_s, member.seafarerIdNumber);
            card.date(u"Seafarer Expires"_s, member.seafarerIdExpiry);
        }
        looks.append(card);
    }

    // Full-time and active are the plain case: a member with just these, no hire or separation
    // date and no pay, gets no card. Another employment type or status is enough to bring it up.
    if (member.dateOfHire || member.dayRate > 0 || member.annualSalary > 0 || member.separationDate
        || member.employmentType != CrewEmploymentType::fullTime
        || member.employmentStatus != CrewEmploymentStatus::active) {
        ProfileLook card {u"Employment"_s, {}};
        if (member.dateOfHire) {
            card.date(u"Date of Hire"_s, member.dateOfHire);
            card.info(u"Tenure"_s, CrewRules::tenure(*member.dateOfHire, now));
        }
        card.info(u"Employment Type"_s, label(member.employmentType));
        card.info(u"Status"_s, displayName(member.employmentStatus));
        // A rate or salary of 0 gives no line, so the card does not show an amount of zero.
        if (member.dayRate > 0)
            card.info(u"Day Rate"_s, LocaleFormat::money(member.dayRate, member.currency));
        if (member.annualSalary > 0)
            card.info(u"Annual Salary"_s, LocaleFormat::money(member.annualSalary, member.currency));
        // The reason is shown only beside a separation date; a reason alone adds no line.
        if (member.separationDate) {
            card.date(u"Separation Date"_s, member.separationDate);
            card.info(u"Separation Reason"_s, member.separationReason);
        }
        looks.append(card);
    }

    if (!member.homeStreet.isEmpty() || !member.homeCity.isEmpty() || !member.homeState.isEmpty()
        || !member.homePostal.isEmpty() || !member.homeCountry.isEmpty()) {
        ProfileLook card {u"Home Address"_s, {}};
        card.info(u"Street"_s, member.homeStreet);
        card.info(u"City"_s, member.homeCity);
        card.info(u"State / Region"_s, member.homeState);
        card.info(u"Postal Code"_s, member.homePostal);
        if (!member.homeCountry.isEmpty())
            card.info(u"Country"_s, CrewRules::countryDisplay(member.homeCountry));
        looks.append(card);
    }

    // The relationship is left out of the test: without a name, phone, email or address to go with
    // it, it does not bring up the card.
    if (!member.nokName.isEmpty() || !member.nokPhone.isEmpty() || !member.nokEmail.isEmpty()
        || !member.nokAddress.isEmpty()) {
        ProfileLook card {u"Next of Kin"_s, {}};
        card.info(u"Name"_s, member.nokName);
        card.info(u"Relationship"_s, member.nokRelationship);
        card.info(u"Phone"_s, member.nokPhone);
        card.info(u"Email"_s, member.nokEmail);
        card.info(u"Address"_s, member.nokAddress);
        looks.append(card);
    }

    if (!member.bankAccountHolder.isEmpty() || !member.bankName.isEmpty() || !member.bankAccountNumber.isEmpty()
        || !member.bankRoutingNumber.isEmpty() || !member.bankSwift.isEmpty() || !member.bankIban.isEmpty()) {
        ProfileLook card {u"Banking"_s, {}};
        card.info(u"Account Holder"_s, member.bankAccountHolder);
        card.info(u"Bank Name"_s, member.bankName);
        card.masked(u"Account Number"_s, member.bankAccountNumber);
        card.masked(u"Routing #"_s, member.bankRoutingNumber);
        card.masked(u"SWIFT / BIC"_s, member.bankSwift);
        card.masked(u"IBAN"_s, member.bankIban);
        looks.append(card);
    }

    // Added even for a member without certificates, so the card can say so and, with the edit
    // right, offer the Add button.
    CertificatesLook certificates {member.certifications, {}, showArchived, canEdit};
    for (const CrewCertification &cert : member.certifications)
        certificates.days.append(cert.daysUntilExpiry());
    looks.append(certificates);

    if (!member.notes.isEmpty()) {
        ProfileLook notes {u"Notes"_s, {}};
        notes.text(member.notes);
        looks.append(notes);
    }
    return looks;
}

QWidget *plainValue(const QString &value, QWidget *parent)
{
    auto *label = new ui::Label(value, Text::body, ColorRole::text, parent);
    // Stored text is shown letter for letter; left to detect the format, the label could draw a
    // value that looks like HTML as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A profile card drawn from its look: the title, then label–value rows (personal numbers masked)
// or paragraphs.
ui::Card *profileCard(const ProfileLook &look, QWidget *parent)
{
    ui::Card *box = card(parent);
    // cardTitles() finds the profile cards by this object name and reads the title from the
    // accessible name, so both must stay set.
    box->setObjectName(u"crewCard"_s);
    box->setAccessibleName(look.title);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(10);
    rows->addWidget(new ui::Label(look.title, Text::callout.semibold(), ColorRole::text, box));
    for (const ProfileLine &line : look.lines) {
        if (line.kind == ProfileLine::Kind::paragraph) {
            auto *text = new ui::Label(line.value, Text::body, ColorRole::secondaryText, box);
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            rows->addWidget(text);
            continue;
        }
        auto *row = new QWidget(box);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        auto *caption = new ui::Label(line.label, Text::subheadline, ColorRole::secondaryText, row);
        caption->setTextFormat(Qt::PlainText);
        // One width for all captions, which are right-aligned, makes the values start at the same
        // x in each row.
        caption->setFixedWidth(140);
        caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
        layout->addWidget(caption, 0, Qt::AlignTop);
        QWidget *value = line.kind == ProfileLine::Kind::masked ? new SensitiveReadOnly(line.value, 4, row)
                                                                : plainValue(line.value, row);
        layout->addWidget(value, 1, Qt::AlignTop);
        rows->addWidget(row);
    }
    return box;
}

// A certificate row: clicked opens the detail, the context menu offers the row's actions.
class CertificationRow : public ui::Card {
public:
    // Both callbacks may be left empty: a click then does nothing, and the menu gets no entries
    // and is not shown.
    std::function<void()> clicked;
    std::function<void(QMenu &)> fillMenu;

    using ui::Card::Card;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on the release and only inside the row, so moving off the row before letting go
        // cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
            clicked();
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // Not waited for: the row can be rebuilt while the menu is up (a pulled change of the
        // member), and a menu it owns goes with it instead of being freed twice.
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (fillMenu)
            fillMenu(*menu);
        // A menu that is not shown does not close either, so WA_DeleteOnClose would not free it
        // and it is deleted here. This is the case when certificateMenu() has nothing to offer.
        if (menu->isEmpty()) {
            delete menu;
            return;
        }
        menu->popup(event->globalPos());
    }
};

} // namespace

// A card as drawn: the look it was built from, and its widget in the column.
struct CrewDetailView::Drawn {
    CardLook look;
    // Not an owner: the widget belongs to the pane's content, so the entry must be dropped when
    // the card or the whole content is deleted.
    QWidget *widget;
};

CrewDetailView::CrewDetailView(AppViewModel &vm, const CrewMember &member, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_member(member), m_scroll(new QScrollArea(this))
{
    setObjectName(u"crewDetailView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll);
    // The signal covers the whole crew collection. Comparing with m_drawn keeps a change to
    // another member from redrawing this pane; an empty m_drawn compares as different.
    connect(&vm.collection<CrewMember>(), &RecordListModelBase::recordsChanged, this, [this] {
        if (liveMember() != m_drawn)
            redraw();
    });
    // Goes through rebuild(), so the edit right is asked again and each card is drawn new.
    connect(&vm, &AppViewModel::accountMembersChanged, this, [this] { rebuild(); });
    rebuild();
}

// Defined here because m_cards holds Drawn entries, and destroying them needs the full type, which
// is completed above.
CrewDetailView::~CrewDetailView() = default;

void CrewDetailView::setMember(const CrewMember &member)
{
    // Nothing to do when the same member is passed and the pane already shows what liveMember()
    // returns.
    if (member.id == m_member.id && m_drawn && liveMember() == *m_drawn)
        return;
    const bool other = member.id != m_member.id;
    m_member = member;
    // Another member starts with archived certificates hidden and with new content, which the
    // scroll area shows from the top. The same member goes through redraw(), which keeps unchanged
    // cards in place.
    if (other) {
        m_showArchived = false;
        rebuild();
    } else {
        redraw();
    }
}

CrewMember CrewDetailView::liveMember() const
{
    // Looked up by id at each call. The fallback covers a member that is not in the collection,
    // for example one removed while on screen, by showing the last copy handed in. The result is a
    // copy, so callers can go on using it after the store changes.
    if (const CrewMember *stored = m_vm.collection<CrewMember>().find(m_member.id))
        return *stored;
    return m_member;
}

void CrewDetailView::rebuild()
{
    auto *content = new QWidget;
    content->setObjectName(u"crewDetailContent"_s);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(20);
    stack->addStretch();
    // redraw() reads m_content and m_column, so both must point at the new content before it runs.
    // m_cards is emptied because its widgets live in the old content, which setWidget() deletes
    // below; otherwise redraw() would reuse widgets about to be freed.
    m_content = content;
    m_column = stack;
    m_cards.clear();
    redraw(); // every card, none being drawn in the new content
    m_scroll->setWidget(content); // deletes the previous content
}

void CrewDetailView::redraw()
{
    const CrewMember member = liveMember();
    // Remembers what is on screen; setMember() and the recordsChanged handler compare against it
    // to skip needless redraws.
    m_drawn = member;
    std::vector<Drawn> cards;
    QList<QWidget *> widgets;
    for (CardLook &look : cardLooks(member, m_vm.canEdit(AppTabPermissionKey::crew), m_showArchived, Clock::now())) {
        // When just the phone changes, the contact look keeps its title but differs, so a new card
        // is built; the header, assignment and certificates looks are equal and give back their
        // old widgets. m_edit, m_addCert and m_certRows then still point at live widgets, as
        // buildHeader() and buildCertificates() did not run.
        const auto drawn = std::find_if(
            m_cards.cbegin(), m_cards.cend(), [&look](const Drawn &card) { return sameCard(card.look, look); });
        QWidget *widget = nullptr;
        if (drawn != m_cards.cend() && drawn->look == look)
            widget = drawn->widget;
        else if (std::holds_alternative<HeaderLook>(look))
            widget = buildHeader(member);
        else if (std::holds_alternative<CertificatesLook>(look))
            widget = buildCertificates(member);
        else
            widget = profileCard(std::get<ProfileLook>(look), m_content);
        widgets.append(widget);
        // The look is moved away last, since the choice of widget above still reads it.
        cards.push_back({std::move(look), widget});
    }
    // The callback deletes a card on the spot, so m_cards may hold dangling pointers until the
    // next line replaces it; nothing may read it in between.
    ui::placeCards(*m_column, widgets, [](QWidget *card) { delete card; });
    m_cards = std::move(cards);
}

QWidget *CrewDetailView::buildHeader(const CrewMember &member)
{
    auto *header = card(nullptr);
    header->setObjectName(u"crewDetailHeader"_s);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    auto *avatar = new CrewAvatar(member, 72, 28, QFont::Bold, header);
    avatar->setRinged(true);
    row->addWidget(avatar);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *name = new ui::Label(member.fullName(), Text::screenTitle.semibold(), ColorRole::text, header);
    name->setObjectName(u"crewDetailName"_s);
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    titles->addWidget(name);
    auto *roleLine = new QHBoxLayout;
    roleLine->setSpacing(8);
    roleLine->addWidget(new ui::SymbolLabel(icon(member.role), 14, ColorRole::accentText, header));
    roleLine->addWidget(new ui::Label(rawValue(member.role), Text::callout, ColorRole::secondaryText, header));
    roleLine->addStretch();
    titles->addLayout(roleLine);
    if (!member.nationality.isEmpty()) {
        auto *nationality = new ui::Label(member.nationality, Text::subheadline, ColorRole::secondaryText, header);
        nationality->setTextFormat(Qt::PlainText);
        nationality->setWordWrap(true);
        titles->addWidget(nationality);
    }
    row->addLayout(titles, 1);

    auto *actions = new QVBoxLayout;
    actions->setSpacing(6);
    // Cleared first, because a header built without the edit right has no such buttons and the old
    // ones go with the old header.
    m_edit = nullptr;
    m_addCert = nullptr;
    if (m_vm.canEdit(AppTabPermissionKey::crew)) {
        m_edit = new ui::PillButton(u"Edit"_s, ColorRole::accent, ui::Fill::tinted, header);
        m_edit->setObjectName(u"crewEdit"_s);
        m_edit->setSymbol(u"pencil"_s);
        connect(m_edit, &QPushButton::clicked, this, [this] { presentEdit(); });
        actions->addWidget(m_edit);
        m_addCert = new ui::PillButton(u"Add Cert"_s, ColorRole::accent, ui::Fill::tinted, header);
        m_addCert->setObjectName(u"crewAddCert"_s);
        m_addCert->setSymbol(u"plus.circle"_s);
        connect(m_addCert, &QPushButton::clicked, this, [this] { presentAddCert(); });
        actions->addWidget(m_addCert);
    }
    // Stands outside the check of the edit right, so a user who may only read can export too.
    auto *exportButton = new ui::PillButton(u"Export"_s, ColorRole::accent, ui::Fill::tinted, header);
    exportButton->setObjectName(u"crewProfileExport"_s);
    exportButton->setSymbol(u"square.and.arrow.up"_s);
    exportButton->setToolTip(u"Export this crew member's full profile and certifications"_s);
    auto *menu = new QMenu(exportButton);
    // liveMember() is called when the entry is chosen, so the export uses the record of that
    // moment and not the one the header was drawn from.
    menu->addAction(ui::symbolIcon(u"doc.text"_s), u"Export CSV"_s, this,
        [this] { CrewProfileExport::exportCSV(this, liveMember()); });
    menu->addAction(ui::symbolIcon(u"doc.richtext"_s), u"Export PDF"_s, this,
        [this] { CrewProfileExport::exportPDF(this, m_vm, liveMember()); });
    exportButton->setMenu(menu);
    actions->addWidget(exportButton);
    row->addLayout(actions);
    return header;
}

QWidget *CrewDetailView::buildCertificates(const CrewMember &member)
{
    auto *section = card(nullptr);
    section->setObjectName(u"crewCertificates"_s);
    auto *stack = new QVBoxLayout(section);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->addWidget(new ui::Label(u"Certifications"_s, Text::callout.semibold(), ColorRole::text, section));
    header->addStretch();
    // Counted over all certificates, shown or not: the switch appears only when something is
    // archived, and its text carries this number.
    const qsizetype archived = std::count_if(member.certifications.cbegin(), member.certifications.cend(),
        [](const CrewCertification &cert) { return cert.isArchived; });
    m_archivedSwitch = nullptr;
    m_certRows.clear();
    if (archived > 0) {
        m_archivedSwitch = new QCheckBox(u"Show archived (%1)"_s.arg(archived), section);
        m_archivedSwitch->setObjectName(u"crewShowArchived"_s);
        // Set before the connection below, so restoring the state does not run setShowArchived().
        m_archivedSwitch->setChecked(m_showArchived);
        connect(m_archivedSwitch, &QCheckBox::toggled, this, [this](bool on) {
            // Rebuilding replaces the box; do it once its signal has returned.
            QMetaObject::invokeMethod(this, [this, on] { setShowArchived(on); }, Qt::QueuedConnection);
        });
        header->addWidget(m_archivedSwitch);
    }
    m_addInline = nullptr;
    if (m_vm.canEdit(AppTabPermissionKey::crew)) {
        auto *add = new ui::PillButton(u"Add"_s, ColorRole::accent, ui::Fill::plain, section);
        add->setObjectName(u"crewAddCertInline"_s);
        add->setSymbol(u"plus"_s);
        connect(add, &QPushButton::clicked, this, [this] { presentAddCert(); });
        header->addWidget(add);
        m_addInline = add;
    }
    stack->addLayout(header);

    QList<CrewCertification> visible;
    // With the switch off, three certificates of which one is archived give two rows; with it on,
    // all three.
    for (const CrewCertification &cert : member.certifications) {
        if (m_showArchived || !cert.isArchived)
            visible.append(cert);
    }
    visible = CrewRules::sortCertificatesByExpiry(std::move(visible));
    if (visible.isEmpty()) {
        // With nothing visible, an empty list means there are no certificates; a filled one means
        // they are all archived and the switch is off, since with it on they would be listed.
        auto *empty = new ui::Label(member.certifications.isEmpty() ? u"No certifications added yet."_s
                                                                    : u"All certifications are archived."_s,
            Text::subheadline, ColorRole::secondaryText, section);
        empty->setObjectName(u"crewCertificatesEmpty"_s);
        stack->addWidget(empty);
    }
    for (const CrewCertification &cert : visible) {
        const std::optional<int> days = cert.daysUntilExpiry();
        const Tint tint = statusTint(days);
        auto *row = new CertificationRow(section);
        row->setObjectName(u"crewCertRow"_s);
        row->setAccessibleName(cert.displayName());
        row->setFill(ui::Ink(tint).withAlpha(0.06));
        row->setOutline(std::nullopt);
        row->setRadius(8);
        row->setCursor(Qt::PointingHandCursor);
        row->setToolTip(u"Open certification details"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(10, 8, 10, 8);
        line->setSpacing(10);
        line->addWidget(new StatusDot(tint, 8, row));
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        auto *nameLine = new QHBoxLayout;
        nameLine->setSpacing(4);
        auto *name = new ui::Label(cert.displayName(), Text::body.medium(), ColorRole::text, row);
        name->setTextFormat(Qt::PlainText);
        nameLine->addWidget(name);
        if (cert.hasAttachment())
            nameLine->addWidget(new ui::SymbolLabel(u"paperclip"_s, 10, ColorRole::secondaryText, row));
        if (cert.isArchived) {
            auto *badge = new ui::Badge(u"Archived"_s, ColorRole::secondaryText, row);
            badge->setWash(0.15);
            nameLine->addWidget(badge);
        }
        nameLine->addStretch();
        names->addLayout(nameLine);
        if (!cert.issuingBody.isEmpty()) {
            auto *body = new ui::Label(cert.issuingBody, Text::footnote, ColorRole::secondaryText, row);
            body->setTextFormat(Qt::PlainText);
            names->addWidget(body);
        }
        line->addLayout(names, 1);
        auto *expiry = new QVBoxLayout;
        expiry->setSpacing(1);
        if (!cert.expiryDate) {
            expiry->addWidget(new ui::Label(u"No expiry"_s, Text::footnote, ColorRole::secondaryText, row), 0, Qt::AlignRight);
        } else {
            // The stored moment is moved to the time zone of Clock before its date is taken; near
            // midnight the day could otherwise come out one off.
            expiry->addWidget(new ui::Label(QLocale().toString(cert.expiryDate->toTimeZone(Clock::timeZone()).date(),
                                                LocaleFormat::dateFormat()),
                                  Text::footnote, tint, row),
                0, Qt::AlignRight);
            // A count of -3 reads "Expired", 0 reads "in 0d" and 12 reads "in 12d".
            if (days) {
                expiry->addWidget(
                    new ui::Label(*days < 0 ? u"Expired"_s : u"in %1d"_s.arg(*days), Text::caption, tint, row), 0,
                    Qt::AlignRight);
            }
        }
        line->addLayout(expiry);
        line->addWidget(new ui::SymbolLabel(u"chevron.right"_s, 10, ColorRole::secondaryText, row));
        // The effect covers the row with all its children, so the dot, texts and badge fade
        // together; the row can still be clicked.
        if (cert.isArchived) {
            auto *dim = new QGraphicsOpacityEffect(row);
            dim->setOpacity(0.55);
            row->setGraphicsEffect(dim);
        }
        // The menu takes the id alone and looks the certificate up when it opens and again when an
        // entry runs. The click takes a copy of the certificate as drawn; a changed certificate
        // changes the look, so the row is replaced together with its copy.
        const QUuid id = cert.id;
        row->clicked = [this, cert] { presentCertDetail(cert); };
        row->fillMenu = [this, id](QMenu &menu) {
            for (const QString &entry : certificateMenu(id)) {
                // certificateMenu() marks a separator with an empty string.
                if (entry.isEmpty())
                    menu.addSeparator();
                else
                    // Archiving redraws the section, row included: act once the menu has closed.
                    menu.addAction(entry, this, [this, id, entry] {
                        QMetaObject::invokeMethod(
                            this, [this, id, entry] { triggerCertificateMenu(id, entry); }, Qt::QueuedConnection);
                    });
            }
        };
        // Kept in drawing order for certificateRows(); the list is emptied at each build, as the
        // old rows are deleted with their card.
        m_certRows.append({cert.id, row});
        stack->addWidget(row);
    }
    return section;
}

QStringList CrewDetailView::certificateMenu(const QUuid &certID) const
{
    const CrewMember member = liveMember();
    const auto cert = std::find_if(member.certifications.cbegin(), member.certifications.cend(),
        [&](const CrewCertification &c) { return c.id == certID; });
    // The certificate can be gone since the row was drawn; the empty list then makes the row show
    // no menu.
    if (cert == member.certifications.cend())
        return {};
    QStringList entries;
    if (cert->hasAttachment())
        entries << u"View Document"_s << QString();
    // With an attachment and the delete right, the separator after View Document is taken off and
    // the next block brings its own: View Document, separator, Archive, separator, Delete
    // Permanently. Without an attachment the list would start with a separator, so that one is
    // removed. Without the delete right View Document is left alone, its trailing separator cut.
    if (m_vm.canDelete(AppTabPermissionKey::crew)) {
        if (!entries.isEmpty())
            entries.removeLast();
        entries << QString() << (cert->isArchived ? u"Unarchive"_s : u"Archive"_s) << QString()
                << u"Delete Permanently"_s;
        if (entries.first().isEmpty())
            entries.removeFirst();
    } else if (!entries.isEmpty()) {
        entries.removeLast();
    }
    return entries;
}

void CrewDetailView::triggerCertificateMenu(const QUuid &certID, const QString &entry)
{
    // Reached through the event queue after the menu pick, so the certificate is looked up again
    // by id; if it has gone, the loop ends without effect. The member is a copy, so a change of
    // the store while archiving does not disturb the loop.
    const CrewMember member = liveMember();
    for (const CrewCertification &cert : member.certifications) {
        if (cert.id != certID)
            continue;
        // The texts must match those of certificateMenu() to the letter; any other text does
        // nothing. The delete right is asked again here for archiving and in requestDelete() for
        // deleting, as it may have changed since the menu opened.
        if (entry == "View Document"_L1)
            openDocument(cert);
        else if (entry == "Archive"_L1 && m_vm.canDelete(AppTabPermissionKey::crew))
            setCertificationArchived(m_vm, cert.id, true, member.id);
        else if (entry == "Unarchive"_L1 && m_vm.canDelete(AppTabPermissionKey::crew))
            setCertificationArchived(m_vm, cert.id, false, member.id);
        else if (entry == "Delete Permanently"_L1)
            requestDelete(cert);
        return;
    }
}

QStringList CrewDetailView::cardTitles() const
{
    QStringList titles;
    if (!m_column)
        return titles;
    for (int i = 0; i < m_column->count(); ++i) {
        // The stretch in the column has no widget, hence the null checks. The header has neither
        // of the two names and so gives no title.
        const QWidget *widget = m_column->itemAt(i)->widget();
        if (widget && widget->objectName() == "crewCard"_L1)
            titles.append(widget->accessibleName());
        else if (widget && widget->objectName() == "crewCertificates"_L1)
            titles.append(u"Certifications"_s);
    }
    return titles;
}

QStringList CrewDetailView::certificateRows() const
{
    QStringList rows;
    for (const auto &[id, row] : m_certRows)
        rows.append(row->accessibleName());
    return rows;
}

void CrewDetailView::setShowArchived(bool show)
{
    if (m_showArchived == show)
        return;
    m_showArchived = show;
    // Of all looks only the certificates one holds this flag, so the redraw replaces that card
    // and, if nothing else has changed, leaves the others. The flag must be set first, as redraw()
    // reads it.
    redraw();
}

void CrewDetailView::openSheet(QDialog *sheet)
{
    // One sheet at a time: the one still up is closed before the next opens.
    if (m_sheet)
        m_sheet->close();
    // The sheet frees itself on closing and open() returns at once, so callers hand over a new
    // dialog and must not delete it.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}

void CrewDetailView::presentEdit()
{
    // Asked again at the click, since the button may have been drawn while the right was still
    // given.
    if (m_vm.canEdit(AppTabPermissionKey::crew))
        openSheet(new AddCrewView(m_vm, liveMember(), this));
}

void CrewDetailView::presentAddCert()
{
    if (m_vm.canEdit(AppTabPermissionKey::crew))
        openSheet(new AddCertView(m_vm, liveMember(), this));
}

void CrewDetailView::presentCertDetail(const CrewCertification &cert)
{
    // No right is asked for here, as the sheet is read-only.
    openSheet(new CertDetailView(m_vm, liveMember(), cert, this));
}

QString CrewDetailView::deleteMessage(const CrewCertification &cert, const CrewMember &member)
{
    // Trimming drops the blank that a missing name leaves: an empty first name gives a space and
    // the last name, of which just the last name remains.
    const QString name = CrewRules::trimBlanks(member.firstName + u' ' + member.lastName);
    return u"\""_s + cert.displayName() + u"\" will be permanently removed for "_s + name
        + u". The attachment file will also be deleted. This can't be undone."_s;
}

void CrewDetailView::requestDelete(const CrewCertification &cert)
{
    if (!m_vm.canDelete(AppTabPermissionKey::crew))
        return;
    // A new request replaces the question still on screen, so its Delete button belongs to the
    // certificate asked about last.
    if (m_confirm)
        m_confirm->close();
    const CrewMember member = liveMember();
    auto *confirm = new QMessageBox(QMessageBox::Warning, u"Delete certification?"_s, deleteMessage(cert, member),
        QMessageBox::NoButton, this);
    confirm->setObjectName(u"crewCertDeleteConfirmation"_s);
    // The message contains the names of the certificate and the member, which must not be read as
    // markup.
    confirm->setTextFormat(Qt::PlainText);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *remove = confirm->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    addCancelAsDefault(confirm);
    // Taken now and not at the click: the pane may show another member by the time Delete is
    // pressed, and the certificate must be removed from the one named in the message.
    const QUuid memberID = member.id;
    connect(remove, &QPushButton::clicked, this, [this, cert, memberID] { deleteCertification(m_vm, cert, memberID); });
    m_confirm = confirm;
    confirm->open();
}

void CrewDetailView::openDocument(const CrewCertification &cert)
{
    // The file on disk comes first, then the bytes kept in the record. `name` doubles as the sign
    // of success: it stays empty until one of the two has given the content.
    QByteArray bytes;
    QString name;
    if (!cert.documentPath.isEmpty()) {
        if (const std::optional<QString> path
            = m_vm.attachments().certificateAttachmentURL(cert.documentPath, m_vm.currentStorageUserKey())) {
            QFile file(*path);
            // A file that cannot be opened leaves `name` empty, so the bytes in the record are
            // tried next. An empty file that opens still gets a name and counts as found.
            if (file.open(QIODevice::ReadOnly)) {
                bytes = file.readAll();
                name = cert.documentName.isEmpty() ? cert.documentPath : cert.documentName;
            }
        }
    }
    if (name.isEmpty() && cert.documentData) {
        bytes = *cert.documentData;
        // Without a stored document name the certificate's name is used with ".pdf" added, so a
        // certificate shown as "First Aid" opens as "First Aid.pdf".
        name = cert.documentName.isEmpty() ? cert.displayName() + u".pdf"_s : cert.documentName;
    }
    // Neither source gave anything, for instance when the file is not on disk and the record holds
    // no bytes; the call ends without a message.
    if (name.isEmpty())
        return;
    QString error;
    const AttachmentOpener::Outcome outcome = AttachmentOpener::open(bytes, name, QString(), &error);
    // A failure shows the opener's own error text, and a kind of file that is not opened points to
    // saving a copy. Any other outcome needs no message. Both boxes are opened without waiting and
    // free themselves on closing.
    if (outcome == AttachmentOpener::Outcome::failed) {
        auto *alert = new QMessageBox(QMessageBox::Warning, u"Could not open document"_s, error, QMessageBox::Ok, this);
        alert->setTextFormat(Qt::PlainText);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
    } else if (outcome == AttachmentOpener::Outcome::notOpenable) {
        auto *alert = new QMessageBox(QMessageBox::Information, u"Document not opened"_s,
            u"Only PDF documents and pictures are opened. Save a copy from the certificate's details instead."_s,
            QMessageBox::Ok, this);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
    }
}
