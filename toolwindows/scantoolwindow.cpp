/*
 * Builds the popup's controls once, in the constructor, and afterwards sets them from the scan
 * document, which holds the pages; of the pages the window itself remembers only the path of the
 * chosen one. Take and save clicks go out as signals, while delete and copy act here on the page
 * that currentPage() finds. A change of the page list or a finished save runs the full refresh(),
 * a finished reading the lighter pageRead(), and both end by putting the document's state back
 * into the status line.
 */
#include "toolwindows/scantoolwindow.h"

#include "browser/snapshotstrip.h"
#include "scan/scandocument.h"
#include "widgets/imagebutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>

namespace {

// The window's measures: a margin, the buttons' row and step.
constexpr int margin = 10;
// Added to the margin, this puts the three columns of buttons at x = 10, 174 and 338.
constexpr int buttonStep = 164;
constexpr int firstRowY = 172;
constexpr int secondRowY = 198;

// The looks as the window names them, in the order of PageFlattener::Look.
const char *const lookTitles[3] = {QT_TRANSLATE_NOOP("ScanToolWindow", "Colour"),
                                   QT_TRANSLATE_NOOP("ScanToolWindow", "Greys"),
                                   QT_TRANSLATE_NOOP("ScanToolWindow", "Document")};

} // namespace

ScanToolWindow::ScanToolWindow(ImageButton *button, QWidget *parent, ScanDocument *document,
                               PageFlattener::Look look, bool withDrawing)
    : ToolWindow(QImage(QStringLiteral(":/icons/Background/POP_BK_SCAN.png")), button, parent,
                 tr("Scan")),
      document(document)
{
    setStyleSheet(QStringLiteral("QLabel { font-family: Arial; font-size: 13px; color: gray; } "
                                 "QCheckBox, QRadioButton { font-family: Arial; font-size: 14px; "
                                 "color: white; } "
                                 "QRadioButton::indicator { width: 10px; height: 10px; "
                                 "border-radius: 6px; border: 1px solid #8a93a0; "
                                 "background: #1a1d22; } "
                                 "QRadioButton::indicator:checked { background: #3dc8ff; "
                                 "border: 1px solid white; }"));

    auto *lookLabel = new QLabel(tr("Look"), this);
    lookLabel->setGeometry(margin, 26, 66, 20);
    for (int i = 0; i < 3; ++i) {
        lookButtons[i] = new QRadioButton(tr(lookTitles[i]), this);
        lookButtons[i]->setGeometry(80 + i * 140, 26, 136, 20);
        // The index is compared with the enum value, so the titles must keep the enum's order. The
        // state is set before toggled is connected, so building the window emits no lookChanged;
        // the drawing switch below follows the same order.
        lookButtons[i]->setChecked(i == look);
        connect(lookButtons[i], &QRadioButton::toggled, this, [this](bool on) {
            // One change of look toggles two buttons, the old one off and the new one on. Only the
            // one going on reports, which gives a single lookChanged.
            if (on)
                emit lookChanged(this->look(), this->withDrawing());
        });
    }
    drawingSwitch = new QCheckBox(tr("With the drawing and masks"), this);
    drawingSwitch->setGeometry(margin, 50, width() - 2 * margin, 20);
    drawingSwitch->setChecked(withDrawing);
    connect(drawingSwitch, &QCheckBox::toggled, this,
            [this](bool on) { emit lookChanged(this->look(), on); });

    pageStrip = new SnapshotStrip(this);
    pageStrip->setFixedSize(width() - 8, 60);
    pageStrip->move(4, 80);
    // The choice is kept as a path, not an index, so it still points at the same page when an
    // earlier one is deleted. Clearing the status drops a message that was about the page chosen
    // before.
    connect(pageStrip, &SnapshotStrip::chosen, this, [this](const QString &path) {
        chosenFile = path;
        setStatus(QString());
    });

    statusLabel = new QLabel(this);
    statusLabel->setGeometry(margin, 144, width() - 2 * margin, 20);

    auto makeButton = [this](const QString &text, int index, int y) {
        auto *commandButton = new ImageButton(QStringLiteral("POPUP_BUTTON_WIDE"), this,
                                              margin + index * buttonStep, y);
        commandButton->setText(text);
        commandButton->setTextColor(POPUP_CAPTION);
        return commandButton;
    };
    takeButton = makeButton(tr("Take page"), 0, firstRowY);
    retakeButton = makeButton(tr("Retake last"), 1, firstRowY);
    deleteButton = makeButton(tr("Delete page"), 2, firstRowY);
    copyButton = makeButton(tr("Copy text"), 0, secondRowY);
    saveButton = makeButton(tr("Save PDF"), 1, secondRowY);
    saveAsButton = makeButton(tr("Save PDF as…"), 2, secondRowY);
    connect(takeButton, &ImageButton::clicked, this, [this] { emit takeRequested(false); });
    // Retake concerns the last page even when another is chosen in the strip, unlike delete and
    // copy.
    connect(retakeButton, &ImageButton::clicked, this, [this] { emit takeRequested(true); });
    connect(deleteButton, &ImageButton::clicked, this, &ScanToolWindow::deletePage);
    connect(copyButton, &ImageButton::clicked, this, &ScanToolWindow::copyText);
    connect(saveButton, &ImageButton::clicked, this, [this] { emit saveRequested(false); });
    connect(saveAsButton, &ImageButton::clicked, this, [this] { emit saveRequested(true); });

    connect(document, &ScanDocument::pagesChanged, this, &ScanToolWindow::refresh);
    connect(document, &ScanDocument::pageRead, this, &ScanToolWindow::pageRead);
    connect(document, &ScanDocument::saved, this, [this] { refresh(); });
    // Must come last: it reaches the strip, the status label and five of the command buttons,
    // which have to exist by then.
    refresh();
}

