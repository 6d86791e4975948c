// The keys of the main window's commands, the key sheet and the presenting view; GUI thread.

#include "mainwindow/mainwindow.h"

#include "browser/thumbnailwidget.h"
#include "canvas/imagecanvas.h"
#include "sources/filmsource.h"
#include "toolwindows/toolwindow.h"
#include "widgets/horizontalslider.h"
#include "widgets/imagebutton.h"
#include "widgets/panel.h"
#include "widgets/slider.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextEdit>

// One command's keys: either a button that the key clicks (a disabled button takes no key) or an
// action that gets the key. The first key is the one named in the button's tooltip.
struct MainWindow::KeyCommand
{
    // Each entry is an alternative of its own, not a step of a chord: keyCommand() looks for the
    // pressed key with contains().
    QList<QKeySequence> keys;
    // Kept untranslated, only marked by QT_TR_NOOP in the table; tr() is applied where the text is
    // shown.
    const char *description;
    // A pointer to member, because the table is static and shared: the button is looked up in this
    // window when the key arrives. Null when the command has an action instead.
    ImageButton *MainWindow::*button;
    // Gets the Qt key code, so that one handler can serve several keys, as keyArrow() does. Called
    // only when button is null.
    void (MainWindow::*action)(int key);
};

// The one table behind the key handling, the tooltips and the key sheet. Its order is the order on
// the sheet, and where two entries named the same key the earlier would win. A new entry needs at
// least one key, as applyKeyTips() takes the first, and exactly one of button and action.
const QVector<MainWindow::KeyCommand> &MainWindow::keyCommands()
{
    // PortableText reads the names the same way on every platform and in every language. A
    // semicolon parts alternatives: "Ctrl+Shift+Z; Ctrl+Y" gives two sequences.
    auto keys = [](const char *text) {
        return QKeySequence::listFromString(QString::fromLatin1(text), QKeySequence::PortableText);
    };
    // Built at the first call and kept, so a pointer to an entry stays valid after the loop that
    // found it.
    static const QVector<KeyCommand> table = {
        {keys("F11"), QT_TR_NOOP("Presenting view"), nullptr, &MainWindow::keyPresenting},
        {keys("Esc"),
         QT_TR_NOOP("Leave the presenting view, close the tool window or cancel a shape"), nullptr,
         &MainWindow::keyEscape},
        {keys("Ctrl+Z"), QT_TR_NOOP("Undo"), &MainWindow::undoButton, nullptr},
        {keys("Ctrl+Shift+Z; Ctrl+Y"), QT_TR_NOOP("Redo"), &MainWindow::redoButton, nullptr},
        {keys("S"), QT_TR_NOOP("Take snapshot"), &MainWindow::snapshotButton, nullptr},
        {keys("D"), QT_TR_NOOP("Scan pages"), &MainWindow::scanButton, nullptr},
        {keys("Return; Enter"), QT_TR_NOOP("Take the page while scanning"), nullptr,
         &MainWindow::keyScanTake},
        {keys("R"), QT_TR_NOOP("Record video"), &MainWindow::recordButton, nullptr},
        {keys("F"), QT_TR_NOOP("Freeze"), &MainWindow::freezeButton, nullptr},
        {keys("T"), QT_TR_NOOP("Rotate"), &MainWindow::rotateButton, nullptr},
        {keys("Del"), QT_TR_NOOP("Erase all"), &MainWindow::eraseAllButton, nullptr},
        {keys("+; ="), QT_TR_NOOP("Zoom in"), &MainWindow::zoomInButton, nullptr},
        {keys("-"), QT_TR_NOOP("Zoom out"), &MainWindow::zoomOutButton, nullptr},
        {keys("0"), QT_TR_NOOP("Reset zoom"), &MainWindow::zoomResetButton, nullptr},
        {keys("Left; Right; Up; Down"),
         QT_TR_NOOP("Pan a zoomed picture; previous and next photograph"), nullptr,
         &MainWindow::keyArrow},
        {keys("Space"), QT_TR_NOOP("Play and pause the film; start and stop the slide show"),
         nullptr, &MainWindow::keySpace},
        {keys("P"), QT_TR_NOOP("Freehand"), &MainWindow::freehandButton, nullptr},
        {keys("H"), QT_TR_NOOP("Highlighter"), &MainWindow::highlighterButton, nullptr},
        {keys("L"), QT_TR_NOOP("Line"), &MainWindow::lineButton, nullptr},
        {keys("A"), QT_TR_NOOP("Arrow"), &MainWindow::arrowButton, nullptr},
        {keys("E"), QT_TR_NOOP("Eraser"), &MainWindow::eraseButton, nullptr},
        {keys("X"), QT_TR_NOOP("Text"), &MainWindow::textButton, nullptr},
        {keys("Ctrl+1"), QT_TR_NOOP("Live"), &MainWindow::liveButton, nullptr},
        {keys("Ctrl+2"), QT_TR_NOOP("Film"), &MainWindow::filmButton, nullptr},
        {keys("Ctrl+3"), QT_TR_NOOP("Photograph"), &MainWindow::photographButton, nullptr},
        {keys("Ctrl+4"), QT_TR_NOOP("Drawing Board"), &MainWindow::drawingBoardButton, nullptr},
        {keys("Ctrl+P"), QT_TR_NOOP("Print"), &MainWindow::printButton, nullptr},
        {keys("W"), QT_TR_NOOP("Share"), &MainWindow::shareButton, nullptr},
        {keys("V"), QT_TR_NOOP("Virtual camera"), &MainWindow::virtualCameraButton, nullptr},
        {keys("B"), QT_TR_NOOP("Broadcast"), &MainWindow::broadcastButton, nullptr},
        {keys("C"), QT_TR_NOOP("Compare"), &MainWindow::compareButton, nullptr},
        {keys("G"), QT_TR_NOOP("Hold"), &MainWindow::holdButton, nullptr},
        {keys("F1; ?"), QT_TR_NOOP("Show the keys"), nullptr, &MainWindow::keySheetShow},
    };
    return table;
}

