#pragma once

#include "app/widgets/ExportDateRange.h"
#include "app/widgets/ExportFormat.h"
#include "model/RawEnum.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QWidget;

// The modal sheet export screens open before writing a file: a date range (five presets or two
// picked days) and, when the caller asks, one category of the caller's list. It shows the format
// the caller chose but never changes it, reads no records and stores nothing; each opening starts
// from "All Time", "All" and a custom range of the last month.
//
// Export hands the range and the category (none for "All") to the caller's callback, then
// closes; Cancel, Escape and the close button never call it.
class ExportFilterSheet : public QDialog {
    Q_OBJECT
public:
    enum class RangePreset { allTime, last30, last90, last12m, thisYear, custom };
    using ExportCallback = std::function<void(const ExportDateRange &, const std::optional<QString> &)>;

    ExportFilterSheet(QString title, ExportFormat format, bool showCategoryFilter, QStringList categories,
        ExportCallback onExport, QWidget *parent = nullptr);

    RangePreset preset() const { return m_preset; }
    void setPreset(RangePreset preset);
    QDateTime customStart() const { return m_customStart; }
    QDateTime customEnd() const { return m_customEnd; }
    void setCustomRange(const QDateTime &start, const QDateTime &end);
    QString selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(const QString &category);
    bool showsCategorySection() const;

    // The range of the current choice, computed now.
    ExportDateRange resolvedRange() const;
    static ExportDateRange resolvedRange(RangePreset preset, const QDateTime &customStart, const QDateTime &customEnd);
    // "From <start> to <end>" in the medium date style.
    QString rangeDescription() const;
    // The line under the preset grid.
    QString descriptionLine() const;

public slots:
    void performExport();

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildFooter();
    void refresh();

    QString m_title;
    ExportFormat m_format;
    bool m_showCategoryFilter;
    QStringList m_categories;
    ExportCallback m_onExport;

    RangePreset m_preset = RangePreset::allTime;
    QDateTime m_customStart;
    QDateTime m_customEnd;
    QString m_selectedCategory;

    QButtonGroup *m_chips = nullptr;
    QWidget *m_customRow = nullptr;
    QDateEdit *m_startPicker = nullptr;
    QDateEdit *m_endPicker = nullptr;
    QLabel *m_description = nullptr;
    QComboBox *m_categoryPicker = nullptr;
};

struct RangePresetRow {
    ExportFilterSheet::RangePreset value;
    const char *raw;
};

template <>
struct RawEnumTable<ExportFilterSheet::RangePreset> {
    static constexpr std::array rows {
        RangePresetRow {ExportFilterSheet::RangePreset::allTime, "All Time"},
        RangePresetRow {ExportFilterSheet::RangePreset::last30, "Last 30 Days"},
        RangePresetRow {ExportFilterSheet::RangePreset::last90, "Last 90 Days"},
        RangePresetRow {ExportFilterSheet::RangePreset::last12m, "Last 12 Months"},
        RangePresetRow {ExportFilterSheet::RangePreset::thisYear, "This Year"},
        RangePresetRow {ExportFilterSheet::RangePreset::custom, "Custom Range"},
    };
};
