#pragma once

#include "model/GuestProfile.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class AppViewModel;
struct GuestCard;
class QCheckBox;
class QDialog;
class QMenu;
class QMessageBox;
class QScrollArea;
class QVBoxLayout;
namespace ui {
class PillButton;
} // namespace ui

// One guest in the right-hand pane: photo or initials, name, VIP badge, party group and contact
// lines, the Export PDF, Edit and Delete buttons, the severe-allergy banner and the cards
// (documents, identity, preferences, medical, notes). The header and the preference cards show
// the guest as the list handed it over; the documents card, the document sheets and the export
// follow the store's copy, so a document added in a sheet shows at once. New data for the guest
// draws again only the parts whose content it changed: the others keep their widgets, and so
// their layout and paint.
class GuestDetailView : public QWidget {
    Q_OBJECT
public:
    GuestDetailView(AppViewModel &vm, const GuestProfile &guest, std::function<void()> onEdit,
        std::function<void()> onDelete, QWidget *parent = nullptr);
    ~GuestDetailView() override;

    QUuid guestID() const { return m_guest.id; }
    const GuestProfile &guest() const { return m_guest; }
    // The store's copy of the guest, else the guest as handed over.
    GuestProfile currentGuest() const;
    // New data for the same guest: the pane is drawn again and keeps its state.
    void setGuest(const GuestProfile &guest);

    // The vessel named in the PDF: the guest's own, else the selected one, else "Vessel".
    QString vesselName() const;
    void exportPDF();
    void confirmDelete();
    QMessageBox *deleteConfirmation() const { return m_confirm; }

    // The documents card.
    bool showsArchivedDocuments() const { return m_showArchived; }
    void setShowArchivedDocuments(bool on);
    QList<GuestDocument> shownDocuments() const;
    void presentAddDocument();
    void presentEditDocument(const GuestDocument &document);
    void presentDocument(const GuestDocument &document);
    void requestDeleteDocument(const GuestDocument &document);
    // The context menu of a document row, with the items the member may use; none when empty.
    QMenu *documentMenu(const GuestDocument &document, QWidget *parent);
    QMessageBox *documentDeleteAlert() const { return m_docAlert; }
    QDialog *documentSheet() const { return m_sheet; }
    ui::PillButton *addDocumentButton() const { return m_addDocument; }
    QCheckBox *archivedSwitch() const { return m_archivedSwitch; }

private:
    struct Drawn;

    // The whole pane afresh: another guest, or the member's rights, which every part reads.
    void rebuild();
    // The parts whose content changed since they were drawn; the others keep their widgets.
    void redraw();
    QWidget *buildHeader(QWidget *parent, const std::optional<QByteArray> &photo);
    QWidget *buildBanner(QWidget *parent);
    QWidget *buildCard(const GuestCard &card, QWidget *parent);
    void buildDocuments(QWidget *parent, QVBoxLayout *card);
    void openSheet(QDialog *sheet);

    AppViewModel &m_vm;
    GuestProfile m_guest;
    std::function<void()> m_onEdit;
    std::function<void()> m_onDelete;
    bool m_showArchived = false;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    std::vector<Drawn> m_parts; // top to bottom
    ui::PillButton *m_addDocument = nullptr;
    QCheckBox *m_archivedSwitch = nullptr;
    QPointer<QMessageBox> m_confirm;
    QPointer<QMessageBox> m_docAlert;
    QPointer<QDialog> m_sheet;
};
