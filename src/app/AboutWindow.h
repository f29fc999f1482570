#pragma once

#include <QWidget>

// The About window: a fixed 480 x 520 page with the emblem, the product's name and version, what
// it does and whose data it shows. Does not follow the appearance setting of the main window.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 480;
    static constexpr int fixedHeight = 520;

    explicit AboutWindow(QWidget *parent = nullptr);
};
