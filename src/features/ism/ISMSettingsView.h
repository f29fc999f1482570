#pragma once

#include "model/ISMCheckDefinition.h"

#include <QPointer>
#include <QWidget>

class AppViewModel;
class ISMCheckLibrary;
class QCheckBox;
class QDialog;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
class SearchField;
} // namespace ui

// The check-schedule manager: the library's checks by category with their frequency, five counts,
// a search and a "Show Disabled" switch, and per check edit, disable (built-in), delete (custom)
// and re-enable, each offered by the member's rights. The library is a few dozen checks, so its
// rows are widgets rebuilt whenever it changes.
class ISMSettingsView : public QWidget {
    Q_OBJECT
public:
    ISMSettingsView(AppViewModel &vm, ISMCheckLibrary &library, QWidget *parent = nullptr);

    void setShowDisabled(bool show);
    void setSearchText(const QString &text);
    // The editor for a new check (none) or for one; needs the add or edit right.
    void openEditor(std::optional<ISMCheckDefinition> editing);

    QDialog *shownSheet() const { return m_sheet; }
    ui::PillButton *addButton() const { return m_add; }
    QWidget *listPage() const { return m_list; }
    // The five counts as shown: total, active, disabled, custom, on demand.
    QList<int> counts() const;

private:
    void refresh();
    void refreshRights();
    QWidget *row(const ISMCheckDefinition &check);

    AppViewModel &m_vm;
    ISMCheckLibrary &m_library;
    bool m_showDisabled = false;
    QString m_search;
    ui::SearchField *m_searchField;
    QCheckBox *m_showDisabledBox;
    ui::PillButton *m_add;
    QList<ui::Label *> m_countLabels;
    QWidget *m_list;
    QVBoxLayout *m_listColumn;
    QPointer<QDialog> m_sheet;
};
