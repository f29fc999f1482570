#include "features/statistics/StatisticsCards.h"

#include "app/ui/Divider.h"
#include "app/ui/ElidedLabel.h"
#include "app/ui/Label.h"
#include "features/statistics/StatisticsFigures.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;
using StatisticsFigures::CategoryTaskCounts;

namespace {

ui::Label *plainLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink = ColorRole::text)
{
    auto *label = new ui::Label(text, style, ink);
    label->setTextFormat(Qt::PlainText);
    return label;
}

ui::Card *tile(const ui::Ink &fill, std::optional<ui::Ink> outline, double radius, double outlineWidth = 1)
{
    auto *card = new ui::Card;
    card->setFill(fill);
    card->setOutline(outline, outlineWidth);
    card->setRadius(radius);
    return card;
}

Tint statusTint(const CategoryTaskCounts &c)
{
    return c.overdue > 0 ? Tint::red : c.dueSoon > 0 ? Tint::orange : Tint::green;
}

QWidget *iconTile(const QString &symbol, Tint tint, int side, double radius, int symbolSize)
{
    auto *box = tile(ui::Ink(tint).withAlpha(0.12), std::nullopt, radius);
    box->setFixedSize(side, side);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new ui::SymbolLabel(symbol, symbolSize, tint);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    return box;
}

QWidget *emptyPanel(const QString &symbol, const QString &text)
{
    auto *panel = tile(ui::Ink(ColorRole::secondaryText).withAlpha(0.04), std::nullopt, 10);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(new ui::SymbolLabel(symbol, 13, ColorRole::secondaryText));
    layout->addWidget(new ui::Label(text, Text::body, ColorRole::secondaryText));
    layout->addStretch(1);
    return panel;
}

QWidget *miniBadge(int value, Tint tint, const QString &label)
{
    auto *badge = tile(ui::Ink(tint).withAlpha(0.10), std::nullopt, 8);
    auto *layout = new QHBoxLayout(badge);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(3);
    layout->addWidget(new ui::Label(LocaleFormat::count(value), Text::footnote.bold(), tint));
    layout->addWidget(new ui::Label(label, Text::caption, ui::Ink(tint).withAlpha(0.7)));
    return badge;
}

QWidget *badge(const QString &symbol, const QString &text, Tint tint, double wash = 0.08)
{
    auto *capsule = tile(ui::Ink(tint).withAlpha(wash), std::nullopt, 9);
    auto *layout = new QHBoxLayout(capsule);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(5);
    layout->addWidget(new ui::SymbolLabel(symbol, 10, tint));
    layout->addWidget(new ui::Label(text, Text::footnote.semibold(), tint));
    return capsule;
}

// A count in a filled circle, or a faint dash for none. A count too wide for the circle stretches it
// into a capsule around the figure, so a fleet's five-digit counts show whole.
QWidget *countCell(int value, Tint tint)
{
    if (value < 1)
        return new ui::Label(u"—"_s, Text::subheadline, ui::Ink(ColorRole::secondaryText).withAlpha(0.35));
    constexpr int side = 24;
    constexpr int padding = 7;
    auto *circle = tile(tint, std::nullopt, side / 2);
    circle->setObjectName(u"countBadge"_s);
    auto *layout = new QVBoxLayout(circle);
    layout->setContentsMargins(padding, 0, padding, 0);
    auto *number = new ui::Label(LocaleFormat::count(value), Text::subheadline.semibold(), ColorRole::onAccent);
    number->setTextFormat(Qt::PlainText);
    number->setAlignment(Qt::AlignCenter);
    layout->addWidget(number);
    circle->setFixedHeight(side);
    circle->setMinimumWidth(side);
    circle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return circle;
}

