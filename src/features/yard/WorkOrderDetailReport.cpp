/*
 * Presents one work order in two forms: a dialog to read and a two-column table for a PDF. The
 * dialog's constructor lays out the whole sheet and wires photos and documents to a shared pair of
 * lambdas, one that finds a stored file and one that opens it or offers it for saving. Export runs
 * from exportPDF(), which asks for a destination, to writePDF(), which builds the table first and
 * then passes copies of its parts to a background task. The outcome comes back through pdfWritten,
 * whose second argument is empty on success.
 */
#include "features/yard/WorkOrderDetailReport.h"

#include "app/export/ExportFile.h"
#include "app/ui/Badge.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "app/widgets/YardReportPhotoThumb.h"
#include "features/yard/YardLabel.h"
#include "features/yard/YardReportFrame.h"
#include "features/yard/YardSupport.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/AttachmentOpener.h"
#include "store/AppViewModel.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;
using Yard::plainLabel;

namespace {
// A missing amount gives a dash, while a zero is an amount like any other and is printed.
QString amountText(const WorkOrder &order, std::optional<double> amount)
{
    return amount ? Yard::amount(*amount, order.currency) : u"—"_s;
}

QString dateText(const std::optional<QDateTime> &date)
{
    return date ? Formatting::mediumDate(*date) : u"—"_s;
}

// Lines of `text` that each fit `width` points in the table's cell font, broken between words
// (a word wider than the line is broken where it must), and at the text's own line breaks.
QStringList wrapped(const QString &text, double width)
{
    QFont font(u"Helvetica"_s);
    font.setPointSizeF(8.5);
    const QFontMetricsF metrics(font);
    QStringList lines;
    // An empty paragraph still yields one empty line, so blank lines in the text survive. For the
    // same reason an empty text gives one empty line and not an empty list.
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        for (const QString &word : paragraph.split(u' ')) {
            // If ten characters fit, "replace the impeller" becomes "replace", "the", "impeller",
            // since "replace the" has eleven and "the impeller" twelve. A double space inside a
            // line is kept as an empty word; spaces at the start of a line are dropped.
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines.append(line);
            line = word;
            // Cuts a word that is too wide into the longest pieces that fit. At least one
            // character is taken each time, so the loop ends even if a single character is wider
            // than the line. With room for ten equal characters, a word of 25 gives two pieces of
            // ten, and the last five stay in `line`, where the next word can join them.
            while (metrics.horizontalAdvance(line) > width && line.size() > 1) {
                qsizetype cut = line.size() - 1;
                while (cut > 1 && metrics.horizontalAdvance(line.left(cut)) > width)
                    --cut;
                lines.append(line.left(cut));
                line = line.mid(cut);
            }
        }
        lines.append(line);
    }
    return lines;
}
} // namespace

