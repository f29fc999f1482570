#pragma once

#include "model/ShipsLogEntry.h"

#include <QDialog>
#include <QPointer>

class AppViewModel;
class QPlainTextEdit;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// One passage: its facts on the left (read only), its trip journal on the right, and the ways to
// edit, export or delete it. It shows the passage as the store holds it now, so an edit saved in
// the entry form and the journal's notes never undo each other: each writes only its own fields
// onto the stored passage.
class ShipsLogDetailView : public QDialog {
    Q_OBJECT
public:
    ShipsLogDetailView(AppViewModel &vm, const ShipsLogEntry &entry, QWidget *parent = nullptr);

    // The passage as last read from the store (as opened when it has since been deleted).
    const ShipsLogEntry &entry() const { return m_entry; }

    // The captain, then each named roster member once, as stored.
    static QStringList authorCandidates(const ShipsLogEntry &entry);
    // The nine fact cells: label and value, in order.
    static QList<QPair<QString, QString>> facts(const ShipsLogEntry &entry);

    // The journal: a note of the composed text (nothing when it is blank), and a note's removal.
    void setComposedText(const QString &text);
    void setComposedCategory(TripLogCategory category);
    void setComposedAuthor(const QString &author);
    QString composedAuthor() const { return m_author; }
    void addJournalEntry();
    void deleteJournalEntry(const QUuid &noteID);
    void deleteEntry();
    // Opens the entry form over the sheet.
    QDialog *editEntry();

    ui::PillButton *editButton() const { return m_edit; }
    ui::PillButton *deleteButton() const { return m_delete; }
    QWidget *composeArea() const { return m_compose; }
    ui::PillButton *addButton() const { return m_add; }

private:
    void reload();
    void rebuildFacts();
    void rebuildJournal();
    void refreshAuthorLabel();
    void writeJournal();

    AppViewModel &m_vm;
    ShipsLogEntry m_entry;
    QList<TripLogEntry> m_journal;
    TripLogCategory m_category = TripLogCategory::observation;
    QString m_author;
    bool m_canEdit;

    ui::Label *m_route;
    ui::Label *m_when;
    QVBoxLayout *m_factsColumn;
    QWidget *m_facts = nullptr;
    ui::Label *m_count;
    QVBoxLayout *m_notes;
    QWidget *m_compose;
    ui::PillButton *m_categoryButton;
    ui::PillButton *m_authorButton;
    QPlainTextEdit *m_text;
    ui::PillButton *m_add;
    ui::PillButton *m_edit;
    ui::PillButton *m_delete;
    QPointer<QDialog> m_form;
};
