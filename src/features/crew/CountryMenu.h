#pragma once

#include <QPushButton>

class QMenu;

// The country choice of the crew forms: it stores a two-letter code of the country table and
// shows the country's name. A stored text that is no code of the table is shown as it is and
// kept until the user chooses an entry; "—" empties the field.
class CountryMenu : public QPushButton {
    Q_OBJECT
public:
    explicit CountryMenu(const QString &placeholder, QWidget *parent = nullptr);

    QString value() const { return m_value; }
    // Sets the stored text without telling anyone (the load of a record).
    void setValue(const QString &value);
    // Chooses an entry as the user would: "" for "—", else a code of the table. Emits `chosen`
    // when the stored text changes.
    void choose(const QString &code);
    // The entry carrying the check mark: "" for "—", a code, or none for a text outside the table.
    std::optional<QString> checkedEntry() const;
    QString shownText() const;

signals:
    void chosen(const QString &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;

private:
    void rebuildMenu();

    QString m_placeholder;
    QString m_value;
    QMenu *m_menu;
};
