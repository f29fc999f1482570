#pragma once

#include "features/vessels/ProfileForms.h"
#include "model/VesselProfile.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <optional>

class AppViewModel;
class HourMetersSection;
class OperatingHistorySection;
class QHBoxLayout;
class QListWidget;
class QStackedWidget;
namespace ui {
class Label;
class PillButton;
class SymbolLabel;
} // namespace ui

// The picture in the profile's photo card: the photo cropped to fill the frame, or a placeholder.
class VesselPhotoFrame : public QWidget {
    Q_OBJECT
public:
    explicit VesselPhotoFrame(QWidget *parent = nullptr);
    void setPhoto(std::optional<QImage> photo);
    bool hasPhoto() const { return m_photo.has_value(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QImage> m_photo;
};

// The selected vessel's profile: a sidebar of sections beside the chosen one, under the vessel's
// photo. The text sections, the operating history and the photo edit a working copy of the stored
// profile; "Save changes" (shown while there are unsaved edits, to those who may change vessels)
// writes what was changed in it onto the profile as stored then. Without unsaved edits the screen
// follows the stored profile. A change of the selected vessel loads its profile and drops unsaved
// edits. The hour
// meters apply at once and keep no working copy. The Export menu writes the working copy.
class VesselSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit VesselSettingsView(AppViewModel &store, QWidget *parent = nullptr);

    const VesselProfile &profile() const { return m_profile; }
    bool isDirty() const { return m_dirty; }
    ProfileSection selectedSection() const { return m_section; }
    void selectSection(ProfileSection section);
    // The sections' pages are built when first chosen or asked for.
    ProfileForm *form(ProfileSection section);
    HourMetersSection *hourMeters();
    OperatingHistorySection *history();
    ui::PillButton *saveButton() const { return m_save; }
    ui::PillButton *exportButton() const { return m_export; }
    ui::PillButton *photoButton() const { return m_photoButton; }
    ui::PillButton *removePhotoButton() const { return m_removePhoto; }
    VesselPhotoFrame *photoFrame() const { return m_photoFrame; }

    // The photo the card shows: the one chosen and not yet saved, else the stored file.
    std::optional<QImage> currentPhoto() const;
    // Takes the picture in `path` as the vessel's photo; false (nothing changes) when it is none.
    bool choosePhotoFile(const QString &path);
    void removePhoto();
    void save();
    void exportCSV();
    void exportExcelCSV();
    void exportPDF();

private:
    void load();
    void setDirty(bool dirty);
    void refreshHeader();
    void refreshPhoto();
    void pickPhoto();
    QWidget *buildPhotoCard();
    QWidget *page(ProfileSection section);

    AppViewModel &m_store;
    VesselProfile m_profile;
    // The profile as this screen last read it from the store: what its changes are told from.
    VesselProfile m_loaded;
    bool m_dirty = false;
    ProfileSection m_section = ProfileSection::registration;
    ui::Label *m_name = nullptr;
    ui::PillButton *m_export = nullptr;
    ui::Label *m_sidebarName = nullptr;
    QListWidget *m_sections = nullptr;
    VesselPhotoFrame *m_photoFrame = nullptr;
    QHBoxLayout *m_photoRow = nullptr;
    QHBoxLayout *m_sectionRow = nullptr;
    ui::PillButton *m_photoButton = nullptr;
    ui::PillButton *m_removePhoto = nullptr;
    ui::SymbolLabel *m_sectionSymbol = nullptr;
    ui::Label *m_sectionTitle = nullptr;
    ui::PillButton *m_save = nullptr;
    QStackedWidget *m_content = nullptr;
    QHash<ProfileSection, ProfileForm *> m_forms;
    QHash<ProfileSection, QWidget *> m_pages;
    HourMetersSection *m_meters = nullptr;
    OperatingHistorySection *m_history = nullptr;
};
