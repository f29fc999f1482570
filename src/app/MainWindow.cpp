#include "app/MainWindow.h"

#include <QLabel>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Corvanta"));
    resize(defaultWidth, defaultHeight);
    auto *placeholder = new QLabel(QStringLiteral("Corvanta"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
}
