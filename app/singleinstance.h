#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One copy of the program for each user: the first start listens on a local socket in the
// user's runtime folder; a later start of the same user hands its file or folder to that copy,
// which raises its window and opens it, and ends without a window of its own. Two users have two
// runtime folders and so two programs. GUI thread (the main thread before any window exists).
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum Start
    {
        // No copy answered: this one listens now and is the program.
        StartFirst,
        // The copy that runs already took the start over; this one ends.
        StartHandedOver,
        // A copy is listening but did not answer: it is stuck or ending.
        StartNoAnswer,
        // There is no safe folder for the socket: this copy runs on its own.
        StartAlone
    };

    // How long a later start waits for the running copy to take its path, in milliseconds.
    static constexpr int ANSWER_TIMEOUT = 10000;

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // The folder for the socket: $XDG_RUNTIME_DIR when it is a folder of this user's that no one
    // else may enter; else "tavolux-<user id>" in the temporary folder, made (or set) 0700, when
    // it is a real folder of this user's. Empty when neither is safe.
    static QString runtimeFolder();
    // The socket in runtimeFolder(); empty with it.
    static QString socketPath();

    // Hands path (absolute, or empty for none) to the copy that listens already; when none does,
    // or only a dead copy's socket is left, listens in its place.
    Start start(const QString &path);

signals:
    // A later start asked for this copy: path is the file or folder it was given, empty when
    // none. Emitted after that start has had its answer.
    void activated(const QString &path);

private:
    // Sends path over a connected socket and waits for the running copy's acknowledgement.
    bool handOver(QLocalSocket &socket, const QString &path);
    bool listen(const QString &socketFile);
    void takeConnection();

    QLocalServer *server = nullptr;
};
