// Helpers that act for a widget only while it still exists, for code that resumes after an await:
//
//     QPointer<QWidget> self(this);
//     const auto saved = co_await save();
//     ContextUtils::safeShowToast(self, QStringLiteral("Saved"));   // nothing if the page is gone
//
// Navigation and toasts go through presenters the application installs (the router and the toast queue).
//
// `ContextUtils::safeNavigate` / `safeShowToast` now fall back to the router above the context and the toast queue
// when no presenter is installed.
//
// Tests: `tests/signin_page/` (`SigninPageWorld`: the real route table at "/login" against the local service, a
// verification fake, a recording browser); shots `signin_*_{light,dark}.png` with QUENBY_SHOTS_DIR set.
#pragma once

#include "models/notice.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class ContextUtils {
public:
    ContextUtils() = delete;

    using Navigator = std::function<void(QWidget* context, const QString& location)>;
    using ToastPresenter = std::function<void(QWidget* context, const Notice& notice)>;
    static void setNavigator(Navigator navigator);
    static void setToastPresenter(ToastPresenter presenter);

    static bool isMounted(const QPointer<QWidget>& context) { return !context.isNull(); }

    // Replaces the router's location while the context exists.
    static QCoro::Task<> safeNavigate(QPointer<QWidget> context, QString location);
    static void safeExecute(const QPointer<QWidget>& context, const std::function<void(QWidget*)>& action);
    // A toast with `text` as its title, 4 s, no actions.
    static void safeShowToast(const QPointer<QWidget>& context, const QString& text,
                              NoticeStyle variant = NoticeStyle::Info);

    // Runs `operation`; on failure calls `onError` with the failure's text while the context exists and
    // answers nothing.
    template <typename T>
    static QCoro::Task<std::optional<T>> safeAsyncOperation(QPointer<QWidget> context,
                                                            std::function<QCoro::Task<T>()> operation,
                                                            std::function<void(const QString&)> onError)
    {
        QString failure;
        try {
            T value = co_await operation();
            co_return value;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        } catch (...) {
            failure = QStringLiteral("unknown error");
        }
        if (context && onError)
            onError(failure);
        co_return std::nullopt;
    }
};
