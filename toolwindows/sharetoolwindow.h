#pragma once

#include "toolwindows/toolwindow.h"

#include <QImage>
#include <QString>

class ImageButton;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class ShareSession;

// The popup of sharing: a switch that starts and stops it, and while it runs the addresses to
// open in a browser (IPv4 first), a QR code of the first one and the number of viewers watching
// now. The window follows the session, whoever starts or stops it.
//
// GUI thread only.
class ShareToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // The side of the QR code's square, in pixels.
    static constexpr int QR_SIZE = 156;

    // button is the main window's share button; session (not owned) is the main window's
    // sharing, which outlives the window.
    ShareToolWindow(ImageButton *button, QWidget *parent, ShareSession *session);
    ~ShareToolWindow() override;

    // text as a QR code, black modules on white with the standard quiet zone of four modules,
    // each module the same whole number of pixels, as large as fits into size x size; a null
    // image when text cannot be encoded or does not fit.
    static QImage qrCode(const QString &text, int size);

    ShareSession *session = nullptr;
    QCheckBox *shareSwitch = nullptr;
    QLabel *qrLabel = nullptr;
    QLabel *hintLabel = nullptr;
    QPlainTextEdit *addressesEdit = nullptr;
    QLabel *viewersLabel = nullptr;
    // Whether the presenting view shows the "shared" mark; stored at once.
    QCheckBox *markSwitch = nullptr;
    // An address as the window shows it: it may break only before its "?".
    static QString wrappableAddress(const QString &address);

private slots:
    void switchToggled(bool on);
    // Shows the session's state: the switch, the addresses, the code, the viewers.
    void refresh();
    void showViewers(int count);
};
