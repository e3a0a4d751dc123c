// What a page asks the shell's top bar to show, and the process-wide stack of those requests: the
// chrome of the most recently mounted page scaffold is in force.
#pragma once

#include "toolkit/value_notifier.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// Replaces the top bar's default back behaviour; compared by identity.
using PageBackHandler = std::shared_ptr<const std::function<void()>>;

struct PageChrome {
    std::optional<QString> title;
    QList<QPointer<QWidget>> actions; // shown at the right of the top bar; compared by identity
    std::optional<bool> showBack;     // none: the top bar decides from navigation
    PageBackHandler onBack;
    bool hidePaneToggles = false;

    // Same title, the very same actions list, same back setting and handler, same toggles.
    friend bool operator==(const PageChrome& a, const PageChrome& b)
    {
        return a.title == b.title && a.actions.isSharedWith(b.actions) && a.showBack == b.showBack
            && a.onBack == b.onBack && a.hidePaneToggles == b.hidePaneToggles;
    }
};

class PageChromeRegistry {
public:
    // One mounted scaffold's chrome; the scaffold keeps it as its handle.
    struct StackEntry {
        PageChrome chrome;
    };
    using Handle = std::shared_ptr<StackEntry>;

    // The chrome in force; the empty chrome when no scaffold is mounted.
    static ValueNotifier<PageChrome>& current();

    static Handle push(const PageChrome& chrome);
    // Stores `chrome` in `entry`; changes `current` only when `entry` is on top.
    static void replace(const Handle& entry, const PageChrome& chrome);
    static void pop(const Handle& entry);

private:
    static QList<Handle>& stack();
};