// Builds the table from its arguments alone, with the export date passed in, so the same input
// gives the same rows. Empty texts such as a missing contractor stay empty here, where the sheet
// shows a dash.
WorkOrderDetailTable WorkOrderDetailTable::of(
    const WorkOrder &order, const YardPeriod &period, const QString &vesselName, const QDate &exported)
{
    WorkOrderDetailTable table;
    table.title = order.title.isEmpty() ? u"Work Order Detail"_s : order.title;
    // The formatter wants a date with a time. Noon lies far from both ends of the day, so a shift
    // of a few hours would not change the printed date.
    table.subtitle = period.name + u"  ·  "_s + vesselName + u"  ·  Exported "_s
        + Formatting::mediumDate(QDateTime(exported, QTime(12, 0)));
    // 140 and 420 points as drawn, scaled to the 540 between a portrait page's margins.
    const double room = 612 - 2 * PDFTableExporter::margin;
    // With 540 points of room the columns come to 135 and 405, which together fill the width
    // between the margins.
    const double field = 140 * room / 560, detail = 420 * room / 560;
    table.columns = {{u"Field"_s, field}, {u"Detail"_s, detail}};
    const auto add = [&](const QString &name, const QString &value) { table.rows.append({name, value}); };
    add(u"Title"_s, order.title);
    add(u"Trade"_s, rawValue(order.trade));
    add(u"Contractor"_s, order.contractor);
    add(u"Status"_s, rawValue(order.status));
    add(u"Priority"_s, rawValue(order.priority));
    add(u"Quoted Cost"_s, amountText(order, order.quotedCost));
    add(u"Actual Cost"_s, amountText(order, order.actualCost));
    add(u"Start Date"_s, dateText(order.startDate));
    add(u"Completion"_s, dateText(order.completionDate));
    add(u"Yard"_s, period.yardName);
    add(u"Location"_s, period.location);
    // Both cell insets come off the column's width, and two points more as slack, so that a line
    // measured by wrapped() does not touch the limit.
    const double textWidth = detail - 2 * PDFTableExporter::cellInset - 2;
    // Every wrapped line becomes a row of its own, and the name stands on the first one only:
    // {"Notes", "first line"}, then {"", "second line"}. An empty text still gets its named row.
    for (const auto &[name, text] : {std::pair {u"Description"_s, order.description}, std::pair {u"Notes"_s, order.notes}}) {
        const QStringList lines = wrapped(text, textWidth);
        for (qsizetype i = 0; i < lines.size(); ++i)
            add(i == 0 ? name : QString(), lines[i]);
    }
    add(u"Photos"_s, LocaleFormat::count(order.photoPaths.size()) + u" attached"_s);
    add(u"Documents"_s, LocaleFormat::count(order.documentPaths.size()) + u" attached"_s);
    return table;
}

