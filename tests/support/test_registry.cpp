#include "test_registry.h"

#include <map>
#include <string>

namespace testing_kit {

std::map<std::string, TestFactory>& registry()
{
    static std::map<std::string, TestFactory> tests;
    return tests;
}

bool registerTest(const char* name, TestFactory factory)
{
    registry().emplace(name, std::move(factory));
    return true;
}

std::map<std::string, ChildMain>& children()
{
    static std::map<std::string, ChildMain> helpers;
    return helpers;
}

bool registerChild(const char* name, ChildMain main)
{
    children().emplace(name, std::move(main));
    return true;
}

} // namespace testing_kit