class ProgressBar : public QWidget {
public:
    ProgressBar(double fraction, Tint tint) : m_fraction(std::clamp(fraction, 0.0, 1.0)), m_tint(tint)
    {
        setFixedSize(88, 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme theme = ui::Theme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(theme.color(ColorRole::secondaryText), 0.12));
        painter.drawRoundedRect(QRectF(0, 7, width(), 6), 3, 3);
        if (m_fraction > 0) {
            painter.setBrush(theme.tint(m_tint));
            painter.drawRoundedRect(QRectF(0, 7, width() * m_fraction, 6), 3, 3);
        }
    }

private:
    double m_fraction;
    Tint m_tint;
};

QWidget *centred(QWidget *content, int width)
{
    auto *cell = new QWidget;
    cell->setFixedWidth(width);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, Qt::AlignCenter);
    return cell;
}

ui::Label *headerCell(const QString &text, int width, Qt::Alignment alignment)
{
    auto *label = new ui::Label(text, Text::caption.medium(), ColorRole::secondaryText);
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The frame the three register cards share: the window colour and an outline in the card colour.
void frameRegisterCard(ui::Card *card, const ui::Ink &colour, double outlineAlpha)
{
    card->setFill(ColorRole::window);
    card->setOutline(colour.withAlpha(outlineAlpha), 1);
    card->setRadius(10);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QVBoxLayout *registerHeader(
    ui::Card *card, const QString &symbol, const ui::Ink &colour, const QString &title, const QString &count)
{
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new ui::SymbolLabel(symbol, 14, colour));
    header->addWidget(new ui::Label(title, Text::body.medium(), ColorRole::secondaryText));
    header->addStretch(1);
    header->addWidget(new ui::Label(count, Text::footnote, ColorRole::secondaryText));
    layout->addLayout(header);
    return layout;
}

ui::Label *emptyText(const QString &text)
{
    auto *label = new ui::Label(text, Text::subheadline, ColorRole::secondaryText);
    label->setWordWrap(true);
    return label;
}

ui::Label *bigCount(qsizetype count, const ui::Ink &colour)
{
    return new ui::Label(LocaleFormat::count(count), Text::count, colour);
}

ui::Label *listHeading(const QString &text)
{
    return new ui::Label(text, Text::caption2.semibold(), ColorRole::secondaryText);
}

QWidget *verticalDivider(int height)
{
    auto *line = new ui::Divider(nullptr, Qt::Vertical);
    line->setFixedHeight(height);
    return line;
}

template <typename E>
QWidget *chipGrid(const QList<std::pair<E, int>> &pairs, const ui::Ink &colour, int rowSpacing)
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(rowSpacing);
    layout->setHorizontalSpacing(8);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        auto *chip = new QWidget;
        auto *line = new QHBoxLayout(chip);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(5);
        line->addWidget(new ui::SymbolLabel(icon(pairs[i].first), 10, colour.withAlpha(0.7)));
        auto *name = new ui::ElidedLabel(rawValue(pairs[i].first), Text::caption);
        name->setMinimumWidth(48);
        line->addWidget(name, 1);
        auto *count = tile(colour.withAlpha(0.10), std::nullopt, 7);
        count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *countLayout = new QHBoxLayout(count);
        countLayout->setContentsMargins(5, 1, 5, 1);
        countLayout->addWidget(new ui::Label(LocaleFormat::count(pairs[i].second), Text::caption.semibold(), colour));
        line->addWidget(count);
        layout->addWidget(chip, int(i / 2), int(i % 2));
    }
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return grid;
}

} // namespace

