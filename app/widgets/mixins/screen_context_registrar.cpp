#include "widgets/mixins/screen_context_registrar.h"

#include "toolkit/frame_scheduler.h"
#include "toolkit/widgets/route_page.h"
#include "toolkit/router.h"

#include <QEvent>
#include <QWidget>

ScreenContextRegistrar::ScreenContextRegistrar(QWidget* page, ScreenSnapshotBuilder::Build build)
    : QObject(page)
    , page_(page)
    , build_(std::move(build))
{
    if (!page)
        return;
    page->installEventFilter(this);
    if (page->isVisible()) {
        firstFrameSeen_ = true;
        FrameScheduler::afterFrame(this, [this] { registerBuilder(); });
    }
}

ScreenContextRegistrar::~ScreenContextRegistrar()
{
    if (context_)
        context_->releaseBuilder(builder());
}

void ScreenContextRegistrar::configurationChanged()
{
    FrameScheduler::afterFrame(this, [this] { checkRegistration(); });
}

bool ScreenContextRegistrar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == page_ && event->type() == QEvent::Show && !firstFrameSeen_) {
        firstFrameSeen_ = true;
        FrameScheduler::afterFrame(this, [this] { registerBuilder(); });
    }
    return QObject::eventFilter(watched, event);
}

std::optional<QString> ScreenContextRegistrar::matchedLocation() const
{
    if (const auto routePage = RoutePage::of(page_))
        return routePage->matchedLocation;
    return std::nullopt;
}

void ScreenContextRegistrar::registerBuilder()
{
    if (!page_)
        return;
    context_ = ActiveScreenContext::of(page_);
    registeredRoute_ = matchedLocation();
    if (!routerWatched_) {
        // A navigation can change what is on top: check again after it, as after a rebuild.
        if (Router* router = Router::of(page_)) {
            routerWatched_ = true;
            connect(router, &Router::pagesChanged, this, &ScreenContextRegistrar::configurationChanged);
        }
    }
    if (context_)
        context_->setBuilder(builder(), registeredRoute_);
}

void ScreenContextRegistrar::checkRegistration()
{
    if (!page_ || !firstFrameSeen_)
        return;
    if (!RoutePage::isCurrent(page_, Router::of(page_)))
        return; // a covered page never takes the builder back
    if (matchedLocation() != registeredRoute_)
        registerBuilder();
}
