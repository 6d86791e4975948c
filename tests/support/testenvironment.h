#pragma once

#include <QApplication>
#include <QString>
#include <QtTest>

// Points HOME at a fresh temporary folder for the rest of the process and turns on Qt's test
// mode for standard paths, so that no test reads or writes the user's real settings, documents,
// snapshots or recordings. Call it before the application object is created.
void useTemporaryHome();

// The temporary home of this process (empty before useTemporaryHome()).
QString temporaryHome();

// Sets the organisation and application names under which the program keeps its settings.
void useProgramNames();

// Turns on every debug line of the program, which the tests read and match.
void showProgramDiagnostics();

// Replaces QTEST_MAIN: a temporary home, the program's names, every diagnostic, a QApplication,
// then the tests.
#define TAVOLUX_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char **argv)                                                               \
    {                                                                                             \
        useTemporaryHome();                                                                       \
        showProgramDiagnostics();                                                                 \
        QApplication application(argc, argv);                                                     \
        useProgramNames();                                                                        \
        TestClass test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                \
        return QTest::qExec(&test, argc, argv);                                                   \
    }
