// Wraps a page's body and publishes the page's chrome on the chrome stack while it is mounted.
//
// Page chrome: `PageScaffold` pushes its `PageChrome` on `PageChromeRegistry` (a stack; `current()` is in force);
// `PageInfoBinder` publishes a `ScreenPageInfo` under its page's matched location (outside router pages: the top
// page's) after the frame, not once its page left the stack, and withdraws it when destroyed.
#pragma once

#include "shell/page_chrome.h"

#include <QWidget>

class PageScaffold : public QWidget {
    Q_OBJECT
public:
    explicit PageScaffold(QWidget* child, PageChrome chrome = {}, QWidget* parent = nullptr);
    ~PageScaffold() override;

    // New parameters: the chrome is replaced unless every parameter is unchanged (the actions list
    // compared by identity, the back handler by identity).
    void setChrome(const PageChrome& chrome);
    const PageChrome& chrome() const { return chrome_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    PageChrome chrome_;
    PageChromeRegistry::Handle handle_;
};
