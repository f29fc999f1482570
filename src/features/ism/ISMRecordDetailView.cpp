/*
 * Shows one ISM record read-only and exports it as a PDF on request. The constructor builds the
 * whole sheet once from its own copy of the record: a title row with the buttons, then a scrolling
 * column with a result banner and cards for the details, notes and corrective action. Nothing is
 * rebuilt afterwards, so later changes in the store don't reach an open sheet. The export uses the
 * same copy, and the store is consulted only for the vessel's name.
 */
#include "features/ism/ISMRecordDetailView.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/SheetTitleRow.h"
#include "features/ism/ISMRecordPDF.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {
// Record text goes into labels as plain text, never as markup.
ui::Label *plain(const QString &text, const ui::TextStyle &style, const ui::Ink &ink, QWidget *parent)
{
    auto *label = new ui::Label(text, style, ink, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Makes a borderless rounded box that already has a vertical layout. Callers fetch that layout
// with layout() and cast it statically to QVBoxLayout, so another layout type here would break
// those casts without a compile error.
ui::Card *card(QWidget *parent, const ui::Ink &fill)
{
    auto *box = new ui::Card(parent);
    box->setFill(fill);
    box->setOutline(std::nullopt);
    box->setRadius(10);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    return box;
}
} // namespace

ISMRecordDetailView::ISMRecordDetailView(AppViewModel &vm, ISMRecord record, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_record(std::move(record))
{
    setWindowTitle(m_record.displayTitle());
    setWindowModality(Qt::WindowModal);
    setFixedSize(580, 660);
    // This one flag picks the colours and wording of the title row and banner, and decides whether
    // the corrective action may appear.
    const bool passed = m_record.passed;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const SheetTitleRow top(this, m_record.displayIcon(), passed ? ui::Ink(ColorRole::accentText) : ui::Ink(Tint::red),
        m_record.displayTitle(), SheetTitleRow::Titles::fill);
    top.title->setWordWrap(true);
    QHBoxLayout *header = top.row;
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(plain(m_record.displayCategory(), Text::subheadline, ColorRole::secondaryText, this));
    line->addWidget(new ui::Label(u"·"_s, Text::body, ColorRole::secondaryText, this));
    line->addWidget(new ui::Label(passed ? u"Satisfactory"_s : u"Non-Conformity"_s, Text::subheadline.medium(),
        passed ? Tint::green : Tint::red, this));
    line->addStretch(1);
    top.titles->addLayout(line);
    m_export = new ui::PillButton(u"Export"_s, ColorRole::text, ui::Fill::bordered, this);
    m_export->setObjectName(u"exportButton"_s);
    m_export->setSymbol(u"square.and.arrow.up"_s, 12);
    m_export->setTextStyle(Text::subheadline.medium());
    m_export->setRadius(6);
    m_export->setPadding(10, 5);
    m_export->setToolTip(u"Export this ISM check as a PDF"_s);
    connect(m_export, &QPushButton::clicked, this, &ISMRecordDetailView::exportPDF);
    header->addWidget(m_export, 0, Qt::AlignTop);
    auto *close = new ui::PillButton(u"Close"_s, ColorRole::text, ui::Fill::bordered, this);
    close->setTextStyle(Text::subheadline);
    close->setRadius(6);
    close->setPadding(10, 5);
    // The sheet edits nothing, so closing has nothing to keep and simply rejects the dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto *banner = new QHBoxLayout;
    banner->setSpacing(8);
    auto *dot = new ui::Card(content);
    dot->setFill(passed ? Tint::green : Tint::red);
    dot->setOutline(std::nullopt);
    // A radius of half the 10-pixel side turns the square card into a round dot.
    dot->setRadius(5);
    dot->setFixedSize(10, 10);
    banner->addWidget(dot);
    banner->addWidget(new ui::Label(passed ? u"Check completed satisfactorily"_s
                                           : u"Non-conformity recorded — review corrective action"_s,
        Text::body.medium(), passed ? Tint::green : Tint::red, content));
    banner->addStretch(1);
    column->addLayout(banner);

    const QLocale locale;
    const QTimeZone zone = Clock::timeZone();
    ui::Card *details = card(content, ColorRole::surface);
    auto *rows = static_cast<QVBoxLayout *>(details->layout());
    rows->setSpacing(12);
    // Adds a caption with its value below it to the details card. The value's object name uses the
    // label as passed, not the upper-case form on screen: "Completed by" is shown as "COMPLETED
    // BY" but found as "field:Completed by".
    const auto field = [rows, details](const QString &label, const QString &value) {
        auto *box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(new ui::Label(label.toUpper(), Text::caption.medium(), ColorRole::secondaryText, details));
        auto *text = plain(value, Text::body, ColorRole::text, details);
        text->setObjectName(u"field:"_s + label);
        box->addWidget(text);
        rows->addLayout(box);
    };
    // Date and time are both taken from the converted moment so that they agree. With a zone two
    // hours ahead of UTC, 23:30 UTC on 3 May reads as 01:30 on 4 May.
    const QDateTime completed = m_record.completedDate.toTimeZone(zone);
    field(u"Completed"_s,
        locale.toString(completed.date(), QLocale::LongFormat) + u' '
            + LocaleFormat::timeText(completed.time(), locale));
    // The due date is optional and may be dereferenced only after this test; without one the row
    // is left out.
    if (m_record.nextDueDate)
        field(u"Next due"_s, Formatting::longDate(*m_record.nextDueDate, locale, zone));
    // This row is always present and shows a dash when no name was recorded, whereas empty
    // participants and location drop their rows.
    field(u"Completed by"_s, m_record.completedBy.isEmpty() ? u"—"_s : m_record.completedBy);
    if (!m_record.crewPresent.isEmpty())
        field(u"Participants / crew present"_s, m_record.crewPresent);
    if (!m_record.location.isEmpty())
        field(u"Location"_s, m_record.location);
    column->addWidget(details);

    // The card is made only when there is text, so an empty heading never appears.
    if (!m_record.notes.isEmpty()) {
        ui::Card *notes = card(content, ColorRole::surface);
        auto *box = static_cast<QVBoxLayout *>(notes->layout());
        box->setSpacing(6);
        box->addWidget(new ui::Label(u"NOTES"_s, Text::caption.medium(), ColorRole::secondaryText, notes));
        box->addWidget(plain(m_record.notes, Text::body, ColorRole::text, notes));
        column->addWidget(notes);
    }
    // Both conditions are needed: a passed record shows no corrective card even if it carries such
    // text, and a non-conformity without text shows none either.
    if (!passed && !m_record.correctiveAction.isEmpty()) {
        ui::Card *action = card(content, ui::Ink(Tint::red).withAlpha(0.08));
        action->setObjectName(u"correctiveCard"_s);
        auto *box = static_cast<QVBoxLayout *>(action->layout());
        box->setSpacing(6);
        auto *heading = new QHBoxLayout;
        heading->setSpacing(6);
        heading->addWidget(new ui::SymbolLabel(u"exclamationmark.triangle.fill"_s, 10, Tint::red, action));
        heading->addWidget(new ui::Label(u"CORRECTIVE ACTION"_s, Text::caption.medium(), Tint::red, action));
        heading->addStretch(1);
        box->addLayout(heading);
        box->addWidget(plain(m_record.correctiveAction, Text::body, ColorRole::text, action));
        column->addWidget(action);
    }
    // The stretch takes up spare height, which keeps the cards together at the top when the record
    // is short.
    column->addStretch(1);
    // The content is handed over once its layout is filled, and the scroll area owns it from here
    // on.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
}

// Searches the store's vessels for the record's vessel id when called, so the name is the current
// one and not one saved with the record. If no vessel has that id, the word "Vessel" takes its
// place.
QString ISMRecordDetailView::vesselName() const
{
    for (const Vessel &vessel : m_vm.vessels()) {
        if (vessel.id == m_record.vesselID)
            return vessel.name;
    }
    return u"Vessel"_s;
}

// Passes the sheet as the last argument, along with the record as it was when the sheet opened and
// the vessel's name looked up now.
void ISMRecordDetailView::exportPDF()
{
    ISMRecordPDF::saveWithPanel(m_record, vesselName(), this);
}