namespace {

// Whether a key pressed there is typed into a field rather than meant as a command.
bool typingInField(QWidget *focus)
{
    if (!focus)
        return false;
    // A combo box counts as a field too, since letters typed there choose an entry.
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus) ||
        qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus) ||
        qobject_cast<QComboBox *>(focus))
        return true;
    // The viewport of a text edit has the focus on its behalf.
    QWidget *parent = focus->parentWidget();
    return parent && (qobject_cast<QTextEdit *>(parent) || qobject_cast<QPlainTextEdit *>(parent));
}

QString keyName(const QKeySequence &key)
{
    // The platform's own spelling, for display only; the table is read in the portable one.
    return key.toString(QKeySequence::NativeText);
}

} // namespace

// Returns true when the key belongs to a command, even if its button is disabled or a repeat was
// dropped; eventFilter() then stops the event there. False lets the key go on to the widget.
bool MainWindow::keyCommand(QKeyEvent *event)
{
    const int key = event->key();
    // A modifier pressed alone is no command; it counts only together with the key that follows.
    if (key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control ||
        key == Qt::Key_Alt || key == Qt::Key_Meta)
        return false;
    // Only these four modifiers are compared. The keypad flag is dropped, so that 0 or Enter on
    // the number pad matches the plain "0" and "Enter" of the table.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // A symbol that needs Shift on the keyboard ("?", "+") is named without it.
    const QKeySequence exact(int(modifiers) | key);
    // On a keyboard where "?" needs Shift, the press arrives as Shift with "?", which the table
    // does not hold; without Shift it finds "?" and shows the keys.
    const QKeySequence withoutShift(int(modifiers & ~Qt::ShiftModifier) | key);
    const KeyCommand *found = nullptr;
    // The whole table is searched for the exact key before Shift is dropped. Entry by entry,
    // Ctrl+Shift+Z would match Undo, which stands earlier as Ctrl+Z, and never reach Redo.
    for (const QKeySequence &wanted : {exact, withoutShift}) {
        for (const KeyCommand &command : keyCommands()) {
            if (command.keys.contains(wanted)) {
                found = &command;
                break;
            }
        }
        if (found)
            break;
    }
    if (!found)
        return false;
    // Held down, only the zoom and the arrows repeat.
    const bool repeats = found->action == &MainWindow::keyArrow ||
                         found->button == &MainWindow::zoomInButton ||
                         found->button == &MainWindow::zoomOutButton;
    // The repeat is used up rather than passed on. Without this a held F11 would switch the
    // presenting view on and off for as long as it is down.
    if (event->isAutoRepeat() && !repeats)
        return true;
    if (found->button) {
        ImageButton *button = this->*(found->button);
        // The click runs whatever the button's own click runs. Only the enabled state is asked
        // for, not visibility, so the keys still work while the presenting view hides the bars.
        if (button && button->isEnabled())
            button->click();
    } else {
        (this->*(found->action))(key);
    }
    return true;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !widget->isWidgetType())
        return false;
    QWidget *top = widget->window();
    // Dialogs such as message boxes are top-level windows of their own, so their keys and clicks
    // are left to them.
    const bool ours = top == this || (toolWindow && top == toolWindow);
    // While scanning, the pointer on the scanned picture moves the corners and takes the page.
    if (scanCanvas && watched == scanCanvas && !(keySheet && keySheet->isVisible()) &&
        scanMouse(event))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!ours)
            return false;
        // The same press on its way up from a widget that was left to have it.
        if (passedKeyReceiver && widget->isAncestorOf(passedKeyReceiver))
            return false;
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // Whatever key is pressed closes the sheet and is used up by that, even Shift alone. It
        // must come before keyCommand(), or F1 would show the sheet again instead of closing it.
        if (keySheet && keySheet->isVisible()) {
            keySheet->hide();
            return true;
        }
        // The widget a key goes to is the focus widget, or is given it straight. Esc in a tool
        // window is the window's own: it closes as its Cancel would.
        if (typingInField(widget) || typingInField(QApplication::focusWidget()) ||
            (top != this && keyEvent->key() == Qt::Key_Escape)) {
            // Qt hands a key press that a widget ignores to its parent, and this filter sees it
            // again there. Remembering the first receiver keeps, say, an Esc that a line edit
            // ignored from running a command on the way up. The receiver is not its own ancestor,
            // so its next press is judged afresh.
            passedKeyReceiver = widget;
            return false;
        }
        return keyCommand(keyEvent);
    }
    case QEvent::KeyRelease:
        // The press is over, so the ancestors of the last receiver can take commands again.
        passedKeyReceiver = nullptr;
        return false;
    case QEvent::MouseButtonPress:
        if (ours && keySheet && keySheet->isVisible()) {
            // The click that closes the sheet does not reach the widget under it.
            keySheet->hide();
            return true;
        }
        return false;
    case QEvent::MouseMove:
        if (presenting && top == this) {
            // The event's own position is relative to the child it was sent to; going through the
            // global one gives window coordinates, the same as the panel's geometry.
            const QPoint at = mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPos());
            // The 12 pixels at the left edge bring the panel out, and the pointer resting over it
            // keeps it there.
            if (at.x() < 12 || (panel->isVisible() && panel->geometry().contains(at))) {
                panelHideTimer.stop();
                if (!panel->isVisible()) {
                    panel->show();
                    panel->raise();
                }
            } else if (panel->isVisible() && !panelHideTimer.isActive()) {
                // Started only when it is not running: restarting it on each move would hold the
                // panel open for as long as the pointer moves.
                panelHideTimer.start();
            }
        }
        // The move still goes to its widget, so drawing under the pointer carries on.
        return false;
    default:
        return false;
    }
}

