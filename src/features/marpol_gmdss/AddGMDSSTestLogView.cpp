#include "features/marpol_gmdss/AddGMDSSTestLogView.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/Typography.h"
#include "model/Clock.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

AddGMDSSTestLogView::AddGMDSSTestLogView(AppViewModel &vm, std::optional<GMDSSTestLog> editing, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_editing(std::move(editing)), m_date(Clock::now())
{
    const QString title = m_editing ? u"Edit Radio Test"_s : u"Log Radio Test"_s;
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedSize(480, 500);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *header = new ui::SheetHeader(title, m_editing ? u"Save"_s : u"Log Test"_s, this);
    header->row()->setSpacing(8);
    header->setCompactButtons();
    m_save = header->confirmButton();
    m_save->setObjectName(u"saveButton"_s);
    connect(m_save, &QPushButton::clicked, this, &AddGMDSSTestLogView::save);
    outer->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *form = new QVBoxLayout(content);
    form->setContentsMargins(20, 20, 20, 20);
    form->setSpacing(16);
    const auto section = [form, content](const QString &caption, QWidget *control) {
        auto *box = new QWidget(content);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(new ui::Label(caption, Text::caption, ColorRole::secondaryText, box));
        control->setParent(box);
        column->addWidget(control, 0, Qt::AlignLeft);
        form->addWidget(box);
    };

    m_type = new QComboBox;
    m_type->setObjectName(u"testType"_s);
    for (const GMDSSTestType type : allCases<GMDSSTestType>())
        m_type->addItem(rawValue(type));
    section(u"Test Type"_s, m_type);
    m_dateEdit = new QDateEdit(m_date.toTimeZone(Clock::timeZone()).date());
    m_dateEdit->setObjectName(u"date"_s);
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(u"MMM d, yyyy"_s);
    connect(m_dateEdit, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        const QDateTime local = m_date.toTimeZone(Clock::timeZone());
        m_date = QDateTime(day, local.time(), Clock::timeZone());
    });
    section(u"Date"_s, m_dateEdit);
    m_resultControl = new ui::SegmentedControl;
    m_resultControl->setObjectName(u"result"_s);
    for (const GMDSSTestResult result : allCases<GMDSSTestResult>())
        m_resultControl->addSegment(rawValue(result), int(result));
    connect(m_resultControl->group(), &QButtonGroup::idClicked, this,
        [this](int id) { setResult(allCases<GMDSSTestResult>().value(id)); });
    section(u"Result"_s, m_resultControl);
    m_performedBy = new QLineEdit;
    m_performedBy->setObjectName(u"performedBy"_s);
    m_performedBy->setPlaceholderText(u"Officer name/rank"_s);
    m_performedBy->setMinimumWidth(440);
    section(u"Performed By"_s, m_performedBy);
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(u"notes"_s);
    m_notes->setMinimumHeight(60);
    m_notes->setMinimumWidth(440);
    section(u"Notes"_s, m_notes);
    form->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    if (m_editing) {
        m_type->setCurrentIndex(int(m_editing->testType));
        m_date = m_editing->date;
        m_dateEdit->setDate(m_date.toTimeZone(Clock::timeZone()).date());
        m_result = m_editing->result;
        m_performedBy->setText(m_editing->performedBy);
        m_notes->setPlainText(m_editing->notes);
    }
    setResult(m_result);
    const auto refresh = [this] { m_save->setEnabled(m_vm.selectedVesselID().has_value()); };
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, refresh);
    refresh();
}

void AddGMDSSTestLogView::setResult(GMDSSTestResult result)
{
    m_result = result;
    m_resultControl->group()->button(int(result))->setChecked(true);
}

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
    log.date = m_date;
    log.result = m_result;
    log.performedBy = m_performedBy->text();
    log.notes = m_notes->toPlainText();
    return log;
}

void AddGMDSSTestLogView::save()
{
    if (!m_vm.selectedVesselID())
        return;
    if (m_editing)
        m_vm.updateGMDSSTestLog(log());
    else
        m_vm.addGMDSSTestLog(log());
    accept();
}
