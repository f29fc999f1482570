#include "app/widgets/VesselPickerPopover.h"

#include "app/ShellStyle.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QFrame *divider(QWidget *parent, double opacity = 1.0)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    const QColor c = parent->palette().color(QPalette::Mid);
    line->setStyleSheet(
        u"border: none; background: rgba(%1, %2, %3, %4);"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(opacity));
    return line;
}

// A chrome-less button row: the whole rectangle takes the click.
class ClickRow : public QWidget {
public:
    ClickRow(std::function<void()> action, QWidget *parent) : QWidget(parent), m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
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
    const QColor accent = palette().color(QPalette::Highlight);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *header = new QWidget(this);
    auto *h = new QHBoxLayout(header);
    h->setContentsMargins(14, 12, 14, 8);
    h->setSpacing(6);
    auto *helm = new QLabel(header);
    helm->setPixmap(Symbols::pixmap(u"helm"_s, 12, accent, devicePixelRatioF()));
    h->addWidget(helm);
    auto *title = ShellStyle::styledLabel(
        u"SWITCH VESSEL"_s, 11, QFont::DemiBold, u"color: palette(placeholder-text);"_s, header);
    QFont tf = title->font();
    tf.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    title->setFont(tf);
    h->addWidget(title);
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
    m_list->setSizeConstraint(QLayout::SetMinAndMaxSize);
    scroll->setWidget(listHost);
    scroll->setMaximumHeight(320);
    col->addWidget(scroll);
    col->addWidget(divider(this));

    auto *add = new ClickRow(
        [this] {
            if (m_onAddVessel)
                m_onAddVessel();
        },
        this);
    auto *a = new QHBoxLayout(add);
    a->setContentsMargins(14, 10, 14, 10);
    a->setSpacing(8);
    auto *plus = new QLabel(add);
    plus->setPixmap(Symbols::pixmap(u"plus.circle.fill"_s, 14, accent, devicePixelRatioF()));
    a->addWidget(plus);
    a->addWidget(ShellStyle::styledLabel(u"Add New Vessel\u2026"_s, 13, QFont::Medium, QString(), add));
    a->addStretch();
    col->addWidget(add);

    connect(&m_vm, &AppViewModel::vesselsChanged, this, &VesselPickerPopover::rebuild);
    connect(&m_vm, &AppViewModel::selectedVesselIDChanged, this, &VesselPickerPopover::rebuild);
    connect(&m_vm, &AppViewModel::vesselProfilesChanged, this, &VesselPickerPopover::rebuild);
    rebuild();
}

QList<Vessel> VesselPickerPopover::sortedVessels(const QList<Vessel> &vessels)
{
    QList<Vessel> sorted = vessels;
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
    return int(m_vm.vessels().size());
}

void VesselPickerPopover::rebuild()
{
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QColor accent = palette().color(QPalette::Highlight);
    QColor secondary = palette().color(QPalette::PlaceholderText);
    const auto &vessels = m_vm.vessels();
    const std::optional<QUuid> lastID = vessels.isEmpty() ? std::nullopt : std::optional<QUuid>(vessels.last().id);
    const std::optional<QUuid> selected = m_vm.selectedVesselID();
    for (const Vessel &v : sortedVessels(vessels)) {
        const bool s = selected && *selected == v.id;
        const QUuid id = v.id;
        auto *row = new ClickRow([this, id] { selectVessel(id); }, nullptr);
        if (s)
            row->setStyleSheet(
                u"background: rgba(%1, %2, %3, 0.08);"_s.arg(accent.red()).arg(accent.green()).arg(accent.blue()));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(14, 10, 14, 10);
        h->setSpacing(10);
        auto *mark = new QLabel(row);
        QColor faded = secondary;
        faded.setAlphaF(0.5f);
        mark->setPixmap(
            Symbols::pixmap(s ? u"checkmark.circle.fill"_s : u"circle"_s, 15, s ? accent : faded, devicePixelRatioF()));
        h->addWidget(mark);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(ShellStyle::styledLabel(
            v.name, 13, s ? QFont::DemiBold : QFont::Medium, u"background: transparent;"_s, row));
        auto *detail = new QHBoxLayout;
        detail->setSpacing(4);
        const QStringList parts = detailParts(v.type, m_vm.vesselProfile(v.id).registrationNumber);
        for (const QString &part : parts) {
            const bool dot = part == u"\u00B7"_s && parts.size() == 3;
            detail->addWidget(ShellStyle::styledLabel(part, 11, QFont::Normal,
                dot ? u"background: transparent; color: rgba(%1, %2, %3, 0.6);"_s.arg(secondary.red())
                          .arg(secondary.green())
                          .arg(secondary.blue())
                    : u"background: transparent; color: palette(placeholder-text);"_s,
                row));
        }
        detail->addStretch();
        texts->addLayout(detail);
        h->addLayout(texts);
        h->addStretch();
        m_list->addWidget(row);
        if (!(lastID && *lastID == v.id))
            m_list->addWidget(divider(this, 0.4));
    }
    adjustSize();
}
