#pragma once

#include <QLineEdit>

#include <functional>

// The single-line fields of the sign-in screens. Qt's line edit already gives the clipboard keys
// (paste, copy, cut, select all) and hides copy and cut in password mode; what this adds is the
// few rules the screens rely on: a paste of nothing (or of a picture) is swallowed without touching
// the selection, the field draws no frame and no background of its own (the screens give it both),
// and Return runs the screen's submit action when there is one, else travels on to the screen's
// default button.
//
// Never puts the text of a secure field on the clipboard.
class PasteableTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit PasteableTextField(const QString &placeholder, QWidget *parent = nullptr);

    void setMonospaced(bool monospaced);
    // Run on Return; none: Return goes on to the default button of the screen.
    void setOnSubmit(std::function<void()> onSubmit) { m_onSubmit = std::move(onSubmit); }
    // White text on the dark screens, the palette's text colour elsewhere.
    void setDarkScheme(bool dark);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_onSubmit;
};

// The password field of every password entry: the text is hidden and never copied or cut.
class PasteableSecureField : public PasteableTextField {
    Q_OBJECT
public:
    explicit PasteableSecureField(const QString &placeholder, QWidget *parent = nullptr);
};
