#include "theme/ui/shell/shell_frame.h"

#include "startup/error_hooks.h"
#include "theme/ui/shell/page_help.h"
#include "theme/ui/shell/page_top_bar.h"
#include "toolkit/app_scope.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/route.h"
#include "toolkit/router.h"
#include "view_models/shell/scope_context_view_model.h"
#include "view_models/shell/team_context_view_model.h"
#include "widgets/update/update_pill.h"
#include "widgets/update/update_progress_card.h"
#include "widgets/update/update_toast_observer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kShellFramePillInset = 16;

QCoro::Task<> shellFrameRestoreContexts(QPointer<TeamContextViewModel> team, QPointer<ScopeContextViewModel> scope)
{
    if (team)
        co_await team->restoreFromStorage();
    if (scope)
        co_await scope->restoreFromStorage();
}

// Keeps the update pill in the frame's lower left corner, above the pages (where the left rail's foot will be).
class ShellFramePillPin : public QObject {
public:
    ShellFramePillPin(QWidget* frame, QWidget* pill)
        : QObject(pill)
        , frame_(frame)
        , pill_(pill)
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == frame_ && event->type() == QEvent::Resize) {
            pill_->move(kShellFramePillInset, frame_->height() - kShellFramePillInset - pill_->height());
            pill_->raise();
        }
        return false;
    }

private:
    QWidget* frame_;
    QWidget* pill_;
};

// The plain desktop frame: the main pane's top bar over the shell's pages; the update notices float over them (the toast
// observer, the progress card in the lower right corner, the update pill in the lower left corner).
QWidget* shellFramePlainDesktop(QWidget* navigator)
{
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("DesktopShellFrame"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new DesktopMainPaneTopBar);
    layout->addWidget(navigator, 1);
    new UpdateToastObserver(frame);
    new UpdateProgressCard(frame);
    new ShellFramePillPin(frame, new UpdatePill(frame));
    return frame;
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
    static DesktopShellFactory factory = &shellFramePlainDesktop;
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
    QWidget* frame = desktopShell()(navigator);
    // The session guard: after the shell's first frame the team context brings back the confirmed team,
    // then the scope context the pick saved for that workspace.
    FrameScheduler::afterFrame(frame, [frame] {
        AppScope* scope = AppScope::of(frame);
        if (!scope)
            return;
        ErrorHooks::guardDetached(shellFrameRestoreContexts(scope->model<TeamContextViewModel>(),
                                                            scope->model<ScopeContextViewModel>()));
    });
    return frame;
}
