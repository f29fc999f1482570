/*
 * Lays out the crew tab and keeps it in step with the store and the list model. User input goes to
 * the model (search, filter) or to select(); the model's listChanged and the store's signals come
 * back to refresh(), which updates header, alerts, highlight and detail. m_selected is a copied
 * record kept apart from the list's highlight, so a member hidden by a filter can stay selected.
 * While nobody is selected, the detail shows the first listed member. Both stacked widgets are
 * switched by page index, so the order in which the constructor adds their pages matters.
 */
#include "features/crew/CrewManagementView.h"

#include "app/ui/Badge.h"
#include "app/ui/Band.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/RowList.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "features/crew/AddCrewView.h"
#include "features/crew/CrewAvatar.h"
#include "features/crew/CrewDetailView.h"
#include "features/crew/CrewExportSheet.h"
#include "features/crew/CrewListModel.h"
#include "features/crew/CrewRules.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// Paints a roster row: avatar, name, role and a warning triangle. It takes the whole record from
// the model by row instead of asking data() for roles, so it works only with a list whose rows are
// those of m_model.
class CrewRowDelegate : public QStyledItemDelegate {
public:
    CrewRowDelegate(CrewListModel &model, QListView *list) : QStyledItemDelegate(list), m_model(model), m_list(list) { }

    // The same size for each row, which the list's uniform item sizes rely on.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {240, 56}; }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QPainter &painter = *p;
        // Pen, brush and render hint are changed below; restore() gives the view its painter back
        // as it was.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(m_list);
        // The inset leaves a gap between the highlights of neighbouring rows.
        const QRect rect = option.rect.adjusted(6, 2, -6, -2);
        const CrewMember &member = m_model.memberAt(index.row());
        const QColor accent = theme.color(ColorRole::accent);
        // Selection is tested first, so a selected row under the mouse keeps the stronger wash.
        if (option.state & QStyle::State_Selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ui::withAlpha(accent, 0.14));
            painter.drawRoundedRect(rect, 7, 7);
        } else if (option.state & QStyle::State_MouseOver) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ui::withAlpha(accent, 0.05));
            painter.drawRoundedRect(rect, 7, 7);
        }
        const bool warning = CrewRules::needsAttention(member);
        CrewAvatar::paint(painter, QRectF(rect.left() + 8, rect.center().y() - 19, 38, 38), member.initials(), warning,
            13, QFont::DemiBold, m_list);
        // The avatar covers 8 to 46 from the left edge, so the text at 56 leaves a gap of 10.
        const int textLeft = rect.left() + 56;
        // With a warning the text ends 30 before the edge; the triangle starts 24 before it, so a
        // long name stops 6 short of the symbol.
        const int right = rect.right() - (warning ? 30 : 8);
        const QColor secondary = theme.color(ColorRole::secondaryText);
        ui::paintText(painter, QRectF(textLeft, rect.top() + 8, right - textLeft, 18), member.fullName(),
            Text::body.medium(), theme.color(ColorRole::text));
        Symbols::paint(painter, QRectF(textLeft, rect.top() + 30, 11, 11), icon(member.role), secondary);
        ui::paintText(painter, QRectF(textLeft + 15, rect.top() + 27, right - textLeft - 15, 16), rawValue(member.role),
            Text::footnote, secondary);
        if (warning) {
            Symbols::paint(painter, QRectF(rect.right() - 24, rect.center().y() - 7, 14, 14),
                u"exclamationmark.triangle.fill", theme.tint(Tint::orange));
        }
        painter.restore();
    }

private:
    CrewListModel &m_model;
    QListView *m_list;
};

} // namespace

