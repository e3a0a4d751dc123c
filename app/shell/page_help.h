// Every page's way to the help hub: the help topic of a page's route, the hub's address, the two help
// buttons, and how the hub is framed (inside the desktop shell, or bare over a takeover flow or for a
// signed-out user on a wide window).
//
// `shell/page_help.h`: `routeToHelpTopic`, `helpHubLocationFor`, `isHelpHubPath`, `openPageHelp`, the frame rules
// (`helpChromeFor`, `wantsBareHelpChrome`, `bareHelpBackFallback`; `ShellFrames` delegates to them) and the buttons
// `PageHelpAction(filled)` ("Help", `assets/icons/help.svg`) and `HelpAction` ("Contact us"). `HelpTopic` /
// `HelpChrome` are the enumerations of `config/route_chrome.h`.
#pragma once

#include "config/route_chrome.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The topic of the first route prefix that `route` equals or continues with "/" or "?"; none otherwise.
std::optional<HelpTopic> routeToHelpTopic(const QString& route);
// "/help?topic=<name>" for a route with a topic, else "/help".
QString helpHubLocationFor(const QString& route);
// "/help" or under it; the query is not looked at ("/help?topic=x" is not a hub path by this test).
bool isHelpHubPath(const QString& path);
// Pushes the hub on the topic of the page that holds `context`, so that going back returns to it.
void openPageHelp(QWidget* context);

// The frame rules over the locations of the router's pages, bottom first (compared without query).
HelpChrome helpChromeFor(const QStringList& locationsUnderneath, bool signedIn);
bool wantsBareHelpChrome(const QString& path, bool expanded, bool signedIn, const QStringList& locationsUnderneath);
// "/login" when signed out; else the first takeover location underneath (as written), else "/login".
QString bareHelpBackFallback(bool signedIn, const QStringList& locationsUnderneath);
// A location whose path is a takeover path (the query is dropped first).
bool isTakeoverLocation(const QString& location);

// The same rules for the router that shows `context` (no router: nothing underneath); the layout is
// the media width of `context`.
QStringList helpLocationsUnderneath(const QWidget* context);
HelpChrome helpChromeFor(const QWidget* context, bool signedIn);
bool wantsBareHelpChrome(const QWidget* context, const QString& path, bool signedIn);
QString bareHelpBackFallback(const QWidget* context, bool signedIn);

// The page's "Help" icon button (assets/icons/help.svg); opens the hub on the page's topic.
class PageHelpAction : public ElegantIconButton {
    Q_OBJECT
public:
    explicit PageHelpAction(bool filled = false, QWidget* parent = nullptr);
};

// The sign-in screens' "Contact us" button. Without `onPressed` it pushes "/contact" for a signed-out
// user or over a takeover location, else "/settings/contact".
class HelpAction : public ElegantIconButton {
    Q_OBJECT
public:
    static constexpr char16_t kGlyph = 57615;
    explicit HelpAction(std::function<void()> onPressed = {}, QWidget* parent = nullptr);

    // Where the default press goes.
    static QString contactLocation(bool signedIn, const QString& currentRoute);
};
