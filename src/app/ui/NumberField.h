#pragma once

#include <QLineEdit>

#include <functional>
#include <optional>

namespace ui {

// A one-line field that takes a number, read as the user's locale writes it and, failing that,
// with a point ("1.234,5", "1234,5" and "1234.5" under German). Every form reads its typed numbers
// through one of these.
//
// It never loses what was typed in silence: while the text reads as no number (or as one the
// field does not take), the field says so with an outline in the error colour and a short
// tooltip; what the form makes of such a text on save is the form's rule. A value the form put
// in with setValue() shows in the user's locale and, while the text is left as shown, reads back
// as exactly that value, however it was rounded for showing.
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind {
        decimal, // any finite number
        whole, // whole numbers only: "12,5" is not taken
    };

    explicit NumberField(QWidget *parent = nullptr);
    explicit NumberField(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    // Numbers outside [minimum, maximum] are read but shown as not taken ("Between -90 and 90").
    void setBounds(std::optional<double> minimum, std::optional<double> maximum);
    std::optional<double> minimum() const { return m_minimum; }
    std::optional<double> maximum() const { return m_maximum; }
    // A form's own rule on the text before it is read (a leading "$" dropped, say).
    void setTextRule(std::function<QString(const QString &)> rule);
    // The field narrows what a screen shows (a filter) rather than holding a value of a record.
    void setFilter(bool filter) { m_filter = filter; }
    bool isFilter() const { return m_filter; }

    // Shows `value` in the user's locale (nothing for none): the shortest text that reads back as
    // the value, or the value rounded to `decimals` decimals where the form shows it so.
    void setValue(std::optional<double> value);
    void setValue(std::optional<double> value, int decimals);
    // Shows hours (a meter reading, a target, an interval) as every screen shows them, grouped
    // with their decimals where they have them (LocaleFormat::hours): "1.234,5" under German.
    void setHours(std::optional<double> value);
    // The number the text reads as: the value given to setValue() exactly while its text is left
    // as shown; none for empty text or text that reads as no number the field takes.
    std::optional<double> value() const;
    // Whether the text is empty or reads as a number the field takes.
    bool isAcceptable() const;
    // Why the text is not taken ("Not a number"); empty while it is.
    QString problem() const;

signals:
    // The field's verdict on its text changed (isAcceptable()).
    void acceptableChanged(bool acceptable);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The number the text reads as, bounds aside.
    std::optional<double> read() const;
    void judge();

    Kind m_kind = Kind::decimal;
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
    std::function<QString(const QString &)> m_rule;
    bool m_filter = false;
    // What setValue() showed, and the value behind it.
    QString m_shownText;
    std::optional<double> m_shownValue;
    bool m_hasShown = false;
    QString m_problem;
    // The tooltip the form gave, shown again once the text is taken.
    QString m_ownToolTip;
    bool m_settingToolTip = false;
};

} // namespace ui
