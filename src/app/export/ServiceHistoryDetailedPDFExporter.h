#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The detailed service history report: a portrait US-Letter PDF of one vessel's service records,
// a summary table and then one card per record with its fields, notes and photos. Entries are
// printed in the order given. A card that does not fit a page continues on the next one between
// its notes lines and its photo rows, so nothing runs off a page. Print colours are fixed.
//
// The layout draws through a Canvas, so its page maths can be checked on a recording canvas
// without a PDF. Coordinates are points with the origin at the page's bottom-left corner, y up;
// a text's position is the top edge of its box.
class ServiceHistoryDetailedPDFExporter {
public:
    struct Entry {
        QDateTime date;
        QString taskTitle;
        QString category;
        double engineHours = 0;
        std::optional<double> cost;
        std::optional<QString> equipment;
        QString notes;
        QList<QByteArray> photos; // encoded images
    };

    enum class Font {
        title,
        vesselLine,
        exportLine,
        heading,
        columnHeading,
        cell,
        cardTitle,
        cardDate,
        label,
        value,
        notes,
        unreadable,
        emptyMessage,
        runningHeader,
        pageNumber
    };

    class Canvas {
    public:
        virtual ~Canvas() = default;
        // The lines of `text` wrapped to `width` (0: one line, never wrapped) and their heights.
        virtual QList<std::pair<QString, double>> lines(const QString &text, Font font, double width) = 0;
        // The width of `text` on one line.
        virtual double width(const QString &text, Font font) = 0;
        virtual void text(const QString &text, Font font, const QColor &color, double x, double top, double width,
            Qt::Alignment alignment = Qt::AlignLeft)
            = 0;
        virtual void fill(const QRectF &rect, const QColor &color, double radius = 0) = 0;
        virtual void outline(const QRectF &rect, const QColor &color, double width, double radius = 0) = 0;
        virtual void rule(double x1, double x2, double y, const QColor &color, double width) = 0;
        // The part `source` of the decoded image, scaled into `box`.
        virtual void image(const QByteArray &bytes, const QRectF &source, const QRectF &box) = 0;
        virtual QSizeF imageSize(const QByteArray &bytes) = 0; // empty when it does not decode
        virtual void newPage() = 0;
    };

    static constexpr double pageWidth = 612;
    static constexpr double pageHeight = 792;
    static constexpr double margin = 48;
    static constexpr double bottomLimit = 78;
    static constexpr double continuationTop = 726;
    static constexpr QSizeF photoBox {242, 130};

    // Draws the report; returns the pages used.
    static int draw(
        Canvas &canvas, const QString &vesselName, const QDateTime &exportedAt, const QList<Entry> &entries);
    // Writes the PDF to `path`; the reason when it could not.
    [[nodiscard]] static std::optional<QString> exportPDF(
        const QString &vesselName, const QDateTime &exportedAt, const QList<Entry> &entries, const QString &path);

    // The centred part of an image of `imageSize` that fills a photo box without distortion.
    static QRectF cropRect(const QSizeF &imageSize);
    // "Exported <stamp>  ·  <n> service record(s)".
    static QString exportLine(const QDateTime &exportedAt, qsizetype count);
};
