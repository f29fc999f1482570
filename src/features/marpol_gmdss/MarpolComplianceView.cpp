#include "features/marpol_gmdss/MarpolComplianceView.h"

#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Typography.h"
#include "features/marpol_gmdss/LogRowDelegate.h"
#include "features/marpol_gmdss/MarpolLog.h"
#include "model/Formatting.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

LogRowLook ComplianceLog<MarpolRecord>::look(const MarpolRecord &r)
{
    LogRowLook look;
    look.symbol = MarpolLog::typeSymbol(r.recordType);
    look.title = r.displayCategory();
    look.badge = rawValue(r.recordType);
    look.details.append({u"calendar"_s, Formatting::mediumDate(r.date)});
    if (!r.quantity.isEmpty())
        look.details.append({u"scalemass"_s, r.quantity});
    look.details.append({u"arrow.triangle.branch"_s, rawValue(r.disposalMethod)});
    if (!r.port.isEmpty())
        look.details.append({u"mappin.and.ellipse"_s, r.port});
    if (!r.receiptNumber.isEmpty())
        look.extra = u"Receipt #"_s + r.receiptNumber;
    return look;
}

QString ComplianceLog<MarpolRecord>::kind(const MarpolRecord &record)
{
    return rawValue(record.recordType);
}

MarpolComplianceView::MarpolComplianceView(AppViewModel &vm, QWidget *parent)
    : ComplianceLogView(vm,
        {u"drop.triangle.fill"_s, u"MARPOL Compliance"_s,
            u"Oil Record Book · Garbage Record Book · Port Reception Facility Receipts"_s, u"Log Entry"_s},
        parent)
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(20, 10, 20, 10);
    bar->setSpacing(8);
    QList<std::optional<MarpolRecordType>> types {std::nullopt};
    for (const MarpolRecordType type : allCases<MarpolRecordType>())
        types.append(type);
    for (const std::optional<MarpolRecordType> &type : types) {
        auto *chip = new ui::Chip(type ? rawValue(*type) : u"All"_s, ColorRole::accent, this);
        chip->setObjectName(u"chip:"_s + (type ? rawValue(*type) : u"All"_s));
        chip->setCheckable(true);
        chip->setTextStyle(Text::footnote);
        connect(chip, &QPushButton::clicked, this, [this, type] { setType(type); });
        m_chips.append(chip);
        bar->addWidget(chip);
    }
    // The list was made with the screen; Tab reaches it after the chips above it.
    setTabOrder(m_chips.last(), list());
    bar->addStretch(1);
    bar->addWidget(countLabel());
    column()->addLayout(bar);
    column()->addWidget(new ui::Divider(this));

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(list());
    m_empty = new ui::EmptyState(u"drop.triangle"_s, u"No MARPOL records yet"_s, QString(), m_stack);
    m_empty->setSymbolStyle(40, ui::Ink(ColorRole::secondaryText).withAlpha(0.3));
    m_empty->setTitleStyle(Text::callout, ColorRole::secondaryText);
    m_empty->setSpacing(10);
    m_firstEntry = m_empty->addAction(u"Log your first entry"_s);
    m_firstEntry->setObjectName(u"firstEntryButton"_s);
    connect(m_firstEntry, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    m_stack->addWidget(m_empty);
    column()->addWidget(m_stack, 1);

    refreshRights();
    setType(std::nullopt);
}

void MarpolComplianceView::setType(std::optional<MarpolRecordType> type)
{
    m_filter->setType(type);
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool current = i == 0 ? !type : type && int(*type) == int(i - 1);
        m_chips[i]->setChecked(current);
        m_chips[i]->setTextStyle(current ? Text::footnote.semibold() : Text::footnote);
    }
    refresh();
}

void MarpolComplianceView::showEmpty(bool empty)
{
    m_stack->setCurrentWidget(empty ? static_cast<QWidget *>(m_empty) : list());
}

void MarpolComplianceView::refreshRights()
{
    ComplianceLogView::refreshRights();
    m_firstEntry->setVisible(m_vm.canAdd(Log::permission));
}
