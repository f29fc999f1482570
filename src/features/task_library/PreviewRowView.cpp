#include "features/task_library/PreviewRowView.h"

#include "app/ShellStyle.h"
#include "features/task_library/TaskSheetStyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
namespace S = TaskSheetStyle;

QColor PreviewRowView::triggerChipColor(const QString &triggerType)
{
    const QString lower = triggerType.toLower();
    if (lower == u"hours"_s)
        return S::systemOrange();
    if (lower == u"both"_s)
        return S::systemPurple();
    return S::systemBlue();
}

PreviewRowView::PreviewRowView(CSVPreviewRow row, QWidget *parent) : QFrame(parent), m_row(std::move(row))
{
    setObjectName(u"previewRow"_s);
    setStyleSheet(u"#previewRow { background: %1; border: 0.5px solid %2; border-radius: 6px; }"_s.arg(
        m_row.valid ? u"transparent"_s : ShellStyle::css(S::withAlpha(S::systemRed(), 0.04)),
        ShellStyle::css(S::withAlpha(S::secondary(), 0.08))));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(8);

    layout->addWidget(m_row.valid ? ShellStyle::symbolLabel(u"checkmark.circle.fill"_s, 12, S::systemGreen(), this)
                                  : ShellStyle::symbolLabel(u"xmark.circle.fill"_s, 12, S::systemRed(), this));

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *title = S::label(m_row.title.isEmpty() ? u"(no title)"_s : m_row.title, 12, QFont::Medium,
        m_row.valid ? S::primary() : S::secondary(), this);
    title->setObjectName(u"title"_s);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // one line, cut at the row's width
    text->addWidget(title);
    auto *detail = new QHBoxLayout;
    detail->setSpacing(6);
    if (!m_row.category.isEmpty()) {
        auto *category = S::label(m_row.category, 10, QFont::Normal, S::secondary(), this);
        category->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        category->setMinimumWidth(0);
        detail->addWidget(category);
    }
    if (m_row.valid && !m_row.categoryKnown) {
        // The import files a task whose category it does not know under Other.
        auto *fallback = S::label(u"→ Other"_s, 10, QFont::Medium, S::systemOrange(), this);
        fallback->setObjectName(u"categoryFallback"_s);
        fallback->setToolTip(u"Not a known category: the task is imported under Other"_s);
        detail->addWidget(fallback);
    }
    if (!m_row.notes.isEmpty()) {
        QString notes = m_row.notes;
        notes.replace(u'\n', u' ');
        auto *notesLabel = S::label(u"· "_s + notes, 10, QFont::Normal, S::secondary(), this);
        notesLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        detail->addWidget(notesLabel, 1);
    }
    if (m_row.notes.isEmpty())
        detail->addStretch(1);
    text->addLayout(detail);
    layout->addLayout(text, 1);

    const QColor chipColor = triggerChipColor(m_row.triggerType);
    auto *chip
        = S::label(m_row.triggerType.isEmpty() ? u"date"_s : m_row.triggerType, 10, QFont::Medium, chipColor, this);
    chip->setObjectName(u"triggerChip"_s);
    chip->setStyleSheet(u"color: %1; background: %2; border-radius: 7px; padding: 2px 6px;"_s.arg(
        ShellStyle::css(chipColor), ShellStyle::css(S::withAlpha(chipColor, 0.1))));
    chip->setFixedHeight(QFontMetrics(chip->font()).height() + 4);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(chip);
    if (!m_row.recurringDays.isEmpty())
        layout->addWidget(S::label(u"↻"_s + m_row.recurringDays + u"d"_s, 10, QFont::Normal, S::secondary(), this));
    if (!m_row.recurringHours.isEmpty())
        layout->addWidget(S::label(u"↻"_s + m_row.recurringHours + u"h"_s, 10, QFont::Normal, S::secondary(), this));
    if (!m_row.hourSource.isEmpty())
        layout->addWidget(S::label(m_row.hourSource, 9, QFont::Normal, S::secondary(), this));
}
