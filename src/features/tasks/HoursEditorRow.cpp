#include "features/tasks/HoursEditorRow.h"

#include "app/ui/Card.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "model/LocaleFormat.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

HoursEditorRow::HoursEditorRow(QString icon, ui::Ink ink, QString labelText, QString subtitle, double current,
    std::function<void()> onCommit, QWidget *parent)
    : QWidget(parent), m_label(std::move(labelText))
{
    setObjectName(u"hoursEditorRow"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    auto *tile = new ui::Card(this);
    tile->setFixedSize(40, 40);
    tile->setFill(ink.withAlpha(0.12));
    tile->setOutline(std::nullopt);
    tile->setRadius(ui::Metrics::radiusCard);
    auto *tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(new ui::SymbolLabel(icon, 18, ink, tile));
    row->addWidget(tile);

    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(new ui::Label(m_label, Text::callout.medium(), ColorRole::text, this));
    names->addWidget(new ui::Label(subtitle, Text::footnote, ColorRole::secondaryText, this));
    row->addLayout(names);
    row->addStretch();

    auto *reading = new QWidget(this);
    // Room for a five-digit reading with its grouping and decimal ("12,345.6 hrs").
    reading->setFixedWidth(100);
    auto *readingLines = new QVBoxLayout(reading);
    readingLines->setContentsMargins(0, 0, 0, 0);
    readingLines->setSpacing(2);
    m_current = new ui::Label(currentText(current), Text::body.semibold(), ColorRole::text, reading);
    m_current->setObjectName(u"currentReading"_s);
    m_current->setAlignment(Qt::AlignRight);
    readingLines->addWidget(m_current);
    auto *caption = new ui::Label(u"current"_s, Text::caption, ColorRole::secondaryText, reading);
    caption->setAlignment(Qt::AlignRight);
    readingLines->addWidget(caption);
    row->addWidget(reading);

    m_input = new ui::NumberField(this);
    m_input->setBounds(0, std::nullopt);
    m_input->setObjectName(u"newValueField"_s);
    m_input->setPlaceholderText(u"New value"_s);
    m_input->setFixedWidth(90);
    row->addWidget(m_input);

    auto *set = new ui::PillButton(u"Set"_s, ColorRole::text, ui::Fill::bordered, this);
    set->setTextStyle(Text::footnote);
    set->setRadius(ui::Metrics::radiusBadge);
    set->setPadding(8, 3);
    m_set = set;
    m_set->setObjectName(u"setButton"_s);
    row->addWidget(m_set);

    m_onCommit = std::move(onCommit);
    // Return commits this row and goes no further: the sheet's default button must not close it.
    m_input->installEventFilter(this);
    connect(m_set, &QPushButton::clicked, this, [this] { m_onCommit(); });
    // "Set" is there to press once the field holds a reading to set.
    const auto refreshSet = [this] { m_set->setEnabled(m_input->value().has_value()); };
    connect(m_input, &QLineEdit::textChanged, this, refreshSet);
    refreshSet();
}

bool HoursEditorRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_onCommit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString HoursEditorRow::currentText(double current)
{
    return LocaleFormat::hours(current) + u" hrs"_s;
}

void HoursEditorRow::setCurrent(double current)
{
    m_current->setText(currentText(current));
}

QString HoursEditorRow::currentText() const
{
    return m_current->text();
}