// The model is made in the initializer list, before any connection below. Its own slots on the
// store's signals are therefore connected first and run ahead of this view's.
CrewManagementView::CrewManagementView(AppViewModel &vm, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_model(new CrewListModel(vm, this))
{
    setObjectName(u"crewManagementView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = ui::band(this, QPalette::Window);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    headerRow->setSpacing(10);
    headerRow->addWidget(new ui::SymbolLabel(u"person.3.fill"_s, 20, ColorRole::accentText, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(new ui::Label(u"Crew Management"_s, Text::screenTitle, ColorRole::text, header));
    m_vesselName = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, header);
    m_vesselName->setObjectName(u"crewVesselName"_s);
    // Plain text, so markup characters in a vessel's name are shown as typed.
    m_vesselName->setTextFormat(Qt::PlainText);
    titles->addWidget(m_vesselName);
    headerRow->addLayout(titles);
    headerRow->addStretch();
    m_expired = new ui::Badge(QString(), Tint::red, header);
    m_expired->setObjectName(u"crewExpiredBadge"_s);
    m_expired->setWash(0.12);
    headerRow->addWidget(m_expired);
    m_expiring = new ui::Badge(QString(), Tint::orange, header);
    m_expiring->setObjectName(u"crewExpiringBadge"_s);
    m_expiring->setWash(0.12);
    headerRow->addWidget(m_expiring);
    m_add = new ui::SymbolButton(u"plus.circle.fill"_s, 20, ColorRole::accentText, header);
    m_add->setObjectName(u"crewAdd"_s);
    m_add->setToolTip(u"Add new crew member"_s);
    connect(m_add, &QToolButton::clicked, this, [this] { presentAdd(); });
    headerRow->addWidget(m_add);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *toolbar = ui::band(this, QPalette::Base);
    auto *toolRow = new QHBoxLayout(toolbar);
    toolRow->setContentsMargins(16, 8, 16, 8);
    toolRow->setSpacing(8);
    toolRow->addWidget(new ui::SymbolLabel(u"magnifyingglass"_s, 12, ColorRole::secondaryText, toolbar));
    m_search = new QLineEdit(toolbar);
    m_search->setObjectName(u"crewSearch"_s);
    m_search->setPlaceholderText(u"Search crew…"_s);
    ui::makePlain(m_search);
    ui::setTextStyle(m_search, Text::body);
    toolRow->addWidget(m_search, 1);
    m_clearSearch = new ui::SymbolButton(u"xmark.circle.fill"_s, 12, ColorRole::secondaryText, toolbar);
    m_clearSearch->setToolTip(u"Clear search"_s);
    m_clearSearch->hide();
    // Clearing the field emits textChanged, and that handler hides this button and resets the
    // model's search.
    connect(m_clearSearch, &QToolButton::clicked, m_search, &QLineEdit::clear);
    toolRow->addWidget(m_clearSearch);
    m_activeOnly = new QCheckBox(u"Active Only"_s, toolbar);
    m_activeOnly->setObjectName(u"crewActiveOnly"_s);
    // Has to match the model's initial m_activeOnly, since toggled is connected later and this
    // call does not reach the model.
    m_activeOnly->setChecked(true);
    toolRow->addWidget(m_activeOnly);
    m_export = new ui::PillButton(u"Export"_s, ColorRole::accent, ui::Fill::tinted, toolbar);
    m_export->setObjectName(u"crewExport"_s);
    m_export->setSymbol(u"square.and.arrow.up"_s);
    connect(m_export, &QPushButton::clicked, this, [this] { presentExport(); });
    toolRow->addWidget(m_export);
    column->addWidget(toolbar);
    column->addWidget(new ui::Divider(this));

    auto *stripScroll = new QScrollArea(this);
    stripScroll->setObjectName(u"crewAlertStrip"_s);
    stripScroll->setFrameShape(QFrame::NoFrame);
    stripScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripScroll->setWidgetResizable(true);
    // Matches a single line of chips; with both scroll bars off, nothing else takes up height.
    stripScroll->setFixedHeight(78);
    auto *strip = new ui::Card;
    strip->setFill(ui::Ink(Tint::orange).withAlpha(0.06));
    strip->setOutline(std::nullopt);
    strip->setRadius(0);
    m_chips = new QHBoxLayout(strip);
    m_chips->setContentsMargins(16, 8, 16, 8);
    m_chips->setSpacing(8);
    // The strip was made without a parent; the scroll area takes ownership of it here.
    stripScroll->setWidget(strip);
    // The box holds the strip and its divider, so hiding m_strip removes both and leaves no stray
    // line.
    auto *stripBox = new QWidget(this);
    auto *stripColumn = new QVBoxLayout(stripBox);
    stripColumn->setContentsMargins(0, 0, 0, 0);
    stripColumn->setSpacing(0);
    stripColumn->addWidget(stripScroll);
    stripColumn->addWidget(new ui::Divider(stripBox));
    m_strip = stripBox;
    column->addWidget(stripBox);

    // Page 0 is the list with the detail, page 1 the empty state. refresh() and showsEmptyState()
    // use these numbers.
    m_body = new QStackedWidget(this);
    auto *split = new QSplitter(Qt::Horizontal, m_body);
    split->setChildrenCollapsible(false);
    m_list = new ui::RowList(split);
    m_list->setObjectName(u"crewList"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CrewRowDelegate(*m_model, m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMinimumWidth(240);
    m_list->setMaximumWidth(320);
    m_list->setUniformItemSizes(true);
    split->addWidget(m_list);
    m_detailStack = new QStackedWidget(split);
    // Has to stay page 0 of the detail stack, which refreshDetail() shows by index when there is
    // no member.
    auto *placeholder = new ui::EmptyState(QString(), u"Select a crew member"_s, QString(), m_detailStack);
    placeholder->symbol()->hide();
    placeholder->messageLabel()->hide();
    placeholder->setTitleStyle(Text::callout, ColorRole::secondaryText);
    m_detailStack->addWidget(placeholder);
    split->addWidget(m_detailStack);
    // Extra width goes to the detail; the list keeps its own size between 240 and 320.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({300, 900});
    m_body->addWidget(split);
    auto *empty = new ui::EmptyState(u"person.3.sequence"_s, u"No crew members yet"_s,
        u"Add your crew to track certifications and watch schedules."_s, m_body);
    empty->setObjectName(u"crewEmptyState"_s);
    empty->setSymbolStyle(48, ColorRole::secondaryText);
    m_body->addWidget(empty);
    column->addWidget(m_body, 1);

    // Connected after setModel(), because setting a model gives the list a new selection model. An
    // invalid current index is ignored, so losing the highlight does not deselect the member.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            select(m_model->memberAt(current.row()).id);
    });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clearSearch->setVisible(!text.isEmpty());
        // If the text differs, the model answers with listChanged, which leads to refresh();
        // nothing more is needed here.
        m_model->setSearch(text);
    });
    connect(m_activeOnly, &QCheckBox::toggled, this, [this](bool on) { m_model->setActiveOnly(on); });
    connect(m_model, &CrewListModel::listChanged, this, [this] { refresh(); });
    connect(&vm, &AppViewModel::vesselsChanged, this, [this] { refresh(); });
    // The model has already followed the new vessel when this runs, so refresh() counts the new
    // rows.
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, [this] { refresh(); });
    // Account changes can alter what canAdd() answers, and with it the add button and the hint.
    connect(&vm, &AppViewModel::accountMembersChanged, this, [this] { refresh(); });
    connect(&vm, &AppViewModel::isAuthenticatedChanged, this, [this] { refresh(); });
    // The badges, strip and pages have no proper state until this first call.
    refresh();
}

