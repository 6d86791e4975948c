#pragma once

#include <QWidget>

// The one top-level window of the program. (Being built up.)
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

public slots:
    void streamFrameUpdate();
};
