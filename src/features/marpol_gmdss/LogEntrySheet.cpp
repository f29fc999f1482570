#include "features/marpol_gmdss/LogEntrySheet.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/Typography.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QDateEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

LogEntrySheet::LogEntrySheet(
    AppViewModel &vm, const QString &title, const QString &saveText, QSize size, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_date(Clock::now())
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedSize(size);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *header = new ui::SheetHeader(title, saveText, this);
    header->row()->setSpacing(8);
    header->setCompactButtons();
    m_save = header->confirmButton();
    m_save->setObjectName(u"saveButton"_s);
    connect(m_save, &QPushButton::clicked, this, &LogEntrySheet::save);
    outer->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(scroll);
    m_form = new QVBoxLayout(m_content);
    m_form->setContentsMargins(20, 20, 20, 20);
    m_form->setSpacing(16);
    scroll->setWidget(m_content);
    outer->addWidget(scroll, 1);

    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, &LogEntrySheet::refreshSave);
}

bool LogEntrySheet::canSave() const
{
    return m_vm.selectedVesselID().has_value();
}

void LogEntrySheet::save()
{
    if (!canSave())
        return;
    store();
    accept();
}

void LogEntrySheet::refreshSave()
{
    m_save->setEnabled(canSave());
}

QWidget *LogEntrySheet::section(
    const QString &caption, const QList<QWidget *> &controls, Qt::Alignment alignment, ui::Label **captionLabel)
{
    auto *box = new QWidget(m_content);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *title = new ui::Label(caption, ui::Text::caption, ui::ColorRole::secondaryText, box);
    if (captionLabel)
        *captionLabel = title;
    column->addWidget(title);
    for (QWidget *control : controls) {
        control->setParent(box);
        column->addWidget(control, 0, alignment);
    }
    return box;
}

QDateEdit *LogEntrySheet::datePicker()
{
    if (m_dateEdit)
        return m_dateEdit;
    m_dateEdit = new QDateEdit(m_date.toTimeZone(Clock::timeZone()).date());
    m_dateEdit->setObjectName(u"date"_s);
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(LocaleFormat::dateFormat());
    connect(m_dateEdit, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        const QDateTime local = m_date.toTimeZone(Clock::timeZone());
        m_date = QDateTime(day, local.time(), Clock::timeZone());
    });
    return m_dateEdit;
}

void LogEntrySheet::setDate(const QDateTime &date)
{
    m_date = date;
    datePicker()->setDate(date.toTimeZone(Clock::timeZone()).date());
}
