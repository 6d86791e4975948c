#include "toolwindows/toolwindow.h"

#include "widgets/imagebutton.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

ToolWindow::ToolWindow(QImage background, ImageButton *toolButton, QWidget *parent, QString title)
    : FramelessWindow(background, true, parent)
{
    closeButton = new ImageButton(QStringLiteral("POPUP_CLOSE"), this, 0, 0);
    connect(closeButton, SIGNAL(clicked()), this, SLOT(close()));
    this->toolButton = toolButton;
    if (parent)
        parent->installEventFilter(this);
    alignToToolButton();
    titleLabel = new QLabel(title, this);
    titleLabel->setStyleSheet(QStringLiteral("font-family: Arial; font-size: 14px; color: white;"));
    titleLabel->move(8, 2);
}

ToolWindow::~ToolWindow() = default;

void ToolWindow::alignToToolButton()
{
    if (!toolButton)
        return;
    // The default screen stands for the desktop's screen -1.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    QPoint target = toolButton->mapToGlobal(QPoint(toolButton->width() + 3, 0));
    if (available.isValid()) {
        // Inside the available area, whatever stands at its edges: pulled up from the bottom,
        // and to the button's left side where the right has no room.
        if (target.x() + width() > available.right() + 1) {
            const int left = toolButton->mapToGlobal(QPoint(0, 0)).x() - 3 - width();
            target.setX(left >= available.left() ? left : available.right() + 1 - width());
        }
        target.setX(std::max(target.x(), available.left()));
        target.setY(std::min(target.y(), available.bottom() + 1 - height()));
        target.setY(std::max(target.y(), available.top()));
    }
    move(target);
}

bool ToolWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        alignToToolButton();
    return false;
}

void ToolWindow::resizeEvent(QResizeEvent *event)
{
    closeButton->move(width() - 18, 4);
    FramelessWindow::resizeEvent(event);
}

void ToolWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    FramelessWindow::keyPressEvent(event);
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_toolwindow.cpp"
