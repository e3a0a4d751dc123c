#include "shell/page_info_binder.h"

#include "state/active_screen_context.h"
#include "shell/page_route.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/widgets/route_page.h"
#include "toolkit/router.h"

#include <QVBoxLayout>

PageInfoBinder::PageInfoBinder(QWidget* child, QString title, std::optional<QString> help, QWidget* parent)
    : QWidget(parent)
    , title_(std::move(title))
    , help_(std::move(help))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

PageInfoBinder::~PageInfoBinder()
{
    if (context_ && published_)
        context_->clearPageInfo(published_);
}

void PageInfoBinder::setInfo(const QString& title, const std::optional<QString>& help)
{
    title_ = title;
    help_ = help;
    if (shown_)
        schedulePublish();
}

void PageInfoBinder::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        schedulePublish();
    }
}

void PageInfoBinder::schedulePublish()
{
    // After the frame; dropped with the binder when it goes away first.
    FrameScheduler::afterFrame(this, [this] { publish(); });
}

void PageInfoBinder::publish()
{
    // A page covered by another page still publishes; one whose route has left the stack does not.
    Router* router = Router::of(this);
    if (!RoutePage::isActive(this, router))
        return;
    if (!context_)
        context_ = ActiveScreenContext::of(this);
    if (!context_)
        return;
    QString route;
    if (const auto page = RoutePage::of(this))
        route = page->matchedLocation;
    else if (router)
        route = topPageRoute(*router);
    else
        route = currentRoutePath(this);
    if (route.isEmpty())
        return;
    std::optional<QString> help;
    if (help_) {
        const QString trimmed = help_->trimmed();
        if (!trimmed.isEmpty())
            help = trimmed;
    }
    if (published_ && published_->route == route && published_->title == title_ && published_->help == help)
        return;
    const ScreenPageInfoPtr previous = published_;
    published_ = std::make_shared<const ScreenPageInfo>(ScreenPageInfo { route, title_, help });
    context_->setPageInfo(published_, previous);
}
