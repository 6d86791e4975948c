#pragma once

#include "scan/pageflattener.h"
#include "toolwindows/toolwindow.h"

class ImageButton;
class QCheckBox;
class QLabel;
class QRadioButton;
class ScanDocument;
class SnapshotStrip;

// The popup of scanning, open while the outline of the sheet shows over the picture: the look of
// the pages and whether the drawing and masks go with them, the strip of the pages taken so far
// (a sign on those that recognition is still reading), and the commands on them. Taking and
// saving are the main window's; deleting a page and copying a page's text are done here. The
// window follows the document, whoever changes it.
//
// GUI thread only.
class ScanToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // button is the main window's scan button; document (not owned) is the main window's open
    // scan, which outlives the window.
    ScanToolWindow(ImageButton *button, QWidget *parent, ScanDocument *document,
                   PageFlattener::Look look, bool withDrawing);
    ~ScanToolWindow() override;

    PageFlattener::Look look() const;
    bool withDrawing() const;
    // The page the commands act on: the one chosen in the strip, else the last; -1 without pages.
    int currentPage() const;
    // A line under the strip (what was done, what is under way); an empty text shows the
    // document's state again.
    void setStatus(const QString &text);

    ScanDocument *document = nullptr;
    QRadioButton *lookButtons[3] = {};
    QCheckBox *drawingSwitch = nullptr;
    SnapshotStrip *pageStrip = nullptr;
    QLabel *statusLabel = nullptr;
    ImageButton *takeButton = nullptr;
    ImageButton *retakeButton = nullptr;
    ImageButton *deleteButton = nullptr;
    ImageButton *copyButton = nullptr;
    ImageButton *saveButton = nullptr;
    ImageButton *saveAsButton = nullptr;

signals:
    // Take a page; retake: in place of the last one.
    void takeRequested(bool retake);
    // Save the pages as one PDF; choose: ask where.
    void saveRequested(bool choose);
    void lookChanged(int look, bool withDrawing);
    // The window was closed (hidden): scanning ends.
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;

private slots:
    // The strip and the buttons from the document's pages.
    void refresh();
    void pageRead(int index);
    void deletePage();
    void copyText();

private:
    // The line the window shows when nothing else is said.
    QString documentState() const;
    void showPending();

    QString chosenFile;
};
