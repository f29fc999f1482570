/*
 * Builds the widgets for one parsed CSV row, all in the constructor: status icon, then title over
 * a detail line, then the trigger chip, intervals and meter. The row data is kept and not changed
 * afterwards, so a different row needs a new view. Values the reader rejected go through one
 * helper lambda that colours them and explains them.
 */
#include "features/task_library/PreviewRowView.h"

#include "app/ui/Badge.h"
#include "app/ui/Label.h"
#include "model/Formatting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {
// One line of text that ends in "…" where the row cuts it.
class ElidedLabel : public ui::Label {
public:
    using ui::Label::Label;

protected:
    // Cuts the text at paint time against the current width, so a resize needs no new text and
    // text() still returns the full title.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect box = contentsRect();
        p.drawText(box, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }
};
} // namespace

ui::Tint PreviewRowView::triggerChipTint(const QString &triggerType)
{
    // Lower-cased here as well because callers may pass their own spelling: "Hours" and "hours"
    // both give orange.
    const QString lower = triggerType.toLower();
    if (lower == u"hours"_s)
        return Tint::orange;
    if (lower == u"both"_s)
        return Tint::purple;
    return Tint::blue;
}

// The argument is moved into m_row, so the body must read m_row and not row, which is left in a
// moved-from state.
PreviewRowView::PreviewRowView(CSVPreviewRow row, QWidget *parent) : ui::Card(parent), m_row(std::move(row))
{
    setObjectName(u"previewRow"_s);
    setFill(m_row.valid ? ui::Ink::fixed(Qt::transparent) : ui::Ink(Tint::red).withAlpha(0.04));
    setOutline(ui::Ink(ColorRole::secondaryText).withAlpha(0.08));
    setRadius(ui::Metrics::radiusControl);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(8);

    layout->addWidget(m_row.valid ? new ui::SymbolLabel(u"checkmark.circle.fill"_s, 12, Tint::green, this)
                                  : new ui::SymbolLabel(u"xmark.circle.fill"_s, 12, Tint::red, this));

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *title = new ElidedLabel(m_row.title.isEmpty() ? u"(no title)"_s : m_row.title, Text::subheadline.medium(),
        m_row.valid ? ColorRole::text : ColorRole::secondaryText, this);
    title->setObjectName(u"title"_s);
    // Ignored makes the layout disregard the title's natural width; otherwise a long title would
    // push the row wider instead of being cut.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // one line, cut at the row's width
    text->addWidget(title);
    // A value the import could not read stands in red, as written, with why it is left out.
    const auto value = [this](QBoxLayout *into, const QString &text, TaskCSVColumn column) {
        // The column serves only to look up whether the value was rejected; the text arrives
        // finished, with any sign or unit already added.
        const bool unreadable = m_row.isUnreadable(column);
        auto *label = new ui::Label(
            text, Text::caption, unreadable ? ui::Ink(Tint::red) : ui::Ink(ColorRole::secondaryText), this);
        if (unreadable) {
            label->setObjectName(u"unreadable"_s);
            label->setToolTip(u"Could not be read: the task is imported without it"_s);
        }
        into->addWidget(label);
    };
    auto *detail = new QHBoxLayout;
    detail->setSpacing(6);
    if (!m_row.category.isEmpty()) {
        auto *category = new ui::Label(m_row.category, Text::caption, ColorRole::secondaryText, this);
        // Maximum stops the category from growing past its text, which leaves the spare width to
        // the notes.
        category->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        category->setMinimumWidth(0);
        detail->addWidget(category);
    }
    // A skipped row gets no fallback note, since no task is made that could go to Other.
    if (m_row.valid && !m_row.categoryKnown) {
        // The import files a task whose category it does not know under Other.
        auto *fallback = new ui::Label(u"→ Other"_s, Text::caption.medium(), Tint::orange, this);
        fallback->setObjectName(u"categoryFallback"_s);
        fallback->setToolTip(u"Not a known category: the task is imported under Other"_s);
        detail->addWidget(fallback);
    }
    // The due date the file gives, as the user reads dates.
    if (!m_row.dueDate.isEmpty())
        value(detail, m_row.dueDay ? QLocale().toString(*m_row.dueDay, Formatting::mediumDateFormat(QLocale())) : m_row.dueDate,
            TaskCSVColumn::dueDate);
    if (!m_row.notes.isEmpty()) {
        QString notes = m_row.notes;
        // Line breaks become spaces to keep the row one line high: notes of two lines, "a" and
        // "b", show as "· a b".
        notes.replace(u'\n', u' ');
        auto *notesLabel = new ui::Label(u"· "_s + notes, Text::caption, ColorRole::secondaryText, this);
        notesLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        detail->addWidget(notesLabel, 1);
    }
    // With notes, their label takes the spare width through its stretch of 1. Without them this
    // stretch does so, keeping the category and date at the left.
    if (m_row.notes.isEmpty())
        detail->addStretch(1);
    text->addLayout(detail);
    layout->addLayout(text, 1);

    // An empty trigger is worded "date", and its tint is blue as well, because the tint function
    // gives blue to anything but "hours" and "both".
    auto *chip = new ui::Badge(
        m_row.triggerType.isEmpty() ? u"date"_s : m_row.triggerType, triggerChipTint(m_row.triggerType), this);
    chip->setObjectName(u"triggerChip"_s);
    chip->setTextStyle(Text::caption.medium());
    chip->setWash(0.1);
    chip->setPadding(6, 2);
    chip->setRadius(7);
    layout->addWidget(chip);
    // The sign and unit are put around the cell's raw text, so "30" shows as "↻30d" and an
    // unreadable value keeps its spelling.
    if (!m_row.recurringDays.isEmpty())
        value(layout, u"↻"_s + m_row.recurringDays + u"d"_s, TaskCSVColumn::recurringDays);
    if (!m_row.recurringHours.isEmpty())
        value(layout, u"↻"_s + m_row.recurringHours + u"h"_s, TaskCSVColumn::recurringHours);
    if (m_row.isUnreadable(TaskCSVColumn::dueAtHours))
        value(layout, u"@"_s + m_row.dueAtHours + u"h"_s, TaskCSVColumn::dueAtHours);
    if (!m_row.hourSource.isEmpty())
        layout->addWidget(new ui::Label(m_row.hourSource, Text::caption2, ColorRole::secondaryText, this));
}
