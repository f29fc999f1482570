#include "features/vessels/ManageVesselsView.h"

#include "app/AddVesselView.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/widgets/DeleteConfirmation.h"
#include "app/widgets/FormControls.h"
#include "features/vessels/EditVesselView.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/RecordListModelBase.h"
#include "store/VesselRights.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Paints one vessel row with the kit and finds which of its buttons a click hit.
class VesselRowDelegate : public QStyledItemDelegate {
public:
    enum class Hit { none, switchTo, edit, remove };

    VesselRowDelegate(AppViewModel &store, QObject *parent) : QStyledItemDelegate(parent), m_store(store) { }

    std::function<void(Hit, const QUuid &)> onHit;

    static QRectF deleteRect(const QRectF &row) { return {row.right() - 34, row.center().y() - 11, 22, 22}; }
    static QRectF editRect(const QRectF &row) { return deleteRect(row).translated(-28, 0); }
    static QRectF switchRect(const QRectF &row) { return {editRect(row).left() - 70, row.center().y() - 11, 62, 22}; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), 60};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Vessel *vessel = m_store.collection<Vessel>().find(index.data(RecordListModelBase::IdRole).toUuid());
        if (!vessel)
            return;
        const QWidget *widget = option.widget;
        const ui::Theme theme = ui::Theme::of(widget);
        const QRectF row = QRectF(option.rect).adjusted(12, 0, -12, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, theme.color(ui::ColorRole::hover));
        // The tile.
        const QRectF tile(row.left(), row.center().y() - 21, 42, 42);
        QPainterPath path;
        path.addRoundedRect(tile, 8, 8);
        painter->fillPath(path, ui::Ink(ui::ColorRole::accent).withAlpha(0.1).in(theme));
        const QIcon ferry = ui::symbolIcon(u"ferry.fill"_s, ui::ColorRole::accent);
        ferry.paint(painter, tile.adjusted(12, 12, -12, -12).toRect());

        const bool active = m_store.selectedVesselID() == vessel->id;
        const bool canDelete = VesselRights::canDelete(m_store);
        const bool canChange = VesselRights::canChange(m_store);
        double right = row.right();
        if (canDelete)
            right = deleteRect(row).left() - 6;
        if (canChange)
            right = editRect(row).left() - 6;
        if (!active)
            right = switchRect(row).left() - 6;
        const double textLeft = tile.right() + 12;
        const QRectF nameRect(textLeft, row.center().y() - 18, right - textLeft, 18);
        const QFontMetricsF metrics(ui::font(ui::Text::callout.semibold()));
        ui::paintText(*painter, nameRect, vessel->name, ui::Text::callout.semibold(), theme.color(ui::ColorRole::text));
        if (active) {
            const double nameWidth = qMin(metrics.horizontalAdvance(vessel->name), nameRect.width());
            const QSizeF size = ui::badgeSize(u"Active"_s, ui::Text::caption2.bold(), {6, 2});
            ui::paintBadge(*painter,
                QRectF(QPointF(textLeft + nameWidth + 6, nameRect.center().y() - size.height() / 2), size), u"Active"_s,
                ui::Text::caption2.bold(), ui::Tint::green, widget, -1, 0.12);
        }
        const QString details = vessel->type + u"  ·  "_s + LocaleFormat::measure(vessel->lengthFeet) + u" ft  ·  "_s
            + LocaleFormat::hours(vessel->engineHours) + u" engine hrs"_s;
        ui::paintText(*painter, QRectF(textLeft, row.center().y() + 2, right - textLeft, 16), details,
            ui::Text::footnote, theme.color(ui::ColorRole::secondaryText));

        if (!active) {
            const QRectF button = switchRect(row);
            QPainterPath capsule;
            capsule.addRoundedRect(button.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter->setPen(QPen(theme.color(ui::ColorRole::outline), 1));
            painter->drawPath(capsule);
            ui::paintText(*painter, button, u"Switch"_s, ui::Text::footnote.medium(), theme.color(ui::ColorRole::text),
                Qt::AlignCenter);
        }
        if (canChange)
            ui::symbolIcon(u"pencil.circle"_s, ui::ColorRole::secondaryText).paint(painter, editRect(row).toRect());
        if (canDelete) {
            const bool only = m_store.vessels().size() == 1;
            ui::symbolIcon(u"trash.circle"_s, ui::Ink(ui::Tint::red).withAlpha(only ? 0.3 : 0.7))
                .paint(painter, deleteRect(row).toRect());
        }
        painter->restore();
    }

    bool editorEvent(
        QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease || !onHit)
            return false;
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        const QRectF row = QRectF(option.rect).adjusted(12, 0, -12, 0);
        const QUuid id = index.data(RecordListModelBase::IdRole).toUuid();
        const bool active = m_store.selectedVesselID() == id;
        Hit hit = Hit::none;
        if (VesselRights::canDelete(m_store) && deleteRect(row).contains(at))
            hit = Hit::remove;
        else if (VesselRights::canChange(m_store) && editRect(row).contains(at))
            hit = Hit::edit;
        else if (!active && switchRect(row).contains(at))
            hit = Hit::switchTo;
        if (hit == Hit::none)
            return false;
        onHit(hit, id);
        return true;
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        const QRectF row = QRectF(option.rect).adjusted(12, 0, -12, 0);
        if (VesselRights::canDelete(m_store) && deleteRect(row).contains(event->pos())) {
            view->setToolTip(m_store.vessels().size() == 1 ? u"Cannot delete the only vessel"_s : u"Delete vessel"_s);
            return false;
        }
        view->setToolTip(QString());
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    AppViewModel &m_store;
};

} // namespace

