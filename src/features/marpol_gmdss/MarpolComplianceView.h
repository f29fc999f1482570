#pragma once

#include "features/marpol_gmdss/ComplianceLogView.h"
#include "features/marpol_gmdss/MarpolLog.h"
#include "model/AppTabPermissionKey.h"
#include "model/MarpolRecord.h"

#include <optional>

class AddMarpolRecordView;
class QStackedWidget;
struct LogRowLook;
namespace ui {
class Chip;
class EmptyState;
} // namespace ui

template <>
struct ComplianceLog<MarpolRecord> {
    using Filter = MarpolFilter;
    using Form = AddMarpolRecordView;
    static constexpr AppTabPermissionKey permission = AppTabPermissionKey::marpol;
    static QString name() { return QStringLiteral("MARPOL"); }
    static QString deleteQuestion() { return QStringLiteral("Delete this record?"); }
    static LogRowLook look(const MarpolRecord &record);
    static QString kind(const MarpolRecord &record);
    static constexpr auto csv = &MarpolLog::csv;
    static constexpr auto pdfRow = &MarpolLog::pdfRow;
    static constexpr auto pdfColumns = &MarpolLog::pdfColumns;
};

// The MARPOL record book of the selected vessel: oil and garbage record book entries and port
// reception receipts newest first, filtered by type, with the entry form, deletion after a
// confirmation, and the CSV and PDF exports of what is shown.
class MarpolComplianceView : public ComplianceLogView<MarpolRecord> {
    Q_OBJECT
public:
    explicit MarpolComplianceView(AppViewModel &vm, QWidget *parent = nullptr);

    void setType(std::optional<MarpolRecordType> type);

    ui::PillButton *firstEntryButton() const { return m_firstEntry; }
    ui::EmptyState *emptyState() const { return m_empty; }

protected:
    void showEmpty(bool empty) override;
    void refreshRights() override;

private:
    QList<ui::Chip *> m_chips;
    QStackedWidget *m_stack;
    ui::EmptyState *m_empty;
    ui::PillButton *m_firstEntry;
};
