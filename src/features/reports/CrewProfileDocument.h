#pragma once

#include "features/reports/ReportCatalog.h"
#include "features/reports/ReportOutput.h"
#include "model/CrewMember.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

namespace reports {

// The detailed crew profiles: a portrait US-Letter document in which every member starts a page
// with name, role line and rule, followed by the chosen sections, two fields a row. A section that
// does not fit in the room left on the page continues on a further page of the same member (its
// heading marked "continued" when it was split between rows), so nothing is lost; a value wider
// than a field is cut at a whole user-perceived character and ends with "…". Print colours are
// fixed whatever the desktop's appearance. With no member the document is one page with its title.
//
// The layout draws through a Canvas, so its pages can be checked on a recording canvas without a
// PDF. Coordinates are points with the origin at the page's bottom-left corner, y up; a text is
// placed with the bottom of its line box at the given point.
class CrewProfileDocument {
public:
    enum class Font { name, subtitle, heading, label, value, footer };

    class Canvas {
    public:
        virtual ~Canvas() = default;
        virtual double width(const QString &text, Font font) = 0;
        virtual void text(const QString &text, Font font, const QColor &color, QPointF at) = 0;
        virtual void rule(QPointF from, QPointF to, double width, const QColor &color) = 0;
        // Starts a page (the first call starts the first page).
        virtual void beginPage() = 0;
    };

    static constexpr double pageWidth = 612;
    static constexpr double pageHeight = 792;
    static constexpr double left = 48;
    static constexpr double secondColumn = 306;
    static constexpr double right = 564;
    static constexpr double firstSectionTop = 682;
    static constexpr double continuationSectionTop = 716;
    static constexpr double headingDrop = 18;
    static constexpr double rowHeight = 30;
    static constexpr double sectionGap = 8;
    // Nothing of a section is drawn below this line: the footer lives under it.
    static constexpr double contentBottom = 54;
    static constexpr double maxValueWidth = 246;

    static QColor navy();
    static QColor grey();
    static QColor ink();

    // The first `k` user-perceived characters of `text` followed by "…", for the largest k whose
    // width fits in `limit` less the width of "…" (found by binary search); the text itself when
    // it fits whole; "…" alone when not even one character fits.
    static QString shorten(const QString &text, double limit, const std::function<double(const QString &)> &width);

    // "Generated <date>  ·  Corvanta  ·  <vessel>".
    static QString footer(const ReportRequest &request);

    // Draws the document; returns the number of pages.
    static int draw(Canvas &canvas, const QList<CrewMember> &crew, const QList<CrewProfileSection> &sections,
        const ReportRequest &request);

    // Writes the document to `path` (atomically); the reason when it could not be made or written.
    // Prints "📄 Crew profiles (detailed) PDF written: <file> — <n> pages" when written.
    [[nodiscard]] static std::optional<QString> write(const QList<CrewMember> &crew,
        const QList<CrewProfileSection> &sections, const ReportRequest &request, const QString &path);
};

} // namespace reports
