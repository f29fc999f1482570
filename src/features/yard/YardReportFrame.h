#pragma once

#include <QList>

#include <functional>

class QDialog;
class QScrollArea;
class QVBoxLayout;
class QWidget;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The frame the yard's report sheets share: their title lines beside "Export PDF" (for a report
// that exports) and "Done", a divider, and a scrolling body that the sheet fills in. Call
// finish() once the body is filled: it ends the body with a stretch and puts it in the scroll area.
class YardReportFrame {
public:
    // The body's items sit `margin` points from its edges and `spacing` points apart; without
    // `onExport` the sheet has no export button.
    YardReportFrame(QDialog *sheet, const QList<ui::Label *> &titles, int margin, int spacing,
        const std::function<void()> &onExport = {});

    QWidget *body() const { return m_body; }
    QVBoxLayout *items() const { return m_items; }
    ui::PillButton *exportButton() const { return m_export; }
    void finish();

private:
    QVBoxLayout *m_column;
    QScrollArea *m_scroll;
    QWidget *m_body;
    QVBoxLayout *m_items;
    ui::PillButton *m_export = nullptr;
};