// Brings all parts of the view up to date and may be called at any time. The stale selection is
// dropped first, because the highlight and the detail further down both read m_selected.
void CrewManagementView::refresh()
{
    // A member removed from the store is no longer selected: its detail, with its buttons, closes.
    if (m_selected && !m_vm.collection<CrewMember>().find(m_selected->id))
        m_selected.reset();
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    // Without a selected vessel the line is blank.
    m_vesselName->setText(vessel ? vessel->name : QString());
    const bool mayAdd = m_vm.canAdd(AppTabPermissionKey::crew);
    m_add->setVisible(mayAdd);
    // The hint asks for what only a member who may add can do.
    if (auto *hint = m_body->findChild<ui::EmptyState *>(u"crewEmptyState"_s))
        hint->messageLabel()->setVisible(mayAdd);
    const bool empty = m_model->rowCount() == 0;
    m_export->setEnabled(!empty);
    m_body->setCurrentIndex(empty ? 1 : 0);
    refreshAlerts();
    refreshSelection();
    refreshDetail();
}

// Counts the vessel's certificate alerts for the badges and shows up to six as chips. It reads the
// store's crew and not the list model, so the search and the active-only switch do not affect it.
void CrewManagementView::refreshAlerts()
{
    const QList<CrewRules::CertificateAlert> alerts
        = CrewRules::certificateAlerts(m_vm.crewMembers(), m_vm.selectedVesselID());
    // Below zero is expired and the rest is expiring: days of -3, 0 and 12 give 1 expired and 2
    // expiring.
    const qsizetype expired
        = std::count_if(alerts.cbegin(), alerts.cend(), [](const auto &alert) { return alert.days < 0; });
    const qsizetype expiring = alerts.size() - expired;
    m_expired->setText(u"%1 Expired"_s.arg(expired));
    m_expired->setVisible(expired > 0);
    m_expiring->setText(u"%1 Expiring Soon"_s.arg(expiring));
    m_expiring->setVisible(expiring > 0);
    m_strip->setVisible(!alerts.isEmpty());
    // The chips are made again only when what they say changed: most edits leave the six most
    // urgent certificates as they were.
    const QList<CrewRules::CertificateAlert> shown = alerts.mid(0, 6);
    QStringList chipTexts;
    for (const CrewRules::CertificateAlert &alert : shown) {
        // Widened before the sign is turned, so even the smallest int cannot overflow. -3 reads
        // "Expired 3d ago" and 0 reads "Expires in 0d".
        const QString when
            = alert.days < 0 ? u"Expired %1d ago"_s.arg(-qint64(alert.days)) : u"Expires in %1d"_s.arg(alert.days);
        chipTexts.append(QStringList {alert.memberName, alert.certification.displayName(), when}.join(u'|'));
    }
    // The count tells the first run from later ones: m_chipTexts starts empty and would equal an
    // empty list, but the layout still lacks its stretch.
    if (chipTexts == m_chipTexts && m_chips->count() > 0)
        return;
    m_chipTexts = chipTexts;
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted. For
    // the stretch, widget() is null and deleting that does nothing.
    while (QLayoutItem *item = m_chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget *strip = m_chips->parentWidget();
    for (const CrewRules::CertificateAlert &alert : shown) {
        const Tint tint = alert.days < 0 ? Tint::red : Tint::orange;
        auto *chip = new ui::Card(strip);
        chip->setObjectName(u"crewAlertChip"_s);
        chip->setFill(ui::Ink(tint).withAlpha(0.10));
        chip->setOutline(std::nullopt);
        chip->setRadius(8);
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 6, 12, 6);
        row->setSpacing(8);
        row->addWidget(new ui::SymbolLabel(
            alert.days < 0 ? u"xmark.circle.fill"_s : u"clock.badge.exclamationmark"_s, 16, tint, chip));
        auto *lines = new QVBoxLayout;
        lines->setSpacing(0);
        // The wording has to stay the same as in chipTexts above, or the comparison there would
        // miss a change in what a chip shows.
        const QString when = alert.days < 0 ? u"Expired %1d ago"_s.arg(-qint64(alert.days))
                                            : u"Expires in %1d"_s.arg(alert.days);
        const QStringList texts {alert.memberName, alert.certification.displayName(), when};
        const QList<ui::Ink> inks {ColorRole::text, ColorRole::secondaryText, tint};
        for (int i = 0; i < 3; ++i) {
            auto *label = new ui::Label(texts[i], i == 0 ? Text::footnote.semibold() : Text::caption, inks[i], chip);
            label->setTextFormat(Qt::PlainText);
            lines->addWidget(label);
        }
        // Also the text that alertChips() reads back, so its "|" format has to stay in step with
        // that method.
        chip->setAccessibleName(texts.join(u'|'));
        row->addLayout(lines);
        m_chips->addWidget(chip);
    }
    // Pushes the chips to the left, and keeps the layout's count above zero even without alerts.
    m_chips->addStretch();
}

