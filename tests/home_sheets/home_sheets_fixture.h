// What the home sheet tests share: the stand-in with the sheets' seed, a shown window to open sheets
// over, the toasts kept queued on a fake clock, and a way to run an opener and keep its outcome.
#pragma once

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "widget_helpers.h"

#include "theme/toast.h"
#include "toolkit/error_hooks.h"
#include "toolkit/fake_clock.h"
#include "toolkit/widgets/overlay_host.h"

#include <QCoroTask>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

struct HomeSheetsFixture {
    ApiSessionFixture fx { false };
    FakeClock toastClock;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    explicit HomeSheetsFixture(QSize size = QSize(1000, 720))
    {
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedHomeSheets(fx.service, LocalHost::General);
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(&toastClock);
        testing_kit::showAt(window.get(), size);
    }
    ~HomeSheetsFixture()
    {
        window.reset();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
    }

    // Starts `opener` and keeps what it finishes with in `*outcome` (set once it has finished).
    template <typename T>
    void start(QCoro::Task<T> opener, std::shared_ptr<std::optional<T>> outcome)
    {
        auto run = [](QCoro::Task<T> task, std::shared_ptr<std::optional<T>> into) -> QCoro::Task<> {
            *into = co_await std::move(task);
        };
        ErrorHooks::guardDetached(run(std::move(opener), std::move(outcome)));
    }

    // The first `T` shown in the window, once there (null when none came).
    template <typename T>
    T* waitFor()
    {
        T* found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = window->findChild<T*>()) != nullptr; });
        testing_kit::settleAnimations();
        return found;
    }

    QStringList toastTitles() const
    {
        QStringList titles;
        for (const auto& item : ToastQueue::instance().items())
            titles.append(item->title);
        return titles;
    }

    // Closes the top sheet as a click outside would.
    void dismiss() { OverlayHost::of(window.get())->dismissTop(); }
};
