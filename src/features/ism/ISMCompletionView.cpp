/*
 * Builds a form over its own copy of a prepared record and stores the finished record when the
 * user saves. Edits travel by two paths: the date and the participants write into the copy as they
 * change, while the text fields are read only when the record is asked for. The result is held
 * apart in m_passed, which also decides whether the corrective action is visible. Code that needs
 * the current values must therefore go through record() and not read m_record.
 */
#include "features/ism/ISMCompletionView.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/ParticipantsEditor.h"
#include "app/widgets/SheetRights.h"
#include "features/ism/ISMSheetParts.h"
#include "features/ism/ISMValues.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

// m_passed is read from m_record because prepared has already been moved from. This relies on
// m_record being declared before m_passed in the class, as members are initialised in that order.
ISMCompletionView::ISMCompletionView(AppViewModel &vm, ISMRecord prepared, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_record(std::move(prepared)), m_passed(m_record.passed)
{
    setWindowTitle(u"Complete: "_s + m_record.checkTitle);
    setWindowModality(Qt::WindowModal);
    setFixedSize(460, 600);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(10);
    const QString icon = m_record.checkIcon.isEmpty() ? u"checkmark.shield.fill"_s : m_record.checkIcon;
    header->addWidget(new ui::SymbolLabel(icon, 20, ColorRole::accentText, this));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new ui::Label(u"Complete: "_s + m_record.checkTitle, Text::title3, ColorRole::text, this);
    // The title is shown literally, so characters that look like markup in a check's name are not
    // interpreted.
    title->setTextFormat(Qt::PlainText);
    titles->addWidget(title);
    if (!m_record.checkCategory.isEmpty()) {
        auto *category = new ui::Label(m_record.checkCategory, Text::footnote, ColorRole::secondaryText, this);
        category->setTextFormat(Qt::PlainText);
        titles->addWidget(category);
    }
    header->addLayout(titles);
    header->addStretch(1);
    header->addWidget(ISMSheetParts::closeButton(this, 18));
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(this));

    const ISMSheetParts::FormBody body(this, 20, 16);
    QWidget *content = body.content;
    QVBoxLayout *form = body.form;
    // Puts a control under an upper-case heading in a box of its own and adds the box to the form.
    // The control is reparented to the box, so controls can be created without a parent. The box
    // is returned so that a caller can hide heading and control together, as the corrective action
    // does.
    const auto section = [form, content](const QString &label, QWidget *control) {
        auto *box = new QWidget(content);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(new ui::Label(label.toUpper(), Text::caption.bold().spaced(1), ColorRole::secondaryText, box));
        control->setParent(box);
        column->addWidget(control);
        form->addWidget(box);
        return box;
    };

    // The stored moment is converted to the app's time zone first; in another zone the same moment
    // can fall on a different day.
    m_date = new QDateEdit(m_record.completedDate.toTimeZone(Clock::timeZone()).date());
    m_date->setObjectName(u"completedDate"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(LocaleFormat::dateFormat());
    // Only the day is replaced and the time of day is kept: a record completed on 3 May at 14:30
    // and moved to 1 May becomes 1 May at 14:30 in the same zone.
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        const QDateTime local = m_record.completedDate.toTimeZone(Clock::timeZone());
        m_record.completedDate = QDateTime(day, local.time(), Clock::timeZone());
    });
    section(u"Date Completed"_s, m_date);

    auto *byRow = new QWidget;
    auto *by = new QHBoxLayout(byRow);
    by->setContentsMargins(0, 0, 0, 0);
    by->setSpacing(4);
    m_completedBy = new QLineEdit(m_record.completedBy, byRow);
    m_completedBy->setObjectName(u"completedBy"_s);
    m_completedBy->setPlaceholderText(u"Name of person completing"_s);
    by->addWidget(m_completedBy, 1);
    by->addWidget(ISMSheetParts::crewNameMenu(vm, m_completedBy, byRow));
    section(u"Completed By"_s, byRow);

    // The participants are the record's text itself, split at commas; every change writes it back.
    m_participants = new ParticipantsEditor(ISMValues::splitParticipants(m_record.crewPresent),
        ISMValues::crewOptions(vm.crewMembers(), vm.selectedVesselID(), true));
    m_participants->setObjectName(u"participants"_s);
    // Until the list is changed, crewPresent keeps the exact text it was prepared with; splitting
    // it for the editor doesn't rewrite it.
    connect(m_participants, &ParticipantsEditor::participantsChanged, this,
        [this](const QStringList &names) { m_record.crewPresent = ISMValues::joinAllParticipants(names); });
    section(u"Participants / Crew Present"_s, m_participants);

    m_location = new QLineEdit(m_record.location);
    m_location->setObjectName(u"location"_s);
    m_location->setPlaceholderText(u"e.g. Main deck, Engine room, At anchor"_s);
    section(u"Location"_s, m_location);

    m_result = new ui::SegmentedControl;
    m_result->setObjectName(u"result"_s);
    // The ids 1 and 0 stand for passed and not passed. The click handler and setPassed both depend
    // on them, so they have to change together.
    m_result->addSegment(u"Satisfactory"_s, 1);
    m_result->addSegment(u"Deficiency Found"_s, 0);
    connect(m_result->group(), &QButtonGroup::idClicked, this, [this](int id) { setPassed(id == 1); });
    auto *resultRow = new QWidget;
    auto *resultLine = new QHBoxLayout(resultRow);
    resultLine->setContentsMargins(0, 0, 0, 0);
    m_result->setParent(resultRow);
    resultLine->addWidget(m_result);
    resultLine->addStretch(1);
    section(u"Result"_s, resultRow);

    m_notes = new QPlainTextEdit(m_record.notes);
    m_notes->setObjectName(u"notes"_s);
    m_notes->setFixedHeight(80);
    section(u"Drill / Completion Notes"_s, m_notes);

    m_corrective = new QPlainTextEdit(m_record.correctiveAction);
    m_corrective->setObjectName(u"correctiveAction"_s);
    m_corrective->setFixedHeight(60);
    m_correctiveSection = section(u"Corrective Action"_s, m_corrective);
    m_save = ISMSheetParts::confirmButton(u"Save Completion"_s, QString(), this);
    connect(m_save, &QPushButton::clicked, this, &ISMCompletionView::save);
    body.finish(outer, m_save);

    // Runs after the form is built because it uses both the result buttons and the corrective
    // section. It brings the two in line with the prepared result.
    setPassed(m_passed);
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::ism, false);
}

// The one place where the result changes, for clicks as well as for callers. Checking the button
// from code doesn't emit idClicked, so this doesn't call itself again. Hiding the section leaves
// its text in the editor, and it is there again if the result is switched back.
void ISMCompletionView::setPassed(bool passed)
{
    m_passed = passed;
    m_result->group()->button(passed ? 1 : 0)->setChecked(true);
    m_correctiveSection->setVisible(!passed);
}

// Works on a copy, so asking for the record changes nothing in the sheet. The date and
// participants are already in m_record; the rest is taken from the controls as they stand.
ISMRecord ISMCompletionView::record() const
{
    ISMRecord record = m_record;
    record.completedBy = m_completedBy->text();
    record.location = m_location->text();
    record.notes = m_notes->toPlainText();
    record.correctiveAction = m_corrective->toPlainText();
    record.passed = m_passed;
    return record;
}

// The values are read at this moment, and the record is handed to the store before the sheet
// closes as accepted.
void ISMCompletionView::save()
{
    m_vm.addISMRecord(record());
    accept();
}
