#include "features/voyage/WaypointImportPreview.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "features/voyage/WaypointCSV.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

WaypointImportPreview::WaypointImportPreview(
    QList<SavedWaypoint> waypoints, const QList<SavedWaypoint> &existing, QWidget *parent)
    : QDialog(parent), m_waypoints(std::move(waypoints))
{
    setWindowTitle(u"Import Waypoints"_s);
    setWindowModality(Qt::WindowModal);
    resize(540, 500);
    const QSet<QString> names = WaypointCSV::nameKeys(existing);
    m_duplicate.reserve(m_waypoints.size());
    for (const SavedWaypoint &w : std::as_const(m_waypoints)) {
        const bool duplicate = WaypointCSV::isDuplicate(w, names);
        m_duplicate << duplicate;
        m_duplicateCount += duplicate ? 1 : 0;
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Import Waypoints"_s, Text::title3, ColorRole::text, this));
    m_counts = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, this);
    titles->addWidget(m_counts);
    header->addLayout(titles);
    header->addStretch(1);
    const auto small = [this, header](const QString &text, void (WaypointImportPreview::*action)()) {
        auto *button = new ui::PillButton(text, ColorRole::text, ui::Fill::bordered, this);
        button->setTextStyle(Text::footnote);
        connect(button, &QPushButton::clicked, this, action);
        header->addWidget(button);
    };
    small(u"Select All"_s, &WaypointImportPreview::selectAll);
    small(u"Select New"_s, &WaypointImportPreview::selectNew);
    small(u"Deselect All"_s, &WaypointImportPreview::deselectAll);
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(this));
    auto *info = new QHBoxLayout;
    info->setContentsMargins(16, 8, 16, 8);
    info->setSpacing(6);
    info->addWidget(new ui::SymbolLabel(u"info.circle"_s, 12, ui::Tint::blue, this));
    info->addWidget(new ui::Label(
        u"Coordinates are decimal degrees (WGS84). Duplicate names are highlighted in orange."_s, Text::footnote,
        ColorRole::secondaryText, this));
    info->addStretch(1);
    outer->addLayout(info);
    outer->addWidget(new ui::Divider(this));

    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    const ui::Theme theme = ui::Theme::of(this);
    for (qsizetype i = 0; i < m_waypoints.size(); ++i) {
        const SavedWaypoint &w = m_waypoints[i];
        QString text = w.name;
        if (m_duplicate[i])
            text += u"  · duplicate"_s;
        if (!w.category.isEmpty())
            text += u"  · "_s + w.category;
        text += QString::asprintf("\n%.6f, %.6f", w.latitude, w.longitude);
        if (!w.notes.isEmpty())
            text += u"  "_s + w.notes.simplified();
        auto *item = new QListWidgetItem(text, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(m_duplicate[i] ? Qt::Unchecked : Qt::Checked);
        if (m_duplicate[i])
            item->setForeground(theme.readable(theme.tint(ui::Tint::orange), theme.color(ColorRole::surface)));
    }
    connect(m_list, &QListWidget::itemChanged, this, &WaypointImportPreview::refresh);
    outer->addWidget(m_list, 1);
    outer->addWidget(new ui::Divider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    m_footer = new ui::Label(QString(), Text::subheadline, ColorRole::secondaryText, this);
    footer->addWidget(m_footer);
    footer->addStretch(1);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::text, ui::Fill::bordered, this);
    cancel->setTextStyle(Text::body);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(cancel);
    m_import = new ui::PillButton(QString(), ColorRole::accent, ui::Fill::solid, this);
    m_import->setTextStyle(Text::body);
    m_import->setDefault(true);
    connect(m_import, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(m_import);
    outer->addLayout(footer);
    refresh();
}

QList<SavedWaypoint> WaypointImportPreview::selectedWaypoints() const
{
    QList<SavedWaypoint> chosen;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            chosen << m_waypoints[i];
    return chosen;
}

QString WaypointImportPreview::countsText() const
{
    return u"%1 found · %2 selected · %3 duplicates"_s.arg(m_waypoints.size())
        .arg(selectedWaypoints().size())
        .arg(m_duplicateCount);
}

void WaypointImportPreview::setSelected(int row, bool selected)
{
    if (QListWidgetItem *item = m_list->item(row))
        item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
}

void WaypointImportPreview::selectAll()
{
    const QSignalBlocker block(m_list);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(Qt::Checked);
    refresh();
}

void WaypointImportPreview::selectNew()
{
    const QSignalBlocker block(m_list);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(m_duplicate[i] ? Qt::Unchecked : Qt::Checked);
    refresh();
}

void WaypointImportPreview::deselectAll()
{
    const QSignalBlocker block(m_list);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(Qt::Unchecked);
    refresh();
}

void WaypointImportPreview::refresh()
{
    const qsizetype chosen = selectedWaypoints().size();
    m_counts->setText(countsText());
    m_footer->setText(u"%1 waypoints will be imported"_s.arg(chosen));
    m_import->setText(u"Import %1 Waypoints"_s.arg(chosen));
    m_import->setEnabled(chosen > 0);
    m_list->viewport()->update();
}
