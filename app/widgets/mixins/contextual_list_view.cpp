#include "widgets/mixins/contextual_list_view.h"

#include "toolkit/clock.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/router.h"
#include "toolkit/widgets/route_page.h"

#include <QVBoxLayout>

ContextualListView::ContextualListView(QWidget* child, ContextualListDescription description, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , description_(std::move(description))
    , clock_(&Clock::system())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

ContextualListView::~ContextualListView()
{
    if (context_)
        context_->releaseBuilder(builder());
}

void ContextualListView::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
}

void ContextualListView::setDescription(ContextualListDescription description)
{
    description_ = std::move(description);
    inputsChanged();
}

void ContextualListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (firstFrameSeen_)
        return;
    firstFrameSeen_ = true;
    FrameScheduler::afterFrame(this, [this] {
        if (!isVisible())
            return;
        firstStepRan_ = true;
        registerBuilder();
    });
}

void ContextualListView::inputsChanged()
{
    if (!firstStepRan_)
        return; // the first registration comes after the first frame
    if (!RoutePage::isCurrent(this, Router::of(this)))
        return; // a covered list never takes the builder back
    registerBuilder();
}

void ContextualListView::registerBuilder()
{
    context_ = ActiveScreenContext::of(this);
    if (!context_)
        return;
    const auto routePage = RoutePage::of(this);
    registeredRoute_ = routePage ? std::optional(routePage->matchedLocation) : std::nullopt;
    context_->setBuilder(builder(), registeredRoute_);
}

ScreenSnapshotBuilder ContextualListView::builder() const
{
    const QPointer<const ContextualListView> self(this);
    return { this, [self](std::optional<ScreenIntent>, std::optional<QString>) -> std::optional<ScreenSnapshot> {
                return self ? self->buildSnapshot() : std::nullopt;
            } };
}

std::optional<ScreenSnapshot> ContextualListView::buildSnapshot() const
{
    const qsizetype n = rowCount();
    ScreenSnapshotModule module;
    module.moduleId = description_.moduleId;
    module.title = description_.title;
    module.itemCount = n;
    if (n > 0) {
        module.summary = rowsSummary();
        module.envelope.insert(description_.envelopeKey, rowsJson());
    } else {
        module.summary = description_.emptySummary;
    }
    ScreenSnapshot snapshot;
    snapshot.source = description_.source;
    snapshot.capturedAt = ScreenSnapshot::capturedNow(*clock_);
    snapshot.modules = { module };
    return snapshot;
}
