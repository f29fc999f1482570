/*
 * Lets the user pick what to export, shows how many members that covers, and turns the choice into
 * a CSV text or a PDF table. The constructor builds the controls, and refresh() keeps the count
 * line and the export button in step with exportedMembers(), the same list runExport() later
 * writes. runExport() copies the options and members first, then hands the finished content to
 * ExportFile with a callback that gets the chosen path. The static functions work only from their
 * arguments plus the locale, time zone and clock-based helpers, not from the widgets. pdfColumns()
 * and pdfRows() form a pair: both must add the same cells in the same order for the same options.
 */
#include "features/crew/CrewExportSheet.h"

#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SymbolButton.h"
#include "features/crew/CrewProfileExport.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

// An absent value gives an empty string, which leaves the cell blank. The day shown depends on the
// clock's time zone, not on the zone stored in the value.
QString date(const std::optional<QDateTime> &value)
{
    return value ? Formatting::mediumDate(*value, QLocale(), Clock::timeZone()) : QString();
}

// The order of the tests matters, since each one relies on the earlier ones having returned. -1
// day gives EXPIRED, 0 and 30 both give EXP SOON, and 31 gives Valid. A certificate without an
// expiry has no day count and is handled before the dereference.
QString pdfStatus(const std::optional<int> &days)
{
    if (!days)
        return u"— No Expiry"_s;
    if (*days < 0)
        return u"⚠️ EXPIRED"_s;
    if (*days <= 30)
        return u"⏰ EXP SOON"_s;
    return u"✅ Valid"_s;
}

ui::Label *caption(const QString &text, QWidget *parent)
{
    auto *label = new ui::Label(text, Text::caption.semibold().spaced(2), ColorRole::secondaryText, parent);
    return label;
}

} // namespace