ManageVesselsView::ManageVesselsView(AppViewModel &store, std::function<void()> close, QWidget *parent)
    : QWidget(parent), m_store(store), m_close(std::move(close))
{
    setFixedSize(560, 420);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 20, 16);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Manage Vessels"_s, ui::Text::sheetTitle.semibold(), ui::ColorRole::text, header));
    m_count = new ui::Label(QString(), ui::Text::subheadline, ui::ColorRole::secondaryText, header);
    titles->addWidget(m_count);
    row->addLayout(titles);
    row->addStretch();
    m_add = new ui::PillButton(u"Add Vessel"_s, ui::ColorRole::accent, ui::Fill::solid, header);
    FormControls::addButtonLabel(m_add, u"Add Vessel"_s, 13);
    connect(m_add, &QPushButton::clicked, this, &ManageVesselsView::addVessel);
    row->addWidget(m_add);
    auto *done = new ui::PillButton(u"Done"_s, ui::ColorRole::text, ui::Fill::bordered, header);
    connect(done, &QPushButton::clicked, this, [this] {
        if (m_close)
            m_close();
    });
    row->addWidget(done);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    m_body = new QStackedWidget(this);
    auto *empty = new ui::EmptyState(u"ferry"_s, u"No vessels yet"_s, QString(), m_body);
    empty->setSymbolStyle(40, ui::ColorRole::secondaryText);
    empty->setTitleStyle(ui::Text::headline.medium(), ui::ColorRole::secondaryText);
    connect(
        empty->addAction(u"Add Your First Vessel"_s, true), &QPushButton::clicked, this, &ManageVesselsView::addVessel);
    m_body->addWidget(empty);
    m_list = new QListView(m_body);
    m_list->setModel(&store.collection<Vessel>());
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setUniformItemSizes(true);
    auto *delegate = new VesselRowDelegate(store, m_list);
    delegate->onHit = [self = QPointer<ManageVesselsView>(this)](VesselRowDelegate::Hit hit, const QUuid &id) {
        if (!self)
            return;
        switch (hit) {
        case VesselRowDelegate::Hit::switchTo: self->switchTo(id); break;
        case VesselRowDelegate::Hit::edit: self->edit(id); break;
        case VesselRowDelegate::Hit::remove: self->askToDelete(id); break;
        case VesselRowDelegate::Hit::none: break;
        }
    };
    m_list->setItemDelegate(delegate);
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    connect(&store, &AppViewModel::vesselsChanged, this, &ManageVesselsView::refresh);
    connect(&store, &AppViewModel::selectedVesselIDChanged, this, &ManageVesselsView::refresh);
    connect(&store, &AppViewModel::accountMembersChanged, this, &ManageVesselsView::refresh);
    refresh();
}

QString ManageVesselsView::countText() const
{
    const qsizetype count = m_store.vessels().size();
    return LocaleFormat::counted(count, u"vessel");
}

bool ManageVesselsView::showsEmptyState() const
{
    return m_body->currentWidget() != m_list;
}

QString ManageVesselsView::deleteMessage(const QString &vesselName)
{
    return u"All data for \""_s + vesselName + u"\" will be permanently deleted. This cannot be undone."_s;
}

void ManageVesselsView::refresh()
{
    m_count->setText(countText());
    m_add->setVisible(VesselRights::canChange(m_store));
    m_body->setCurrentIndex(m_store.vessels().isEmpty() ? 0 : 1);
    m_list->viewport()->update();
}

void ManageVesselsView::switchTo(const QUuid &vesselID)
{
    m_store.setSelectedVesselID(vesselID);
    m_store.reloadForUser();
}

void ManageVesselsView::edit(const QUuid &vesselID)
{
    if (!VesselRights::canChange(m_store))
        return;
    const Vessel *vessel = m_store.collection<Vessel>().find(vesselID);
    if (!vessel)
        return;
    auto *form = new EditVesselView(m_store, *vessel, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->open();
}

void ManageVesselsView::askToDelete(const QUuid &vesselID)
{
    if (!VesselRights::canDelete(m_store) || m_store.vessels().size() <= 1)
        return;
    const Vessel *vessel = m_store.collection<Vessel>().find(vesselID);
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Delete Vessel?"_s,
        deleteMessage(vessel ? vessel->name : u"this vessel"_s), QMessageBox::NoButton, this);
    alert->setObjectName(u"deleteVesselAlert"_s);
    alert->setTextFormat(Qt::PlainText);
    QPushButton *remove = alert->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    addCancelAsDefault(alert);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ManageVesselsView> self(this);
    connect(alert, &QMessageBox::buttonClicked, this, [self, remove, vesselID](QAbstractButton *clicked) {
        if (self && clicked == remove)
            self->m_store.deleteVessel(vesselID);
    });
    alert->open();
}

void ManageVesselsView::addVessel()
{
    if (!VesselRights::canChange(m_store))
        return;
    auto *form = new AddVesselView(m_store, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->open();
}
