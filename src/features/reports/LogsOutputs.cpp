#include "features/reports/ReportOutput.h"

namespace reports {

ReportWriter logsFamilyReport(const ReportRequest &request)
{
    return failingWriter(QStringLiteral("%1 cannot be exported yet.").arg(title(request.report)));
}

} // namespace reports
