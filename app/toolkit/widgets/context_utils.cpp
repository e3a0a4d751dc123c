#include "toolkit/widgets/context_utils.h"

#include "theme/toast.h"
#include "toolkit/router.h"

namespace {

struct ContextUtilsPresenters {
    ContextUtils::Navigator navigator;
    ContextUtils::ToastPresenter toasts;
};

ContextUtilsPresenters& contextUtilsPresenters()
{
    static ContextUtilsPresenters presenters;
    return presenters;
}

} // namespace

void ContextUtils::setNavigator(Navigator navigator)
{
    contextUtilsPresenters().navigator = std::move(navigator);
}

void ContextUtils::setToastPresenter(ToastPresenter presenter)
{
    contextUtilsPresenters().toasts = std::move(presenter);
}

QCoro::Task<> ContextUtils::safeNavigate(QPointer<QWidget> context, QString location)
{
    if (!context)
        co_return;
    // Without an installed navigator, the router above the context moves.
    if (contextUtilsPresenters().navigator)
        contextUtilsPresenters().navigator(context.data(), location);
    else if (Router* router = Router::of(context.data()))
        router->go(location);
    co_return;
}

void ContextUtils::safeExecute(const QPointer<QWidget>& context, const std::function<void(QWidget*)>& action)
{
    if (context && action)
        action(context.data());
}

void ContextUtils::safeShowToast(const QPointer<QWidget>& context, const QString& text, NoticeStyle variant)
{
    if (!context)
        return;
    if (!contextUtilsPresenters().toasts) {
        // Without an installed presenter, the toast queue of the context's window shows it.
        const ToastVariant toast = variant == NoticeStyle::Error ? ToastVariant::error
            : variant == NoticeStyle::Warning                    ? ToastVariant::warning
            : variant == NoticeStyle::Success                    ? ToastVariant::success
                                                                 : ToastVariant::info;
        showToast(context.data(), text, ToastOptions {std::nullopt, toast, 4000, {}, {}});
        return;
    }
    Notice notice;
    notice.style = variant;
    notice.title = text;
    notice.durationMs = 4000;
    contextUtilsPresenters().toasts(context.data(), notice);
}
