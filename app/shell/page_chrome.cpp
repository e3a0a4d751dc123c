#include "shell/page_chrome.h"

ValueNotifier<PageChrome>& PageChromeRegistry::current()
{
    static ValueNotifier<PageChrome> value;
    return value;
}

QList<PageChromeRegistry::Handle>& PageChromeRegistry::stack()
{
    static QList<Handle> entries;
    return entries;
}

PageChromeRegistry::Handle PageChromeRegistry::push(const PageChrome& chrome)
{
    auto entry = std::make_shared<StackEntry>(StackEntry { chrome });
    stack().append(entry);
    current().setValue(chrome);
    return entry;
}

void PageChromeRegistry::replace(const Handle& entry, const PageChrome& chrome)
{
    if (!entry)
        return;
    entry->chrome = chrome;
    if (!stack().isEmpty() && stack().last() == entry)
        current().setValue(chrome);
}

void PageChromeRegistry::pop(const Handle& entry)
{
    stack().removeAll(entry);
    current().setValue(stack().isEmpty() ? PageChrome {} : stack().last()->chrome);
}
