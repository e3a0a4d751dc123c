// Wraps a page's body and publishes the page's chrome on the chrome stack while it is mounted.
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