// Reads the chips back from the layout, so it reports what is really there; a hidden strip gives
// an empty list.
QStringList CrewManagementView::alertChips() const
{
    QStringList chips;
    // Visibility relative to this view, so the answer holds even while the view itself is not on
    // screen.
    if (!m_strip->isVisibleTo(this))
        return chips;
    for (int i = 0; i < m_chips->count(); ++i) {
        // The closing stretch has no widget and is skipped.
        if (QWidget *chip = m_chips->itemAt(i)->widget())
            chips.append(chip->accessibleName());
    }
    return chips;
}

bool CrewManagementView::showsEmptyState() const
{
    return m_body->currentIndex() == 1;
}

// Selects a listed member by id. No id, or an id that is not in the list, clears the selection,
// and the detail falls back to the first row.
void CrewManagementView::select(const std::optional<QUuid> &id)
{
    m_selected.reset();
    if (id) {
        const int row = m_model->rowOf(*id);
        if (row >= 0)
            m_selected = m_model->memberAt(row);
    }
    refreshSelection();
    refreshDetail();
}

// Unlike select(), looks the member up in the store and not in the list. An id the store does not
// know leaves the selection as it was.
void CrewManagementView::selectAdded(const QUuid &id)
{
    // The new member is the one the user works on next, also while the search or the filter
    // hides it.
    if (const CrewMember *stored = m_vm.collection<CrewMember>().find(id)) {
        // A copy, so it stays valid whatever happens to the collection afterwards.
        m_selected = *stored;
        refreshSelection();
        refreshDetail();
    }
}

