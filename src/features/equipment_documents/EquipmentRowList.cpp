#include "features/equipment_documents/EquipmentRowList.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "platform/gui/Symbols.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

constexpr int fixedWidths[EquipmentColumns::cellCount] = {36, 0, 110, 120, 130, 150, 130, 84};

struct SortTitle {
    EquipmentColumns::Cell cell;
    EquipmentRegisterModel::SortColumn column;
    const char *title;
};
constexpr SortTitle sortTitles[] {
    {EquipmentColumns::component, EquipmentRegisterModel::SortColumn::component, "Component"},
    {EquipmentColumns::make, EquipmentRegisterModel::SortColumn::make, "Make"},
    {EquipmentColumns::model, EquipmentRegisterModel::SortColumn::model, "Model"},
    {EquipmentColumns::serial, EquipmentRegisterModel::SortColumn::serial, "Serial #"},
    {EquipmentColumns::system, EquipmentRegisterModel::SortColumn::system, "System"},
};

constexpr EquipmentRowList::Action rowActions[] {
    EquipmentRowList::Action::history, EquipmentRowList::Action::edit, EquipmentRowList::Action::remove};

QString actionSymbol(EquipmentRowList::Action action)
{
    switch (action) {
    case EquipmentRowList::Action::history: return u"clock.arrow.circlepath"_s;
    case EquipmentRowList::Action::edit: return u"pencil"_s;
    case EquipmentRowList::Action::remove: return u"trash"_s;
    }
    return {};
}

// The three action buttons in their order, at the trailing end of the actions cell.
QRect actionButtonRect(const QRect &actionsCell, EquipmentRowList::Action action)
{
    return RegisterTable::actionButton(actionsCell, int(action), int(std::size(rowActions)));
}

} // namespace

QRect EquipmentColumns::cell(Cell cell, const QRect &row)
{
    return RegisterTable::cell(fixedWidths, component, inset, cell, row);
}

// --- Column headers ------------------------------------------------------------------------------

EquipmentColumnHeader::EquipmentColumnHeader(EquipmentRegisterModel &model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(u"equipmentColumnHeader"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFixedHeight(32);
    setMouseTracking(true);
    connect(&model, &QAbstractItemModel::layoutChanged, this, qOverload<>(&QWidget::update));
    connect(&model, &QAbstractItemModel::modelReset, this, qOverload<>(&QWidget::update));
}

QSize EquipmentColumnHeader::sizeHint() const
{
    return {800, 32};
}

std::optional<EquipmentRegisterModel::SortColumn> EquipmentColumnHeader::columnAt(const QPoint &point) const
{
    for (const SortTitle &title : sortTitles) {
        if (EquipmentColumns::cell(title.cell, rect()).contains(point))
            return title.column;
    }
    return std::nullopt;
}

void EquipmentColumnHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::Theme theme = ui::Theme::of(this);
    const QColor secondary = theme.color(ColorRole::secondaryText);
    const ui::TextStyle style = Text::footnote.semibold();
    const int pad = EquipmentColumns::cellPadding;

    ui::paintText(painter, EquipmentColumns::cell(EquipmentColumns::flag, rect()), u"\u2691"_s, style, secondary,
        Qt::AlignCenter);
    for (const SortTitle &title : sortTitles) {
        RegisterTable::paintSortTitle(painter, EquipmentColumns::cell(title.cell, rect()).adjusted(pad, 0, -pad, 0),
            QString::fromUtf8(title.title), m_model.sortColumn() == title.column, m_model.sortAscending(), theme);
    }
    ui::paintText(painter, EquipmentColumns::cell(EquipmentColumns::location, rect()).adjusted(pad, 0, -pad, 0),
        u"Location"_s, style, secondary);
}

void EquipmentColumnHeader::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(columnAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void EquipmentColumnHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto column = columnAt(event->position().toPoint()))
        m_model.toggleSort(*column);
}

// --- Rows ----------------------------------------------------------------------------------------

class EquipmentRowList::Delegate : public QStyledItemDelegate {
public:
    Delegate(EquipmentRowList *list) : QStyledItemDelegate(list), m_list(list) { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {400, rowHeight}; }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const EquipmentItem &item = m_list->m_model.itemAt(index.row());
        const bool hovered = index.row() == m_list->hoveredRow();
        const bool highlighted = !item.id.isNull() && item.id == m_list->highlightedID();
        const ui::Theme theme = ui::Theme::of(m_list);
        const QRect row = option.rect;
        QPainter &painter = *p;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        RegisterTable::paintRowBackground(
            painter, row, theme, hovered || highlighted, index.row() % 2 == 0, highlighted ? 0.12 : 0.05);

        const QColor text = theme.color(ColorRole::text);
        const QColor secondary = theme.color(ColorRole::secondaryText);
        const QColor accent = theme.color(ColorRole::accentText);
        const QColor red = theme.tint(Tint::red);
        const int pad = EquipmentColumns::cellPadding;
        const auto cell = [&](EquipmentColumns::Cell which) {
            return EquipmentColumns::cell(which, row).adjusted(pad, 0, -pad, 0);
        };

        if (item.isCritical) {
            const QRect flag = EquipmentColumns::cell(EquipmentColumns::flag, row);
            Symbols::paint(painter, QRectF(flag.center().x() - 6, flag.center().y() - 6, 12, 12),
                u"exclamationmark.triangle.fill"_s, red);
        }