ScanToolWindow::~ScanToolWindow() = default;

// Falls back to the document look when no button is checked, as after a constructor value outside
// 0 to 2.
PageFlattener::Look ScanToolWindow::look() const
{
    for (int i = 0; i < 3; ++i) {
        if (lookButtons[i]->isChecked())
            return PageFlattener::Look(i);
    }
    return PageFlattener::LookDocument;
}

bool ScanToolWindow::withDrawing() const
{
    return drawingSwitch->isChecked();
}

int ScanToolWindow::currentPage() const
{
    const int count = document->pageCount();
    for (int i = 0; i < count; ++i) {
        if (document->pageFile(i) == chosenFile)
            return i;
    }
    // With three pages and no match this gives 2; with no pages it gives -1, which the callers
    // test for.
    return count - 1;
}

// A running save takes precedence over the page count. With five pages of which two are unread,
// the line is "Pages: 5, still being read: 2".
QString ScanToolWindow::documentState() const
{
    const int count = document->pageCount();
    if (document->isSaving())
        return tr("Saving the PDF…");
    if (count == 0)
        return tr("Click the picture or press Enter to take a page.");
    int reading = 0;
    for (int i = 0; i < count; ++i) {
        if (!document->isRead(i))
            ++reading;
    }
    const QString pages = tr("Pages: %1").arg(count);
    if (reading > 0)
        return tr("%1, still being read: %2").arg(pages).arg(reading);
    return pages;
}

// A message lasts only until the next refresh, finished reading or choice in the strip, so a
// caller that also changes the document should set its text afterwards.
void ScanToolWindow::setStatus(const QString &text)
{
    statusLabel->setText(text.isEmpty() ? documentState() : text);
}

void ScanToolWindow::refresh()
{
    QStringList files;
    for (int i = 0; i < document->pageCount(); ++i)
        files << document->pageFile(i);
    // This also runs after a save, when the list may be unchanged; the strip is then not filled
    // again.
    if (files != pageStrip->paths())
        pageStrip->setPaths(files, tr("No pages yet."));
    // Once the chosen page is gone, currentPage() falls back to the last one.
    if (!files.contains(chosenFile))
        chosenFile.clear();
    // The signs are set by index, so the strip must already hold the new list.
    showPending();
    const bool pages = !files.isEmpty();
    retakeButton->setEnabled(pages);
    deleteButton->setEnabled(pages);
    copyButton->setEnabled(pages);
    saveButton->setEnabled(pages && !document->isSaving());
    saveAsButton->setEnabled(pages && !document->isSaving());
    setStatus(QString());
}

void ScanToolWindow::showPending()
{
    for (int i = 0; i < document->pageCount(); ++i)
        pageStrip->setPending(i, !document->isRead(i), tr("The text of this page is being read."));
}

// The index is not used: the signs of all pages are set again, while the page list and the buttons
// stay as they are.
void ScanToolWindow::pageRead(int)
{
    showPending();
    setStatus(QString());
}

// On success nothing is updated here; the window relies on the document's pagesChanged to bring
// the refresh.
void ScanToolWindow::deletePage()
{
    const int index = currentPage();
    if (index < 0)
        return;
    if (!document->removePage(index))
        QMessageBox::critical(this, tr("Error"),
                              tr("Page %1 could not be deleted from the disk.").arg(index + 1));
}

void ScanToolWindow::copyText()
{
    const int index = currentPage();
    if (index < 0)
        return;
    // Tested before the text, so that an unread page is not reported as having none. Both early
    // returns leave the clipboard as it was.
    if (!document->isRead(index)) {
        setStatus(tr("Page %1 is still being read; its text comes in a moment.").arg(index + 1));
        return;
    }
    const QString text = document->text(index);
    if (text.isEmpty()) {
        setStatus(tr("No text was found on page %1.").arg(index + 1));
        return;
    }
    QApplication::clipboard()->setText(text);
    setStatus(tr("The text of page %1 is on the clipboard.").arg(index + 1));
}

// Tied to hiding rather than to a close button, so closed() goes out however the window is hidden.
void ScanToolWindow::hideEvent(QHideEvent *event)
{
    ToolWindow::hideEvent(event);
    emit closed();
}

// Compiled with the window rather than with the rest of the library's meta-objects, as the other
// popups are.
#include "moc_scantoolwindow.cpp"
