#pragma once

#include "app/widgets/StarField.h"

#include <QWidget>

#include <functional>

class QStackedLayout;
class QVariantAnimation;

// The animated title card of the main window: a night sky with its fixed stars, a horizon glow, the
// ship, the brand line, title, tagline and version footer. 3.75 seconds after it is first shown it
// replaces itself, with no transition, by the content that `makeContent` builds; it takes no
// input, reads no settings and cannot be skipped.
class SplashView : public QWidget {
    Q_OBJECT
public:
    explicit SplashView(std::function<QWidget *()> makeContent, QWidget *parent = nullptr);

    bool isFinished() const { return m_isFinished; }
    // The card's view state, exposed for tests and grabs.
    double opacity() const { return m_opacity; }
    double scale() const { return m_scale; }
    double taglineOpacity() const { return m_taglineOpacity; }
    double shipOffset() const { return m_shipOffset; }
    // Jumps the card to `seconds` after its appearance (for grabs and tests; no hand-over).
    void showMomentForTesting(double seconds);

    // "Version " and the application version, "Version 1.0" when none is set.
    static QString versionLine();
    static QString copyrightLine();

signals:
    void finished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Card;
    void start();
    void handOver();

    std::function<QWidget *()> m_makeContent;
    QStackedLayout *m_stack = nullptr;
    Card *m_card = nullptr;
    bool m_started = false;
    bool m_isFinished = false;
    double m_opacity = 0;
    double m_scale = 0.88;
    double m_taglineOpacity = 0;
    double m_shipOffset = 20;
};
