/*
 * Builds the popup list of vessels and redraws it whole when the view model reports a change. The
 * constructor sets up the frame once: heading, scroll area and, for those with the right, the add
 * row; rebuild then fills only the list inside the scroll area. A click on a row runs
 * selectVessel, which sets the view model first and calls onPick second. The view model's signal
 * may bring rebuild in while that click is still being handled, so old rows are released late.
 */
#include "app/widgets/VesselPickerPopover.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "store/AppViewModel.h"
#include "store/VesselRights.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

ui::Divider *divider(QWidget *parent, double opacity = 1.0)
{
    auto *line = new ui::Divider(parent);
    line->setInk(ui::Ink(ColorRole::separator).withAlpha(opacity));
    return line;
}

// A chrome-less button row: the whole rectangle takes the click. It shows no fill of its own
// unless it is the chosen one.
class ClickRow : public ui::Card {
public:
    ClickRow(std::function<void()> action, QWidget *parent) : ui::Card(parent), m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        setFill(ui::Ink::fixed(Qt::transparent));
        setOutline(std::nullopt);
        setRadius(0);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Acts on release inside the row, so dragging off before letting go cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_action)
            m_action();
    }

private:
    std::function<void()> m_action;
};

} // namespace

VesselPickerPopover::VesselPickerPopover(
    AppViewModel &vm, std::function<void()> onPick, std::function<void()> onAddVessel, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_vm(vm), m_onPick(std::move(onPick)), m_onAddVessel(std::move(onAddVessel))
{
    setFixedWidth(320);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *header = new QWidget(this);
    auto *h = new QHBoxLayout(header);
    h->setContentsMargins(14, 12, 14, 8);
    h->setSpacing(6);
    h->addWidget(new ui::SymbolLabel(u"helm"_s, 12, ColorRole::accentText, header));
    h->addWidget(
        new ui::Label(u"SWITCH VESSEL"_s, Text::footnote.semibold().spaced(1.2), ColorRole::secondaryText, header));
    h->addStretch();
    col->addWidget(header);
    col->addWidget(divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto *listHost = new QWidget(scroll);
    m_list = new QVBoxLayout(listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    // Holds listHost between the layout's own minimum and maximum size, so it follows the rows as
    // rebuild adds and removes them.
    m_list->setSizeConstraint(QLayout::SetMinAndMaxSize);
    scroll->setWidget(listHost);
    // Longer lists scroll inside 320 pixels, without a visible bar since both are off.
    scroll->setMaximumHeight(320);
    col->addWidget(scroll);

    // Adding a vessel is offered to the members who may.
    if (VesselRights::canChange(m_vm)) {
        // The right is read once, here: a change of it shows only in a popover built afterwards.
        col->addWidget(divider(this));
        auto *add = new ClickRow(
        [this] {
                if (m_onAddVessel)
                    m_onAddVessel();
            },
            this);
        add->setObjectName(u"addNewVesselRow"_s);
        auto *a = new QHBoxLayout(add);
        a->setContentsMargins(14, 10, 14, 10);
        a->setSpacing(8);
        a->addWidget(new ui::SymbolLabel(u"plus.circle.fill"_s, 14, ColorRole::accentText, add));
        a->addWidget(new ui::Label(u"Add New Vessel\u2026"_s, Text::body.medium(), ColorRole::text, add));
        a->addStretch();
        col->addWidget(add);
    }

    // A row draws on the vessel list, the selection and the profile's registration number, so each
    // has its signal; the direct call below fills the list the first time.
    connect(&m_vm, &AppViewModel::vesselsChanged, this, &VesselPickerPopover::rebuild);
    connect(&m_vm, &AppViewModel::selectedVesselIDChanged, this, &VesselPickerPopover::rebuild);
    connect(&m_vm, &AppViewModel::vesselProfilesChanged, this, &VesselPickerPopover::rebuild);
    rebuild();
}

QList<Vessel> VesselPickerPopover::sortedVessels(const QList<Vessel> &vessels)
{
    QList<Vessel> sorted = vessels;
    // Stable, so orders 2, 1, 1 for A, B, C give B, C, A, and a tie does not flip between
    // rebuilds.
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const Vessel &a, const Vessel &b) { return a.sortOrder < b.sortOrder; });
    return sorted;
}

QStringList VesselPickerPopover::detailParts(const QString &type, const QString &registrationNumber)
{
    QStringList parts;
    if (!type.isEmpty())
        parts.append(type);
    if (!registrationNumber.isEmpty()) {
        // The dot appears only between two texts: "Ketch" and "123" give three parts, either alone
        // gives one, and two empty texts give none.
        if (!type.isEmpty())
            parts.append(u"\u00B7"_s);
        parts.append(registrationNumber);
    }
    return parts;
}

void VesselPickerPopover::selectVessel(const QUuid &id)
{
    m_vm.setSelectedVesselID(id); // runs selectedVesselDidChange
    if (m_onPick)
        m_onPick();
}

int VesselPickerPopover::rowCount() const
{
    // Counts the vessels, not the items of m_list, which holds dividers too.
    return int(m_vm.vessels().size());
}

void VesselPickerPopover::rebuild()
{
    // takeAt hands over the layout item but not its widget, so both need releasing. deleteLater
    // matters because the clicked row may be among them: its m_action is still running and has to
    // outlive this call.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const auto &vessels = m_vm.vessels();
    // A plain id (never a vessel's when the list is empty): GCC 12 at -O3 warns of an uninitialised
    // read when an optional QUuid is compared in the loop below.
    const QUuid lastID = vessels.isEmpty() ? QUuid() : vessels.last().id;
    const std::optional<QUuid> selected = m_vm.selectedVesselID();
    for (const Vessel &v : sortedVessels(vessels)) {
        const bool s = selected && *selected == v.id;
        // Copied for the action, which outlives the sorted list that v refers to.
        const QUuid id = v.id;
        // Made without a parent; m_list->addWidget below gives it listHost.
        auto *row = new ClickRow([this, id] { selectVessel(id); }, nullptr);
        if (s)
            row->setFill(ui::Ink(ColorRole::accent).withAlpha(0.08));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(14, 10, 14, 10);
        h->setSpacing(10);
        h->addWidget(new ui::SymbolLabel(s ? u"checkmark.circle.fill"_s : u"circle"_s, 15,
            s ? ui::Ink(ColorRole::accentText) : ui::Ink(ColorRole::secondaryText).withAlpha(0.5), row));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new ui::Label(v.name, s ? Text::body.semibold() : Text::body.medium(), ColorRole::text, row));
        auto *detail = new QHBoxLayout;
        detail->setSpacing(4);
        const QStringList parts = detailParts(v.type, m_vm.vesselProfile(v.id).registrationNumber);
        for (const QString &part : parts) {
            // Requiring three parts keeps a lone type or number that reads "·" in full ink.
            const bool dot = part == u"\u00B7"_s && parts.size() == 3;
            // The dot between type and registration is quieter than the words.
            auto *label = new ui::Label(part, Text::footnote, ColorRole::secondaryText, row);
            if (dot)
                label->setInk(ui::Ink(ColorRole::secondaryText).withAlpha(0.6));
            detail->addWidget(label);
        }
        detail->addStretch();
        texts->addLayout(detail);
        h->addLayout(texts);
        h->addStretch();
        m_list->addWidget(row);
        if (lastID != v.id)
            m_list->addWidget(divider(this, 0.4));
    }
    // Fits the popup's height to the new rows; the width stays at the fixed 320.
    adjustSize();
}
