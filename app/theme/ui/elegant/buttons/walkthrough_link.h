// The external link line of set-up walkthroughs: an external-link glyph and the address in a monospace
// face, underlined; a click opens the address in the browser, or shows an error toast when it cannot.
//
// `WalkthroughLink(url)` opens through `UrlLauncher` and shows the "Couldn't open that link" error toast when the
// address does not parse or the system refuses or throws. `FollowUpLink(label, onTap)` is the accent "Ask Orlo
// about this page" link.
#pragma once

#include "theme/pressable_widget.h"

#include <QString>

class TextActionButton;

class WalkthroughLink : public PressableWidget {
    Q_OBJECT
public:
    explicit WalkthroughLink(const QString& url, QWidget* parent = nullptr);

    QString url() const { return url_; }
    // Asks the system to open the address; on a failure (no parse, a throw, a refusal) shows the toast
    // "Couldn't open that link" while the link is still on screen.
    Q_INVOKABLE void activate();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override { activate(); }

private:
    QString url_;
};