        // Component: the system's symbol, the name and, when known, the year it was installed.
        const QRect component = cell(EquipmentColumns::component);
        Symbols::paint(painter, QRectF(component.left() + 2, component.center().y() - 5.5, 11, 11), icon(item.system),
            ui::withAlpha(accent, 0.7));
        const QRect names = component.adjusted(16 + 7, 0, 0, 0);
        const QString name = item.component.isEmpty() ? u"Unnamed Component"_s : item.component;
        if (item.yearInstalled.isEmpty()) {
            ui::paintText(painter, names, name, Text::body.medium(), text);
        } else {
            const int mid = names.center().y();
            ui::paintText(painter, QRect(names.left(), mid - 16, names.width(), 17), name, Text::body.medium(), text);
            ui::paintText(painter, QRect(names.left(), mid + 2, names.width(), 13),
                u"Installed "_s + item.yearInstalled, Text::caption, secondary);
        }

        ui::paintText(painter, cell(EquipmentColumns::make), item.make, Text::subheadline, secondary);
        ui::paintText(painter, cell(EquipmentColumns::model), item.model, Text::subheadline, text);
        if (item.serialNumber.isEmpty())
            ui::paintText(painter, cell(EquipmentColumns::serial), u"—"_s, Text::footnote.medium(), secondary);
        else
            ui::paintText(painter, cell(EquipmentColumns::serial), item.serialNumber, Text::footnote.medium(), text);

        const QRect system = cell(EquipmentColumns::system);
        Symbols::paint(painter, QRectF(system.left(), system.center().y() - 5, 10, 10), icon(item.system), secondary);
        ui::paintText(painter, system.adjusted(14, 0, 0, 0), rawValue(item.system), Text::footnote, text);
        ui::paintText(painter, cell(EquipmentColumns::location), item.location.isEmpty() ? u"—"_s : item.location,
            Text::footnote, secondary);

        if (hovered) {
            const QRect actions = EquipmentColumns::cell(EquipmentColumns::actions, row);
            for (Action action : rowActions) {
                if (!m_list->offers(action))
                    continue;
                const QRect button = actionButtonRect(actions, action);
                Symbols::paint(painter, QRectF(button).adjusted(3.5, 3.5, -3.5, -3.5), actionSymbol(action),
                    action == Action::remove ? red : accent);
            }
        }
        painter.restore();
    }

private:
    EquipmentRowList *m_list;
};

EquipmentRowList::EquipmentRowList(EquipmentRegisterModel &model, QWidget *parent)
    : RegisterRowList(model, parent), m_model(model)
{
    setObjectName(u"equipmentRows"_s);
    setItemDelegate(new Delegate(this));
}

QRect EquipmentRowList::actionRect(int row, Action action) const
{
    const QRect rect = visualRect(m_model.index(row, 0));
    return actionButtonRect(EquipmentColumns::cell(EquipmentColumns::actions, rect), action);
}

void EquipmentRowList::setHighlightedID(const QUuid &id)
{
    m_highlighted = id;
    viewport()->update();
}

QString EquipmentRowList::actionTip(Action action)
{
    switch (action) {
    case Action::history: return u"View service history for this equipment"_s;
    case Action::edit: return u"Edit this equipment item"_s;
    case Action::remove: return u"Delete this equipment item"_s;
    }
    return {};
}

void EquipmentRowList::setOffered(bool edit, bool remove)
{
    m_offersEdit = edit;
    m_offersRemove = remove;
    viewport()->update();
}

bool EquipmentRowList::offers(Action action) const
{
    switch (action) {
    case Action::history: return true;
    case Action::edit: return m_offersEdit;
    case Action::remove: return m_offersRemove;
    }
    return false;
}

std::optional<EquipmentRowList::Action> EquipmentRowList::actionAt(const QPoint &point, int *row) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return std::nullopt;
    *row = index.row();
    for (Action action : rowActions) {
        if (offers(action) && actionRect(index.row(), action).contains(point))
            return action;
    }
    return std::nullopt;
}

void EquipmentRowList::mouseMoveEvent(QMouseEvent *event)
{
    int row = -1;
    viewport()->setCursor(actionAt(event->position().toPoint(), &row) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    RegisterRowList::mouseMoveEvent(event);
}

void EquipmentRowList::mousePressEvent(QMouseEvent *event)
{
    int row = -1;
    if (event->button() == Qt::LeftButton) {
        if (const auto action = actionAt(event->position().toPoint(), &row)) {
            // The buttons show only while the pointer is on the row; a click there is theirs.
            setHoveredRow(row);
            emit actionTriggered(row, *action);
            return;
        }
    }
    RegisterRowList::mousePressEvent(event);
}

void EquipmentRowList::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    int row = -1;
    if (event->button() == Qt::LeftButton && index.isValid() && offers(Action::edit)
        && !actionAt(event->position().toPoint(), &row)) {
        emit actionTriggered(index.row(), Action::edit);
        return;
    }
    RegisterRowList::mouseDoubleClickEvent(event);
}

bool EquipmentRowList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        int row = -1;
        if (const auto action = actionAt(help->pos(), &row))
            QToolTip::showText(help->globalPos(), actionTip(*action), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return RegisterRowList::viewportEvent(event);
}