// Meant to run once, after the buttons have their tooltips: it appends to the text it finds, so a
// second run would give "Undo (Ctrl+Z) (Ctrl+Z)".
void MainWindow::applyKeyTips()
{
    for (const KeyCommand &command : keyCommands()) {
        if (!command.button)
            continue;
        ImageButton *button = this->*(command.button);
        // A tooltip the button already has wins over the table's description.
        const QString tip =
            button->toolTip().isEmpty() ? tr(command.description) : button->toolTip();
        button->setToolTip(tr("%1 (%2)").arg(tip, keyName(command.keys.first())));
    }
    // The bar buttons whose commands have keys of their own.
    const QKeySequence space(Qt::Key_Space);
    // These buttons are not in the table: the key acts through recordButton, keySpace() or
    // keyArrow(), and here it is only named.
    const std::pair<ImageButton *, QKeySequence> barKeys[] = {
        {liveRecordButton, QKeySequence(Qt::Key_R)},
        {filmPlayButton, space},
        {filmPauseButton, space},
        {photographPlayButton, space},
        {photographPreviousButton, QKeySequence(Qt::Key_Left)},
        {photographNextButton, QKeySequence(Qt::Key_Right)},
    };
    for (const auto &[button, key] : barKeys)
        button->setToolTip(tr("%1 (%2)").arg(button->toolTip(), keyName(key)));
    // The drawing tools' windows, which a long press or a second click opens.
    const QString ink = tr("Hold or click again for colours and widths");
    const std::pair<ImageButton *, QString> windowTips[] = {
        {lineButton, ink},
        {rectangleButton, ink},
        {freehandButton, ink},
        {highlighterButton, ink},
        {circleButton, ink},
        {arrowButton, ink},
        {triangleButton, ink},
        {eraseButton, tr("Hold or click again for widths")},
        {textButton, tr("Hold or click again for the font, colour and size")},
    };
    // Last, so that the key stays on the first line with the name and the hint stands below it.
    // The rectangle, circle and triangle have no key in the table and get the hint alone.
    for (const auto &[button, tip] : windowTips)
        button->setToolTip(button->toolTip() + QLatin1Char('\n') + tip);
}

