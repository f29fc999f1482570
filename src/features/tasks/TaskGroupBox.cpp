#include "features/tasks/TaskGroupBox.h"

#include "features/tasks/TaskListStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TaskGroupBox::TaskGroupBox(const QString &title, const QString &symbol, QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);

    const QColor secondary = TaskListStyle::secondary(palette());
    m_labelRow = new QHBoxLayout;
    m_labelRow->setContentsMargins(2, 0, 0, 0);
    m_labelRow->setSpacing(6);
    m_labelRow->addWidget(TaskListStyle::symbolLabel(symbol, 12, secondary, this));
    QLabel *titleLabel = TaskListStyle::label(title, 12, QFont::DemiBold, secondary, this);
    titleLabel->setObjectName(u"groupTitle"_s);
    m_labelRow->addWidget(titleLabel);
    m_labelRow->addStretch(1);
    outer->addLayout(m_labelRow);

    auto *box = new QFrame(this);
    box->setObjectName(u"groupBoxFrame"_s);
    const QColor text = palette().color(QPalette::WindowText);
    box->setStyleSheet(u"QFrame#groupBoxFrame { background: %1; border: 0.5px solid %2; border-radius: 8px; }"_s.arg(
        TaskListStyle::css(TaskListStyle::withAlpha(text, 0.04)),
        TaskListStyle::css(TaskListStyle::withAlpha(text, 0.08))));
    m_content = new QVBoxLayout(box);
    m_content->setContentsMargins(10, 10, 10, 10);
    m_content->setSpacing(0);
    outer->addWidget(box);
}
