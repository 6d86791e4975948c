/*
 * Drives a file dialog from answerModal's timer: an empty path cancels it, otherwise the path is
 * filled in and accepted.
 */
#include "tests/support/modaldialogs.h"

#include <QFileDialog>
#include <QFileInfo>

void pickFile(const QString &path, bool *answered)
{
    answerModal<QFileDialog>(
        [path](QFileDialog *dialog) {
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            // The dialog leaves the name field alone while it has the focus.
            if (QWidget *focus = dialog->focusWidget())
                focus->clearFocus();
            dialog->setDirectory(QFileInfo(path).absolutePath());
            dialog->selectFile(QFileInfo(path).fileName());
            // accept() is a protected slot of QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        },
        answered);
}