namespace {

// Between the key sheet and the edges of the picture it stands over.
constexpr int KEY_SHEET_MARGIN = 8;
// The sheet's text sizes in pixels, largest first: a picture too small for one takes the next.
constexpr int KEY_SHEET_FONT_SIZES[] = {15, 13, 11, 9};
constexpr int KEY_SHEET_MOST_COLUMNS = 4;

// Whether a word of html, laid out in font, runs past width.
bool keySheetOverflows(const QString &html, const QFont &font, int width)
{
    QTextDocument document;
    document.setDefaultFont(font);
    document.setHtml(html);
    document.setTextWidth(width);
    // The text wraps at width where it can, so a larger ideal width means a piece that cannot be
    // broken, such as a nowrap cell of keys.
    return document.idealWidth() > width;
}

} // namespace

void MainWindow::createKeySheet()
{
    // A child of the window rather than a window of its own, so it can lie over the picture and
    // goes with its parent.
    keySheet = new QLabel(this);
    keySheet->setTextFormat(Qt::RichText);
    keySheet->setWordWrap(true);
    keySheet->setStyleSheet(
        QStringLiteral("QLabel { background-color: rgba(20, 22, 26, 225); color: white; "
                       "padding: 14px; border: 1px solid #6a7080; border-radius: 6px; }"));
    keySheet->hide();
}

QString MainWindow::keySheetText(int columns) const
{
    const QVector<KeyCommand> &commands = keyCommands();
    // Rounded up, so that the last column is the short one. The 33 commands in two columns give
    // (33 + 1) / 2 = 17 rows, in four columns 36 / 4 = 9.
    const int perColumn = (commands.size() + columns - 1) / columns;
    QString rows;
    for (int row = 0; row < perColumn; ++row) {
        rows += QStringLiteral("<tr>");
        // Down the first column, then down the next.
        for (int column = 0; column < columns; ++column) {
            // With two columns of 17, the first row holds entries 0 and 17; the last row holds 16
            // and 33, and 33 is past the end.
            const int index = column * perColumn + row;
            const QString gap =
                column + 1 < columns ? QStringLiteral(" padding-right: 22px;") : QString();
            if (index >= commands.size()) {
                // Two empty cells stand in for the missing key and description, so that each row
                // has the same number of cells.
                rows += QStringLiteral("<td></td><td></td>");
                continue;
            }
            const KeyCommand &command = commands.at(index);
            QStringList names;
            for (const QKeySequence &key : command.keys)
                names.append(keyName(key).toHtmlEscaped());
            // All three texts go into one arg() call, which fills the places in a single pass: a
            // percent sign in a translation is not taken for a place.
            rows += QStringLiteral("<td nowrap style=\"padding-right: 12px; padding-bottom: 3px; "
                                   "color: #ffd75e;\"><b>%1</b></td><td style=\"padding-bottom: "
                                   "3px;%3\">%2</td>")
                        .arg(names.join(QStringLiteral(" / ")),
                             tr(command.description).toHtmlEscaped(), gap);
        }
        rows += QStringLiteral("</tr>");
    }
    return QStringLiteral("<p><big><b>%1</b></big></p>"
                          "<table cellspacing=\"0\" cellpadding=\"0\">%2</table><p>%3</p>")
        .arg(tr("Keys").toHtmlEscaped(), rows,
             tr("Drawing tools: hold or click again for colours and widths").toHtmlEscaped());
}

