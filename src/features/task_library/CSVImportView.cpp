/*
 * Builds the CSV import sheet and runs it: text comes in by typing, from the sample or from a
 * file, and is previewed row by row before it is imported. Each path that changes the text goes
 * through the editor, whose change signal clears the messages about the last file and reruns
 * parseCSVPreview, which redraws the counts, notes, problems and rows. Messages about a file must
 * therefore be set after its text is, followed by one more preview run. The import reads the
 * editor's text again rather than the parsed preview, then closes the sheet.
 */
#include "features/task_library/CSVImportView.h"

#include "app/RightsAlert.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/widgets/OpenPanel.h"
#include "app/widgets/SheetRights.h"
#include "features/task_library/PreviewRowView.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/CsvReader.h"
#include "store/TaskCSVImport.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// The size is in pixels, rounded to a whole one, so text widths can be compared with the sheet's
// fixed pixel layout.
QFont monospace(qreal pixels)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(qRound(pixels));
    return f;
}

ui::PillButton *plainButton(const QString &text, const ui::TextStyle &style, QWidget *parent)
{
    auto *button = new ui::PillButton(text, ColorRole::text, ui::Fill::bordered, parent);
    button->setTextStyle(style);
    button->setRadius(ui::Metrics::radiusControl);
    button->setPadding(10, 4);
    return button;
}

} // namespace

QString CSVImportView::defaultFormatNote()
{
    return u"Columns (header row required):\n"
           u"  title, category, triggerType, recurringDays, dueAtHours, recurringHours, hourSource, notes\n"
           u"\n"
           u"triggerType values:  date  |  hours  |  both\n"
           u"hourSource values:   Engine 1  |  Engine 2  |  Engine 3  |  Generator 1  |  Generator 2  |  Hydraulic\n"
           u"category values:     Engine | Hull | Rigging | Electrical | Safety | Plumbing | Sails | Other\n"
           u"\n"
           u"Only title and category are required. All other columns are optional."_s;
}

// Works line by line: short lines pass through, longer ones are cut into tokens and refilled. At
// 53 columns "category values:     Engine | Hull | …" has its first value at column 21. "Engine |
// Hull | Rigging |" fits, but "Electrical |" would reach 59, so it starts a new line after 21
// blanks.
QString CSVImportView::wrapReference(const QString &note, int columns)
{
    // A value with the separator after it, or a word of prose with its space.
    static const QRegularExpression valueToken(u"[^|,]+?(?:\\s*[|,]\\s*|$)"_s);
    // The blanks after a word belong to its token, so joining tokens again restores the spacing of
    // the line.
    static const QRegularExpression wordToken(u"\\S+\\s*"_s);
    // Matches word characters and blanks up to a colon and the blanks after it. A line such as "
    // title, category, …" has a comma before any colon, so its leading blanks are counted instead.
    static const QRegularExpression label(u"^(\\s*\\w[\\w ]*:\\s+)"_s);
    QStringList out;
    for (const QString &line : note.split(u'\n')) {
        if (line.size() <= columns) {
            out.append(line);
            continue;
        }
        // The first value's column: after "hourSource values:   ", or after the leading blanks.
        qsizetype indent = 0;
        if (const QRegularExpressionMatch m = label.match(line); m.hasMatch())
            indent = m.capturedLength(1);
        else
            while (indent < line.size() && line.at(indent).isSpace())
                ++indent;
        // A label wider than half the line would leave its values a narrow strip, so the whole
        // line is then wrapped from column 0. At 53 columns the limit is 26.
        if (indent > columns / 2)
            indent = 0;
        const QString rest = line.mid(indent);
        // One bar or comma anywhere after the label makes the line a list of values; without
        // either it is prose and breaks at blanks.
        const bool listed = rest.contains(u'|') || rest.contains(u',');
        // Trailing blanks don't count towards the width: a value that ends exactly at the last
        // column stays, though its separator's blank would pass it.
        const auto chopped = [](QString text) {
            while (text.endsWith(u' '))
                text.chop(1);
            return text;
        };
        QString current = line.left(indent);
        qsizetype start = current.size(); // where this output line's first value begins
        // Lists continue under their first value, prose at the left margin.
        const QString hanging(listed ? indent : 0, u' ');
        auto tokens = (listed ? valueToken : wordToken).globalMatch(rest);
        while (tokens.hasNext()) {
            const QString token = tokens.next().captured(0);
            if (token.isEmpty())
                continue;
            // A value longer than the line stays whole on a line of its own.
            if (current.size() > start && chopped(current + token).size() > columns) {
                // Reached only when the line already holds a token after its indent. Without that
                // condition an overlong value would push out a line with nothing but the label or
                // blanks.
                out.append(chopped(current));
                current = hanging;
                start = current.size();
            }
            current += token;
        }
        // The last line is still being filled when the tokens run out, so it is added here.
        out.append(chopped(current));
    }
    return out.join(u'\n');
}

