#pragma once

#include "features/team_admin/AdminClient.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The frame both administrator user sheets share: header, form, error box and button bar.
class AdminUserSheetBase : public QDialog {
    Q_OBJECT
public:
    QLineEdit *displayNameField() const { return m_displayName; }
    QCheckBox *expiryToggle() const { return m_hasExpiry; }
    QDateEdit *expiryPicker() const { return m_expiry; }
    ui::Label *dayCountLabel() const { return m_dayCount; }
    ui::Label *errorLabel() const { return m_error; }
    ui::PillButton *primaryButton() const { return m_primary; }
    bool isLoading() const { return m_loading; }
    // The expiry as picked: the chosen day at the time of day the sheet started from.
    QDateTime expiryDate() const;
    void setExpiryDate(const QDateTime &date);

signals:
    void finished(bool succeeded);

protected:
    AdminUserSheetBase(AdminClient &admin, std::function<void()> onDone, QWidget *parent);
    void build(const QString &symbol, const QString &title, const QString &subtitle, const QString &primary,
        const QString &toggleText);
    QLineEdit *addField(const QString &label, const QString &placeholder, bool secret);
    void addDivider();
    void showFailure(const QString &message);
    void setLoading(bool loading);
    void succeed();
    // Ends a request the sheet sent (`sheet` is null once it has closed): tells how it went, then
    // closes the sheet on success or shows the failure. A success reloads the panel's list even
    // when the sheet is gone.
    static void settle(AdminUserSheetBase *sheet, const QString &failure, const std::function<void()> &onDone);
    virtual void refresh();
    virtual void primaryAction() = 0;
    virtual QString dayCountText(int days, bool *red) const;

    AdminClient &m_admin;
    std::function<void()> m_onDone;
    QVBoxLayout *m_form = nullptr;
    QLineEdit *m_displayName = nullptr;
    QCheckBox *m_hasExpiry = nullptr;
    QDateEdit *m_expiry = nullptr;
    QTime m_expiryTime;
    ui::Label *m_dayCount = nullptr;
    ui::Label *m_error = nullptr;
    ui::PillButton *m_primary = nullptr;
    bool m_loading = false;
};

// Creates an account: e-mail, password (twice, at least 6 characters), display name and an
// optional expiry.
class AddUserSheet : public AdminUserSheetBase {
    Q_OBJECT
public:
    AddUserSheet(AdminClient &admin, std::function<void()> onDone, QWidget *parent = nullptr);

    QLineEdit *emailField() const { return m_email; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *confirmField() const { return m_confirm; }
    void createUser();

protected:
    void refresh() override;
    void primaryAction() override { createUser(); }

private:
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirm = nullptr;
};

// Changes an account's display name, password and expiry, or deletes it after a confirmation.
class EditUserSheet : public AdminUserSheetBase {
    Q_OBJECT
public:
    EditUserSheet(AdminClient &admin, AdminUser user, std::function<void()> onDone, QWidget *parent = nullptr);

    QLineEdit *newPasswordField() const { return m_newPassword; }
    // What "Save Changes" sends now.
    AdminClient::UserChange change() const;
    void saveChanges();
    void deleteUser();
    QDialog *askToDelete();

protected:
    void primaryAction() override { saveChanges(); }
    QString dayCountText(int days, bool *red) const override;

private:
    AdminUser m_user;
    QLineEdit *m_newPassword = nullptr;
};
