/*
 * Prepares the columns, cell texts, subtitle and file name for the PDF table of the board; drawing
 * is left to PDFTableExporter.
 */
#include "features/crew_board/CrewBoardPDF.h"

#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/RawEnum.h"

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;
constexpr auto wrap = PDFTableExporter::Fit::wrap;

namespace CrewBoardPDF {


QList<PDFTableExporter::Column> columns()
{
    const QList<PDFTableExporter::Column> specified {{u"Type"_s, 100}, {u"Department"_s, 90}, {u"Priority"_s, 70},
        {u"Title"_s, 180, wrap}, {u"Details"_s, 180, wrap}, {u"Author"_s, 90, wrap}, {u"Posted"_s, 100, whole}};
    double total = 0;
    for (const PDFTableExporter::Column &column : specified)
        total += column.width;
    // 792 pt is the page width. Multiplying each width by 720 / 810 keeps the proportions: 180 pt
    // becomes 160 and 90 becomes 80.
    const double available = 792 - 2 * PDFTableExporter::margin;
    QList<PDFTableExporter::Column> scaled = specified;
    for (PDFTableExporter::Column &column : scaled)
        column.width = column.width * available / total;
    return scaled;
}

QString mediumDateTime(const QDateTime &moment, const QLocale &locale)
{
    return Formatting::mediumDateShortTime(moment, locale, Clock::timeZone());
}

// The seven cells of a row must follow the order of columns(), since only their position links
// them.
QList<QStringList> rows(const QList<CrewBoardPost> &posts, const QLocale &locale)
{
    QList<QStringList> result;
    result.reserve(posts.size());
    for (const CrewBoardPost &post : posts) {
        result.append({rawValue(post.type), rawValue(post.department), rawValue(post.priority), post.title, post.body,
            post.authorName, mediumDateTime(post.createdAt, locale)});
    }
    return result;
}

QString subtitle(const QDateTime &now, const QLocale &locale)
{
    return u"Exported "_s + mediumDateTime(now, locale);
}

// Noon UTC is formatted in UTC again, so no time zone can shift the name to a neighbouring day.
QString proposedFileName(const QDate &today, const QLocale &locale)
{
    return u"CrewBoard-"_s + Formatting::mediumDate(QDateTime(today, QTime(12, 0), QTimeZone::utc()), locale, QTimeZone::utc())
        + u".pdf"_s;
}

} // namespace CrewBoardPDF
