#include "toolwindows/sharetoolwindow.h"

#include "app/config.h"
#include "share/sharesession.h"
#include "widgets/imagebutton.h"

#include <QCheckBox>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextOption>

#include <qrencode.h>

#include <memory>

namespace {

// The light modules around the code that readers need to find it.
constexpr int quietZone = 4;

// The one place where an address may break on the screen, taken out again when it is copied.
const QChar breakHere(0x200B);

// The addresses' field: a copy carries the addresses as they are, without the marks of where
// they may break.
class AddressEdit : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData *createMimeDataFromSelection() const override
    {
        auto *data = new QMimeData;
        data->setText(textCursor().selection().toPlainText().remove(breakHere));
        return data;
    }
};

} // namespace

QString ShareToolWindow::wrappableAddress(const QString &address)
{
    QString shown = address;
    const int query = shown.indexOf(QLatin1Char('?'));
    if (query > 0)
        shown.insert(query, breakHere);
    return shown;
}

ShareToolWindow::ShareToolWindow(ImageButton *button, QWidget *parent, ShareSession *session)
    : ToolWindow(QImage(QStringLiteral(":/icons/Background/POP_BK_SHARE.png")), button, parent,
                 tr("Share")),
      session(session)
{
    setStyleSheet(
        QStringLiteral("QLabel { font-family: Arial; font-size: 13px; color: gray; } "
                       "QCheckBox { font-family: Arial; font-size: 14px; color: white; } "
                       "QPlainTextEdit { font-family: monospace; font-size: 11px; color: white; "
                       "background: #1a1d22; border: 1px solid #343a43; }"));

    shareSwitch = new QCheckBox(tr("Share the picture"), this);
    shareSwitch->move(10, 26);
    shareSwitch->resize(420, 22);
    connect(shareSwitch, SIGNAL(toggled(bool)), this, SLOT(switchToggled(bool)));

    qrLabel = new QLabel(this);
    qrLabel->setGeometry(10, 60, QR_SIZE, QR_SIZE);

    hintLabel = new QLabel(this);
    hintLabel->setGeometry(176, 58, 254, 40);
    hintLabel->setWordWrap(true);

    addressesEdit = new AddressEdit(this);
    addressesEdit->setGeometry(176, 100, 254, 116);
    addressesEdit->setReadOnly(true);
    // Never inside the host, the port or the token: only where the address allows it.
    addressesEdit->setWordWrapMode(QTextOption::WordWrap);

    viewersLabel = new QLabel(this);
    viewersLabel->setGeometry(10, 227, 420, 18);

    markSwitch = new QCheckBox(tr("Show “shared” on the picture while presenting"), this);
    markSwitch->setGeometry(10, 252, 420, 20);
    markSwitch->setChecked(Config::shareMark());
    connect(markSwitch, &QCheckBox::toggled, this, [button](bool on) {
        Config::setShareMark(on);
        // The main window shows its signs again.
        if (button)
            QMetaObject::invokeMethod(button->window(), "showShareState");
    });

    connect(session, SIGNAL(runningChanged(bool)), this, SLOT(refresh()));
    connect(session, SIGNAL(viewerCountChanged(int)), this, SLOT(showViewers(int)));
    refresh();
}

ShareToolWindow::~ShareToolWindow() = default;

QImage ShareToolWindow::qrCode(const QString &text, int size)
{
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, void (*)(QRcode *)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code)
        return QImage();
    const int modules = code->width + 2 * quietZone;
    const int scale = size / modules;
    if (scale < 1)
        return QImage();
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each module's byte says dark.
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + quietZone) * scale, (y + quietZone) * scale, scale, scale,
                                 Qt::black);
        }
    }
    return image;
}

void ShareToolWindow::switchToggled(bool on)
{
    if (on == session->isRunning())
        return;
    if (!on) {
        session->stop();
        return;
    }
    if (!session->start(session->preferredPort, Config::shareQuality(), Config::shareRate())) {
        refresh();
        QMessageBox::critical(this, tr("Error"),
                              tr("Sharing could not start.") + QLatin1Char('\n') +
                                  session->errorString());
    }
}

void ShareToolWindow::refresh()
{
    const bool running = session->isRunning();
    shareSwitch->blockSignals(true);
    shareSwitch->setChecked(running);
    shareSwitch->blockSignals(false);

    const QStringList addresses = session->addresses();
    QStringList shown;
    for (const QString &address : addresses)
        shown << wrappableAddress(address);
    addressesEdit->setPlainText(shown.join(QLatin1Char('\n')));
    addressesEdit->setVisible(running);
    const QImage code = addresses.isEmpty() ? QImage() : qrCode(addresses.first(), QR_SIZE);
    qrLabel->setPixmap(QPixmap::fromImage(code));
    qrLabel->setVisible(!code.isNull());
    if (!running)
        hintLabel->setText(tr("Not sharing."));
    else if (addresses.isEmpty())
        hintLabel->setText(tr("This computer has no network address that others can reach."));
    else
        hintLabel->setText(tr("Open one of these addresses in a browser on the local network:"));
    showViewers(session->viewerCount());
}

void ShareToolWindow::showViewers(int count)
{
    viewersLabel->setText(session->isRunning() ? tr("Viewers: %1").arg(count) : QString());
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_sharetoolwindow.cpp"
