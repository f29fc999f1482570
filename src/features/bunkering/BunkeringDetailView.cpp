#include "features/bunkering/BunkeringDetailView.h"

#include "app/RightsAlert.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/DeleteConfirmation.h"
#include "app/widgets/SheetTitleRow.h"
#include "features/bunkering/BunkeringDetail.h"
#include "features/bunkering/BunkeringRecordPDF.h"
#include "model/AppTabPermissionKey.h"
#include "model/Formatting.h"
#include "model/JsonWriter.h"
#include "store/AppViewModel.h"
#include "store/RecordListModel.h"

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
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const SheetTitleRow top(
        this, u"fuelpump.fill"_s, ColorRole::accentText, u"Bunkering Record"_s, SheetTitleRow::Titles::fill);
    m_subtitle = plain(QString(), Text::subheadline, ColorRole::secondaryText, this);
    m_subtitle->setWordWrap(true);
    top.titles->addWidget(m_subtitle);
    QHBoxLayout *header = top.row;
    auto *exportButton = headerButton(u"Export"_s, u"square.and.arrow.up"_s, this);
    exportButton->setToolTip(u"Export this bunkering record as a PDF"_s);
    connect(exportButton, &QPushButton::clicked, this, &BunkeringDetailView::exportPDF);
    header->addWidget(exportButton, 0, Qt::AlignTop);
    m_edit = headerButton(u"Edit"_s, u"pencil"_s, this);
    m_edit->setObjectName(u"editButton"_s);
    connect(m_edit, &QPushButton::clicked, this, &BunkeringDetailView::edit);
    header->addWidget(m_edit, 0, Qt::AlignTop);
    m_delete = headerButton(u"Delete"_s, u"trash"_s, this);
    m_delete->setObjectName(u"deleteButton"_s);
    m_delete->setInk(ui::Tint::red);
    connect(m_delete, &QPushButton::clicked, this, &BunkeringDetailView::askToDeleteRecord);
    header->addWidget(m_delete, 0, Qt::AlignTop);
    auto *close = headerButton(u"Close"_s, QString(), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll, 1);

    // The sheet shows the purchase as stored now: an edit that arrives while it is open (a pull,
    // another window) redraws it, and a purchase deleted meanwhile closes it.
    RecordListModel<BunkeringRecord> &records = vm.collection<BunkeringRecord>();
    connect(&records, &QAbstractItemModel::dataChanged, this, &BunkeringDetailView::followStore);
    connect(&records, &RecordListModelBase::recordsChanged, this, &BunkeringDetailView::followStore);
    connect(&vm, &AppViewModel::accountMembersChanged, this, &BunkeringDetailView::refreshRights);
    refreshRights();
    showRecord();
}

void BunkeringDetailView::refreshRights()
{
    // Only what the member may do is offered.
    m_edit->setVisible(m_vm.canEdit(AppTabPermissionKey::bunkering));
    m_delete->setVisible(m_vm.canDelete(AppTabPermissionKey::bunkering));
}

void BunkeringDetailView::followStore()
{
    const BunkeringRecord *stored = m_vm.collection<BunkeringRecord>().find(m_record.id);
    if (!stored) {
        reject();
        return;
    }
    if (encodeJSON(*stored) == encodeJSON(m_record))
        return; // another purchase changed
    m_record = *stored;
    showRecord();
}

void BunkeringDetailView::showRecord()
{
    const Vessel *vessel = m_vm.collection<Vessel>().find(m_record.vesselID);
    m_vesselName = vessel ? vessel->name : QString();
    m_subtitle->setText(
        (m_record.port.isEmpty() ? u"—"_s : m_record.port) + u"  ·  "_s + Formatting::mediumDate(m_record.date));

    auto *content = new QWidget(m_scroll);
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
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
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

void BunkeringDetailView::askToDeleteRecord()
{
    if (!m_vm.canDelete(AppTabPermissionKey::bunkering))
        return;
    const QString place = m_record.port.isEmpty() ? QString() : u" at "_s + m_record.port;
    askToDelete(m_confirm, this, u"Delete Bunkering Record?"_s,
        u"The bunkering record of "_s + Formatting::mediumDate(m_record.date) + place
            + u" will be permanently removed."_s,
        u"bunkeringDeleteConfirmation"_s, [this] { deleteRecord(); });
}

void BunkeringDetailView::deleteRecord()
{
    // Asked for while the right was there: without it now, nothing is removed.
    if (!m_vm.canDelete(AppTabPermissionKey::bunkering)) {
        RightsAlert::show(this, u"delete bunkering records"_s);
        return;
    }
    // The store's change closes the sheet (followStore).
    m_vm.collection<BunkeringRecord>().remove(m_record.id);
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
