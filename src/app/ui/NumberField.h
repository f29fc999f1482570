#pragma once

#include <QLineEdit>

#include <functional>
#include <optional>
#include <utility>

namespace ui {

// A one-line field that takes a number, read as the user's locale writes it and, failing that,
// with a point (LocaleFormat::readTypedNumber: "1.234,5", "1234,5" and "1234.5" under German,
// "1'250.5" under Swiss German, "1 234,5" under Polish). Every form reads its typed numbers
// through one of these.
//
// It never loses what was typed in silence: while the text reads as no number (or as one the
// field does not take, or as two numbers), the field says so with an outline in the error colour
// and a short tooltip, and the form saves nothing while it does (refusesSave). A value the form
// put in with setValue() shows in the user's locale and, while the text is left as shown, reads
// back as exactly that value, however it was rounded for showing.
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

    // The first number field of `form` a user can reach (enabled, editable, not hidden with its
    // section; a field on another page of the form counts) whose text it does not take: none
    // when every one takes its text. Filters are left out: they hold no value of a record.
    static NumberField *refusingField(const QWidget *form);
    // Keeps `form` from saving while one of its fields holds a text it does not take: that field
    // is brought into sight and focused, and says why beside it. True when the form must save
    // nothing; a form's save or confirm action asks this first.
    static bool refusesSave(QWidget *form);
    // Says why the text is not taken, where the user looks: the field is brought into sight (its
    // page of a stack or tabs, its place in a scrolled form) and focused, its text selected and
    // the reason shown beside it. Nothing while the text is taken.
    void sayWhy();

signals:
    // The field's verdict on its text changed (isAcceptable()).
    void acceptableChanged(bool acceptable);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The number the text reads as, bounds aside; where it may mean two, both.
    std::optional<double> read(std::optional<std::pair<double, double>> *meanings = nullptr) const;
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