// Builds everything once; nothing here updates the sheet if the order changes later. The lambdas
// connected below run after the constructor has returned, so they capture copies of names and
// keys, not references to locals.
WorkOrderDetailReportSheet::WorkOrderDetailReportSheet(
    AppViewModel &vm, const WorkOrder &order, const YardPeriod &period, const QString &vesselName, QWidget *parent)
    : QDialog(parent), m_order(order), m_period(period), m_vesselName(vesselName)
{
    setObjectName(u"workOrderDetailReportSheet"_s);
    setWindowTitle(u"Work Order Detail"_s);
    setFixedSize(620, 680);
    // The title and the period's name wrap onto the lines they need beside the header's buttons.
    const QList<ui::Label *> titles {
        plainLabel(order.title.isEmpty() ? u"Work Order"_s : order.title, Text::sheetTitle.semibold()),
        plainLabel(period.name + u"  ·  "_s + vesselName, Text::subheadline, ColorRole::secondaryText)};
    for (ui::Label *line : titles)
        line->setWordWrap(true);
    YardReportFrame frame(this, titles, 24, 20, [this] { exportPDF(); });
    QWidget *body = frame.body();
    QVBoxLayout *items = frame.items();

    auto *badges = new QHBoxLayout;
    badges->setSpacing(12);
    const Yard::StatusBadgeLook look = Yard::workOrderDetailStatusLook(order.status);
    auto *status = new ui::Badge(rawValue(order.status), look.tint, body);
    status->setObjectName(u"workOrderStatusBadge"_s);
    status->setSymbol(look.symbol, 13);
    status->setTextStyle(Text::body.semibold());
    status->setPadding(12, 6);
    status->setWash(0.1);
    badges->addWidget(status);
    auto *priority = new QHBoxLayout;
    priority->setSpacing(4);
    priority->addWidget(new ui::SymbolLabel(u"exclamationmark.circle"_s, 12, ColorRole::secondaryText, body));
    priority->addWidget(plainLabel(rawValue(order.priority), Text::subheadline, ColorRole::secondaryText));
    badges->addLayout(priority);
    badges->addStretch(1);
    // A missing amount adds no box at all, whereas the table prints a dash for it.
    const auto cost = [&](const QString &label, std::optional<double> amount, const ui::Ink &ink) {
        if (!amount)
            return;
        auto *box = new QVBoxLayout;
        box->setSpacing(1);
        auto *caption = plainLabel(label, Text::caption, ColorRole::secondaryText);
        caption->setAlignment(Qt::AlignRight);
        auto *value = plainLabel(amountText(order, amount), Text::callout.semibold(), ink);
        value->setAlignment(Qt::AlignRight);
        box->addWidget(caption);
        box->addWidget(value);
        badges->addLayout(box);
    };
    cost(u"Quoted"_s, order.quotedCost, ColorRole::text);
    // Red needs both amounts and an actual cost strictly above the quote: 1000 against 1000 keeps
    // the normal colour, 1000.01 does not.
    const bool over = order.quotedCost && order.actualCost && *order.actualCost > *order.quotedCost;
    cost(u"Actual"_s, order.actualCost, over ? ui::Ink(ui::Tint::red) : ui::Ink(ColorRole::text));
    items->addLayout(badges);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    // Texts that may be empty get a dash here so that no caption stands over a blank; amountText()
    // and dateText() follow the same style.
    const QList<std::pair<QString, QString>> cells {{u"Trade"_s, rawValue(order.trade)},
        {u"Contractor"_s, order.contractor.isEmpty() ? u"—"_s : order.contractor},
        {u"Start"_s, dateText(order.startDate)}, {u"Completion"_s, dateText(order.completionDate)},
        {u"Yard"_s, period.yardName.isEmpty() ? u"—"_s : period.yardName},
        {u"Location"_s, period.location.isEmpty() ? u"—"_s : period.location}};
    for (int i = 0; i < cells.size(); ++i) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(3);
        cell->addWidget(plainLabel(cells[i].first, Text::caption, ColorRole::secondaryText));
        auto *value = plainLabel(cells[i].second, Text::body);
        value->setWordWrap(true);
        cell->addWidget(value);
        // Two cells to a row: index 4, Yard, starts row 2.
        grid->addLayout(cell, i / 2, i % 2);
    }
    items->addLayout(grid);
    const auto heading = [](const QString &text) {
        return plainLabel(text.toUpper(), Text::caption.bold().spaced(1.2), ColorRole::secondaryText);
    };
    // An empty text is left out together with its heading, unlike in the PDF, where its row
    // remains.
    for (const auto &[name, text] : {std::pair {u"Description"_s, order.description}, std::pair {u"Notes"_s, order.notes}}) {
        if (text.isEmpty())
            continue;
        items->addWidget(heading(name));
        auto *value = plainLabel(text, Text::body);
        value->setWordWrap(true);
        items->addWidget(value);
    }
    const QString userKey = vm.currentStorageUserKey();
    // Points into the view model and is kept by the lambdas below, so the view model must outlive
    // the sheet.
    AttachmentStore *files = &vm.attachments();
    // Names that are not plain file names are never read or opened.
    const auto resolve = [files, userKey](const QString &name, const QString &folder) -> std::optional<QString> {
        if (name.isEmpty() || !AttachmentStore::isPlainFileName(name))
            return std::nullopt;
        const std::optional<QString> dir = files->attachmentDirectory(folder, userKey);
        if (!dir || !QFileInfo(QDir(*dir).filePath(name)).isFile())
            return std::nullopt;
        return QDir(*dir).filePath(name);
    };
    // Only PDFs and pictures open; anything else is offered for saving, never run.
    const auto open = [this, files, userKey](const QString &name, const QString &folder) {
        if (!AttachmentStore::isPlainFileName(name))
            return;
        // Reads the file at the click and does not rely on what resolve() found when the sheet was
        // built, since the file may have gone in between; then nothing happens.
        const std::optional<QByteArray> bytes = files->loadAttachmentFile(name, folder, userKey);
        if (!bytes)
            return;
        if (AttachmentOpener::open(*bytes, name) == AttachmentOpener::Outcome::notOpenable) {
            // The destination may be chosen after this lambda has returned, so the callback holds
            // its own copy of the bytes. QByteArray shares its data, which makes that copy cheap.
            const QByteArray data = *bytes;
            QPointer<WorkOrderDetailReportSheet> guard(this);
            ExportFile::askForDestination(this, name, u"All files (*)"_s, [guard, data](const QString &path) {
                // The file is written even if the sheet has been closed by then; the guard matters
                // just for the error message, which needs the sheet as its parent.
                if (const std::optional<QString> failure = ExportFile::writeAtomically(path, data); failure && guard)
                    ExportFile::showWriteError(guard, path, *failure);
            });
        }
    };
    if (!order.photoPaths.isEmpty()) {
        items->addWidget(heading(u"Photos (%1)"_s.arg(LocaleFormat::count(order.photoPaths.size()))));
        auto *photos = new QGridLayout;
        photos->setSpacing(8);
        photos->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        for (int i = 0; i < order.photoPaths.size(); ++i) {
            const QString name = order.photoPaths[i];
            // A photo whose file is missing still gets its thumb, without a path, so the number of
            // thumbs matches the count in the heading.
            auto *thumb = new YardReportPhotoThumb(resolve(name, u"yard_photos"_s), 100, 8, body);
            connect(thumb, &YardReportPhotoThumb::clicked, this, [open, name] { open(name, u"yard_photos"_s); });
            // Four to a row: index 5 goes to row 1, column 1.
            photos->addWidget(thumb, i / 4, i % 4);
        }
        items->addLayout(photos);
    }
    if (!order.documentPaths.isEmpty()) {
        items->addWidget(heading(u"Documents (%1)"_s.arg(LocaleFormat::count(order.documentPaths.size()))));
        for (const QString &name : order.documentPaths) {
            auto *line = new QHBoxLayout;
            line->addWidget(new ui::SymbolLabel(u"doc.fill"_s, 14, ui::Tint::blue, body));
            line->addWidget(plainLabel(name, Text::subheadline), 1);
            auto *openButton = new ui::PillButton(u"Open"_s, ColorRole::text, ui::Fill::bordered, body);
            // A document without a file stays in the list with its button disabled. This is tested
            // once, as the sheet is built.
            openButton->setEnabled(resolve(name, u"yard_docs"_s).has_value());
            connect(openButton, &QPushButton::clicked, this, [open, name] { open(name, u"yard_docs"_s); });
            line->addWidget(openButton);
            items->addLayout(line);
        }
    }
    // Comes last, after all sections have been added to the frame's items.
    frame.finish();
}

