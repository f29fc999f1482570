/*
 * Shows one contact as a header, sections of details and a compliance block in a scrolling column.
 * The constructor builds the header, details and notes once from the panel's own copy of the
 * contact, while refreshCompliance() rebuilds the compliance block from the store when contacts or
 * account members change. Adding, deleting and ticking the dealer mark check the member's rights
 * first and then work through the view model. The Edit, Export and Delete buttons run the
 * callbacks given to the constructor.
 */
#include "features/contacts/ContactDetailPanel.h"

#include "app/ui/Divider.h"
#include "app/ui/ElidedLabel.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/DeleteConfirmation.h"
#include "features/contacts/AddComplianceDocumentView.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/AttachedDocuments.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// Gives an ink and not a finished colour: the avatar and the header band resolve it as they paint,
// so it follows the theme in force at that moment.
ui::Ink roleInk(ContactRole role)
{
    return isEmergency(role) ? ui::Ink(Tint::red) : ui::Ink(ColorRole::accent);
}

// The round avatar with the initials in the role colour.
class Avatar : public QWidget {
public:
    Avatar(const QString &initials, ui::Ink ink, QWidget *parent) : QWidget(parent), m_initials(initials), m_ink(ink)
    {
        setFixedSize(76, 76);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(this);
        const QColor color = m_ink.in(theme);
        // Inset by 2, which leaves a circle of 72, so that the outline, reaching 1 pixel beyond
        // the circle's edge, is not cut off by the widget.
        const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(ui::withAlpha(theme.color(ColorRole::surface), 0.6), 2));
        painter.setBrush(ui::withAlpha(color, 0.18));
        painter.drawEllipse(circle);
        // The colour that the translucent fill comes to over the surface. readable() chooses the
        // initials' colour against it, so its 0.18 must stay equal to the brush's.
        const QColor fill = ui::composite(ui::withAlpha(color, 0.18), theme.color(ColorRole::surface));
        painter.setPen(theme.readable(color, fill));
        painter.setFont(ui::font(Text::count.bold()));
        painter.drawText(circle, Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
    ui::Ink m_ink;
};

// The header's wash: the role colour fading from the top left to the bottom right.
class HeaderBand : public QWidget {
public:
    HeaderBand(ui::Ink ink, QWidget *parent) : QWidget(parent), m_ink(ink) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const ui::Theme theme = ui::Theme::of(this);
        const QColor surface = theme.color(ColorRole::surface);
        const QColor color = m_ink.in(theme);
        // Both stops are mixed with the surface beforehand: a quarter of the role colour at the
        // top left, 8 percent at the bottom right.
        QLinearGradient wash(rect().topLeft(), rect().bottomRight());
        wash.setColorAt(0, ui::composite(ui::withAlpha(color, 0.25), surface));
        wash.setColorAt(1, ui::composite(ui::withAlpha(color, 0.08), surface));
        painter.fillRect(rect(), wash);
    }

private:
    ui::Ink m_ink;
};

ui::Label *sectionTitle(const QString &title, QWidget *parent)
{
    auto *label = new ui::Label(title.toUpper(), Text::caption.semibold(), ColorRole::secondaryText, parent);
    label->setContentsMargins(20, 16, 20, 6);
    return label;
}

QWidget *infoRow(const QString &symbol, ui::Ink ink, const QString &label, const QString &value, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(20, 7, 20, 7);
    line->setSpacing(14);
    auto *icon = new ui::SymbolLabel(symbol, 14, ink, row);
    // A fixed width lines the texts up down the section, however wide the symbol is. The symbol
    // keeps to the top when a long value wraps.
    icon->setFixedWidth(22);
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new ui::Label(label, Text::caption, ColorRole::secondaryText, row));
    auto *text = new ui::Label(value, Text::body, ColorRole::text, row);
    // Shows the value as typed; otherwise a label may take text that looks like markup for rich
    // text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    texts->addWidget(text);
    line->addLayout(texts, 1);
    return row;
}

} // namespace