void MainWindow::showKeySheet()
{
    // Laid out at each showing, since the picture's area may have changed since the last one.
    layoutKeySheet();
    keySheet->show();
    keySheet->raise();
}

void MainWindow::layoutKeySheet()
{
    const QRect area = canvasStack->geometry().adjusted(KEY_SHEET_MARGIN, KEY_SHEET_MARGIN,
                                                        -KEY_SHEET_MARGIN, -KEY_SHEET_MARGIN);
    // The style sheet has to be applied before anything is measured, or its padding and border
    // would be missing from the sizes below.
    keySheet->ensurePolished();
    // The padding and the border around the text.
    const QSize chrome = keySheet->size() - keySheet->contentsRect().size();
    // The largest text in the fewest columns that fits, measured by the sheet's own layout;
    // failing every one, the smallest text in the most columns, cut at the picture's edges.
    QFont font(QStringLiteral("Arial"));
    QSize size;
    bool fits = false;
    // Text size goes before column count: 15 pixels in four columns is tried before 13 pixels in
    // one.
    for (int pixels : KEY_SHEET_FONT_SIZES) {
        font.setPixelSize(pixels);
        keySheet->setFont(font);
        for (int columns = 1; columns <= KEY_SHEET_MOST_COLUMNS && !fits; ++columns) {
            const QString text = keySheetText(columns);
            keySheet->setText(text);
            // Without wrapping the size hint gives the width the text would like; wrapping is then
            // turned on again for the height at the width it really gets.
            keySheet->setWordWrap(false);
            const int natural = keySheet->sizeHint().width();
            keySheet->setWordWrap(true);
            size.setWidth(std::min(natural, area.width()));
            size.setHeight(keySheet->heightForWidth(size.width()));
            // Height alone is not enough: in a narrow area the text can be low enough and still
            // have a key cell cut at the side. The text's own width is the sheet's less the
            // padding and border.
            fits = size.height() <= area.height() &&
                   !keySheetOverflows(text, font, size.width() - chrome.width());
        }
        if (fits)
            break;
    }
    // Changes the size only when nothing fitted; it then holds the measure of the last try, 9
    // pixels in four columns.
    const QSize sheet = size.boundedTo(area.size());
    keySheet->setGeometry(QRect(area.x() + (area.width() - sheet.width()) / 2,
                                area.y() + (area.height() - sheet.height()) / 2, sheet.width(),
                                sheet.height()));
}

// The key is not used; the parameter is there because the table holds its actions by one
// signature.
void MainWindow::keySheetShow(int)
{
    showKeySheet();
}

void MainWindow::keyPresenting(int)
{
    togglePresenting();
}

void MainWindow::keyEscape(int)
{
    // One Esc does one thing, the first that applies: with a tool window open in the presenting
    // view, it leaves the view and the tool window waits for the next Esc. An Esc pressed inside
    // the tool window does not come here, as eventFilter() leaves it to that window.
    if (presenting) {
        togglePresenting();
    } else if (toolWindow && toolWindow->isVisible()) {
        closeToolWindow();
    } else {
        currentCanvas->cancelDrag();
    }
}