// The order's title, or "Work Order" if it has none, becomes the suggested file name. Writing
// starts from the callback, once there is a path.
void WorkOrderDetailReportSheet::exportPDF()
{
    ExportFile::askForDestination(this, (m_order.title.isEmpty() ? u"Work Order"_s : m_order.title) + u".pdf"_s,
        ExportFile::pdfFilter(), [this](const QString &path) { writePDF(path); });
}

void WorkOrderDetailReportSheet::writePDF(const QString &path)
{
    // The table is built before the background task starts, because it reads the sheet's members.
    // The export date is today in local time.
    const WorkOrderDetailTable table
        = WorkOrderDetailTable::of(m_order, m_period, m_vesselName, Clock::now().toLocalTime().date());
    // The task captures these copies and the path, and so touches neither the sheet nor its order
    // while it runs.
    const QString title = table.title, subtitle = table.subtitle;
    const QList<PDFTableExporter::Column> columns = table.columns;
    const QList<QStringList> rows = table.rows;
    ExportFile::runInBackground(
        this,
        [title, subtitle, columns, rows, path]() -> std::optional<QString> {
            QString error;
            // The message is read just when the export reports failure; an empty optional stands
            // for success.
            if (!PDFTableExporter::exportTable(title, subtitle, columns, rows, path, false, std::nullopt, &error))
                return error;
            return std::nullopt;
        },
        [this, path](const std::optional<QString> &error) {
            if (error)
                ExportFile::showWriteError(this, path, *error);
            // Sent in both cases, after the error message if there is one, so a listener learns of
            // the end of each export and tells the cases apart by the second argument.
            emit pdfWritten(path, error.value_or(QString()));
        });
}
