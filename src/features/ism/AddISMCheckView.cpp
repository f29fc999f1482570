#include "features/ism/AddISMCheckView.h"

#include "app/ui/Divider.h"
#include "app/ui/FormRow.h"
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
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/ISMCheckLibrary.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {
QLineEdit *field(const QString &placeholder, const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(placeholder);
    edit->setObjectName(name);
    return edit;
}

QDateEdit *dateEdit(const QDateTime &moment, const QString &name)
{
    auto *edit = new QDateEdit(moment.toTimeZone(Clock::timeZone()).date());
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(LocaleFormat::dateFormat());
    return edit;
}

// The picked day at the time of day the moment had, in the user's zone.
QDateTime onDay(const QDate &day, const QDateTime &moment)
{
    const QDateTime local = moment.toTimeZone(Clock::timeZone());
    return QDateTime(day, local.time(), Clock::timeZone());
}
} // namespace

AddISMCheckView::AddISMCheckView(AppViewModel &vm, ISMCheckLibrary &library, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_opened(Clock::now()), m_nextDueMoment(m_opened)
{
    setWindowTitle(u"Log ISM Check"_s);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(500);
    resize(500, 640);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    ISMSheetParts::addFormTitle(this, outer, u"checkmark.shield.fill"_s, u"Log ISM Check"_s);

    const ISMSheetParts::FormBody body(this, 18, 14);
    QWidget *content = body.content;
    QVBoxLayout *form = body.form;
    const auto addRow = [&body](const QString &caption, QList<QWidget *> controls) {
        return body.addRow(caption, std::move(controls), 130);
    };

    m_picker = new QComboBox(content);
    m_picker->setObjectName(u"checkPicker"_s);
    m_picker->addItem(u"Select a check…"_s);
    for (const ISMCheckDefinition &definition : library.checks()) {
        if (!definition.isEnabled)
            continue;
        m_offered.append(definition);
        m_picker->addItem(ui::symbolIcon(definition.icon, ColorRole::text), definition.title);
    }
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        selectDefinition(index > 0 ? std::optional(m_offered[index - 1]) : std::nullopt);
    });
    addRow(u"Check Type"_s, {m_picker});

    m_completedDate = dateEdit(m_opened, u"completedDate"_s);
    connect(m_completedDate, &QDateEdit::dateChanged, this,
        [this](const QDate &day) { m_opened = onDay(day, m_opened); });
    addRow(u"Completed Date"_s, {m_completedDate})->setControlsStretched(false);

    m_completedBy = field(u"Name or role"_s, u"completedBy"_s);
    addRow(u"Completed By"_s, {m_completedBy, ISMSheetParts::crewNameMenu(vm, m_completedBy, content)});

    m_participants = new ParticipantsEditor({}, ISMValues::crewOptions(vm.crewMembers(), vm.selectedVesselID(), false),
        content);
    m_participants->setObjectName(u"participants"_s);
    addRow(u"Crew Present"_s, {m_participants});

    m_location = field(u"e.g. Engine room, Muster station"_s, u"location"_s);
    addRow(u"Location"_s, {m_location});
    form->addWidget(new ui::Divider(content));

    m_result = new ui::SegmentedControl(content);
    m_result->setObjectName(u"result"_s);
    m_result->addSegment(u"✅ Passed / Satisfactory"_s, 1)->setChecked(true);
    m_result->addSegment(u"❌ Non-Conformity Found"_s, 0);
    connect(m_result->group(), &QButtonGroup::idClicked, this, [this](int id) { setPassed(id == 1); });
    addRow(u"Result"_s, {m_result})->setControlsStretched(false);
    m_corrective = field(u"Describe corrective action required…"_s, u"correctiveAction"_s);
    m_correctiveRow = addRow(u"Corrective Action"_s, {m_corrective});
    form->addWidget(new ui::Divider(content));

    m_setNextDue = new QCheckBox(u"Set next due date"_s, content);
    m_setNextDue->setObjectName(u"setNextDue"_s);
    connect(m_setNextDue, &QCheckBox::toggled, this, &AddISMCheckView::refresh);
    addRow(u"Schedule Next"_s, {m_setNextDue});
    m_nextDue = dateEdit(m_nextDueMoment, u"nextDue"_s);
    connect(m_nextDue, &QDateEdit::dateChanged, this,
        [this](const QDate &day) { m_nextDueMoment = onDay(day, m_nextDueMoment); });
    m_intervalCaption = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, content);
    m_nextDueRow = addRow(u"Next Due"_s, {m_nextDue, m_intervalCaption});
    m_nextDueRow->setControlsStretched(false);
    m_nextDueRow->setControlSpacing(10);

    m_notes = field(u"Any observations or comments…"_s, u"notes"_s);
    addRow(u"Notes"_s, {m_notes});
    m_save = ISMSheetParts::confirmButton(u"Log Check"_s, u"checkmark.shield"_s, this);
    connect(m_save, &QPushButton::clicked, this, &AddISMCheckView::save);
    body.finish(outer, m_save);

    m_completedBy->setText(ISMValues::defaultCompleterName(m_vm.defaults().string(u"sb_user_email"_s)));
    applyDefinitionInterval();
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::ism, false);
}

