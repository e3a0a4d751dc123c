#include "root_notice_sink.h"

#include "root_view.h"
#include "theme/toast.h"
#include "toolkit/router.h"

namespace {

ToastVariant rootNoticeVariant(NoticeStyle style)
{
    switch (style) {
    case NoticeStyle::Success:
        return ToastVariant::success;
    case NoticeStyle::Error:
        return ToastVariant::error;
    case NoticeStyle::Warning:
        return ToastVariant::warning;
    case NoticeStyle::Info:
        break;
    }
    return ToastVariant::info;
}

} // namespace

bool RootNoticeSink::isMounted() const
{
    return RootView::current() != nullptr;
}

void RootNoticeSink::showNotice(const Notice& notice)
{
    RootView* root = RootView::current();
    if (!root)
        return;
    ToastOptions options;
    if (!notice.message.isEmpty())
        options.message = notice.message;
    options.variant = rootNoticeVariant(notice.style);
    options.durationMs = notice.durationMs;
    for (const NoticeAction& action : notice.actions)
        options.actions.append(ToastAction {action.label, action.run});
    showToast(root, notice.title, options);
}

QString RootNoticeSink::currentLocation() const
{
    Router* router = RootView::currentRouter();
    return router ? router->location().value() : QString();
}

void RootNoticeSink::go(const QString& location)
{
    if (Router* router = RootView::currentRouter())
        router->go(location);
}

void RootNoticeSink::showBrandMismatch(const BrandMismatchException& exception)
{
    RootView* root = RootView::current();
    if (root && brandDialog_)
        brandDialog_(root, exception);
}
