#include "features/tasks/HoursChip.h"

#include "app/ui/Label.h"
#include "model/LocaleFormat.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

struct ChipRow {
    const char *icon;
    const char *label;
    const char *colorName; // empty: meter blue
};
constexpr ChipRow chipRows[] = {
    {"engine.combustion", "Engine 1", ""},
    {"engine.combustion", "Engine 2", ""},
    {"engine.combustion", "Engine 3", ""},
    {"bolt.fill", "Gen 1", "orange"},
    {"bolt.circle.fill", "Gen 2", "purple"},
    {"arrow.left.arrow.right", "Hydraulic", "teal"},
};

} // namespace

HoursChip::HoursChip(QString icon, QString labelText, double value, ui::Ink ink, QWidget *parent)
    : QWidget(parent), m_label(std::move(labelText))
{
    setObjectName(u"hoursChip"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(7);
    row->addWidget(new ui::SymbolLabel(icon, 12, ink, this), 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(new ui::Label(m_label, Text::caption2.medium(), ColorRole::secondaryText, this));
    m_value = new ui::Label(valueText(value), Text::body.bold(), ColorRole::text, this);
    m_value->setObjectName(u"chipValue"_s);
    lines->addWidget(m_value);
    row->addLayout(lines);
}

QString HoursChip::valueText(double value)
{
    return LocaleFormat::hours(value);
}

QString HoursChip::valueText() const
{
    return m_value->text();
}

void HoursChip::setValue(double value)
{
    m_value->setText(valueText(value));
}

ChipDivider::ChipDivider(QWidget *parent) : QWidget(parent)
{
    setFixedSize(1, 28);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChipDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::withAlpha(ui::Theme::of(this).tint(ui::Tint::meterBlue), 0.15));
}

HoursChipStrip::HoursChipStrip(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(u"hoursChipStrip"_s);
    setFixedHeight(stripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(0);
    bool first = true;
    for (const ChipRow &chip : chipRows) {
        if (!first)
            row->addWidget(new ChipDivider(this), 0, Qt::AlignVCenter);
        first = false;
        const QString colorName = QString::fromUtf8(chip.colorName);
        auto *view = new HoursChip(QString::fromUtf8(chip.icon), QString::fromUtf8(chip.label), 0,
            colorName.isEmpty() ? ui::Ink(ui::Tint::meterBlue) : ui::Ink(ui::tintNamed(colorName)), this);
        m_chips.append(view);
        row->addWidget(view);
    }
    row->addStretch();
    auto *hint = new QWidget(this);
    m_hint = hint;
    hint->setObjectName(u"updateHoursHint"_s);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(12, 0, 12, 0);
    hintRow->setSpacing(5);
    hintRow->addWidget(new ui::SymbolLabel(u"pencil"_s, 11, ColorRole::secondaryText, hint));
    hintRow->addWidget(new ui::Label(u"Update hours"_s, Text::footnote.medium(), ColorRole::secondaryText, hint));
    row->addWidget(hint);
}

void HoursChipStrip::setReadings(const QList<double> &readings)
{
    for (qsizetype i = 0; i < m_chips.size() && i < readings.size(); ++i)
        m_chips[i]->setValue(readings[i]);
}

void HoursChipStrip::setEditable(bool editable)
{
    m_hint->setVisible(editable);
    setCursor(editable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
    setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

void HoursChipStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor blue = ui::Theme::of(this).tint(ui::Tint::meterBlue);
    painter.fillRect(rect(), ui::withAlpha(blue, 0.05));
    painter.fillRect(QRect(0, height() - 1, width(), 1), ui::withAlpha(blue, 0.12));
}