void MainWindow::keyArrow(int key)
{
    ImageCanvas *canvas = currentCanvas;
    // At the smallest scale there is nothing to pan, so left and right turn to the photographs; up
    // and down, and the other modes, then do nothing.
    const bool zoomed = canvas->zoomScale() > canvas->minimumScale();
    if (!zoomed) {
        if (mode == ModePhotograph && key == Qt::Key_Left)
            photographPreviousButton->click();
        else if (mode == ModePhotograph && key == Qt::Key_Right)
            photographNextButton->click();
        return;
    }
    // A tenth of the view per press.
    const int stepX = std::max(1, canvas->frameSize.width() / 10);
    // A view 1080 high moves by 108. One under 10 pixels would give 0 and not move, hence the
    // least step of 1.
    const int stepY = std::max(1, canvas->frameSize.height() / 10);
    switch (key) {
    case Qt::Key_Left:
        canvas->pan(-stepX, 0);
        break;
    case Qt::Key_Right:
        canvas->pan(stepX, 0);
        break;
    case Qt::Key_Up:
        canvas->pan(0, -stepY);
        break;
    case Qt::Key_Down:
        canvas->pan(0, stepY);
        break;
    default:
        break;
    }
}

void MainWindow::keySpace(int)
{
    // In the other modes Space has no effect, yet it is used up, because keyCommand() returns true
    // for any key in the table.
    if (mode == ModeFilm) {
        if (filmSource->isPlaying())
            filmPause();
        else
            filmPlay();
    } else if (mode == ModePhotograph) {
        photographPlayButton->click();
    }
}

void MainWindow::togglePresenting()
{
    if (!presenting) {
        // Noted before the window goes to full screen, which changes both the geometry and the
        // maximized state.
        presentingGeometry = geometry();
        presentingExpanded = expanded;
        presentingMaximized = isMaximized();
        presenting = true;
        // A small screen must not be held back by the window's smallest size.
        setMinimumSize(0, 0);
        showFullScreen();
        // Without a window manager to honour the state, the window takes the screen itself.
        if (const QScreen *shown = screen())
            setGeometry(shown->geometry());
    } else {
        presenting = false;
        // A countdown still running belongs to the presenting view; outside it the panel follows
        // expanded again.
        panelHideTimer.stop();
        if (presentingMaximized)
            showMaximized();
        else
            showNormal();
        // The limit lifted on the way in is put back before the old geometry is set.
        setMinimumSize(800, 640);
        setGeometry(presentingGeometry);
    }
    // Runs in both directions and only after presenting has its new value, which it reads to
    // decide what shows.
    layoutPresenting();
    reposition();
    showShareState();
}

// Works out each widget's visibility from presenting, the mode and the checked buttons, and
// remembers nothing. If Ctrl+2 changes the mode during the presenting view, the bars that come
// back are those of the new mode.
void MainWindow::layoutPresenting()
{
    const bool bars = !presenting;
    for (QWidget *widget :
         {static_cast<QWidget *>(liveButton), static_cast<QWidget *>(filmButton),
          static_cast<QWidget *>(photographButton), static_cast<QWidget *>(drawingBoardButton),
          static_cast<QWidget *>(aboutButton), static_cast<QWidget *>(expandButton)})
        widget->setVisible(bars);
    liveControl->setVisible(bars && mode == ModeLive);
    filmControl->setVisible(bars && mode == ModeFilm);
    filmPositionSlider->setVisible(bars && mode == ModeFilm);
    volumeSlider->setVisible(bars && mode == ModeFilm && filmVolumeButton->isChecked());
    photographControl->setVisible(bars && mode == ModePhotograph);
    photographIndexLabel->setVisible(bars && mode == ModePhotograph);
    // The slider and its scale go together, and only while the interval button is checked.
    const bool interval = mode == ModePhotograph && photographIntervalButton->isChecked();
    intervalSlider->setVisible(bars && interval);
    intervalScale->setVisible(bars && interval);
    photographScrollBar->setVisible(bars && mode == ModePhotograph &&
                                    photographPreviewButton->isChecked());
    if (presenting) {
        // The panel starts hidden; moving the pointer to the left edge brings it out through
        // eventFilter().
        panel->hide();
    } else {
        panel->move(40, 30);
        panel->setVisible(expanded);
    }
}

void MainWindow::hidePresentingPanel()
{
    if (!presenting)
        return;
    // The pointer is asked for its place now, as it may have come back over the panel since the
    // countdown began.
    const bool overPanel = panel->geometry().contains(mapFromGlobal(QCursor::pos()));
    // The panel also stays while a tool window is open. A later move away from it can start the
    // countdown again.
    if (overPanel || (toolWindow && toolWindow->isVisible()))
        return;
    panel->hide();
}
