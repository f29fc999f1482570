#pragma once

#include <QWidget>

class AuthPrimaryButton;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

// The common frame of the two dark password sheets (reset link sent by e-mail, new password from
// a reset link): the navy backdrop, a header of symbol, title and line, then either the form or
// the page shown once the request succeeded.
class DarkPasswordSheet : public QWidget {
    Q_OBJECT
public:
    DarkPasswordSheet(const QString &symbol, qreal symbolOpacity, const QString &title, const QString &subtitle,
        int spacing, QWidget *parent = nullptr);

    QVBoxLayout *form() const { return m_form; }
    void setFormWidth(int width);
    // The success page: check mark, headline, text and "Done".
    void setSuccessPage(const QString &headline, const QString &text);
    void showSuccess();
    bool isShowingSuccess() const;
    QPushButton *doneButton() const { return m_done; }
    QLabel *successText() const { return m_successText; }

private:
    QVBoxLayout *m_form;
    QWidget *m_formBox;
    QStackedLayout *m_pages;
    QWidget *m_successPage;
    QLabel *m_headline = nullptr;
    QLabel *m_successText = nullptr;
    QPushButton *m_done = nullptr;
};
