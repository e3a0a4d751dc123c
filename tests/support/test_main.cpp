// The main function of every test executable: runs one registered class (first argument) or all of them.
// Built twice: with QUENBY_TEST_WIDGETS for tests of views (a QApplication), without it for tests of the
// core (a QGuiApplication: no widgets are linked). "--child <name> ..." runs a registered helper process
// instead (QUENBY_TEST_CHILD).
#include "test_registry.h"

#ifdef QUENBY_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QTest>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    TestApplication::setOrganizationName(QStringLiteral("quenby-tests"));
    TestApplication::setApplicationName(QStringLiteral("quenby-tests"));

    if (argc > 2 && std::string(argv[1]) == "--child") {
        const auto child = testing_kit::children().find(argv[2]);
        if (child == testing_kit::children().end()) {
            std::fprintf(stderr, "No helper process named %s\n", argv[2]);
            return 2;
        }
        return child->second(TestApplication::arguments().mid(3));
    }

    auto& tests = testing_kit::registry();
    if (argc > 1 && argv[1][0] != '-') {
        const auto found = tests.find(argv[1]);
        if (found == tests.end()) {
            std::fprintf(stderr, "No test class named %s. Known classes:\n", argv[1]);
            for (const auto& [name, factory] : tests)
                std::fprintf(stderr, "  %s\n", name.c_str());
            return 2;
        }
        auto test = found->second();
        // QtTest reads the remaining arguments (test function names, -o, -v2...).
        argv[1] = argv[0];
        return QTest::qExec(test.get(), argc - 1, argv + 1);
    }
    int failures = 0;
    for (const auto& [name, factory] : tests) {
        auto test = factory();
        failures += QTest::qExec(test.get(), argc, argv) != 0 ? 1 : 0;
    }
    return failures == 0 ? 0 : 1;
}