// The view model is kept by reference and must outlive the panel. The compliance widgets have to
// exist before the first refreshCompliance() at the end, which uses their pointers without
// checking them.
ContactDetailPanel::ContactDetailPanel(AppViewModel &vm, ShipContact contact, Actions actions, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_contact(std::move(contact)), m_actions(std::move(actions))
{
    setObjectName(u"contactDetailPanel"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    // Has no parent until setWidget() hands it to the scroll area. That comes after the column is
    // filled, because the area expects a widget whose layout is already in place.
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    content->setBackgroundRole(QPalette::Base);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addSpacing(12);

    // The contact parameter has been moved from by now, so the texts are read from the member.
    const ShipContact &c = m_contact;
    struct Info {
        QString symbol;
        ui::Ink ink;
        QString label;
        QString value;
    };
    // An empty value marks a row to leave out. The VHF prefix is therefore added only to a channel
    // that is set: 16 becomes Ch. 16, while an empty channel stays empty and its row is dropped.
    const QList<Info> communications {
        {u"phone.fill"_s, Tint::green, u"Phone"_s, c.phone},
        {u"iphone"_s, Tint::green, u"Mobile"_s, c.mobile},
        {u"envelope.fill"_s, Tint::blue, u"Email"_s, c.email},
        {u"antenna.radiowaves.left.and.right"_s, Tint::orange, u"VHF Channel"_s,
            c.vhfChannel.isEmpty() ? QString() : u"Ch. "_s + c.vhfChannel},
        {u"satellite"_s, Tint::purple, u"Sat Phone"_s, c.satPhone},
        {u"globe"_s, Tint::blue, u"Website"_s, c.website},
    };
    const QList<Info> location {
        {u"mappin.circle.fill"_s, ColorRole::secondaryText, u"Address"_s, c.address},
        {u"anchor"_s, ColorRole::secondaryText, u"Port"_s, c.port},
        {u"globe.americas.fill"_s, ColorRole::secondaryText, u"Country"_s, c.country},
    };
    // Adds nothing, not even the title or the divider, when no row has a value. Otherwise the rows
    // with a value follow in list order.
    const auto section = [&](const QString &title, const QList<Info> &rows) {
        if (std::none_of(rows.cbegin(), rows.cend(), [](const Info &info) { return !info.value.isEmpty(); }))
            return;
        column->addWidget(sectionTitle(title, content));
        for (const Info &info : rows) {
            if (!info.value.isEmpty())
                column->addWidget(infoRow(info.symbol, info.ink, info.label, info.value, content));
        }
        column->addSpacing(4);
        column->addWidget(new ui::Divider(content));
    };
    section(u"Communications"_s, communications);
    section(u"Location"_s, location);

    column->addWidget(sectionTitle(u"Vendor Compliance"_s, content));
    auto *compliance = new QVBoxLayout;
    compliance->setContentsMargins(20, 0, 20, 8);
    compliance->setSpacing(8);
    m_dealer = new QCheckBox(u"Authorized Dealer"_s, content);
    m_dealer->setObjectName(u"contactPanelDealer"_s);
    ui::setTextStyle(m_dealer, Text::subheadline);
    // clicked comes from a click, while the setChecked() in refreshCompliance() does not emit it.
    // With toggled, merely showing a changed mark would save the contact again.
    connect(m_dealer, &QCheckBox::clicked, this, [this](bool on) { setAuthorizedDealer(on); });
    compliance->addWidget(m_dealer);
    // The rows have a layout of their own, so that refreshCompliance() can empty it without
    // touching the checkbox above or the button below.
    m_documents = new QVBoxLayout;
    m_documents->setSpacing(0);
    compliance->addLayout(m_documents);
    auto *addDocument = new ui::PillButton(u"Add Document"_s, ColorRole::text, ui::Fill::bordered, content);
    addDocument->setObjectName(u"contactPanelAddDocument"_s);
    addDocument->setSymbol(u"plus.circle"_s, 12);
    addDocument->setTextStyle(Text::subheadline.medium());
    connect(addDocument, &QPushButton::clicked, this, [this] { presentAddDocument(); });
    m_addDocument = addDocument;
    compliance->addWidget(addDocument, 0, Qt::AlignLeft);
    column->addLayout(compliance);
    column->addWidget(new ui::Divider(content));

    if (!c.notes.isEmpty()) {
        column->addWidget(sectionTitle(u"Notes"_s, content));
        auto *notes = new ui::Label(c.notes, Text::body, ColorRole::text, content);
        notes->setObjectName(u"contactPanelNotes"_s);
        notes->setTextFormat(Qt::PlainText);
        notes->setWordWrap(true);
        notes->setContentsMargins(20, 10, 20, 10);
        column->addWidget(notes);
    }
    column->addStretch();
    scroll->setWidget(content);

    // The first signal covers the dealer mark and the documents, the second the member's rights,
    // which decide what can be added, changed or deleted here. Having the panel as context ends
    // both connections with it.
    connect(&vm.collection<ShipContact>(), &RecordListModelBase::recordsChanged, this, [this] { refreshCompliance(); });
    connect(&vm, &AppViewModel::accountMembersChanged, this, [this] { refreshCompliance(); });
    refreshCompliance();
}

// Reads the contact and the member's rights once, so a later change in the store does not reach
// the header by itself. The band starts as a child of the panel and moves to the scrolled content
// when the caller adds it to the column.
QWidget *ContactDetailPanel::buildHeader()
{
    const ui::Ink ink = roleInk(m_contact.role);
    auto *band = new HeaderBand(ink, this);
    band->setObjectName(u"contactPanelHeader"_s);
    band->setFixedHeight(140);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(16);
    row->addWidget(new Avatar(m_contact.initials(), ink, band));

    auto *names = new QVBoxLayout;
    names->setSpacing(3);
    names->addStretch();
    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    // The band keeps its height: name and company are one line each, and a text longer than the
    // pane ends with "…" and shows whole in its tooltip.
    auto *name = new ui::ElidedLabel(m_contact.displayName(), Text::screenTitle.semibold(), ColorRole::text, band);
    name->setObjectName(u"contactPanelName"_s);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // whole while there is room
    nameLine->addWidget(name);
    if (m_contact.isFavorite)
        nameLine->addWidget(new ui::SymbolLabel(u"star.fill"_s, 13, Tint::yellow, band));
    nameLine->addStretch();
    names->addLayout(nameLine);
    // The company line is left out when the name above already says the same.
    if (!m_contact.company.isEmpty() && m_contact.company != m_contact.displayName()) {
        auto *company = new ui::ElidedLabel(m_contact.company, Text::body, ColorRole::secondaryText, band);
        company->setObjectName(u"contactPanelCompany"_s);
        company->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        names->addWidget(company);
    }
    // A button used as a plain badge: it takes no focus and lets mouse events pass, so it cannot
    // be pressed.
    auto *badge = new ui::PillButton(rawValue(m_contact.role), ink.withAlpha(0.8), ui::Fill::tinted, band);
    badge->setObjectName(u"contactPanelRole"_s);
    badge->setSymbol(icon(m_contact.role), 11);
    badge->setTextStyle(Text::subheadline);
    badge->setFocusPolicy(Qt::NoFocus);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    names->addWidget(badge, 0, Qt::AlignLeft);
    names->addStretch();
    row->addLayout(names, 1);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    // A button appears when its callback is set and its last field is true. Export asks for no
    // right, so it depends on the callback alone.
    const struct {
        const char *text;
        const char *symbol;
        const char *name;
        std::function<void()> run;
        bool red;
        bool offered; // only what the member may do
    } specs[] {
        {"Edit", "pencil", "contactPanelEdit", m_actions.edit, false, m_vm.canEdit(AppTabPermissionKey::contacts)},
        {"Export", "square.and.arrow.up", "contactPanelExport", m_actions.exportCard, false, true},
        {"Delete", "trash", "contactPanelDelete", m_actions.remove, true, m_vm.canDelete(AppTabPermissionKey::contacts)},
    };
    for (const auto &spec : specs) {
        if (!spec.run || !spec.offered)
            continue;
        auto *button = new ui::PillButton(QString::fromUtf8(spec.text),
            spec.red ? ui::Ink(Tint::red) : ui::Ink(ColorRole::text), ui::Fill::bordered, band);
        button->setObjectName(QString::fromUtf8(spec.name));
        button->setSymbol(QString::fromUtf8(spec.symbol), 12);
        button->setTextStyle(Text::subheadline.medium());
        if (QByteArrayView(spec.text) == "Export")
            button->setToolTip(u"Export this contact card as a PDF"_s);
        // A copy for the click handler, because specs ends with this function while the button
        // lives on.
        std::function<void()> run = spec.run;
        connect(button, &QPushButton::clicked, this, [run] {
            if (run)
                run();
        });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    row->addLayout(buttons);
    return band;
}

// Returns a copy, so a caller may change it or keep it while the store changes. The fallback
// covers an id the store does not hold, for example once the contact has been deleted.
ShipContact ContactDetailPanel::liveContact() const
{
    const ShipContact *stored = m_vm.collection<ShipContact>().find(m_contact.id);
    return stored ? *stored : m_contact;
}

void ContactDetailPanel::setAuthorizedDealer(bool on)
{
    if (m_vm.canEdit(AppTabPermissionKey::contacts)) {
        // Starts from the stored contact because the whole record is handed to updateContact().
        // Saving the panel's own copy could bring back old values, such as the document list from
        // before one was added.
        ShipContact contact = liveContact();
        contact.isAuthorizedDealer = on;
        m_vm.updateContact(contact);
    }
    // Runs without the right to edit too, so a box that was ticked in vain goes back to the stored
    // mark.
    refreshCompliance();
}

void ContactDetailPanel::requestDocumentDelete(const VendorComplianceDocument &document)
{
    // Checked here as well as when the row's button is made, since this method can also be called
    // from outside the panel.
    if (!m_vm.canDelete(AppTabPermissionKey::contacts))
        return;
    // The callback gets its own copy. The reference can point into the click handler of a row,
    // which is destroyed with its button when refreshCompliance() rebuilds the rows while the
    // question is still open.
    const VendorComplianceDocument target = document;
    askToDelete(m_confirm, this, u"Delete this document?"_s, u"This can't be undone."_s,
        u"complianceDeleteConfirmation"_s,
        [this, target] { deleteVendorComplianceDocument(m_vm, target, m_contact.id); });
}

void ContactDetailPanel::presentAddDocument()
{
    if (!m_vm.canAdd(AppTabPermissionKey::contacts))
        return;
    // Keeps to one form at a time: one that is still open is closed before m_sheet moves on to the
    // next.
    if (m_sheet)
        m_sheet->close();
    auto *sheet = new AddComplianceDocumentView(m_vm, m_contact, this);
    // The form deletes itself once closed, and m_sheet, being a guarded pointer, then turns null.
    // It has to live on the heap because open() returns at once, while the form is still showing.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}

// Brings the mark, the controls and the rows in line with the store and the member's rights. Rows
// are thrown away and built anew instead of compared, so a repeated call leaves no duplicates.
void ContactDetailPanel::refreshCompliance()
{
    m_addDocument->setVisible(m_vm.canAdd(AppTabPermissionKey::contacts));
    const ShipContact live = liveContact();
    m_dealer->setChecked(live.isAuthorizedDealer);
    // It shows the mark to everyone and changes it only for a member who may save it.
    m_dealer->setEnabled(m_vm.canEdit(AppTabPermissionKey::contacts));
    // Deleting a layout item leaves its widget alive, so the widget is deleted as well. Otherwise
    // old rows would stay on screen under the new ones.
    while (QLayoutItem *child = m_documents->takeAt(0)) {
        delete child->widget();
        delete child;
    }
    // Read once, so that a row's colour and its wording, Expired or Expires, are decided against
    // the same moment.
    const QDateTime now = Clock::now();
    const bool mayDelete = m_vm.canDelete(AppTabPermissionKey::contacts);
    int shown = 0;
    for (const VendorComplianceDocument &document : live.complianceDocuments) {
        // Skipped before the count, so a contact with nothing but archived documents gets the note
        // that none are on file.
        if (document.isArchived)
            continue;
        ++shown;
        // The past date is tested first, so an expired document is red whatever isExpiringSoon()
        // says of it. A document that meets neither test keeps the secondary colour.
        ui::Ink status = ColorRole::secondaryText;
        if (document.expiryDate && *document.expiryDate < now)
            status = Tint::red;
        else if (document.isExpiringSoon())
            status = Tint::orange;
        auto *row = new QWidget;
        row->setObjectName(u"complianceRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(8);
        line->addWidget(new ui::SymbolLabel(u"doc.text.fill"_s, 13, status, row));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *name = new ui::Label(document.displayName(), Text::subheadline.medium(), ColorRole::text, row);
        name->setTextFormat(Qt::PlainText);
        texts->addWidget(name);
        if (document.expiryDate) {
            // The zone decides the day: 23:30 UTC on 31 May is already 1 June in a zone two hours
            // ahead.
            const QString when = QLocale().toString(
                document.expiryDate->toTimeZone(Clock::timeZone()).date(), LocaleFormat::dateFormat());
            // Strictly earlier counts as expired, the same test as for the red above; an expiry
            // equal to now still reads Expires.
            auto *expiry = new ui::Label((*document.expiryDate < now ? u"Expired "_s : u"Expires "_s) + when,
                Text::caption, status, row);
            expiry->setObjectName(u"complianceExpiry"_s);
            texts->addWidget(expiry);
        }
        line->addLayout(texts, 1);
        if (mayDelete) {
            auto *remove = new ui::SymbolButton(u"trash"_s, 11, ColorRole::secondaryText, row);
            remove->setObjectName(u"complianceDelete"_s);
            remove->setToolTip(u"Delete"_s);
            // The document is captured by value, because live and its list end with this function
            // while the button stays.
            connect(remove, &QToolButton::clicked, this, [this, document] { requestDocumentDelete(document); });
            line->addWidget(remove);
        }
        m_documents->addWidget(row);
    }
    // Goes into the same layout as the rows, so the next refresh clears it like one of them.
    if (shown == 0) {
        auto *none = new ui::Label(u"No compliance documents on file."_s, Text::footnote, ColorRole::secondaryText);
        none->setObjectName(u"complianceNone"_s);
        m_documents->addWidget(none);
    }
}
