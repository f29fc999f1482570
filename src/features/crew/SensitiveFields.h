#pragma once

#include <QWidget>

class QLineEdit;
class QStackedWidget;
namespace ui {
class Label;
class SymbolButton;
} // namespace ui

// A personal number (tax, bank) in an editable field that shows it masked, all but its last
// `showLast` characters, until the eye button reveals it. Masked, the value cannot be edited.
// Each field starts masked; nothing remembers a reveal.
class SensitiveField : public QWidget {
    Q_OBJECT
public:
    SensitiveField(const QString &label, const QString &placeholder, int showLast, QWidget *parent = nullptr);

    QString value() const;
    void setValue(const QString &value);
    bool isRevealed() const { return m_revealed; }
    void setRevealed(bool revealed);
    void setLabel(const QString &label);

    // The masked text as shown (the placeholder while the value is empty).
    QString shownText() const;
    ui::SymbolButton *revealButton() const { return m_button; }
    QLineEdit *editor() const { return m_edit; }

signals:
    void valueChanged(const QString &value);

private:
    void refresh();

    QString m_label;
    QString m_placeholder;
    int m_showLast;
    bool m_revealed = false;
    QStackedWidget *m_stack;
    QLineEdit *m_edit;
    ui::Label *m_masked;
    ui::SymbolButton *m_button;
};

// The read-only counterpart of the member detail: "—" for an empty value, else the masked value
// with an eye button that shows it as stored.
class SensitiveReadOnly : public QWidget {
    Q_OBJECT
public:
    SensitiveReadOnly(const QString &value, int showLast, QWidget *parent = nullptr);

    bool isRevealed() const { return m_revealed; }
    void setRevealed(bool revealed);
    QString shownText() const;
    ui::SymbolButton *revealButton() const { return m_button; }

private:
    void refresh();

    QString m_value;
    int m_showLast;
    bool m_revealed = false;
    ui::Label *m_text;
    ui::SymbolButton *m_button = nullptr;
};
