#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;

// The terms-of-use screen a signed-in user must accept once on this machine: the terms in four
// sections, a check box and two actions. It stores nothing and calls no service itself: the shell
// gives it the accept and decline actions (which store the acceptance or sign the user out).
class TermsAcceptanceView : public QWidget {
    Q_OBJECT
public:
    // Build settings: who stands behind the software and where the full terms are published.
    static inline const QString developerName = QStringLiteral("the Corvanta developer");
    static inline const QString termsAddress = QStringLiteral("https://corvanta.app/terms");

    struct Section {
        QString title;
        QString body;
    };
    static QList<Section> sections();

    TermsAcceptanceView(std::function<void()> onAccept, std::function<void()> onDecline, QWidget *parent = nullptr);

    bool hasAgreed() const;
    QCheckBox *agreement() const { return m_agree; }
    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *declineButton() const { return m_decline; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onAccept;
    std::function<void()> m_onDecline;
    QCheckBox *m_agree;
    QPushButton *m_accept;
    QPushButton *m_decline;
};