// Widgets are built from top to bottom, because the order of insertion into the column is the
// order on screen. The signals are connected at the end, so setting the initial check marks cannot
// call refresh() before the count label and the export button exist.
CrewExportSheet::CrewExportSheet(AppViewModel &vm, QWidget *parent) : QDialog(parent), m_vm(vm)
{
    setObjectName(u"crewExportSheet"_s);
    setWindowTitle(u"Export Crew List"_s);
    setFixedWidth(400);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget(this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 16, 18, 16);
    headerRow->addWidget(new ui::SymbolLabel(u"person.3.fill"_s, 16, ColorRole::accentText, header));
    headerRow->addWidget(new ui::Label(u"Export Crew List"_s, Text::headline, ColorRole::text, header));
    headerRow->addStretch();
    auto *close = new ui::SymbolButton(u"xmark.circle.fill"_s, 16, ColorRole::placeholder, header);
    close->setToolTip(u"Close"_s);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    headerRow->addWidget(close);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    // Adds a titled box to the column and returns the box's inner layout. Callers add rows to that
    // layout and reach the box itself through parentWidget(), which is how the count card and the
    // segmented control get their parent.
    const auto section = [&](const QString &title) {
        auto *box = new QWidget(this);
        auto *rows = new QVBoxLayout(box);
        rows->setContentsMargins(18, 14, 18, 14);
        rows->setSpacing(8);
        rows->addWidget(caption(title, box));
        column->addWidget(box);
        return rows;
    };
    QVBoxLayout *filter = section(u"FILTER"_s);
    // Created without a parent; adding it to the section's layout below gives it to that section's
    // box, which then owns it. The three switches under INCLUDE work the same way.
    m_activeOnly = new QCheckBox(u"Active crew only"_s);
    m_activeOnly->setChecked(true);
    filter->addWidget(m_activeOnly);
    filter->addWidget(new ui::Label(
        u"Exclude crew members marked as inactive"_s, Text::footnote, ColorRole::secondaryText, filter->parentWidget()));
    auto *countBox = new ui::Card(filter->parentWidget());
    countBox->setFill(ui::Ink(ColorRole::accent).withAlpha(0.06));
    countBox->setOutline(std::nullopt);
    countBox->setRadius(7);
    auto *countRow = new QHBoxLayout(countBox);
    countRow->setContentsMargins(10, 7, 10, 7);
    countRow->addWidget(new ui::SymbolLabel(u"person.fill"_s, 12, ColorRole::accentText, countBox));
    m_count = new ui::Label(QString(), Text::subheadline, ColorRole::text, countBox);
    m_count->setObjectName(u"crewExportCount"_s);
    countRow->addWidget(m_count, 1);
    filter->addWidget(countBox);
    column->addWidget(new ui::Divider(this));
    QVBoxLayout *include = section(u"INCLUDE"_s);
    m_certs = new QCheckBox(u"Certifications (with status)"_s);
    m_contact = new QCheckBox(u"Contact && emergency info"_s); // "&&" shows one ampersand
    m_notes = new QCheckBox(u"Notes"_s);
    for (QCheckBox *box : {m_certs, m_contact, m_notes}) {
        box->setChecked(true);
        include->addWidget(box);
    }
    column->addWidget(new ui::Divider(this));
    QVBoxLayout *formatRows = section(u"FORMAT"_s);
    m_format = new ui::SegmentedControl(formatRows->parentWidget());
    // The enum value serves as the button id, which format() and setFormat() rely on. One segment
    // is checked from the start, so format() has a valid id to read as soon as the sheet is built.
    m_format->addSegment(u"PDF"_s, int(Format::pdf))->setChecked(true);
    m_format->addSegment(u"CSV"_s, int(Format::csv));
    m_format->setStretched(true);
    formatRows->addWidget(m_format);
    column->addWidget(new ui::Divider(this));

    auto *footer = new QWidget(this);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(18, 14, 18, 14);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::secondaryText, ui::Fill::tinted, footer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footerRow->addWidget(cancel);
    footerRow->addStretch();
    m_export = new ui::PillButton(QString(), ColorRole::accent, ui::Fill::solid, footer);
    m_export->setObjectName(u"crewExportRun"_s);
    m_export->setSymbol(u"square.and.arrow.up"_s);
    // As the dialog's default button it is also triggered by Enter.
    m_export->setDefault(true);
    connect(m_export, &QPushButton::clicked, this, [this] { runExport(); });
    footerRow->addWidget(m_export);
    column->addWidget(footer);

    // Only this switch changes which members are exported. The INCLUDE switches and the format
    // leave the count alone, so they need no connection and are read when the export runs.
    connect(m_activeOnly, &QCheckBox::toggled, this, [this] { refresh(); });
    // Members added, removed or edited while the sheet is open change the count too.
    connect(&vm.collection<CrewMember>(), &RecordListModelBase::recordsChanged, this, [this] { refresh(); });
    // Fills in the count and the button's text, both created empty above, and sets the button's
    // initial enabled state.
    refresh();
}

CrewExportSheet::Options CrewExportSheet::options() const
{
    // The values are matched by position, so their order must stay that of the fields in Options.
    // All four are bools, and a swap would still compile.
    return {m_activeOnly->isChecked(), m_certs->isChecked(), m_contact->isChecked(), m_notes->isChecked()};
}

CrewExportSheet::Format CrewExportSheet::format() const
{
    return Format(m_format->group()->checkedId());
}

// Checks the button whose id is the enum value; a new format needs its own segment in the
// constructor, or the lookup finds no button here.
void CrewExportSheet::setFormat(Format format)
{
    m_format->group()->button(int(format))->setChecked(true);
}

// Without a vessel the result is empty, not the whole collection. For example, if three of five
// members belong to the vessel and one of those is inactive, the result has two members with
// activeOnly and three without.
QList<CrewMember> CrewExportSheet::membersOf(const QList<CrewMember> &all, const std::optional<QUuid> &vessel, bool activeOnly)
{
    QList<CrewMember> members;
    if (!vessel)
        return members;
    for (const CrewMember &member : all) {
        if (member.vesselID == *vessel && (!activeOnly || member.isActive))
            members.append(member);
    }
    return members;
}

QList<CrewMember> CrewExportSheet::exportedMembers() const
{
    return membersOf(m_vm.crewMembers(), m_vm.selectedVesselID(), m_activeOnly->isChecked());
}

// Zero members disables the button, whether no vessel is selected or the filter leaves nobody.
void CrewExportSheet::refresh()
{
    const qsizetype count = exportedMembers().size();
    m_count->setText(LocaleFormat::counted(count, u"crew member") + u" will be exported"_s);
    m_export->setText(u"Export %1 Crew"_s.arg(LocaleFormat::count(count)));
    m_export->setEnabled(count > 0);
}