CategoryCountGrid::CategoryCountGrid(const QList<CategoryTaskCounts> &counts, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"categoryCountGrid"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new ui::Label(u"Tasks by category"_s, Text::body.medium(), ColorRole::secondaryText));
    if (counts.isEmpty()) {
        layout->addWidget(emptyPanel(u"tray"_s, u"Add tasks to see category counts"_s));
        return;
    }
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    for (qsizetype i = 0; i < counts.size(); ++i) {
        const auto &c = counts[i];
        const Tint tint = statusTint(c);
        const bool red = c.overdue > 0;
        auto *card = tile(ColorRole::window, ui::Ink(tint).withAlpha(red ? 0.4 : 0.15), 8, red ? 1.5 : 0.5);
        card->setObjectName(u"categoryCountCard"_s);
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(10, 10, 10, 10);
        lines->setSpacing(8);
        auto *head = new QHBoxLayout;
        head->setSpacing(6);
        head->addWidget(iconTile(icon(c.category), tint, 28, 6, 13));
        head->addWidget(new ui::ElidedLabel(rawValue(c.category), Text::subheadline.semibold()), 1);
        lines->addLayout(head);
        auto *total = new QHBoxLayout;
        total->setSpacing(4);
        total->addWidget(
            new ui::Label(LocaleFormat::count(c.open), ui::TextStyle {22, QFont::Bold}, tint), 0, Qt::AlignBottom);
        auto *word = new ui::Label(u"tasks"_s, Text::caption, ColorRole::secondaryText);
        word->setContentsMargins(0, 0, 0, 3);
        total->addWidget(word, 0, Qt::AlignBottom);
        total->addStretch(1);
        lines->addLayout(total);
        auto *badges = new QHBoxLayout;
        badges->setSpacing(5);
        if (c.overdue > 0)
            badges->addWidget(miniBadge(c.overdue, Tint::red, u"due"_s));
        if (c.dueSoon > 0)
            badges->addWidget(miniBadge(c.dueSoon, Tint::orange, u"soon"_s));
        if (c.onSchedule > 0)
            badges->addWidget(miniBadge(c.onSchedule, Tint::green, u"ok"_s));
        badges->addStretch(1);
        lines->addLayout(badges);
        grid->addWidget(card, int(i / 4), int(i % 4));
    }
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    layout->addLayout(grid);
}

CategoryHealthView::CategoryHealthView(const QList<CategoryTaskCounts> &summaries, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"categoryHealth"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new ui::Label(u"Category health"_s, Text::body.medium(), ColorRole::secondaryText));
    auto *box = tile(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.15), 10, 0.5);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *header = tile(ui::Ink(ColorRole::secondaryText).withAlpha(0.05), std::nullopt, 0);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8, 12, 8);
    headerRow->setSpacing(0);
    headerRow->addWidget(headerCell(u"Category"_s, 130, Qt::AlignLeft));
    headerRow->addStretch(1);
    headerRow->addWidget(headerCell(u"Overdue"_s, 72, Qt::AlignHCenter));
    headerRow->addWidget(headerCell(u"Due soon"_s, 72, Qt::AlignHCenter));
    headerRow->addWidget(headerCell(u"On track"_s, 72, Qt::AlignHCenter));
    headerRow->addWidget(headerCell(u"Done"_s, 56, Qt::AlignHCenter));
    auto *progress = headerCell(u"Progress"_s, 130, Qt::AlignLeft);
    progress->setContentsMargins(12, 0, 0, 0);
    headerRow->addWidget(progress);
    rows->addWidget(header);
    rows->addWidget(new ui::Divider);
    if (summaries.isEmpty()) {
        auto *empty = new QWidget;
        auto *line = new QHBoxLayout(empty);
        line->setContentsMargins(0, 20, 0, 20);
        line->setSpacing(10);
        line->addStretch(1);
        line->addWidget(new ui::SymbolLabel(u"checkmark.circle"_s, 13, ColorRole::secondaryText));
        line->addWidget(new ui::Label(u"Add tasks to see category health"_s, Text::body, ColorRole::secondaryText));
        line->addStretch(1);
        rows->addWidget(empty);
    }
    for (qsizetype i = 0; i < summaries.size(); ++i) {
        const auto &s = summaries[i];
        const Tint tint = statusTint(s);
        auto *row = new QWidget;
        row->setObjectName(u"categoryHealthRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(0);
        auto *category = new QWidget;
        category->setFixedWidth(130);
        auto *categoryLine = new QHBoxLayout(category);
        categoryLine->setContentsMargins(0, 0, 0, 0);
        categoryLine->setSpacing(7);
        categoryLine->addWidget(iconTile(icon(s.category), tint, 26, 5, 12));
        categoryLine->addWidget(new ui::ElidedLabel(rawValue(s.category), Text::body.medium()), 1);
        line->addWidget(category);
        line->addStretch(1);
        line->addWidget(centred(countCell(s.overdue, Tint::red), 72));
        line->addWidget(centred(countCell(s.dueSoon, Tint::orange), 72));
        line->addWidget(centred(s.onSchedule > 0
                ? new ui::Label(LocaleFormat::count(s.onSchedule), Text::body.medium(), Tint::green)
                : countCell(0, Tint::green),
            72));
        line->addWidget(centred(s.completed > 0
                ? new ui::Label(LocaleFormat::count(s.completed), Text::subheadline.medium(), ColorRole::secondaryText)
                : countCell(0, Tint::green),
            56));
        auto *progressCell = new QWidget;
        progressCell->setFixedWidth(130);
        auto *progressLine = new QHBoxLayout(progressCell);
        progressLine->setContentsMargins(12, 0, 0, 0);
        progressLine->setSpacing(8);
        const int counted = s.overdue + s.dueSoon + s.onSchedule + s.completed;
        progressLine->addWidget(new ProgressBar(counted < 1 ? 0.0 : double(s.completed) / counted, tint));
        auto *percent = new ui::Label(LocaleFormat::count(StatisticsFigures::progressPercent(s)) + u"%"_s,
            Text::footnote.medium(), ColorRole::secondaryText);
        percent->setObjectName(u"percent"_s);
        percent->setFixedWidth(34);
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        progressLine->addWidget(percent);
        line->addWidget(progressCell);
        rows->addWidget(row);
        if (i != summaries.size() - 1) {
            auto *divider = new ui::Divider;
            divider->setContentsMargins(12, 0, 0, 0);
            rows->addWidget(divider);
        }
    }
    layout->addWidget(box);
}

