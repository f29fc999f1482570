#include "features/tasks/HoursEditorRow.h"

#include "features/tasks/TaskListStyle.h"
#include "platform/gui/Symbols.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace TaskListStyle;

HoursEditorRow::HoursEditorRow(QString icon, QColor color, QString labelText, QString subtitle, double current,
    std::function<void()> onCommit, QWidget *parent)
    : QWidget(parent), m_label(std::move(labelText))
{
    setObjectName(u"hoursEditorRow"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    auto *tile = new QLabel(this);
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(Symbols::pixmap(icon, 18, color, devicePixelRatioF()));
    tile->setStyleSheet(u"background: %1; border-radius: 8px;"_s.arg(css(withAlpha(color, 0.12))));
    row->addWidget(tile);

    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(TaskListStyle::label(m_label, 14, QFont::Medium, palette().color(QPalette::WindowText), this));
    names->addWidget(TaskListStyle::label(subtitle, 11, QFont::Normal, secondary(palette()), this));
    row->addLayout(names);
    row->addStretch();

    auto *reading = new QWidget(this);
    reading->setFixedWidth(80);
    auto *readingLines = new QVBoxLayout(reading);
    readingLines->setContentsMargins(0, 0, 0, 0);
    readingLines->setSpacing(2);
    m_current = TaskListStyle::label(
        currentText(current), 13, QFont::DemiBold, palette().color(QPalette::WindowText), reading);
    m_current->setObjectName(u"currentReading"_s);
    m_current->setAlignment(Qt::AlignRight);
    readingLines->addWidget(m_current);
    QLabel *caption = TaskListStyle::label(u"current"_s, 10, QFont::Normal, secondary(palette()), reading);
    caption->setAlignment(Qt::AlignRight);
    readingLines->addWidget(caption);
    row->addWidget(reading);

    m_input = new QLineEdit(this);
    m_input->setObjectName(u"newValueField"_s);
    m_input->setPlaceholderText(u"New value"_s);
    m_input->setFixedWidth(90);
    row->addWidget(m_input);

    m_set = new QPushButton(u"Set"_s, this);
    m_set->setObjectName(u"setButton"_s);
    m_set->setAutoDefault(false);
    m_set->setFont(TaskListStyle::font(11));
    m_set->setStyleSheet(u"QPushButton { padding: 2px 8px; min-width: 0; }"_s);
    m_set->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_set);

    m_onCommit = std::move(onCommit);
    // Return commits this row and goes no further: the sheet's default button must not close it.
    m_input->installEventFilter(this);
    connect(m_set, &QPushButton::clicked, this, [this] { m_onCommit(); });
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
    return QString::asprintf("%.1f hrs", current);
}

void HoursEditorRow::setCurrent(double current)
{
    m_current->setText(currentText(current));
}

QString HoursEditorRow::currentText() const
{
    return m_current->text();
}
