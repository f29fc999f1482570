#include "features/bunkering/BunkeringDetailView.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "features/bunkering/BunkeringDetail.h"
#include "features/bunkering/BunkeringRecordPDF.h"
#include "model/AppTabPermissionKey.h"
#include "model/Formatting.h"
#include "store/AppViewModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

ui::PillButton *headerButton(const QString &text, const QString &symbol, QWidget *parent)
{
    auto *button = new ui::PillButton(text, ColorRole::text, ui::Fill::bordered, parent);
    if (!symbol.isEmpty())
        button->setSymbol(symbol, 12);
    button->setTextStyle(Text::subheadline.medium());
    button->setRadius(ui::Metrics::radiusBadge);
    button->setPadding(8, 4);
    return button;
}

ui::Label *plain(const QString &text, const ui::TextStyle &style, ColorRole role, QWidget *parent)
{
    auto *label = new ui::Label(text, style, role, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

ui::Card *statCard(const QString &symbol, const ui::Ink &tint, const QString &title, const QString &value, QWidget *parent)
{
    auto *card = new ui::Card(parent);
    card->setRadius(10);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(new ui::SymbolLabel(symbol, 10, tint, card));
    heading->addWidget(new ui::Label(title.toUpper(), Text::caption.medium(), ColorRole::secondaryText, card));
    heading->addStretch(1);
    column->addLayout(heading);
    auto *shown = plain(value, Text::title3, ColorRole::text, card);
    shown->setObjectName(u"card:"_s + title);
    column->addWidget(shown);
    return card;
}

} // namespace

BunkeringDetailView::BunkeringDetailView(AppViewModel &vm, BunkeringRecord record, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_record(std::move(record))
{
    setWindowTitle(u"Bunkering Record"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(580, 660);
    const Vessel *vessel = vm.collection<Vessel>().find(m_record.vesselID);
    m_vesselName = vessel ? vessel->name : QString();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(12);
    auto *symbol = new ui::SymbolLabel(u"fuelpump.fill"_s, 22, ColorRole::accentText, this);
    symbol->setFixedWidth(32);
    header->addWidget(symbol, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Bunkering Record"_s, Text::sheetTitle.semibold(), ColorRole::text, this));
    auto *where = plain((m_record.port.isEmpty() ? u"—"_s : m_record.port) + u"  ·  "_s
            + Formatting::mediumDate(m_record.date),
        Text::subheadline, ColorRole::secondaryText, this);
    where->setWordWrap(true);
    titles->addWidget(where);
    header->addLayout(titles, 1);
    auto *exportButton = headerButton(u"Export"_s, u"square.and.arrow.up"_s, this);
    exportButton->setToolTip(u"Export this bunkering record as a PDF"_s);
    connect(exportButton, &QPushButton::clicked, this, &BunkeringDetailView::exportPDF);
    header->addWidget(exportButton, 0, Qt::AlignTop);
    m_edit = headerButton(u"Edit"_s, u"pencil"_s, this);
    m_edit->setObjectName(u"editButton"_s);
    connect(m_edit, &QPushButton::clicked, this, &BunkeringDetailView::edit);
    header->addWidget(m_edit, 0, Qt::AlignTop);
    auto *close = headerButton(u"Close"_s, QString(), this);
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

    auto *cards = new QHBoxLayout;
    cards->setSpacing(18);
    cards->addWidget(statCard(u"drop.fill"_s, ColorRole::accentText, u"Quantity"_s,
                         BunkeringDetail::quantityText(m_record), content),
        1);
    cards->addWidget(
        statCard(u"tag.fill"_s, ui::Tint::gray, u"Unit price"_s, BunkeringDetail::unitPriceText(m_record), content), 1);
    cards->addWidget(
        statCard(u"dollarsign.circle.fill"_s, ui::Tint::green, u"Total"_s, m_record.formattedTotal(), content), 1);
    column->addLayout(cards);

    for (const BunkeringDetail::Section &section :
        BunkeringDetail::sections(m_record, m_vesselName, BunkeringDetail::Place::sheet)) {
        auto *group = new QVBoxLayout;
        group->setSpacing(6);
        group->addWidget(new ui::Label(section.title.toUpper(), Text::caption.medium(), ColorRole::secondaryText, content));
        auto *box = new ui::Card(content);
        box->setRadius(10);
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(14, 14, 14, 14);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(8);
        grid->setColumnMinimumWidth(0, 130);
        grid->setColumnStretch(1, 1);
        int line = 0;
        for (const auto &[label, value] : section.rows) {
            auto *shown = plain(value, Text::body, ColorRole::text, box);
            shown->setWordWrap(true);
            shown->setObjectName(section.title + u'/' + label);
            shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
            if (label.isEmpty()) {
                grid->addWidget(shown, line++, 0, 1, 2);
                continue;
            }
            // The value takes the whole column and wraps onto the lines it needs (a horizontal
            // alignment would hold it to its one-line width and cut the rest); the label is lowered
            // to share the value's first baseline.
            auto *name = new ui::Label(label, Text::footnote, ColorRole::secondaryText, box);
            name->setContentsMargins(0, shown->fontMetrics().ascent() - name->fontMetrics().ascent(), 0, 0);
            grid->addWidget(name, line, 0, Qt::AlignTop);
            grid->addWidget(shown, line++, 1, Qt::AlignTop);
        }
        group->addWidget(box);
        column->addLayout(group);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
}

QString BunkeringDetailView::exportVesselName() const
{
    const Vessel *vessel = m_vm.collection<Vessel>().find(m_record.vesselID);
    return vessel ? vessel->name : m_record.vesselName;
}

void BunkeringDetailView::exportPDF()
{
    BunkeringRecordPDF::saveWithPanel(m_record, exportVesselName(), this);
}

void BunkeringDetailView::edit()
{
    emit editRequested();
    accept();
}

QString BunkeringDetailView::shownValue(const QString &section, const QString &label) const
{
    const auto *shown = findChild<ui::Label *>(section + u'/' + label);
    return shown ? shown->text() : QString();
}

QStringList BunkeringDetailView::shownSections() const
{
    QStringList titles;
    for (const BunkeringDetail::Section &section :
        BunkeringDetail::sections(m_record, m_vesselName, BunkeringDetail::Place::sheet))
        titles << section.title;
    return titles;
}
