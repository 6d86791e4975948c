#include "mainwindow/mainwindow.h"

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(800, 640);
    resize(938, 680);
}

void MainWindow::streamFrameUpdate() {}
