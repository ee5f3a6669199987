#pragma once

#include "forms/application.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QTest>

namespace kirilon::test {

// Windows has Microsoft Sans Serif, wine does not: there Liberation Sans,
// which has its widths, stands in for it as it does on Linux.
inline void StandInForMissingFonts()
{
#ifdef Q_OS_WIN
    if (!QFontDatabase::hasFamily(QStringLiteral("Microsoft Sans Serif")))
        QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"),
                                  QStringLiteral("Liberation Sans"));
#endif
}

} // namespace kirilon::test

// The test's own Qt application, taken over by the application object as the
// program's Initialize would make it; Run then leaves it to the test.
#define KIRILON_QT_TEST_MAIN(TestClass)                                                  \
    int main(int argc, char *argv[])                                                     \
    {                                                                                    \
        QApplication qtApplication(argc, argv);                                          \
        kirilon::test::StandInForMissingFonts();                                         \
        kirilon::Application.Initialize(argc, argv);                                     \
        TestClass test;                                                                  \
        return QTest::qExec(&test, argc, argv);                                          \
    }