EquipmentDashboardCard::EquipmentDashboardCard(const AppViewModel &vm, QWidget *parent) : ui::Card(parent)
{
    setObjectName(u"equipmentCard"_s);
    const ui::Ink colour = ColorRole::accent;
    frameRegisterCard(this, colour, 0.18);
    const auto items = StatisticsFigures::ofVessel(vm.equipment(), vm.selectedVesselID());
    auto *layout = registerHeader(
        this, u"cpu.fill"_s, colour, u"Equipment Database"_s, StatisticsFigures::countText(items.size(), u"item"_s));
    if (items.isEmpty()) {
        layout->addWidget(
            emptyText(u"No equipment recorded — open the Equipment tab to start building your inventory."_s));
        return;
    }
    QList<EquipmentItem> critical;
    for (const EquipmentItem &item : items) {
        if (item.isCritical)
            critical.append(item);
    }
    auto *summary = new QHBoxLayout;
    summary->setSpacing(12);
    auto *totals = new QVBoxLayout;
    totals->setSpacing(4);
    auto *countLine = new QHBoxLayout;
    countLine->setSpacing(6);
    countLine->addWidget(bigCount(items.size(), colour));
    countLine->addWidget(new ui::Label(u"Total\nItems"_s, Text::caption, ColorRole::secondaryText));
    countLine->addStretch(1);
    totals->addLayout(countLine);
    if (!critical.isEmpty())
        totals->addWidget(badge(u"exclamationmark.triangle.fill"_s,
                              u"%1 Critical"_s.arg(LocaleFormat::count(critical.size())), Tint::red),
            0, Qt::AlignLeft);
    summary->addLayout(totals);
    summary->addWidget(verticalDivider(50));
    summary->addWidget(chipGrid(StatisticsFigures::systemCounts(items), colour, 6), 1);
    layout->addLayout(summary);
    if (critical.isEmpty())
        return;
    layout->addWidget(new ui::Divider);
    layout->addWidget(listHeading(u"CRITICAL COMPONENTS"_s));
    for (qsizetype i = 0; i < std::min<qsizetype>(3, critical.size()); ++i) {
        const EquipmentItem &item = critical[i];
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(new ui::SymbolLabel(u"exclamationmark.triangle.fill"_s, 9, Tint::red));
        line->addWidget(plainLabel(item.component, Text::footnote.medium()));
        QStringList makeModel;
        for (const QString &part : {item.make, item.model}) {
            if (!part.isEmpty())
                makeModel.append(part);
        }
        if (!makeModel.isEmpty())
            line->addWidget(
                new ui::ElidedLabel(u"·  "_s + makeModel.join(u' '), Text::caption, ColorRole::secondaryText), 1);
        else
            line->addStretch(1);
        layout->addLayout(line);
    }
    if (critical.size() > 3)
        layout->addWidget(new ui::Label(u"+ "_s + LocaleFormat::counted(critical.size() - 3, u"more critical item"),
            Text::caption, ColorRole::secondaryText));
}

