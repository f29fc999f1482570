#include "features/tasks/TaskGroupBox.h"

#include "app/ui/Card.h"
#include "app/ui/Label.h"
#include "app/ui/SectionHeader.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TaskGroupBox::TaskGroupBox(const QString &title, const QString &symbol, QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);

    m_header = new ui::SectionHeader(symbol, title, this);
    m_header->titleLabel()->setObjectName(u"groupTitle"_s);
    outer->addWidget(m_header);

    auto *box = new ui::Card(this);
    box->setObjectName(u"groupBoxFrame"_s);
    box->setFill(ui::Ink(ui::ColorRole::text).withAlpha(0.04));
    box->setOutline(ui::Ink(ui::ColorRole::text).withAlpha(0.08), ui::Metrics::hairline);
    box->setRadius(ui::Metrics::radiusCard);
    m_content = new QVBoxLayout(box);
    m_content->setContentsMargins(10, 10, 10, 10);
    m_content->setSpacing(0);
    outer->addWidget(box);
}
