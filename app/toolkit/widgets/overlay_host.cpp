#include "toolkit/widgets/overlay_host.h"

#include "toolkit/completer.h"
#include "toolkit/widgets/find_ancestor.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <functional>

namespace {

// The toast layer: covers the host, but takes clicks only where a toast is.
class OverlayToastLayer : public QWidget {
public:
    OverlayToastLayer(QWidget* parent, std::function<void()> onToastsChanged)
        : QWidget(parent)
        , onToastsChanged_(std::move(onToastsChanged))
    {
        setObjectName(QStringLiteral("OverlayToastLayer"));
    }

    void detach() { onToastsChanged_ = nullptr; }

    // Where the toasts are drawn: every shown child, their shadows included.
    QRegion toastRegion() const
    {
        QRegion region;
        for (QObject* child : children()) {
            auto* toast = qobject_cast<QWidget*>(child);
            if (toast && !toast->isHidden())
                region += toast->geometry();
        }
        return region;
    }

protected:
    // The layer itself is hit only beside the toasts, on a decoration that is transparent for the mouse
    // (a shadow): the press, and the moves and release that follow it, go to what lies under the layer.
    void mousePressEvent(QMouseEvent* event) override
    {
        forwardTarget_ = widgetBeneath(event->globalPosition().toPoint());
        forward(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        forward(event);
        forwardTarget_ = nullptr;
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        forwardTarget_ = widgetBeneath(event->globalPosition().toPoint());
        forward(event);
    }

private:
    QWidget* widgetBeneath(QPoint global)
    {
        QWidget* window = this->window();
        QWidget* host = parentWidget();
        const bool hostWasTransparent = host->testAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        QWidget* beneath = window->childAt(window->mapFromGlobal(global));
        if (beneath == host) { // no overlay open: the host only stands for the toasts
            host->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            beneath = window->childAt(window->mapFromGlobal(global));
            host->setAttribute(Qt::WA_TransparentForMouseEvents, hostWasTransparent);
        }
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        return beneath ? beneath : window;
    }

    void forward(QMouseEvent* event)
    {
        if (!forwardTarget_ || forwardTarget_ == this)
            return;
        const QPointF global = event->globalPosition();
        QMouseEvent copy(event->type(), forwardTarget_->mapFromGlobal(global), forwardTarget_->window()->mapFromGlobal(global),
            global, event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
        QApplication::sendEvent(forwardTarget_, &copy);
        event->setAccepted(copy.isAccepted());
    }

    QPointer<QWidget> forwardTarget_;

public:

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            changed();
        } else if (event->type() == QEvent::ChildRemoved) {
            changed();
        }
        return QWidget::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
            changed();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void changed()
    {
        if (onToastsChanged_)
            onToastsChanged_();
    }

    std::function<void()> onToastsChanged_;
};

} // namespace

// One open overlay: the (possibly dimmed) barrier covering the host, holding the content.
class OverlayBarrier : public QWidget {
public:
    enum class Kind { Dialog, Sheet, Popup };

    OverlayBarrier(OverlayHost* host, Kind kind, bool outsideClickDismisses, bool escapeDismisses)
        : QWidget(host)
        , host_(host)
        , kind_(kind)
        , outsideClickDismisses_(outsideClickDismisses)
        , escapeDismisses_(escapeDismisses)
    {
        setObjectName(kind == Kind::Popup ? QStringLiteral("OverlayPopupBarrier") : QStringLiteral("OverlayBarrier"));
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(host->rect());
    }

    void setContent(QWidget* content)
    {
        content_ = content;
        content->setParent(this);
        content->installEventFilter(this);
        content->show();
        layoutContent();
    }

    void setMargin(std::optional<int> margin) { margin_ = margin; }
    void setBarrierColor(std::optional<QColor> color) { barrierColor_ = color; }

    void setAnchor(const QRect& anchor, int gap)
    {
        anchor_ = anchor;
        gap_ = gap;
    }

    QWidget* content() const { return content_; }
    const Completer<std::optional<QVariant>>& completer() const { return completer_; }
    QPointer<QWidget> previousFocus;

    // The content's controls that Tab stops at, in the window's focus order. A focusable container of
    // other controls (a dialog's frame) is a stop only when it holds none.
    QList<QWidget*> focusStops() const
    {
        QList<QWidget*> stops;
        if (!content_)
            return stops;
        const auto takes = [this](QWidget* w) {
            return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(this);
        };
        if (takes(content_))
            stops << content_;
        QWidget* w = content_->nextInFocusChain();
        for (int guard = 0; w && w != content_ && guard < 10000; ++guard, w = w->nextInFocusChain()) {
            if (content_->isAncestorOf(w) && takes(w) && !stops.contains(w))
                stops << w;
        }
        QList<QWidget*> leaves;
        for (QWidget* stop : stops) {
            const bool holdsAnother = std::any_of(stops.begin(), stops.end(),
                [stop](QWidget* other) { return other != stop && stop->isAncestorOf(other); });
            if (!holdsAnother)
                leaves << stop;
        }
        return leaves.isEmpty() ? stops : leaves;
    }