// Each member becomes a block of "label,value" lines, optionally followed by a certificate table,
// so the rows of the file do not share one set of columns. An empty member list gives an empty
// string.
QString CrewExportSheet::csv(const QList<CrewMember> &members, const Options &options)
{
    // Only the value goes through quoting. The label is written as it is, so it must not contain a
    // comma, quote or line break; the fixed labels below meet this.
    const auto labelled = [](const QString &label, const QString &value) {
        return label + u',' + Formatting::csvQuoted(value);
    };
    const QTimeZone zone = Clock::timeZone();
    QStringList lines;
    for (const CrewMember &member : members) {
        lines << u"CREW MEMBER"_s << labelled(u"Name"_s, member.fullName())
              << labelled(u"Role"_s, rawValue(member.role)) << labelled(u"Nationality"_s, member.nationality)
              << labelled(u"Status"_s, member.isActive ? u"Active"_s : u"Inactive"_s)
              << labelled(u"Embark Date"_s, Formatting::isoDate(member.embarkDate, zone));
        // Contact lines are written even when their values are empty, whereas empty notes and an
        // empty certificate list are left out entirely.
        if (options.includeContact) {
            lines << labelled(u"Phone"_s, member.phone) << labelled(u"Email"_s, member.email)
                  << labelled(u"Emergency Contact"_s, member.emergencyName)
                  << labelled(u"Emergency Phone"_s, member.emergencyPhone);
        }
        if (options.includeNotes && !member.notes.isEmpty())
            lines << labelled(u"Notes"_s, member.notes);
        if (options.includeCerts && !member.certifications.isEmpty()) {
            // The empty entry puts a blank line between the member's details and the table. The
            // six headings must keep the order of the values passed to csvLine() below.
            lines << QString() << u"Certificate,Issuing Body,Cert Number,Issue Date,Expiry Date,Status"_s;
            for (const CrewCertification &cert : member.certifications) {
                lines << Formatting::csvLine({cert.displayName(), cert.issuingBody, cert.certNumber,
                    Formatting::isoDate(cert.issueDate, zone), Formatting::isoDate(cert.expiryDate, zone),
                    CrewProfileExport::statusWord(cert.daysUntilExpiry(), false)});
            }
        }
        // Ends the block with a blank line, the "---" mark and another empty entry. The join turns
        // that last entry into a blank line before the next member, or into the final line break
        // after the last one.
        lines << QString() << u"---"_s << QString();
    }
    return lines.join(u'\n');
}

QString CrewExportSheet::csvFileName(const QString &vesselName, const Options &options)
{
    return vesselName + (options.activeOnly ? u" Active Crew.csv"_s : u" All Crew.csv"_s);
}

QString CrewExportSheet::pdfFileName(const QString &vesselName, const Options &options)
{
    return vesselName + (options.activeOnly ? u" Active Crew List.pdf"_s : u" Full Crew List.pdf"_s);
}

// The cells of pdfRows() are matched to these columns by position. With contact details and
// certificates there are eight columns, with certificates alone six, with contact details alone
// six, and with neither four.
QList<PDFTableExporter::Column> CrewExportSheet::pdfColumns(const Options &options)
{
    // A certificate's row puts its number under the nationality, so with certificates listed that
    // column is never cut.
    QList<PDFTableExporter::Column> columns {{u"Name"_s, 120}, {u"Role"_s, 100},
        {u"Nationality"_s, 80, options.includeCerts ? whole : PDFTableExporter::Fit::text}};
    if (options.includeContact)
        columns << PDFTableExporter::Column {u"Phone"_s, 90, whole}
                << PDFTableExporter::Column {u"Email"_s, 110, whole};
    columns << PDFTableExporter::Column {u"Embark"_s, 80, whole};
    // A certificate's expiry stands under a heading of its own, never under the member's embark date.
    if (options.includeCerts)
        columns << PDFTableExporter::Column {u"Expires"_s, 80, whole} << PDFTableExporter::Column {u"Cert Status"_s, 90};
    return columns;
}

