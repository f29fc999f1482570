#pragma once

#include "features/marpol_gmdss/ComplianceLogView.h"
#include "features/marpol_gmdss/GMDSSLog.h"
#include "model/AppTabPermissionKey.h"
#include "model/GMDSSTestLog.h"

class AddGMDSSTestLogView;
struct LogRowLook;
template <typename Record>
class VesselLogFilter;

template <>
struct ComplianceLog<GMDSSTestLog> {
    using Filter = VesselLogFilter<GMDSSTestLog>;
    using Form = AddGMDSSTestLogView;
    static constexpr AppTabPermissionKey permission = AppTabPermissionKey::gmdss;
    static QString name() { return QStringLiteral("GMDSS"); }
    static QString deleteQuestion() { return QStringLiteral("Delete this log entry?"); }
    static LogRowLook look(const GMDSSTestLog &log);
    static QString kind(const GMDSSTestLog &log);
    static constexpr auto csv = &GMDSSLog::csv;
    static constexpr auto pdfRow = &GMDSSLog::pdfRow;
    static constexpr auto pdfColumns = &GMDSSLog::pdfColumns;
};

// The GMDSS screen of the selected vessel: a summary of where its radio licences, radio equipment
// and operator certificates are on file, and the radio equipment test log with its form, deletion
// after a confirmation, and the CSV and PDF exports.
class GMDSSComplianceView : public ComplianceLogView<GMDSSTestLog> {
    Q_OBJECT
public:
    explicit GMDSSComplianceView(AppViewModel &vm, QWidget *parent = nullptr);

    ui::Label *emptyLabel() const { return m_emptyText; }
    QWidget *summary() const { return m_summary; }

protected:
    void showEmpty(bool empty) override;

private:
    void refreshSummary();

    QWidget *m_summary;
    QVBoxLayout *m_summaryColumn;
    ui::Label *m_emptyText;
};
