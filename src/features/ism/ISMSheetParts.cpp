/*
 * Makes the parts from which the ISM sheets are put together: the crew name menu, the buttons, the
 * title row and a scrolling form with a footer. A FormBody is used in a fixed order: construct it,
 * add the rows, then call finish, which places the form and the footer in the sheet's layout. The
 * cancel and close buttons both reject the dialog, while the click of the confirm button is left
 * for the caller to connect.
 */
#include "features/ism/ISMSheetParts.h"

#include "app/ui/Divider.h"
#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "features/ism/ISMValues.h"
#include "store/AppViewModel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ISMSheetParts {

// The menu keeps a reference to vm and a plain pointer to the field, so both must live for as long
// as the menu can be opened.
QToolButton *crewNameMenu(AppViewModel &vm, QLineEdit *completedBy, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(u"crewNameMenu"_s);
    button->setIcon(ui::symbolIcon(u"chevron.down.circle"_s, ui::ColorRole::accent));
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFixedWidth(22);
    button->setToolTip(vm.crewMembers().isEmpty() ? u"Type a name to the left"_s
                                                   : u"Pick from crew library or type above"_s);
    auto *menu = new QMenu(button);
    // Built when opened, so that the crew of the moment is offered.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&vm, menu, completedBy] {
        // The menu owns its actions, so clearing deletes those of the last opening along with
        // their connections; otherwise the names would pile up.
        menu->clear();
        // The name is typed into its field, which takes the cursor with its text chosen.
        const QPointer<QLineEdit> field(completedBy);
        // This action is tied to the menu and not to the field, so the field may be gone when it
        // runs; hence the guarded pointer.
        menu->addAction(u"Type a name…"_s, menu, [field] {
            if (!field)
                return;
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        });
        const QList<CrewMember> crew = ISMValues::vesselCrew(vm.crewMembers(), vm.selectedVesselID());
        // Without crew for the selected vessel the menu holds just the typing entry, with no
        // separator below it.
        if (crew.isEmpty())
            return;
        menu->addSeparator();
        for (const CrewMember &member : crew) {
            const QString name = member.fullName();
            // The field is the context of this connection, so Qt drops it together with the field
            // and no guard is needed. The chosen name replaces whatever was typed.
            QObject::connect(menu->addAction(name), &QAction::triggered, completedBy,
                [completedBy, name] { completedBy->setText(name); });
        }
    });
    // setMenu does not take ownership; the menu goes with the button because it was created as its
    // child.
    button->setMenu(menu);
    return button;
}

ui::PillButton *confirmButton(const QString &title, const QString &symbol, QWidget *parent)
{
    auto *button = new ui::PillButton(title, ui::ColorRole::accent, ui::Fill::solid, parent);
    // The object name is the same whatever the title, so the button can be found by it in any
    // sheet that uses it.
    button->setObjectName(u"saveButton"_s);
    button->setSymbol(symbol, 12);
    button->setTextStyle(ui::Text::body.medium());
    button->setRadius(ui::Metrics::radiusBadge);
    button->setPadding(10, 5);
    // As the default button of its dialog it is pressed by Enter.
    button->setDefault(true);
    return button;
}

// The returned row has no parent yet, so the caller must add it to a layout of the sheet. The
// stretch keeps Cancel at the left edge and the confirm button at the right.
QHBoxLayout *footer(QDialog *sheet, ui::PillButton *confirm, int margin)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(margin, margin, margin, margin);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ui::ColorRole::text, ui::Fill::bordered, sheet);
    cancel->setObjectName(u"cancelButton"_s);
    cancel->setTextStyle(ui::Text::body);
    cancel->setRadius(ui::Metrics::radiusBadge);
    cancel->setPadding(10, 5);
    QObject::connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    row->addWidget(cancel);
    row->addStretch(1);
    row->addWidget(confirm);
    return row;
}

ui::SymbolButton *closeButton(QDialog *sheet, int size)
{
    auto *button = new ui::SymbolButton(u"xmark.circle.fill"_s, size, ui::ColorRole::placeholder, sheet);
    button->setObjectName(u"closeButton"_s);
    button->setToolTip(u"Close"_s);
    // Rejects just as Cancel does, so a sheet has one way of being dismissed to handle.
    QObject::connect(button, &QAbstractButton::clicked, sheet, &QDialog::reject);
    return button;
}

void addFormTitle(QDialog *sheet, QVBoxLayout *outer, const QString &symbol, const QString &title, const QString &aside)
{
    auto *header = new QHBoxLayout;
    header->setContentsMargins(18, 18, 18, 18);
    header->addWidget(new ui::SymbolLabel(symbol, 15, ui::ColorRole::accentText, sheet));
    header->addWidget(new ui::Label(title, ui::Text::headline, ui::ColorRole::text, sheet));
    if (!aside.isEmpty())
        header->addWidget(new ui::Label(aside, ui::Text::body, ui::ColorRole::secondaryText, sheet));
    // Pushes the close button to the right edge, with or without the aside.
    header->addStretch(1);
    header->addWidget(closeButton(sheet, 16));
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(sheet));
}

// Prepares the scroll area and the form inside it, but places neither in the sheet; that happens
// in finish. Rows can also be added straight to form.
FormBody::FormBody(QDialog *sheet, int margin, int spacing)
    : m_sheet(sheet), m_scroll(new QScrollArea(sheet)), m_margin(margin)
{
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The form is resized with the viewport, so scrolling is offered only downwards.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content = new QWidget(m_scroll);
    form = new QVBoxLayout(content);
    form->setContentsMargins(margin, margin, margin, margin);
    form->setSpacing(spacing);
}

// Appends a row below those already there. Rows must be added before finish, or they would land
// under its closing stretch.
ui::FormRow *FormBody::addRow(const QString &caption, QList<QWidget *> controls, int labelWidth) const
{
    auto *row = new ui::FormRow(caption, std::move(controls), content);
    row->setLabelWidth(labelWidth);
    row->setControlsStretched(true);
    form->addWidget(row);
    return row;
}

// To be called once, after the last row.
void FormBody::finish(QVBoxLayout *outer, ui::PillButton *confirm) const
{
    // Gathers the spare height below the rows, so that a short form stays at the top.
    form->addStretch(1);
    m_scroll->setWidget(content);
    // The stretch factor gives the scroll area all the spare height, which keeps the footer at the
    // bottom edge while the form scrolls above it.
    outer->addWidget(m_scroll, 1);
    outer->addWidget(new ui::Divider(m_sheet));
    outer->addLayout(footer(m_sheet, confirm, m_margin));
}

} // namespace ISMSheetParts