void AddISMCheckView::selectDefinition(const std::optional<ISMCheckDefinition> &definition)
{
    const qsizetype index = definition ? m_offered.indexOf(*definition) : -1;
    m_selected = index >= 0 ? std::optional(m_offered[index]) : std::nullopt;
    m_picker->setCurrentIndex(int(index + 1));
    applyDefinitionInterval();
}

void AddISMCheckView::applyDefinitionInterval()
{
    if (!m_selected || m_selected->intervalDays <= 0) {
        m_setNextDue->setChecked(false);
    } else {
        const QDateTime now = Clock::now();
        m_nextDueMoment = ISMValues::addCalendarDays(now, m_selected->intervalDays).value_or(now);
        const QSignalBlocker quiet(m_nextDue);
        m_nextDue->setDate(m_nextDueMoment.toTimeZone(Clock::timeZone()).date());
        m_setNextDue->setChecked(true);
    }
    refresh();
}

void AddISMCheckView::setPassed(bool passed)
{
    m_passed = passed;
    m_result->group()->button(passed ? 1 : 0)->setChecked(true);
    refresh();
}

void AddISMCheckView::refresh()
{
    m_save->setEnabled(m_selected.has_value());
    m_correctiveRow->setVisible(!m_passed);
    m_nextDueRow->setVisible(m_setNextDue->isChecked());
    const bool interval = m_selected && m_selected->intervalDays >= 1;
    m_intervalCaption->setVisible(interval);
    if (interval)
        m_intervalCaption->setText(u"("_s + QString::number(m_selected->intervalDays) + u"d interval)"_s);
}

ISMRecord AddISMCheckView::record() const
{
    ISMRecord record;
    record.vesselID = m_vm.selectedVesselID().value_or(QUuid());
    if (m_selected) {
        record.checkDefinitionID = m_selected->id;
        record.checkTitle = m_selected->title;
        record.checkCategory = m_selected->category;
        record.checkIcon = m_selected->icon;
    }
    record.completedDate = m_opened;
    record.completedBy = m_completedBy->text();
    record.crewPresent = ISMValues::joinParticipants(m_participants->participants());
    record.location = m_location->text();
    record.notes = m_notes->text();
    record.passed = m_passed;
    record.correctiveAction = m_corrective->text();
    if (m_setNextDue->isChecked())
        record.nextDueDate = m_nextDueMoment;
    return record;
}

void AddISMCheckView::save()
{
    if (!m_vm.selectedVesselID() || !m_selected)
        return;
    m_vm.addISMRecord(record());
    accept();
}
