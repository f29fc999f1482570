#pragma once

#include "features/task_library/CSVPreview.h"

#include "app/ui/Card.h"

// One row of the CSV import preview: a green tick for a row that becomes a task, a red cross for
// one that is skipped, the title with category and notes, the trigger chip, the intervals and the
// meter, all as written in the file.
class PreviewRowView : public ui::Card {
    Q_OBJECT
public:
    explicit PreviewRowView(CSVPreviewRow row, QWidget *parent = nullptr);

    const CSVPreviewRow &row() const { return m_row; }
    // Orange for "hours", purple for "both", blue for anything else.
    static ui::Tint triggerChipTint(const QString &triggerType);

private:
    CSVPreviewRow m_row;
};