DocumentDashboardCard::DocumentDashboardCard(const AppViewModel &vm, QWidget *parent) : ui::Card(parent)
{
    setObjectName(u"documentCard"_s);
    const ui::Ink colour = Tint::purple;
    frameRegisterCard(this, colour, 0.20);
    const auto documents = StatisticsFigures::ofVessel(vm.documents(), vm.selectedVesselID());
    auto *layout = registerHeader(this, u"folder.fill.badge.person.crop"_s, colour, u"Document Database"_s,
        StatisticsFigures::countText(documents.size(), u"document"_s));
    if (documents.isEmpty()) {
        layout->addWidget(
            emptyText(u"No documents stored — open the Documents tab to upload registrations, permits, and more."_s));
        return;
    }
    const auto classes = StatisticsFigures::documentClasses(documents, Clock::now(), Clock::timeZone());
    auto *line = new QHBoxLayout;
    line->setSpacing(14);
    auto *total = new QVBoxLayout;
    total->setSpacing(3);
    total->addWidget(bigCount(documents.size(), colour));
    total->addWidget(new ui::Label(u"Total"_s, Text::footnote, ColorRole::secondaryText));
    line->addLayout(total);
    line->addWidget(verticalDivider(44));
    auto *status = new QVBoxLayout;
    status->setSpacing(5);
    if (!classes.expired.isEmpty())
        status->addWidget(
            badge(u"xmark.circle.fill"_s, u"%1 Expired"_s.arg(LocaleFormat::count(classes.expired.size())), Tint::red),
            0, Qt::AlignLeft);
    if (!classes.expiringSoon.isEmpty())
        status->addWidget(
            badge(u"clock.badge.exclamationmark"_s,
                u"%1 Expiring Soon"_s.arg(LocaleFormat::count(classes.expiringSoon.size())), Tint::orange),
            0, Qt::AlignLeft);
    if (classes.expired.isEmpty() && classes.expiringSoon.isEmpty()) {
        auto *current = new QHBoxLayout;
        current->setSpacing(4);
        current->addWidget(new ui::SymbolLabel(u"checkmark.circle.fill"_s, 11, Tint::green));
        current->addWidget(new ui::Label(u"All documents current"_s, Text::footnote.medium(), Tint::green));
        status->addLayout(current);
    }
    line->addLayout(status);
    line->addStretch(1);
    if (!classes.nextExpiring.isEmpty()) {
        auto *next = new QWidget;
        next->setMinimumWidth(180);
        next->setMaximumWidth(260);
        auto *list = new QVBoxLayout(next);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(4);
        list->addWidget(listHeading(u"NEXT EXPIRING"_s));
        for (qsizetype i = 0; i < std::min<qsizetype>(3, classes.nextExpiring.size()); ++i) {
            const ShipDocument &document = classes.nextExpiring[i];
            const auto state = document.expiryStatus();
            auto *row = new QHBoxLayout;
            row->setSpacing(6);
            row->addWidget(new ui::SymbolLabel(state == DocumentExpiryStatus::expired ? u"xmark.circle.fill"_s
                    : state == DocumentExpiryStatus::expiring                         ? u"clock.badge.exclamationmark"_s
                                                                                      : u"checkmark.circle.fill"_s,
                9,
                state == DocumentExpiryStatus::expired        ? Tint::red
                    : state == DocumentExpiryStatus::expiring ? Tint::orange
                                                              : Tint::green));
            row->addWidget(new ui::ElidedLabel(document.title.isEmpty() ? u"Untitled Document"_s : document.title,
                               Text::footnote.medium()),
                1);
            row->addWidget(new ui::Label(document.expiryDateText(), Text::caption, ColorRole::secondaryText));
            list->addLayout(row);
        }
        line->addWidget(next, 1);
    }
    layout->addLayout(line);
}

