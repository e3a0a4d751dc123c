#include "toolkit/context_utils.h"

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
    if (context && contextUtilsPresenters().navigator)
        contextUtilsPresenters().navigator(context.data(), location);
    co_return;
}

void ContextUtils::safeExecute(const QPointer<QWidget>& context, const std::function<void(QWidget*)>& action)
{
    if (context && action)
        action(context.data());
}

void ContextUtils::safeShowToast(const QPointer<QWidget>& context, const QString& text, NoticeStyle variant)
{
    if (!context || !contextUtilsPresenters().toasts)
        return;
    Notice notice;
    notice.style = variant;
    notice.title = text;
    notice.durationMs = 4000;
    contextUtilsPresenters().toasts(context.data(), notice);
}