    void layoutContent()
    {
        if (!content_)
            return;
        QSize hint = content_->sizeHint().expandedTo(content_->minimumSizeHint());
        hint = hint.expandedTo(content_->minimumSize()).boundedTo(content_->maximumSize()).expandedTo(QSize(1, 1));
        switch (kind_) {
        case Kind::Dialog:
            content_->setGeometry(margin_ ? placeDialog(hint, rect(), *margin_) : placeDialog(hint, rect()));
            break;
        case Kind::Sheet:
            content_->setGeometry(placeSheet(hint, rect()));
            break;
        case Kind::Popup:
            content_->setGeometry(placePopup(anchor_, hint, rect(), gap_));
            break;
        }
    }

    // Moves focus into the content: its first focusable widget, else the barrier itself.
    void takeFocus()
    {
        if (!content_)
            return;
        QList<QWidget*> candidates { content_.data() };
        candidates += content_->findChildren<QWidget*>();
        for (QWidget* candidate : candidates) {
            if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isEnabled() && candidate->isVisibleTo(this)) {
                candidate->setFocus(Qt::PopupFocusReason);
                return;
            }
        }
        setFocus(Qt::PopupFocusReason);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (kind_ == Kind::Popup)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), barrierColor_.value_or(ToolkitStyle::overlay().barrierColor));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        const bool outside = !content_ || !content_->geometry().contains(event->position().toPoint());
        if (outside && outsideClickDismisses_)
            host_->finish(this, std::nullopt);
    }

    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            if (escapeDismisses_)
                host_->finish(this, std::nullopt);
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void resizeEvent(QResizeEvent*) override { layoutContent(); }

    // Tab and Backtab go round the content's controls and never leave the overlay.
    bool focusNextPrevChild(bool next) override
    {
        const QList<QWidget*> stops = focusStops();
        if (stops.isEmpty())
            return true;
        QWidget* current = QApplication::focusWidget();
        qsizetype at = stops.indexOf(current);
        if (at < 0) {
            for (QWidget* w = current; w && at < 0; w = w->parentWidget())
                at = stops.indexOf(w);
        }
        const qsizetype count = stops.size();
        const qsizetype target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
        stops.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == content_ && event->type() == QEvent::LayoutRequest)
            layoutContent();
        return QWidget::eventFilter(watched, event);
    }

private:
    OverlayHost* host_;
    Kind kind_;
    bool outsideClickDismisses_;
    bool escapeDismisses_;
    QPointer<QWidget> content_;
    QRect anchor_;
    int gap_ = 0;
    std::optional<int> margin_;
    std::optional<QColor> barrierColor_;
    Completer<std::optional<QVariant>> completer_;
};

OverlayHost::OverlayHost(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("OverlayHost"));
    setGeometry(window->rect());
    toastLayer_ = new OverlayToastLayer(this, [this] { updateCoverage(); });
    toastLayer_->setGeometry(rect());
    window->installEventFilter(this);
    updateCoverage();
}

OverlayHost::~OverlayHost()
{
    static_cast<OverlayToastLayer*>(toastLayer_)->detach();
    const auto open = std::exchange(entries_, {});
    for (OverlayBarrier* barrier : open) {
        barrier->completer().complete(std::nullopt);
        delete barrier;
    }
    delete toastLayer_;
    toastLayer_ = nullptr;
}

