#pragma once

#include "model/CrewMember.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class AppViewModel;
class QCheckBox;
class QDialog;
class QMessageBox;
class QScrollArea;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The crew member detail beside the crew list: a header with the avatar and the actions, one card
// per filled profile section (personal numbers masked), the certificates and the notes. It shows
// the member as the store holds it now, looked up by id whenever the crew collection changes, so
// edits saved in its sheets appear at once; a member no longer stored shows as it was given. An
// edit of the member draws again only the cards whose content it changed: the others keep their
// widgets, and so their layout, their paint and the scroll position.
class CrewDetailView : public QWidget {
    Q_OBJECT
public:
    CrewDetailView(AppViewModel &vm, const CrewMember &member, QWidget *parent = nullptr);
    ~CrewDetailView() override;

    QUuid memberID() const { return m_member.id; }
    void setMember(const CrewMember &member);
    // The member as stored now, else the copy given.
    CrewMember liveMember() const;

    void presentEdit();
    void presentAddCert();
    void presentCertDetail(const CrewCertification &cert);
    void requestDelete(const CrewCertification &cert);
    // "View Document": the stored file, else embedded bytes written to the run's private folder.
    void openDocument(const CrewCertification &cert);
    void setShowArchived(bool show);
    bool showsArchived() const { return m_showArchived; }

    // The titles of the cards shown, top to bottom ("Contact Information", ..., "Notes").
    QStringList cardTitles() const;
    // The certificate rows shown, top to bottom, by display name.
    QStringList certificateRows() const;
    // The context menu entries of a certificate row.
    QStringList certificateMenu(const QUuid &certID) const;
    void triggerCertificateMenu(const QUuid &certID, const QString &entry);

    ui::PillButton *editButton() const { return m_edit; }
    ui::PillButton *addCertButton() const { return m_addCert; }
    QWidget *addCertInline() const { return m_addInline; }
    QCheckBox *archivedSwitch() const { return m_archivedSwitch; }
    QDialog *sheet() const { return m_sheet; }
    QMessageBox *deleteConfirmation() const { return m_confirm; }
    QWidget *content() const { return m_content; }

    // "Delete certification?" message for a certificate of a member.
    static QString deleteMessage(const CrewCertification &cert, const CrewMember &member);

private:
    struct Drawn;

    // The whole page afresh: another member, or what every card reads (the member's rights).
    void rebuild();
    // The cards whose content changed since they were drawn; the others keep their widgets.
    void redraw();
    QWidget *buildHeader(const CrewMember &member);
    QWidget *buildCertificates(const CrewMember &member);
    void openSheet(QDialog *sheet);

    AppViewModel &m_vm;
    CrewMember m_member;
    std::optional<CrewMember> m_drawn;
    bool m_showArchived = false;
    QScrollArea *m_scroll;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    std::vector<Drawn> m_cards; // top to bottom
    ui::PillButton *m_edit = nullptr;
    ui::PillButton *m_addCert = nullptr;
    QWidget *m_addInline = nullptr;
    QCheckBox *m_archivedSwitch = nullptr;
    QList<std::pair<QUuid, QWidget *>> m_certRows;
    QPointer<QDialog> m_sheet;
    QPointer<QMessageBox> m_confirm;
};
