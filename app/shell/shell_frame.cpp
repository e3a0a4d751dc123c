#include "shell/shell_frame.h"

#include "shell/desktop_shell.h"
#include "shell/page_help.h"
#include "shell/page_top_bar.h"
#include "toolkit/app_scope.h"
#include "toolkit/route.h"
#include "toolkit/router.h"

#include <QPointer>
#include <QWidget>

namespace {

// The desktop shell; the update pill sits at the foot of its left rail, the toast observer and the
// progress card float over it, and its session guard restores the team and scope after the first frame.
QWidget* shellFrameDesktop(QWidget* navigator)
{
    return new DesktopShellV2(navigator);
}

} // namespace

bool ShellFrames::isTakeoverLocation(const QString& location)
{
    return ::isTakeoverLocation(location);
}

bool ShellFrames::wantsBareHelpChrome(const QString& path, bool expanded, bool signedIn, const QStringList& pageLocations)
{
    return ::wantsBareHelpChrome(path, expanded, signedIn, pageLocations);
}

QString ShellFrames::bareHelpBackFallback(bool signedIn, const QStringList& pageLocations)
{
    return ::bareHelpBackFallback(signedIn, pageLocations);
}

ShellFrames::DesktopShellFactory& ShellFrames::desktopShell()
{
    static DesktopShellFactory factory = &shellFrameDesktop;
    return factory;
}

ShellFrames::BareHelpFactory& ShellFrames::bareHelpChrome()
{
    static BareHelpFactory factory = [](QWidget* navigator, const QString& backFallback) -> QWidget* {
        return new BareHelpChrome(navigator, backFallback);
    };
    return factory;
}

QWidget* ShellFrames::build(const RouteEnvironment& env, const RouteState& state, QWidget* navigator)
{
    const bool signedIn = env.isAuthenticated && env.isAuthenticated();
    const bool expanded = env.isExpanded && env.isExpanded();
    const QStringList pages = env.currentPageLocations ? env.currentPageLocations() : QStringList();
    if (wantsBareHelpChrome(state.path, expanded, signedIn, pages))
        return bareHelpChrome()(navigator, bareHelpBackFallback(signedIn, pages));
    return desktopShell()(navigator);
}
