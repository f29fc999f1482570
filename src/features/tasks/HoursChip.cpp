#include "features/tasks/HoursChip.h"

#include "features/tasks/TaskListStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace TaskListStyle;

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

HoursChip::HoursChip(QString icon, QString labelText, double value, QColor color, QWidget *parent)
    : QWidget(parent), m_label(std::move(labelText))
{
    setObjectName(u"hoursChip"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(7);
    row->addWidget(symbolLabel(icon, 12, color, this), 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(TaskListStyle::label(m_label, 9, QFont::Medium, secondary(palette()), this));
    m_value = TaskListStyle::label(valueText(value), 13, QFont::Bold, palette().color(QPalette::WindowText), this);
    m_value->setObjectName(u"chipValue"_s);
    lines->addWidget(m_value);
    row->addLayout(lines);
}

QString HoursChip::valueText(double value)
{
    return QString::asprintf("%.0f", value);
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
    painter.fillRect(rect(), meterBlue(0.15));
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
            colorName.isEmpty() ? meterBlue() : named(colorName), this);
        m_chips.append(view);
        row->addWidget(view);
    }
    row->addStretch();
    auto *hint = new QWidget(this);
    hint->setObjectName(u"updateHoursHint"_s);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(12, 0, 12, 0);
    hintRow->setSpacing(5);
    hintRow->addWidget(symbolLabel(u"pencil"_s, 11, secondary(palette()), hint));
    hintRow->addWidget(TaskListStyle::label(u"Update hours"_s, 11, QFont::Medium, secondary(palette()), hint));
    row->addWidget(hint);
}

void HoursChipStrip::setReadings(const QList<double> &readings)
{
    for (qsizetype i = 0; i < m_chips.size() && i < readings.size(); ++i)
        m_chips[i]->setValue(readings[i]);
}

void HoursChipStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), meterBlue(0.05));
    painter.fillRect(QRect(0, height() - 1, width(), 1), meterBlue(0.12));
}
