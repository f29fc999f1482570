#pragma once

#include <QMainWindow>

// The application's main window. It opens at 1400 x 900 and holds the content view.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    static constexpr int defaultWidth = 1400;
    static constexpr int defaultHeight = 900;
};
