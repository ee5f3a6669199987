#pragma once

#include "application.h"

#include <QApplication>
#include <QTest>

// The test's own Qt application, taken over by the application object as the
// program's Initialize would make it; Run then leaves it to the test.
#define KIRILON_QT_TEST_MAIN(TestClass)                                                  \
    int main(int argc, char *argv[])                                                     \
    {                                                                                    \
        QApplication qtApplication(argc, argv);                                          \
        kirilon::Application.Initialize(argc, argv);                                     \
        TestClass test;                                                                  \
        return QTest::qExec(&test, argc, argv);                                          \
    }
