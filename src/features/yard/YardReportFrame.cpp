/*
 * Builds a report dialog in two stages. The constructor makes the header and divider, plus a
 * scroll area and a body that are not yet joined; the sheet fills the body through items(), and
 * finish() then joins the parts. The frame holds plain pointers to widgets that the sheet owns, so
 * it can be a local variable that ends with the sheet's constructor.
 */
#include "features/yard/YardReportFrame.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;

YardReportFrame::YardReportFrame(
    QDialog *sheet, const QList<ui::Label *> &titles, int margin, int spacing, const std::function<void()> &onExport)
{
    m_column = new QVBoxLayout(sheet);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    for (ui::Label *line : titles)
        lines->addWidget(line);
    header->addLayout(lines, 1);
    // An empty std::function tests false; m_export then stays null, so a sheet without a callback
    // must not use exportButton().
    if (onExport) {
        m_export = new ui::PillButton(u"Export PDF"_s, ColorRole::text, ui::Fill::bordered, sheet);
        m_export->setSymbol(u"square.and.arrow.up"_s);
        QObject::connect(m_export, &QPushButton::clicked, sheet, onExport);
        header->addWidget(m_export);
    }
    auto *done = new ui::PillButton(u"Done"_s, ColorRole::accent, ui::Fill::plain, sheet);
    QObject::connect(done, &QPushButton::clicked, sheet, &QDialog::accept);
    header->addWidget(done);
    m_column->addLayout(header);
    m_column->addWidget(new ui::Divider(sheet));

    m_scroll = new QScrollArea(sheet);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget(m_scroll);
    m_items = new QVBoxLayout(m_body);
    m_items->setContentsMargins(margin, margin, margin, margin);
    m_items->setSpacing(spacing);
}

void YardReportFrame::finish()
{
    m_items->addStretch(1);
    // The scroll area takes ownership of the body here, once the layout inside it is complete.
    m_scroll->setWidget(m_body);
    m_column->addWidget(m_scroll, 1);
}