OverlayHost* OverlayHost::of(QWidget* widget)
{
    if (!widget)
        return nullptr;
    // Overlays cover the whole window, also for a page inside a zoomed pane.
    QWidget* window = hostWindowOf(widget);
    if (auto* host = window->findChild<OverlayHost*>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new OverlayHost(window);
}

QCoro::Task<std::optional<QVariant>> OverlayHost::showDialog(QWidget* content, DialogOptions options)
{
    return open(new OverlayBarrier(this, OverlayBarrier::Kind::Dialog, options.barrierDismissible, options.escapeDismissible),
        content);
}

QCoro::Task<std::optional<QVariant>> OverlayHost::showDialog(QWidget* content, DialogOptions options, int margin)
{
    auto* barrier = new OverlayBarrier(this, OverlayBarrier::Kind::Dialog, options.barrierDismissible, options.escapeDismissible);
    barrier->setMargin(margin);
    return open(barrier, content);
}

QCoro::Task<std::optional<QVariant>> OverlayHost::showDialog(QWidget* content, DialogOptions options, int margin,
                                                             QColor barrierColor)
{
    auto* barrier = new OverlayBarrier(this, OverlayBarrier::Kind::Dialog, options.barrierDismissible, options.escapeDismissible);
    barrier->setMargin(margin);
    barrier->setBarrierColor(barrierColor);
    return open(barrier, content);
}

QCoro::Task<std::optional<QVariant>> OverlayHost::showSheet(QWidget* content, SheetOptions options)
{
    return open(new OverlayBarrier(this, OverlayBarrier::Kind::Sheet, options.barrierDismissible, options.escapeDismissible),
        content);
}

QCoro::Task<std::optional<QVariant>> OverlayHost::showPopup(QWidget* content, const QRect& anchor, PopupOptions options)
{
    auto* barrier
        = new OverlayBarrier(this, OverlayBarrier::Kind::Popup, options.dismissOnOutsideClick, options.escapeDismissible);
    barrier->setAnchor(anchor, options.gap.value_or(ToolkitStyle::overlay().popupGap));
    return open(barrier, content);
}

QCoro::Task<std::optional<QVariant>> OverlayHost::open(OverlayBarrier* barrier, QWidget* content)
{
    auto task = barrier->completer().wait();
    if (!content) {
        barrier->completer().complete(std::nullopt);
        delete barrier;
        return task;
    }
    barrier->previousFocus = QApplication::focusWidget();
    barrier->setContent(content);
    // Content deleted from outside dismisses its overlay, so the opener never waits forever.
    connect(content, &QObject::destroyed, this, [this, barrier] { finish(barrier, std::nullopt); });
    entries_.push_back(barrier);
    barrier->show();
    updateCoverage();
    barrier->takeFocus();
    emit overlaysChanged();
    return task;
}

void OverlayHost::finish(OverlayBarrier* barrier, std::optional<QVariant> result)
{
    const auto found = std::find(entries_.begin(), entries_.end(), barrier);
    if (found == entries_.end())
        return;
    entries_.erase(found);
    const QPointer<QWidget> previousFocus = barrier->previousFocus;
    const auto completer = barrier->completer();
    barrier->hide();
    barrier->deleteLater();
    updateCoverage();
    if (!entries_.empty())
        entries_.back()->takeFocus();
    else if (previousFocus)
        previousFocus->setFocus(Qt::PopupFocusReason);
    completer.complete(std::move(result));
    emit overlaysChanged();
}

bool OverlayHost::close(QWidget* widget, const QVariant& result)
{
    for (QWidget* current = widget; current; current = current->parentWidget()) {
        auto* barrier = dynamic_cast<OverlayBarrier*>(current->parentWidget());
        if (barrier && barrier->content() == current) {
            auto* host = static_cast<OverlayHost*>(barrier->parentWidget());
            if (std::find(host->entries_.begin(), host->entries_.end(), barrier) == host->entries_.end())
                return false;
            host->finish(barrier, result);
            return true;
        }
    }
    return false;
}

bool OverlayHost::dismissTop()
{
    if (entries_.empty())
        return false;
    finish(entries_.back(), std::nullopt);
    return true;
}

QWidget* OverlayHost::topContent() const
{
    return entries_.empty() ? nullptr : entries_.back()->content();
}

QRect OverlayHost::rectInWindow(const QWidget* widget)
{
    if (!widget)
        return {};
    const QWidget* window = widget->window();
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

void OverlayHost::updateCoverage()
{
    if (!toastLayer_)
        return;
    // Showing the layer delivers the moves of children placed while it was hidden, which report back
    // here: those nested reports only mark the coverage stale, and it is worked out again at once.
    if (updatingCoverage_) {
        coverageStale_ = true;
        return;
    }
    updatingCoverage_ = true;
    int rounds = 0;
    do {
        coverageStale_ = false;
        applyCoverage();
    } while (coverageStale_ && ++rounds < 4);
    updatingCoverage_ = false;
}

void OverlayHost::applyCoverage()
{
    const QRegion toasts = static_cast<OverlayToastLayer*>(toastLayer_)->toastRegion();
    toastLayer_->setVisible(!toasts.isEmpty());
    if (!toasts.isEmpty())
        toastLayer_->setMask(toasts);
    if (!entries_.empty()) {
        clearMask();
        show();
        raise();
    } else if (!toasts.isEmpty()) {
        setMask(toasts);
        show();
        raise();
    } else {
        hide();
    }
    toastLayer_->raise();
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            toastLayer_->setGeometry(rect());
            for (OverlayBarrier* barrier : entries_)
                barrier->setGeometry(rect());
        } else if (event->type() == QEvent::ChildAdded && isVisible()) {
            // A widget added to the window later must not cover the overlays.
            QMetaObject::invokeMethod(this, [this] { if (isVisible()) raise(); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}
