/*
 * Edits a list of names through one row of widgets per entry, with m_participants as the single
 * source. Typing or picking a name writes into the list in place, while adding, removing or
 * replacing the list discards the rows and builds new ones. Row handlers capture their index,
 * which is right only until the list shifts, so a change of length has to be followed by rebuild.
 */
#include "app/widgets/ParticipantsEditor.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

ParticipantsEditor::ParticipantsEditor(QStringList participants, QStringList crewOptions, QWidget *parent)
    : QWidget(parent), m_participants(std::move(participants)), m_crewOptions(std::move(crewOptions))
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto *rowsHost = new QWidget(this);
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    col->addWidget(rowsHost);
    auto *add = new ui::PillButton(u"Add participant"_s, ui::ColorRole::accentText, ui::Fill::plain, this);
    add->setSymbol(u"plus.circle"_s, 12);
    add->setTextStyle(ui::Text::body);
    add->setPadding(0, 2);
    connect(add, &QPushButton::clicked, this, &ParticipantsEditor::addParticipant);
    col->addSpacing(2);
    col->addWidget(add, 0, Qt::AlignLeft);
    rebuild();
}

// Replaces the list without emitting participantsChanged; only edits made through the row
// operations announce themselves.
void ParticipantsEditor::setParticipants(const QStringList &participants)
{
    m_participants = participants;
    rebuild();
}

QString ParticipantsEditor::textAt(qsizetype index) const
{
    return index >= 0 && index < m_participants.size() ? m_participants[index] : QString();
}

// Does not rebuild, so the field being typed in keeps its focus and cursor.
void ParticipantsEditor::writeAt(qsizetype index, const QString &text)
{
    if (index < 0 || index >= m_participants.size())
        return;
    m_participants[index] = text;
    changed();
}

// Later entries move down: removing index 0 of A, B, C leaves B at 0, while its old row still
// captured 1. Rebuilding last also picks up whatever a listener did to the list.
void ParticipantsEditor::removeAt(qsizetype index)
{
    if (index < 0 || index >= m_participants.size())
        return;
    m_participants.removeAt(index);
    changed();
    rebuild();
}

// The new entry is an empty string, and listeners receive it in the list before a name is typed.
void ParticipantsEditor::addParticipant()
{
    m_participants.append(QString());
    changed();
    rebuild();
}

void ParticipantsEditor::changed()
{
    emit participantsChanged(m_participants);
}

void ParticipantsEditor::rebuild()
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        // The widget may be the sender of the signal being handled, for instance when a listener
        // answers an edit with setParticipants, so its deletion waits for the event loop. Deleting
        // the layout item does not delete the widget.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (m_participants.isEmpty()) {
        // Created without a parent; addWidget gives it to the widget that holds m_rows. The same
        // goes for the rows below.
        auto *empty = new ui::Label(u"No participants added yet"_s, ui::Text::footnote, ui::ColorRole::secondaryText);
        empty->setContentsMargins(0, 4, 0, 4);
        m_rows->addWidget(empty);
        return;
    }
    for (qsizetype i = 0; i < m_participants.size(); ++i) {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        auto *field = new QLineEdit(textAt(i), row);
        field->setPlaceholderText(u"Name or role"_s);
        // textEdited reports typing but not setText, so showing a picked crew name in the field
        // does not write it a second time.
        connect(field, &QLineEdit::textEdited, this, [this, i](const QString &t) { writeAt(i, t); });
        h->addWidget(field, 1);

        auto *picker = new ui::SymbolButton(u"person.crop.circle.badge.plus"_s, 14, ui::ColorRole::accentText, row);
        picker->setPopupMode(QToolButton::InstantPopup);
        picker->setFixedWidth(24);
        picker->setToolTip(u"Pick a crew member"_s);
        // setMenu does not take ownership, so the button is made the menu's parent and both go
        // with the row.
        auto *menu = new QMenu(picker);
        if (m_crewOptions.isEmpty()) {
            menu->addAction(u"No crew on file"_s)->setEnabled(false);
        } else {
            for (const QString &name : m_crewOptions) {
                connect(menu->addAction(name), &QAction::triggered, this, [this, i, name, field] {
                    writeAt(i, name);
                    // Reads the entry back instead of using `name`, so the field shows what the
                    // list holds after the listeners ran.
                    field->setText(textAt(i));
                });
            }
        }
        picker->setMenu(menu);
        h->addWidget(picker);

        auto *remove = new ui::SymbolButton(u"minus.circle.fill"_s, 14, ui::ColorRole::secondaryText, row);
        remove->setFixedWidth(22);
        remove->setToolTip(u"Remove"_s);
        // Removing rebuilds the rows, so defer it past this button's own click handling.
        connect(remove, &QToolButton::clicked, this, [this, i] {
            QMetaObject::invokeMethod(
                this, [this, i] { removeAt(i); }, Qt::QueuedConnection);
        });
        h->addWidget(remove);
        m_rows->addWidget(row);
    }
}