ContactsDashboardCard::ContactsDashboardCard(const AppViewModel &vm, QWidget *parent) : ui::Card(parent)
{
    setObjectName(u"contactsCard"_s);
    const ui::Ink colour = Tint::teal;
    frameRegisterCard(this, colour, 0.22);
    const auto contacts = StatisticsFigures::ofVessel(vm.contacts(), vm.selectedVesselID());
    auto *layout = registerHeader(this, u"person.2.fill"_s, colour, u"Ship's Contacts"_s,
        StatisticsFigures::countText(contacts.size(), u"contact"_s));
    if (contacts.isEmpty()) {
        layout->addWidget(emptyText(u"No contacts yet — open the Contacts tab to build your vessel's contact list."_s));
        return;
    }
    QList<ShipContact> emergency;
    int favourites = 0;
    for (const ShipContact &contact : contacts) {
        if (isEmergency(contact.role))
            emergency.append(contact);
        favourites += contact.isFavorite ? 1 : 0;
    }
    auto *line = new QHBoxLayout;
    line->setSpacing(14);
    auto *totals = new QVBoxLayout;
    totals->setSpacing(6);
    auto *countLine = new QHBoxLayout;
    countLine->setSpacing(6);
    countLine->addWidget(bigCount(contacts.size(), colour));
    countLine->addWidget(new ui::Label(u"Total"_s, Text::footnote, ColorRole::secondaryText));
    countLine->addStretch(1);
    totals->addLayout(countLine);
    if (!emergency.isEmpty())
        totals->addWidget(
            badge(u"sos.circle.fill"_s, u"%1 Emergency"_s.arg(LocaleFormat::count(emergency.size())), Tint::red), 0,
            Qt::AlignLeft);
    if (favourites > 0)
        totals->addWidget(
            badge(u"star.fill"_s, u"%1 Favourites"_s.arg(LocaleFormat::count(favourites)), Tint::yellow, 0.10), 0,
            Qt::AlignLeft);
    line->addLayout(totals);
    line->addWidget(verticalDivider(54));
    line->addWidget(chipGrid(StatisticsFigures::roleCounts(contacts), colour, 5), 1);
    if (!emergency.isEmpty()) {
        line->addWidget(verticalDivider(54));
        auto *list = new QVBoxLayout;
        list->setSpacing(4);
        list->addWidget(listHeading(u"EMERGENCY"_s));
        for (qsizetype i = 0; i < std::min<qsizetype>(3, emergency.size()); ++i) {
            auto *row = new QHBoxLayout;
            row->setSpacing(5);
            row->addWidget(new ui::SymbolLabel(u"sos.circle.fill"_s, 9, Tint::red));
            row->addWidget(new ui::ElidedLabel(emergency[i].displayName(), Text::footnote.medium()), 1);
            if (!emergency[i].phone.isEmpty())
                row->addWidget(plainLabel(emergency[i].phone, Text::caption, ColorRole::secondaryText));
            list->addLayout(row);
        }
        auto *host = new QWidget;
        host->setMinimumWidth(190);
        host->setLayout(list);
        line->addWidget(host);
    }
    layout->addLayout(line);
}
