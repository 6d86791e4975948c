#include "toolwindows/abouttoolwindow.h"

#include "mainwindow/mainwindow.h"
#include "widgets/imagebutton.h"

#include <QLabel>

AboutToolWindow::AboutToolWindow(ImageButton *button, MainWindow *mainWindow, QImage background)
    : ToolWindow(background, button, mainWindow, tr("About"))
{
    const QString versionText = QString::asprintf(" %.2f", version);
    this->mainWindow = mainWindow;
    setStyleSheet(QStringLiteral("QLabel { font-family: Arial; font-size: ") +
                  QStringLiteral("14") +
                  QStringLiteral("px; color: gray; }QLineEdit { width: 124px; } "
                                 "QComboBox { width: 124px; } "));
    titleLabel->setText(tr("QUILLON_About"));

    auto *versionLabel = new QLabel(tr("Version") + versionText, this);
    versionLabel->move(20, 30);

    auto *copyrightLabel = new QLabel(tr("Copyright (C) Halvex Inc."), this);
    copyrightLabel->move(20, 50);

    auto *okButton = new ImageButton(QStringLiteral("POPUP_BUTTON"), this, 90, 70);
    okButton->setText(tr("OK"));
    okButton->setTextColor(POPUP_CAPTION);
    connect(okButton, SIGNAL(clicked()), this, SLOT(AboutOk()));
}

AboutToolWindow::~AboutToolWindow() = default;

void AboutToolWindow::AboutOk()
{
    close();
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_abouttoolwindow.cpp"
