#include "widgets/chat/screen_context_deeplink_button.h"

#include "toolkit/log_categories.h"
#include "toolkit/router.h"

#include <QWidget>

ComposerHandoff ScreenContextDeeplinkButton::handoffFor(const QString& initialText, const ScreenSnapshotBuilder::Build& builder)
{
    ComposerHandoff handoff;
    if (builder)
        handoff.snapshot = builder(ScreenIntent::addGoal, std::nullopt);
    handoff.prefill = initialText;
    return handoff;
}

void ScreenContextDeeplinkButton::summon(QWidget* context, const QString& initialText, const ScreenSnapshotBuilder::Build& builder)
{
    Router* router = context ? Router::of(context) : nullptr;
    if (!router) {
        qCWarning(lcChat) << "[ScreenContextDeeplinkButton] no router to open the conversation from";
        return;
    }
    ComposerHandoff handoff = handoffFor(initialText, builder);
    qCDebug(lcChat).noquote() << QStringLiteral("[ScreenContextDeeplinkButton] opening a new conversation")
                              << (handoff.snapshot ? QStringLiteral("with a snapshot of ") + handoff.snapshot->source
                                                   : QStringLiteral("without a snapshot"));
    // The pushed page's result is of no interest here; the task finishes when the page is popped.
    router->push(QStringLiteral("/conversation/new"), std::any(std::move(handoff)));
}
