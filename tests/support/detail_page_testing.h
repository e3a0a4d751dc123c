// What the tests of the pending-action detail page and its screens share: a signed-in stand-in session,
// toasts held on a fake clock (so they stay queued however slow the run), and the real page opened and
// waited on until its first load ended. Header-only.
#pragma once

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "theme/toast.h"
#include "toolkit/fake_clock.h"

#include <QSize>
#include <QTest>

#include <functional>
#include <memory>

namespace detail_testing {

// Stores the tokens of a signed-in user in the session.
inline void signIn(ApiSessionFixture& fx)
{
    fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
}

// Empties the toast queue and runs it on `clock`; `releaseToasts` empties it and gives it the real clock back.
inline void holdToasts(FakeClock& clock)
{
    ToastQueue::instance().reset();
    ToastQueue::instance().setClock(&clock);
}

inline void releaseToasts()
{
    ToastQueue::instance().reset();
    ToastQueue::instance().setClock(nullptr);
}

struct OpenDetailPage {
    QSize size;
    // Also wait until the content was drawn.
    bool withContent = false;
    // Also let the layout's next turn show the widgets put into the page.
    bool settle = false;
    // Runs on the page before it is shown.
    std::function<void(PendingActionDetailPage&)> prepare;
};

// The detail page of the row `id` shown at `how.size`, once its first load ended; nullptr otherwise.
inline std::unique_ptr<PendingActionDetailPage> openDetailPage(const QString& id, const OpenDetailPage& how)
{
    auto page = std::make_unique<PendingActionDetailPage>(id);
    if (how.prepare)
        how.prepare(*page);
    if (!testing_kit::showAt(page.get(), how.size))
        return nullptr;
    if (!QTest::qWaitFor([&] { return !page->isLoading() && (!how.withContent || page->content()); }, 5000))
        return nullptr;
    if (how.settle && !testing_kit::drainEvents())
        return nullptr;
    return page;
}

} // namespace detail_testing
