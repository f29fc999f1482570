#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class UserDefaults;

// The four-step introduction laid over the window until it is finished or skipped once per
// operating-system user: a card on a dimmed backdrop. Finishing or skipping stores true under
// "featureTour116Shown" before it closes (Escape skips it, Return goes on); quitting while it is
// up stores nothing.
class FeatureTourView : public QWidget {
    Q_OBJECT
public:
    static inline const QString shownKey = QStringLiteral("featureTour116Shown");
    struct Step {
        QString symbol;
        QString title;
        QString text;
    };
    static QList<Step> steps();

    // `close` is the presenter's: it removes the tour (with its fade).
    FeatureTourView(UserDefaults &defaults, std::function<void()> close, QWidget *parent = nullptr);

    int step() const { return m_step; }
    void advance();
    void finish();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Escape skips the tour and Return takes its step's button; the tour takes the focus as it
    // shows and keeps it among its own buttons while it covers the window.
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void refresh();

    UserDefaults &m_defaults;
    std::function<void()> m_close;
    int m_step = 0;
    QList<QWidget *> m_dots;
    QLabel *m_symbol;
    QLabel *m_title;
    QLabel *m_text;
    QPushButton *m_skip;
    QPushButton *m_next;
    QPushButton *m_go;
    QWidget *m_leadingSpace;
};
