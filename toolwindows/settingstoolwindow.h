#pragma once

#include "toolwindows/toolwindow.h"

#include <QList>
#include <QSize>
#include <QString>

class ImageButton;
class MainWindow;
class QComboBox;
class QLabel;
class QLineEdit;

// The popup of the persistent settings: power-line flicker, camera resolution, snapshot mode
// and interval, the snapshot and recording folders, the sharing quality and rate, and the
// microphone that recordings take (kept up to date while the window is open, as microphones
// come and go). It reads every value from Config when
// it is built; the controls change nothing until OK, which writes every value, changed or not,
// rebuilds the camera stream at the chosen resolution (ending a recording in progress, which
// the main window is told of), sends the flicker setting to the camera, hands the sharing
// quality and rate to the main window's sharing and starts or stops the virtual camera and the
// broadcast. Cancel and the close
// button discard the changes.
//
// GUI thread only. The question box and the folder dialogs run modal event loops of their own
// while the window stays open.
class SettingsToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // button is the main window's settings button; the main window is the parent.
    SettingsToolWindow(ImageButton *button, MainWindow *mainWindow);
    ~SettingsToolWindow() override;

    // The size written in the text of item index ("1280 x 720"); an empty size when the text
    // holds no two numbers (no item at index).
    QSize resolution(QComboBox *box, int index);
    // True at once below a width of 1920; else asks the user whether to go on.
    bool highResolutionCheck(QSize size);
    // Asks text as a Yes/No question; true unless the answer is No (Escape and closing the box
    // answer No).
    bool highResolutionApplyVerify(QString text);

    // Index of the last accepted resolution in resolutionCombo; -1 without resolutions.
    int currentResolutionIndex = -1;
    MainWindow *mainWindow = nullptr;
    QComboBox *captureModeCombo = nullptr;
    QComboBox *timeCombo = nullptr;
    QComboBox *flickerCombo = nullptr;
    QLineEdit *snapshotFileEdit = nullptr;
    QLineEdit *recordFileEdit = nullptr;
    QComboBox *resolutionCombo = nullptr;
    QComboBox *shareQualityCombo = nullptr;
    QComboBox *shareRateCombo = nullptr;
    // Each item's data is the microphone choice it stands for.
    QComboBox *microphoneCombo = nullptr;
    // Off or on: the virtual camera as OK leaves it.
    QComboBox *virtualCameraCombo = nullptr;
    // Off or on: the broadcast as OK leaves it, to the server, with the key and at the bitrate
    // below. The key's field starts empty whether a key is saved or not: a key typed into it
    // replaces the saved one at OK, and is never shown.
    QComboBox *broadcastCombo = nullptr;
    QLineEdit *broadcastAddressEdit = nullptr;
    QLineEdit *streamKeyEdit = nullptr;
    // Each item's data is its bitrate in kbit/s.
    QComboBox *broadcastBitrateCombo = nullptr;
    // The broadcast's state as it changes, with the address it goes to, the key hidden.
    QLabel *broadcastStateLabel = nullptr;

    // The JPEG qualities and the most pictures a second offered for the shared picture.
    static const QList<int> shareQualities;
    static const QList<int> shareRates;

private slots:
    void resolutionChanged(int index);
    // Lists the microphones anew, keeping the one selected.
    void fillMicrophones();
    void snapshotFileBrowse();
    void recordFileBrowse();
    void settingsOk();
    void showBroadcastState();

private:
    // The row builders, each given its row's y; they return the row's height.
    void adjStyleSheet();
    int adjFlickerType(int y);
    int adjResolutionEdit(int y);
    int adjCaptureMode(int y);
    int adjTimeEdit(int y);
    int adjSnapshotFileEdit(int y);
    int adjRecordFileEdit(int y);
    int adjShareQuality(int y);
    int adjShareRate(int y);
    int adjMicrophone(int y);
    int adjVirtualCamera(int y);
    int adjBroadcast(int y);
    // Takes the broadcast rows' values at OK: saves them and starts, restarts or stops it.
    void applyBroadcast();
    void adjOkCancelButton(int y);

    // A grey row label at (8, y) and a combo box at (100, y - 3), 164 x 26.
    QComboBox *addComboRow(const QString &label, int y);
    // Asks for a folder; an empty result (cancelled) leaves edit as it was.
    void browseFolderInto(QLineEdit *edit);
};
