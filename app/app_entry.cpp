#include "app_entry.h"

#include "root_view.h"
#include "toolkit/error_hooks.h"
#include "startup/first_frame.h"
#include "startup/startup_sequence.h"
#include "startup/startup_window.h"
#include "theme/active_theme.h"
#include "theme/app_fonts.h"
#include "theme/kit_scroll_bar_style.h"
#include "toolkit/clock.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

void startApplication(QWidget* window, const QStringList& arguments)
{
    Q_UNUSED(arguments);
    FirstFrame::watch(window);
    AppFonts::startLoading();
    FirstFrame::then([] { AppFonts::startLoadingLater(); });
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* startupWindow = new WidgetStartupWindow(window);
    QPointer<QWidget> target(window);
    ErrorHooks::guardDetached(StartupSequence::run(StartupServices::current(), startupWindow, &Clock::system(),
        [target, startupWindow] {
            if (!target)
                return;
            // The fonts were registered meanwhile; the theme resolves them.
            AppFonts::ensureLoaded();
            ActiveTheme::instance().install();
            KitScrollBarStyle::install();
            target->layout()->addWidget(new RootView(target));
            startupWindow->markReady();
        }));
}
