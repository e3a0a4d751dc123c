// Lets one test executable hold many QtTest classes. A class registers itself with
//     QUENBY_TEST(MyTest)
// at file scope, on a line of its own (CMake reads these lines to register each class with CTest).
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <string>
#include <memory>

namespace testing_kit {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

// Registers a test class; returns true so that it can initialise a static.
bool registerTest(const char* name, TestFactory factory);
// Every registered class by name.
std::map<std::string, TestFactory>& registry();

// A helper process a test starts from its own executable ("<executable> --child <name> <arguments>"): the
// function gets the arguments and its result is the exit code. Register with QUENBY_TEST_CHILD.
using ChildMain = std::function<int(const QStringList& arguments)>;
bool registerChild(const char* name, ChildMain main);
std::map<std::string, ChildMain>& children();

} // namespace testing_kit

#define QUENBY_TEST(Class)                                                                           \
    namespace {                                                                                     \
    [[maybe_unused]] const bool quenbyRegistered_##Class =                                          \
        ::testing_kit::registerTest(#Class, [] { return std::unique_ptr<QObject>(new Class); });    \
    }

#define QUENBY_TEST_CHILD(name, function)                                                            \
    namespace {                                                                                     \
    [[maybe_unused]] const bool quenbyChild_##function = ::testing_kit::registerChild(name, function); \
    }