// The rows cover the three trigger types, with unused columns left empty so that later values keep
// their place. The impeller row fills them all: 365 days, due at 500 hours, then every 300 hours
// on Engine 1.
QString CSVImportView::defaultSampleCSV()
{
    return u"title,category,triggerType,recurringDays,dueAtHours,recurringHours,hourSource,notes\n"
           u"Engine oil change,Engine,hours,,,100,Engine 1,SAE 15W-40\n"
           u"Bilge pump test,Safety,date,30,,,,Check auto and manual\n"
           u"Impeller replacement,Engine,both,365,500,300,Engine 1,Carry spare\n"
           u"Antifouling paint,Hull,date,365,,,,Haul out required\n"
           u"Standing rigging check,Rigging,date,180,,,,Check swages and terminals"_s;
}

// Builds the widgets first and connects them last, since the preview run writes to nearly all of
// them. The view model is held by reference and must outlive the sheet. The two texts are moved
// into members, so the body has to read m_formatNote and m_sampleCSV, not the parameters.
CSVImportView::CSVImportView(AppViewModel &vm, QString formatNote, QString sampleCSV, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_formatNote(std::move(formatNote)), m_sampleCSV(std::move(sampleCSV))
{
    setWindowTitle(u"Import tasks from CSV"_s);
    setObjectName(u"CSVImportView"_s);
    setFixedSize(760, 560);

    // Title bar.
    auto *titleBar = new QHBoxLayout;
    titleBar->setContentsMargins(20, 20, 20, 20);
    titleBar->addWidget(new ui::Label(u"Import tasks from CSV"_s, Text::sheetTitle, ColorRole::text, this));
    titleBar->addStretch(1);
    QPushButton *cancel = plainButton(u"Cancel"_s, Text::body, this);
    // Created without text: parseCSVPreview writes the label, with the number of tasks in it.
    auto *import = new ui::PillButton(QString(), ColorRole::accent, ui::Fill::solid, this);
    import->setTextStyle(Text::body.medium());
    import->setRadius(ui::Metrics::radiusControl);
    import->setPadding(14, 5);
    m_import = import;
    m_import->setObjectName(u"importButton"_s);
    m_import->setDefault(true);
    titleBar->addWidget(cancel);
    titleBar->addSpacing(8);
    titleBar->addWidget(m_import);

    // Left pane: the text and the format reference.
    auto *left = new QWidget(this);
    // Must be set before the reference is wrapped below, which reads this width while the sheet is
    // not yet laid out.
    left->setFixedWidth(380);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(20, 20, 20, 20);
    leftLayout->setSpacing(12);
    auto *dataRow = new QHBoxLayout;
    dataRow->addWidget(new ui::Label(u"CSV data"_s, Text::body.medium(), ColorRole::text, left));
    dataRow->addStretch(1);
    QPushButton *sample = plainButton(u"Load sample"_s, Text::subheadline, left);
    QPushButton *choose = plainButton(u"Choose file…"_s, Text::subheadline, left);
    for (QPushButton *b : {sample, choose})
        dataRow->addWidget(b);
    leftLayout->addLayout(dataRow);
    m_editor = new QPlainTextEdit(left);
    m_editor->setObjectName(u"csvEditor"_s);
    m_editor->setFont(monospace(11));
    // The text scrolls inside it: no taller at the least than the sheet's fixed height leaves beside
    // the format reference, which would be cut otherwise.
    m_editor->setMinimumHeight(160);
    // Each CSV line stays on one line of the editor, so long rows scroll sideways instead of
    // looking like several rows.
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    leftLayout->addWidget(m_editor, 1);
    auto *formatBox = new ui::Card(left);
    formatBox->setObjectName(u"formatBox"_s);
    formatBox->setFill(ui::Ink(ColorRole::secondaryText).withAlpha(0.04));
    formatBox->setOutline(std::nullopt);
    formatBox->setRadius(ui::Metrics::radiusCard);
    auto *formatLayout = new QVBoxLayout(formatBox);
    formatLayout->setContentsMargins(10, 10, 10, 10);
    formatLayout->setSpacing(4);
    formatLayout->addWidget(
        new ui::Label(u"FORMAT REFERENCE"_s, Text::caption2.semibold(), Tint::referenceGreen, formatBox));
    // The reference lines up in columns: the fixed-width font, not the interface font, wrapped by
    // its own rule so that no value is cut in two.
    const int noteWidth = left->width() - 2 * 20 - 2 * 10;
    // With characters 6 pixels wide this gives 320 / 6 = 53 columns. The lower bound of 1 prevents
    // a division by zero if the font reports no width. The font measured here has to be the one
    // the note is shown in.
    const int columns = noteWidth / std::max(1, QFontMetrics(monospace(10)).horizontalAdvance(u'M'));
    auto *note = new ui::Label(wrapReference(m_formatNote, columns), Text::caption, ColorRole::secondaryText, formatBox);
    note->setObjectName(u"formatNote"_s);
    note->setCustomFont(monospace(10));
    formatLayout->addWidget(note);
    leftLayout->addWidget(formatBox);

    // Right pane: the preview.
    auto *right = new QWidget(this);
    right->setMinimumWidth(340);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(20, 20, 20, 20);
    rightLayout->setSpacing(8);
    auto *previewRow = new QHBoxLayout;
    previewRow->setSpacing(8);
    previewRow->addWidget(new ui::Label(u"Preview"_s, Text::body.medium(), ColorRole::text, right));
    previewRow->addStretch(1);
    m_valid = new ui::Label(QString(), Text::footnote.medium(), Tint::green, right);
    m_skipped = new ui::Label(QString(), Text::footnote.medium(), Tint::red, right);
    previewRow->addWidget(m_valid);
    previewRow->addWidget(m_skipped);
    rightLayout->addLayout(previewRow);
    m_readNote = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, right);
    m_readNote->setObjectName(u"readNote"_s);
    m_readNote->setVisible(false);
    rightLayout->addWidget(m_readNote);
    m_problems = new ui::Label(QString(), Text::footnote, Tint::red, right);
    m_problems->setObjectName(u"readProblems"_s);
    m_problems->setWordWrap(true);
    rightLayout->addWidget(m_problems);

    // The order of the pages matters: the empty state is added first and gets index 0, the list of
    // rows gets index 1. parseCSVPreview and showsEmptyPreview use these numbers.
    m_previewBody = new QStackedWidget(right);
    auto *empty = new ui::EmptyState(u"tablecells"_s, u"Paste or load CSV to preview"_s, QString(), m_previewBody);
    empty->setSpacing(8);
    empty->setSymbolStyle(32, ColorRole::secondaryText);
    empty->setTitleStyle(Text::subheadline, ColorRole::secondaryText);
    m_previewBody->addWidget(empty);
    auto *scroll = new QScrollArea(m_previewBody);
    // The holder follows the width of the view, as there is no horizontal scroll bar to reach
    // anything wider.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowsHolder = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(m_rowsHolder);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(4);
    // This stretch stays the last item and keeps a few rows at the top. parseCSVPreview inserts
    // rows before it and counts on it being there.
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rowsHolder);
    m_previewBody->addWidget(scroll);
    rightLayout->addWidget(m_previewBody, 1);

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(left, 0, Qt::AlignTop);
    body->addWidget(new ui::Divider(this, Qt::Vertical));
    body->addWidget(right, 1);
    left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(titleBar);
    layout->addWidget(new ui::Divider(this));
    layout->addLayout(body, 1);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_import, &QPushButton::clicked, this, &CSVImportView::runImport);
    connect(sample, &QPushButton::clicked, this, &CSVImportView::loadSample);
    connect(choose, &QPushButton::clicked, this, &CSVImportView::chooseFile);
    // Typing, pasting and setCSVText all end up here, so none of them has to refresh the preview
    // itself.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // A new text: how the last file was read, and what it could not give, are past.
        m_loadProblem.clear();
        m_fileNote.clear();
        parseCSVPreview();
    });

    // The text is still empty and no change signal has come, so this first run sets the button's
    // label and the empty page.
    parseCSVPreview();
    SheetRights::follow(m_import, m_vm, AppTabPermissionKey::tasks, false);
}