// Empty while the detail only shows the first member by default, as that member is not selected.
std::optional<QUuid> CrewManagementView::selectedID() const
{
    return m_selected ? std::optional(m_selected->id) : std::nullopt;
}

void CrewManagementView::refreshSelection()
{
    // The list highlights the selected member while it is listed; a hidden one stays selected.
    const int row = m_selected ? m_model->rowOf(m_selected->id) : -1;
    QItemSelectionModel *selection = m_list->selectionModel();
    const QModelIndex current = row < 0 ? QModelIndex() : m_model->index(row);
    // The signals are held back, so the list is told to repaint; not when the selection stays.
    const QModelIndexList selected = row < 0 ? QModelIndexList() : QModelIndexList {current};
    // The current index and the selected rows are separate states in Qt, so both have to match
    // before the work can be skipped.
    if (selection->currentIndex() == current && selection->selectedIndexes() == selected)
        return;
    // Otherwise currentChanged would call select(), which comes back here in the middle of the
    // update.
    const QSignalBlocker blocker(selection);
    if (row < 0)
        selection->clear();
    else
        selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    m_list->viewport()->update();
}

// Shows the selected member, else the first listed one, else the placeholder. The fallback does
// not set m_selected, so it follows the list when another member comes first.
void CrewManagementView::refreshDetail()
{
    std::optional<CrewMember> shown = m_selected;
    if (!shown && m_model->rowCount() > 0)
        shown = m_model->memberAt(0);
    if (!shown) {
        m_detailStack->setCurrentIndex(0);
        return;
    }
    // Made when first needed and then reused. It stays in the stack while the placeholder is
    // shown, so later members go in through setMember().
    if (!m_detail) {
        m_detail = new CrewDetailView(m_vm, *shown, m_detailStack);
        m_detailStack->addWidget(m_detail);
    } else {
        m_detail->setMember(*shown);
    }
    m_detailStack->setCurrentWidget(m_detail);
}

// Opens the form for a new member, whose added signal leads to selectAdded().
void CrewManagementView::presentAdd()
{
    // Checked here too, because the method is public and can be called without the button, which
    // is hidden when adding is not allowed.
    if (!m_vm.canAdd(AppTabPermissionKey::crew))
        return;
    // One sheet at a time. m_sheet is a QPointer, so it becomes null by itself once a closed sheet
    // has been deleted.
    if (m_sheet)
        m_sheet->close();
    auto *sheet = new AddCrewView(m_vm, std::nullopt, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &AddCrewView::added, this, &CrewManagementView::selectAdded);
    m_sheet = sheet;
    // open() returns at once, so the result arrives by signal and not as a return value.
    sheet->open();
}

void CrewManagementView::presentExport()
{
    // The export button is disabled for an empty list, but this method can also be called
    // directly.
    if (m_model->rowCount() == 0)
        return;
    // The add form and the export sheet share m_sheet, so either one closes the other.
    if (m_sheet)
        m_sheet->close();
    auto *sheet = new CrewExportSheet(m_vm, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}
