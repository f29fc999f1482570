/*
 * Builds a form for one radio test, fills it from an edited test, and turns it back into a record.
 * log() reads the widgets, and store() passes that record on as an addition or as a merge into the
 * stored test. The combo box and the result segments are addressed by number, so the order of
 * allCases() has to agree with the enum values. The chosen result lives in m_result, and
 * setResult() keeps the segments in step with it.
 */
#include "features/marpol_gmdss/AddGMDSSTestLogView.h"

#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/widgets/SheetRights.h"
#include "model/Clock.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The base is initialised before m_editing, so the texts are chosen while `editing` still holds
// its value; from there on the body asks m_editing.
AddGMDSSTestLogView::AddGMDSSTestLogView(AppViewModel &vm, std::optional<GMDSSTestLog> editing, QWidget *parent)
    : LogEntrySheet(vm, editing ? u"Edit Radio Test"_s : u"Log Radio Test"_s, editing ? u"Save"_s : u"Log Test"_s,
        QSize(480, 500), parent),
      m_editing(std::move(editing))
{
    SheetRights::follow(saveButton(), vm, AppTabPermissionKey::gmdss, m_editing.has_value());
    m_type = new QComboBox;
    m_type->setObjectName(u"testType"_s);
    for (const GMDSSTestType type : allCases<GMDSSTestType>())
        m_type->addItem(rawValue(type));
    form()->addWidget(section(u"Test Type"_s, {m_type}, Qt::AlignLeft));
    form()->addWidget(section(u"Date"_s, {datePicker()}, Qt::AlignLeft));
    m_resultControl = new ui::SegmentedControl;
    m_resultControl->setObjectName(u"result"_s);
    for (const GMDSSTestResult result : allCases<GMDSSTestResult>())
        m_resultControl->addSegment(rawValue(result), int(result));
    // A segment's id is the enum's number, used here as a position in allCases().
    connect(m_resultControl->group(), &QButtonGroup::idClicked, this,
        [this](int id) { setResult(allCases<GMDSSTestResult>().value(id)); });
    form()->addWidget(section(u"Result"_s, {m_resultControl}, Qt::AlignLeft));
    m_performedBy = new QLineEdit;
    m_performedBy->setObjectName(u"performedBy"_s);
    m_performedBy->setPlaceholderText(u"Officer name/rank"_s);
    m_performedBy->setMinimumWidth(440);
    form()->addWidget(section(u"Performed By"_s, {m_performedBy}, Qt::AlignLeft));
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(u"notes"_s);
    m_notes->setMinimumHeight(60);
    m_notes->setMinimumWidth(440);
    form()->addWidget(section(u"Notes"_s, {m_notes}, Qt::AlignLeft));
    form()->addStretch(1);

    if (m_editing) {
        m_type->setCurrentIndex(int(m_editing->testType));
        setDate(m_editing->date);
        m_result = m_editing->result;
        m_performedBy->setText(m_editing->performedBy);
        m_notes->setPlainText(m_editing->notes);
    }
    // Runs for a new test too, so that the default, pass, shows as a checked segment.
    setResult(m_result);
    refreshSave();
}

// setChecked() does not emit idClicked, so calling this from the click handler does not loop.
void AddGMDSSTestLogView::setResult(GMDSSTestResult result)
{
    m_result = result;
    m_resultControl->group()->button(int(result))->setChecked(true);
}

// An edited test starts as a copy, so whatever the form does not show, such as its vessel and
// creation time, is kept.
GMDSSTestLog AddGMDSSTestLogView::log() const
{
    GMDSSTestLog log;
    if (m_editing) {
        log = *m_editing;
    } else {
        log.vesselID = m_vm.selectedVesselID().value_or(QUuid());
        log.createdAt = Clock::now();
    }
    log.testType = allCases<GMDSSTestType>().value(m_type->currentIndex());
    log.date = date();
    log.result = m_result;
    log.performedBy = m_performedBy->text();
    log.notes = m_notes->toPlainText();
    return log;
}

void AddGMDSSTestLogView::store()
{
    if (!m_editing) {
        m_vm.addGMDSSTestLog(log());
        return;
    }
    // Only the fields changed here go onto the test as stored now; a test deleted meanwhile stays
    // deleted.
    if (const std::optional<GMDSSTestLog> saved
        = RecordEdits::ontoStored(m_vm.collection<GMDSSTestLog>(), *m_editing, log()))
        m_vm.updateGMDSSTestLog(*saved);
}