// A member's row comes first, followed by one row for each of their certificates when these are
// included. Every row has as many cells as pdfColumns() returns for the same options.
QList<QStringList> CrewExportSheet::pdfRows(const QList<CrewMember> &members, const Options &options)
{
    QList<QStringList> rows;
    for (const CrewMember &member : members) {
        QStringList row {member.fullName(), rawValue(member.role), member.nationality};
        if (options.includeContact)
            row << member.phone << member.email;
        // date() would leave a missing embark date blank, so the dash is put in here to mark it.
        row << (member.embarkDate ? date(member.embarkDate) : u"—"_s);
        if (options.includeCerts) {
            row << QString(); // a member's row has no expiry of its own
            const qsizetype expired = member.expiredCertifications().size();
            const qsizetype expiring = member.expiringCertifications().size();
            // One expired and two expiring certificates give "1 exp, 2 soon". The OK text appears
            // only when both counts are zero, which includes a member with no certificates.
            row << (expired + expiring > 0
                    ? u"%1 exp, %2 soon"_s.arg(LocaleFormat::count(expired), LocaleFormat::count(expiring))
                    : u"✅ OK"_s);
        }
        rows.append(row);
        if (!options.includeCerts)
            continue;
        for (const CrewCertification &cert : member.certifications) {
            // A certificate shares the member's columns: its name stands under Name, the issuing
            // body under Role and the number under Nationality.
            QStringList line {u"  ↳ "_s + cert.displayName(), cert.issuingBody, cert.certNumber};
            // Blank phone and email cells keep the later cells under their own headings.
            if (options.includeContact)
                line << QString() << QString();
            // The first blank fills the Embark column, so the expiry lands under Expires. Without
            // an expiry that cell is blank and the status cell says so instead.
            line << QString() << date(cert.expiryDate) << pdfStatus(cert.daysUntilExpiry());
            rows.append(line);
        }
    }
    return rows;
}

// The time is a parameter, so the caller decides which moment the subtitle names. A count of 12
// with activeOnly set reads "Active Crew List", then "12 crew", then the export date, separated by
// dots.
QString CrewExportSheet::pdfSubtitle(int count, const Options &options, const QDateTime &now)
{
    return (options.activeOnly ? u"Active Crew List"_s : u"Full Crew List"_s) + u"  ·  "_s + LocaleFormat::count(count)
        + u" crew  ·  Exported "_s + Formatting::mediumDate(now, QLocale(), Clock::timeZone());
}

// Can be called without the button, so it checks for a vessel and for members itself, and returns
// without any message if either is missing.
void CrewExportSheet::runExport()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    // Options and members are read once, before the destination is asked for, so later changes to
    // the switches or the store do not alter the file being written.
    const Options chosen = options();
    const QList<CrewMember> members = exportedMembers();
    if (members.isEmpty())
        return;
    // Becomes null when the sheet is destroyed, which the callbacks test before calling accept().
    QPointer<CrewExportSheet> self(this);
    QWidget *owner = parentWidget() ? parentWidget() : this;
    if (format() == Format::csv) {
        const QString text = csv(members, chosen);
        ExportFile::askForDestination(this, csvFileName(vessel->name, chosen), ExportFile::csvFilter(),
            [self, owner, text](const QString &path) {
                // A returned value is an error text and no value means success. After a failure
                // the sheet is not accepted, so the user's choices stay in place for another try.
                if (const std::optional<QString> error = ExportFile::writeAtomically(path, text.toUtf8())) {
                    ExportFile::showWriteError(owner, path, *error);
                    return;
                }
                if (self)
                    self->accept();
            });
        return;
    }
    const QString title = u"Crew List — "_s + vessel->name;
    const QString subtitle = pdfSubtitle(int(members.size()), chosen, Clock::now());
    const QList<PDFTableExporter::Column> columns = pdfColumns(chosen);
    const QList<QStringList> rows = pdfRows(members, chosen);
    ExportFile::askForDestination(this, pdfFileName(vessel->name, chosen), ExportFile::pdfFilter(),
        [self, owner, title, subtitle, columns, rows](const QString &path) {
            // The outcome arrives in a callback, so the sheet is accepted there and not right
            // after this call. An empty error text means success; otherwise the sheet is not
            // accepted.
            ExportFile::writePDFTable(owner, path, title, subtitle, columns, rows,
                [self](const QString &, const QString &error) {
                    if (self && error.isEmpty())
                        self->accept();
                });
        });
}
