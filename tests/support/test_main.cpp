// The main function of every test executable: runs one registered class (first argument) or all of them.
#include "test_registry.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <map>
#include <string>

namespace testing_kit {

namespace {

std::map<std::string, TestFactory>& registry()
{
    static std::map<std::string, TestFactory> tests;
    return tests;
}

} // namespace

bool registerTest(const char* name, TestFactory factory)
{
    registry().emplace(name, std::move(factory));
    return true;
}

} // namespace testing_kit

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("quenby-tests"));
    QApplication::setApplicationName(QStringLiteral("quenby-tests"));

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