QString CSVImportView::csvText() const
{
    return m_editor->toPlainText();
}

// The signal is handled before this returns, so callers can read the new preview at once.
void CSVImportView::setCSVText(const QString &text)
{
    m_editor->setPlainText(text); // the change runs the preview
}

void CSVImportView::loadSample()
{
    m_fileNote.clear();
    setCSVText(m_sampleCSV);
}

// Every check comes before the editor is touched, so a failure at any of them keeps the current
// text, which can still be imported.
void CSVImportView::loadPickedFile(const QString &path)
{
    // A file that gives no text leaves the editor as it was and says why.
    const auto refuse = [this](const QString &reason) {
        // The editor's text does not change here, so no signal comes and the preview has to be run
        // by hand to show the reason.
        m_fileNote.clear();
        m_loadProblem = reason;
        parseCSVPreview();
    };
    QFile file(path);
    // Opened without text mode, so the decoder gets the file's bytes as they are, line ends
    // included.
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(u"Could not read file: "_s + file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so without this check a file read halfway would
    // be taken for a whole one.
    if (file.error() != QFileDevice::NoError) {
        refuse(u"Could not read file: "_s + file.errorString());
        return;
    }
    CsvReader::Decoded decoded = CsvReader::decode(bytes);
    if (!decoded.isText()) {
        refuse(decoded.refusal);
        return;
    }
    setCSVText(decoded.text); // the change clears the last file's note and problem
    // Set after the text, because the change signal has just cleared it. The second preview run is
    // what brings it on screen.
    m_fileNote = decoded.readNote();
    parseCSVPreview();
}

void CSVImportView::chooseFile()
{
    // The answer may come after the sheet is gone; the guarded pointer is then null and the path
    // is dropped.
    QPointer<CSVImportView> self(this);
    OpenPanel::askForFile(this, u"Choose a CSV file"_s, u"Comma-separated text (*.csv)"_s, [self](const QString &path) {
        if (self)
            self->loadPickedFile(path);
    });
}

bool CSVImportView::showsEmptyPreview() const
{
    return m_previewBody->currentIndex() == 0;
}

// Rebuilds everything shown from the editor's whole text, at each change. It also picks up
// m_fileNote and m_loadProblem, so whoever sets those must call it afterwards.
void CSVImportView::parseCSVPreview()
{
    // The leading :: is needed: without it the name would resolve to this member, which takes no
    // argument.
    m_preview = ::parseCSVPreview(csvText());
    const qsizetype valid = m_preview.validCount();
    const qsizetype skipped = m_preview.skippedCount();

    m_import->setText(u"Import "_s + LocaleFormat::counted(valid, u"task"));
    // With no valid row the button is off, so an empty text can't be imported from it.
    m_import->setEnabled(valid > 0);
    m_valid->setText(LocaleFormat::count(valid) + u" valid"_s);
    m_valid->setVisible(!m_preview.rows.isEmpty());
    m_skipped->setText(LocaleFormat::count(skipped) + u" skipped"_s);
    m_skipped->setVisible(!m_preview.rows.isEmpty() && skipped > 0);
    QStringList notes;
    if (!m_fileNote.isEmpty())
        notes.append(m_fileNote);
    if (!m_preview.ignoredColumns.isEmpty())
        notes.append(u"Not imported: "_s + m_preview.ignoredColumns.join(u", "_s));
    m_readNote->setText(notes.join(u'\n'));
    m_readNote->setVisible(!notes.isEmpty());
    // A copy, so that adding the file's problem and shortening the list leave m_preview as parsed.
    // The file's problem goes first and so is never cut off.
    QStringList problems = m_preview.problems;
    if (!m_loadProblem.isEmpty())
        problems.prepend(m_loadProblem);
    // A long list ends with a count; every row it leaves off shows its own red values below.
    constexpr qsizetype shownProblems = 6;
    // The extra 1 avoids replacing a single problem by a line that counts it: 7 problems are all
    // shown, 8 become 6 and "… and 2 more".
    if (problems.size() > shownProblems + 1) {
        const qsizetype more = problems.size() - shownProblems;
        problems.resize(shownProblems);
        problems.append(u"… and %1 more, marked in red below"_s.arg(LocaleFormat::count(more)));
    }
    m_problems->setText(problems.join(u'\n'));
    m_problems->setVisible(!problems.isEmpty());

    // Empties the layout down to its closing stretch. takeAt hands over the item alone, so the row
    // widget has to be deleted as well or it would stay in the holder.
    while (m_rowsLayout->count() > 1) {
        QLayoutItem *item = m_rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < m_preview.rows.size(); ++i)
        m_rowsLayout->insertWidget(int(i), new PreviewRowView(m_preview.rows[i], m_rowsHolder));
    m_previewBody->setCurrentIndex(m_preview.rows.isEmpty() ? 0 : 1);
}

// Rights are checked again at the click, and a refusal leaves the sheet open with its text. Once
// the import has run the sheet closes, even if some rows gave problems.
void CSVImportView::runImport()
{
    if (!m_vm.canAdd(AppTabPermissionKey::tasks)) {
        RightsAlert::show(this, u"add tasks"_s);
        return;
    }
    const CSVImportReport report = importTasksFromCSV(m_vm, csvText());
    // Without problems no message appears, and the closing sheet is the only sign that the import
    // is done.
    if (!report.problems.isEmpty()) {
        // Shown over the task screen, since this sheet closes now.
        auto *alert = new QMessageBox(QMessageBox::Information, u"Import tasks from CSV"_s,
            u"Imported "_s + LocaleFormat::counted(report.imported, u"task") + u'.',
            QMessageBox::Ok, parentWidget());
        alert->setObjectName(u"importReport"_s);
        alert->setInformativeText(report.problems.join(u'\n'));
        alert->setTextFormat(Qt::PlainText); // the problems quote the file's rows
        // open returns at once and nothing here keeps the box, so it deletes itself when closed.
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
    }
    accept();
}
