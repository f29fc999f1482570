#pragma once

#include "app/ui/Backdrop.h"
#include "app/ui/Spinner.h"

#include <QStringList>

#include <functional>
#include <optional>

class AppViewModel;
class QComboBox;
namespace ui {
class FieldFrame;
class NumberField;
}
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The first-run wizard a signed-in user goes through once: welcome, the first vessel's name, a
// short profile, the vessel's type, length and engine hours, then a completion page. Creating the
// vessel adds and selects it in the store, keeps the profile in the user defaults, sends it to the
// cloud profile table (fire and forget), marks onboarding complete for this user and asks for a
// sync. It shows no errors: a blank required field only keeps the forward button disabled, and a
// number that does not read is stored as 0.
class OnboardingView : public ui::Backdrop {
    Q_OBJECT
public:
    static const QStringList roles;
    static const QStringList vesselTypes;

    // `setShowOnboarding` and `setPromptChangePassword` write the presenter's two flags.
    OnboardingView(AppViewModel &vm, std::function<void(bool)> setShowOnboarding,
        std::function<void(bool)> setPromptChangePassword, QWidget *parent = nullptr);

    int step() const { return m_step; }
    bool canProceed() const;
    bool isCreating() const { return m_isCreating; }
    void goBack();
    void goNext();
    void completeOnboarding();

    // Without leading and trailing tabs and space separators (line breaks stay).
    static QString trimmedSpaces(const QString &text);

    QPushButton *forwardButton() const { return m_forward; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *letsGoButton() const { return m_letsGo; }

signals:
    void stepChanged();

protected:
    // Return takes the step's button (Continue, Create My Vessel, Let's Go) wherever the focus
    // is, as long as the button may be pressed.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *welcomeStep();
    QWidget *vesselNameStep();
    QWidget *aboutYouStep();
    QWidget *vesselDetailsStep();
    QWidget *completionStep();
    QWidget *fieldRow(const QString &label, QWidget *control);
    QLineEdit *rowField(const QString &placeholder, const QString &name);
    ui::NumberField *numberRowField(const QString &placeholder, const QString &name);
    QComboBox *picker(const QStringList &items, const QString &chosen, const QString &name);
    QString userIDPart() const;
    void createFirstVessel();
    void saveOnboardingProfile();
    void uploadOnboardingProfile(const QString &primaryVessel);
    void refresh();

    AppViewModel &m_vm;
    std::function<void(bool)> m_setShowOnboarding;
    std::function<void(bool)> m_setPromptChangePassword;
    int m_step = 0;
    bool m_isCreating = false;

    QList<QWidget *> m_dots;
    QStackedWidget *m_pages;
    QLineEdit *m_vesselName;
    ui::FieldFrame *m_vesselNameFrame;
    QLineEdit *m_fullName;
    QLineEdit *m_phone;
    QComboBox *m_role;
    QComboBox *m_vesselType;
    ui::NumberField *m_lengthFeet;
    ui::NumberField *m_engineHours;
    QLabel *m_detailsTitle;
    QLabel *m_addedLine;
    QPushButton *m_back;
    QPushButton *m_forward;
    QLabel *m_forwardText;
    QLabel *m_forwardArrow;
    ui::Spinner *m_forwardSpinner;
    QPushButton *m_letsGo;
};
