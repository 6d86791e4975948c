#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

// Answering the program's modal dialogs as a user would: a timer watches for the dialog while
// the program's own modal loop runs, so the product needs no branch for tests.

// Hands the next modal dialog of type Dialog that opens within timeoutMillis to answer; other
// modal widgets are left alone. *answered tells whether one came; it must outlive the wait.
template <typename Dialog>
void answerModal(std::function<void(Dialog *)> answer, bool *answered, int timeoutMillis = 10000)
{
    *answered = false;
    auto *timer = new QTimer;
    auto deadline = std::make_shared<QElapsedTimer>();
    deadline->start();
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, answer, answered, timeoutMillis] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && deadline->elapsed() < timeoutMillis)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog) {
            *answered = true;
            answer(dialog);
        }
    });
    timer->start(20);
}

// Picks path in the next file dialog, or cancels it when path is empty.
void pickFile(const QString &path, bool *answered);
