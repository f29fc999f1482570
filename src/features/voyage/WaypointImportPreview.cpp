#include "features/voyage/WaypointImportPreview.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "features/voyage/WaypointCSV.h"
#include "model/Coordinates.h"
#include "model/LocaleFormat.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QListView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

// The preview's rows over the dialog's lists: a tick box, the name (orange for a duplicate) and
// the position with the category and notes.
class ImportRows : public QAbstractListModel {
public:
    ImportRows(const QList<SavedWaypoint> &waypoints, const QList<bool> &duplicate, QList<bool> &ticked,
        std::function<void()> changed, QObject *parent)
        : QAbstractListModel(parent), m_waypoints(waypoints), m_duplicate(duplicate), m_ticked(ticked),
          m_changed(std::move(changed))
    {
    }

    QColor duplicateInk;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_waypoints.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const SavedWaypoint &w = m_waypoints[index.row()];
        switch (role) {
        case Qt::DisplayRole: {
            QString text = w.name;
            if (m_duplicate[index.row()])
                text += u"  · duplicate"_s;
            if (!w.category.isEmpty())
                text += u"  · "_s + w.category;
            text += u'\n' + Coordinates::formatDecimalPair(w.latitude, w.longitude, 6);
            if (!w.notes.isEmpty())
                text += u"  "_s + w.notes.simplified();
            return text;
        }
        case Qt::CheckStateRole: return int(m_ticked[index.row()] ? Qt::Checked : Qt::Unchecked);
        case Qt::ForegroundRole: return m_duplicate[index.row()] ? QVariant(duplicateInk) : QVariant();
        default: return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole)
            return false;
        m_ticked[index.row()] = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        m_changed();
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &) const override { return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable; }

    void allChanged()
    {
        if (!m_waypoints.isEmpty())
            emit dataChanged(index(0), index(int(m_waypoints.size()) - 1), {Qt::CheckStateRole});
        m_changed();
    }

private:
    const QList<SavedWaypoint> &m_waypoints;
    const QList<bool> &m_duplicate;
    QList<bool> &m_ticked;
    std::function<void()> m_changed;
};

WaypointImportPreview::WaypointImportPreview(
    QList<SavedWaypoint> waypoints, const QList<SavedWaypoint> &existing, QWidget *parent, const QString &note)
    : QDialog(parent), m_waypoints(std::move(waypoints))
{
    setWindowTitle(u"Import Waypoints"_s);
    setWindowModality(Qt::WindowModal);
    resize(540, 500);
    const QSet<QString> names = WaypointCSV::nameKeys(existing);
    m_duplicate.reserve(m_waypoints.size());
    m_ticked.reserve(m_waypoints.size());
    for (const SavedWaypoint &w : std::as_const(m_waypoints)) {
        const bool duplicate = WaypointCSV::isDuplicate(w, names);
        m_duplicate << duplicate;
        m_ticked << !duplicate; // new names ticked, duplicates left for the user to choose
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
    info->addWidget(
        new ui::Label(u"Coordinates are decimal degrees (WGS84). Duplicate names are highlighted in orange."_s,
            Text::footnote, ColorRole::secondaryText, this));
    info->addStretch(1);
    outer->addLayout(info);
    if (!note.isEmpty()) {
        auto *warning = new QHBoxLayout;
        warning->setContentsMargins(16, 0, 16, 8);
        warning->setSpacing(6);
        warning->addWidget(
            new ui::SymbolLabel(u"exclamationmark.triangle"_s, 12, ui::Tint::orange, this), 0, Qt::AlignTop);
        m_note = new ui::Label(note, Text::footnote, ColorRole::secondaryText, this);
        m_note->setObjectName(u"readNote"_s);
        m_note->setWordWrap(true);
        warning->addWidget(m_note, 1);
        outer->addLayout(warning);
    }
    outer->addWidget(new ui::Divider(this));

    m_rows = new ImportRows(
        m_waypoints, m_duplicate, m_ticked, [this] { refresh(); }, this);
    const ui::Theme theme = ui::Theme::of(this);
    m_rows->duplicateInk = theme.readable(theme.tint(ui::Tint::orange), theme.color(ColorRole::surface));
    m_list = new QListView(this);
    m_list->setModel(m_rows);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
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
    for (qsizetype i = 0; i < m_waypoints.size(); ++i)
        if (m_ticked[i])
            chosen << m_waypoints[i];
    return chosen;
}

QString WaypointImportPreview::countsText() const
{
    return LocaleFormat::count(m_waypoints.size()) + u" found · "_s + LocaleFormat::count(m_ticked.count(true))
        + u" selected · "_s + LocaleFormat::counted(m_duplicateCount, u"duplicate");
}

void WaypointImportPreview::setSelected(int row, bool selected)
{
    if (row >= 0 && row < m_ticked.size())
        m_rows->setData(m_rows->index(row), int(selected ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
}

void WaypointImportPreview::selectAll()
{
    std::fill(m_ticked.begin(), m_ticked.end(), true);
    m_rows->allChanged();
}

void WaypointImportPreview::selectNew()
{
    for (qsizetype i = 0; i < m_ticked.size(); ++i)
        m_ticked[i] = !m_duplicate[i];
    m_rows->allChanged();
}

void WaypointImportPreview::deselectAll()
{
    std::fill(m_ticked.begin(), m_ticked.end(), false);
    m_rows->allChanged();
}

void WaypointImportPreview::refresh()
{
    const qsizetype chosen = m_ticked.count(true);
    m_counts->setText(countsText());
    m_footer->setText(LocaleFormat::counted(chosen, u"waypoint") + u" will be imported"_s);
    m_import->setText(chosen == 1 ? u"Import 1 Waypoint"_s : u"Import %1 Waypoints"_s.arg(LocaleFormat::count(chosen)));
    m_import->setEnabled(chosen > 0);
}
