#pragma once

#include <QWidget>

// The static page announcing the galley module to come: a header with a "Coming Soon" badge, an
// introduction and six feature cards. It has no state, reads no records and offers no action.
class PantryView : public QWidget {
    Q_OBJECT
public:
    struct Card {
        QString symbol;
        QString title;
        QString text;
    };
    static QList<Card> cards();

    explicit PantryView(QWidget *parent = nullptr);

private:
    void layOutCards();
    QWidget *m_grid;
    QList<QWidget *> m_cards;
};
