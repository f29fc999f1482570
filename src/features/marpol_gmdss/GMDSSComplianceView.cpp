#include "features/marpol_gmdss/GMDSSComplianceView.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Typography.h"
#include "features/marpol_gmdss/GMDSSLog.h"
#include "features/marpol_gmdss/LogRowDelegate.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QListView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

ui::Card *summaryCard(const QString &symbol, const QString &title, const QString &subtitle,
    const QList<GMDSSLog::SummaryItem> &items, QWidget *parent)
{
    auto *card = new ui::Card(parent);
    card->setObjectName(u"summaryCard"_s);
    card->setFill(ui::Ink(ColorRole::secondaryText).withAlpha(0.05));
    card->setOutline(std::nullopt);
    card->setRadius(8);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new ui::SymbolLabel(symbol, 14, ColorRole::accentText, card));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(new ui::Label(title, Text::body.medium(), ColorRole::text, card));
    titles->addWidget(new ui::Label(subtitle, Text::caption, ColorRole::secondaryText, card));
    header->addLayout(titles);
    header->addStretch(1);
    auto *count
        = new ui::Label(LocaleFormat::count(items.size()), Text::body.semibold(), ColorRole::secondaryText, card);
    count->setObjectName(u"summaryCount"_s);
    header->addWidget(count);
    column->addLayout(header);
    if (items.isEmpty()) {
        auto *none = new ui::Label(u"None on file."_s, Text::footnote, ColorRole::secondaryText, card);
        none->setContentsMargins(26, 0, 0, 0);
        column->addWidget(none);
    }
    for (const GMDSSLog::SummaryItem &item : items) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(26, 0, 0, 0);
        auto *label = new ui::Label(item.label, Text::footnote, ColorRole::text, card);
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label);
        row->addStretch(1);
        if (item.date) {
            const GMDSSLog::DateUrgency urgency = GMDSSLog::urgency(*item.date);
            const ui::Ink ink = urgency == GMDSSLog::DateUrgency::expired ? ui::Ink(Tint::red)
                : urgency == GMDSSLog::DateUrgency::soon                  ? ui::Ink(Tint::orange)
                                                                          : ui::Ink(ColorRole::secondaryText);
            auto *date = new ui::Label(Formatting::mediumDate(*item.date), Text::caption, ink, card);
            date->setObjectName(u"summaryDate"_s);
            row->addWidget(date);
        }
        column->addLayout(row);
    }
    return card;
}

ui::Label *sectionHeading(const QString &text, QWidget *parent)
{
    return new ui::Label(text, Text::footnote.bold().spaced(0.5), ColorRole::secondaryText, parent);
}

} // namespace

LogRowLook ComplianceLog<GMDSSTestLog>::look(const GMDSSTestLog &log)
{
    LogRowLook look;
    const bool failed = log.result == GMDSSTestResult::fail;
    look.symbol = failed ? u"xmark.circle.fill"_s : u"checkmark.circle.fill"_s;
    look.symbolInk = failed ? Tint::red : Tint::green;
    look.title = rawValue(log.testType);
    look.details.append({u"calendar"_s, Formatting::mediumDate(log.date)});
    look.details.append({u"checkmark.seal"_s, rawValue(log.result)});
    if (!log.performedBy.isEmpty())
        look.details.append({u"person.fill"_s, log.performedBy});
    return look;
}

QString ComplianceLog<GMDSSTestLog>::kind(const GMDSSTestLog &log)
{
    return rawValue(log.testType);
}

GMDSSComplianceView::GMDSSComplianceView(AppViewModel &vm, QWidget *parent)
    : ComplianceLogView(vm,
        {u"antenna.radiowaves.left.and.right"_s, u"GMDSS Compliance"_s,
            u"Radio equipment test logs, licenses, EPIRB/SART, and operator certifications"_s, u"Log Test"_s},
        parent)
{
    m_summary = new QWidget(this);
    m_summaryColumn = new QVBoxLayout(m_summary);
    m_summaryColumn->setContentsMargins(20, 16, 20, 0);
    m_summaryColumn->setSpacing(10);
    column()->addWidget(m_summary);
    column()->addSpacing(20);
    auto *divider = new ui::Divider(this);
    divider->setContentsMargins(20, 0, 20, 0);
    column()->addWidget(divider);
    column()->addSpacing(12);

    auto *logHeader = new QHBoxLayout;
    logHeader->setContentsMargins(20, 0, 20, 10);
    logHeader->addWidget(sectionHeading(u"RADIO EQUIPMENT TEST LOG"_s, this));
    logHeader->addStretch(1);
    logHeader->addWidget(countLabel());
    column()->addLayout(logHeader);
    m_emptyText = new ui::Label(u"No test log entries yet."_s, Text::subheadline, ColorRole::secondaryText, this);
    m_emptyText->setContentsMargins(20, 0, 20, 16);
    column()->addWidget(m_emptyText);
    column()->addWidget(list(), 1);

    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, &GMDSSComplianceView::refreshSummary);
    connect(&vm, &AppViewModel::documentsChanged, this, &GMDSSComplianceView::refreshSummary);
    connect(&vm, &AppViewModel::equipmentChanged, this, &GMDSSComplianceView::refreshSummary);
    connect(&vm, &AppViewModel::crewMembersChanged, this, &GMDSSComplianceView::refreshSummary);
    refreshRights();
    refreshSummary();
    refresh();
}

void GMDSSComplianceView::showEmpty(bool empty)
{
    m_emptyText->setVisible(empty);
    list()->setVisible(!empty);
}

void GMDSSComplianceView::refreshSummary()
{
    while (QLayoutItem *old = m_summaryColumn->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    m_summaryColumn->addWidget(sectionHeading(u"COMPLIANCE SUMMARY"_s, m_summary));
    const QUuid vessel = m_vm.selectedVesselID().value_or(QUuid());
    const bool selected = m_vm.selectedVesselID().has_value();
    const auto items = [selected](QList<GMDSSLog::SummaryItem> list) {
        return selected ? list : QList<GMDSSLog::SummaryItem>();
    };
    m_summaryColumn->addWidget(summaryCard(u"doc.text.fill"_s, u"Radio Licenses & Certificates"_s,
        u"Tracked in Documents → Radio License category"_s,
        items(GMDSSLog::radioLicenses(m_vm.documents(), vessel)), m_summary));
    m_summaryColumn->addWidget(summaryCard(u"antenna.radiowaves.left.and.right.circle.fill"_s,
        u"EPIRB / SART / Radio Equipment"_s, u"Tracked in Equipment → Communications system"_s,
        items(GMDSSLog::radioEquipment(m_vm.equipment(), vessel)), m_summary));
    m_summaryColumn->addWidget(summaryCard(u"person.crop.circle.badge.checkmark"_s,
        u"GMDSS Radio Operator Certifications"_s, u"Tracked in Crew → Certifications"_s,
        items(GMDSSLog::operatorCertifications(m_vm.crewMembers(), vessel)), m_summary));
}
