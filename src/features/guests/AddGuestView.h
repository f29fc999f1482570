#pragma once

#include "model/GuestProfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QImage>

#include <QCoroTask>

#include <functional>
#include <optional>

class AdaptiveGrid;
class AppViewModel;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
class Spinner;
} // namespace ui

// The sheet that adds or edits one guest: eleven cards (basic information, identity, photo,
// food, allergies, watersports, beverages, likes, sundries, medical, notes) editing one working
// copy of the profile, which Save hands to the store.
//
// A picked photo is scaled to at most 600 pixels and stored as JPEG; its upload to the cloud
// starts at once and its progress and failure show under the photo. Save waits for a running
// upload and stores the path of the photo the form shows; a reply for an earlier pick is dropped.
// The guest's earlier cloud photo is deleted only after a save that no longer names it, never on
// Remove or Cancel. A photo that could not be written to disk stays in the record and is reported.
class AddGuestView : public QDialog {
    Q_OBJECT
public:
    // Sends photo bytes to `path` and gives the stored path; throws CloudError on failure.
    using PhotoUploader = std::function<QCoro::Task<QString>(QByteArray bytes, QString path)>;
    // Replaces the storage client's upload (tests); an empty uploader restores it.
    static void setPhotoUploader(PhotoUploader uploader);

    AddGuestView(AppViewModel &vm, const std::optional<GuestProfile> &editing, QWidget *parent = nullptr);

    // The picture scaled so its longer side is at most `longestSide` (never enlarged; each side
    // truncated to whole pixels) and encoded as JPEG; none when encoding fails.
    static std::optional<QByteArray> downscaledJPEG(const QImage &image, int longestSide = 600, double quality = 0.8);

    const GuestProfile &guest() const { return m_guest; }
    bool isEditing() const { return m_editing.has_value(); }

    void choosePhoto();
    // A picked file: a picture becomes the guest's photo and starts its upload; anything else
    // changes nothing.
    void acceptPhotoFile(const QString &path);
    void removePhoto();
    bool isUploading() const { return m_uploading; }
    const QString &uploadError() const { return m_uploadError; }
    // The picture the preview tile shows, if any.
    std::optional<QImage> previewImage() const;

    void toggleDietaryRestriction(GuestDietaryRestriction restriction, bool add);
    void toggleWatersportInterest(GuestWatersport interest, bool add);
    void addFoodAllergy();
    void removeFoodAllergy(const QString &allergen);

    // The guest as Save stores it: the vessel repaired and the dates applied.
    GuestProfile finishedGuest() const;
    // Stores the guest and closes, once a running upload has finished.
    void save();
    bool isWaitingToSave() const { return m_saveWhenUploaded; }

    QLineEdit *field(const QString &label) const;
    QPlainTextEdit *notesEditor(const QString &label) const;
    QLineEdit *allergyInput() const { return m_allergyInput; }
    ui::PillButton *saveButton() const { return m_save; }
    ui::PillButton *removePhotoButton() const { return m_remove; }
    QCheckBox *toggle(const QString &label) const;
    QComboBox *picker(const QString &caption) const;
    QDateEdit *datePicker(const QString &label) const;

signals:
    void uploadFinished();
    // A new guest was added to the store (the sheet closes next).
    void added(const QUuid &id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildButtonBar();
    QWidget *card(const QString &title, QVBoxLayout **items);
    QLineEdit *addField(QLayout *into, const QString &label, const QString &placeholder,
        std::function<QString &(GuestProfile &)> field, int width = 0);
    QPlainTextEdit *addNotes(QLayout *into, const QString &label, const QString &placeholder,
        std::function<QString &(GuestProfile &)> field);
    QCheckBox *addToggle(QLayout *into, const QString &label, std::function<bool &(GuestProfile &)> field);
    template <typename E>
    QComboBox *addPicker(QLayout *into, const QString &caption, std::function<E &(GuestProfile &)> field);
    QWidget *dateField(const QString &label, bool *flag, QDateTime *value);
    QWidget *basicInfoSection();
    QWidget *identitySection();
    QWidget *photoSection();
    QWidget *foodSection();
    QWidget *allergiesSection();
    QWidget *watersportsSection();
    QWidget *beveragesSection();
    QWidget *likesSection();
    QWidget *sundriesSection();
    QWidget *medicalSection();
    QWidget *notesSection();
    void refreshPhoto();
    void refreshAllergies();
    void refreshChips();
    void refreshSave();
    void startUpload(const QByteArray &bytes);
    QCoro::Task<> uploadPhoto(QByteArray bytes, QString path, int pick);
    void finishUpload(int pick, const QString &path, const QString &error);
    void store();

    AppViewModel &m_vm;
    std::optional<GuestProfile> m_editing;
    GuestProfile m_guest;
    QString m_foodAllergyInput;
    bool m_uploading = false;
    QString m_uploadError;
    std::optional<QImage> m_photoImage;
    bool m_hasDateOfBirth = false;
    QDateTime m_dobValue;
    bool m_hasPassportExpiry = false;
    QDateTime m_passportExpiryValue;
    int m_pick = 0;
    bool m_saveWhenUploaded = false;
    bool m_photoRemoved = false;

    QList<QLineEdit *> m_fields;
    QList<QPlainTextEdit *> m_notes;
    QList<QCheckBox *> m_toggles;
    QList<QComboBox *> m_pickers;
    QList<QDateEdit *> m_dates;
    QWidget *m_preview = nullptr;
    ui::PillButton *m_remove = nullptr;
    ui::Label *m_uploadStatus = nullptr;
    ui::Spinner *m_uploadSpinner = nullptr;
    QLineEdit *m_allergyInput = nullptr;
    ui::PillButton *m_addAllergy = nullptr;
    AdaptiveGrid *m_allergyChips = nullptr;
    QList<QAbstractButton *> m_dietChips;
    QList<QAbstractButton *> m_sportChips;
    ui::PillButton *m_save = nullptr;
    ui::Spinner *m_saveSpinner = nullptr;
};
