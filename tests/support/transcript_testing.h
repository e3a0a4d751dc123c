// What the chat-transcript tests of the proposal and prerequisite cards share: the demo chat shown against
// the stand-in assistant, and the interrupt answers the chat posted back. Header-only.
#pragma once

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_chat_demo.h"
#include "widget_helpers.h"

#include "theme/pressable_widget.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/conversation_view.h"
#include "widgets/interrupts/hitl_interrupt_card.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTest>

#include <memory>

namespace transcript_testing {

// Signs `fixture` in against a fresh stand-in with the conversations and the demo assistant seeded, and
// shows the demo conversation in `body`; false unless its rows were drawn.
inline bool openDemoChat(std::unique_ptr<ApiSessionFixture>& fixture, std::unique_ptr<ChatWidget>& body)
{
    fixture = std::make_unique<ApiSessionFixture>(false);
    seedConversations(fixture->service, LocalHost::General);
    seedChatDemo(fixture->service, LocalHost::General);
    seedChatDemo(fixture->service, LocalHost::Assistant);
    fixture->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
    ChatWidgetConfig config;
    config.conversationId = QString::fromLatin1(kChatDemoConversationId);
    body = std::make_unique<ChatWidget>(config);
    if (!testing_kit::showAt(body.get(), QSize(900, 1000)))
        return false;
    ChatWidget* shown = body.get();
    return QTest::qWaitFor([shown] { return shown->conversationView()->showing() == ConversationView::Showing::rows; }, 5000);
}

// The bodies posted to the respond endpoint as interrupt answers, oldest first.
inline QList<QJsonObject> interruptAnswers(const StandInService& service)
{
    QList<QJsonObject> found;
    for (const StandInRequest& request : service.requests()) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (request.path == QLatin1String("/conversation/respond") && body.value("isInterruptResponse").toBool())
            found.append(body);
    }
    return found;
}

// Presses `action` and gives the resume event of the one interrupt answer it sent; an empty object (and
// a failed check) when there was not exactly one.
inline QJsonObject resumeEventAfterPressing(PressableWidget* action, const StandInService& service)
{
    testing_kit::click(action);
    [&] { QTRY_COMPARE(interruptAnswers(service).size(), 1); }();
    const QList<QJsonObject> answers = interruptAnswers(service);
    return answers.isEmpty() ? QJsonObject() : answers.first().value("resumeEvent").toObject();
}

// The interrupt card that holds `card` in the transcript, or null.
inline QWidget* interruptCardAround(QWidget* card)
{
    for (QWidget* up = card; up; up = up->parentWidget())
        if (qobject_cast<HITLInterruptCard*>(up))
            return up;
    return nullptr;
}

} // namespace transcript_testing
