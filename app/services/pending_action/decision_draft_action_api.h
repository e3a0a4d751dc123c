// The calls a drafted reply's approval makes beside the pending-action row itself. Stateless.
//
// `sourceThread(id)`: GET /pending-actions/<id>/source-thread (the id one path segment; an id that is not
// one segment is refused without a request). A success envelope whose data is an object reads as the
// thread; any other answer body is the unreachable thread. A failed request gives a DecisionApproveError
// with the server's "message", else "I couldn't load the earlier messages. Please try again.". The
// client's usual error toast applies.
//
// Tests: tests/approval_around/source_thread_test.cpp (against the stand-in service).
#pragma once

#include "models/pending_action/source_thread.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The thread, or the failure worded for the operator.
struct SourceThreadAnswer {
    std::optional<SourceThread> thread;
    std::optional<DecisionApproveError> error;
};

class DecisionDraftActionApi {
public:
    DecisionDraftActionApi() = delete;

    static QCoro::Task<SourceThreadAnswer> sourceThread(QString pendingActionId);
    // "/pending-actions/<id>/source-thread"; none for an id that is empty or not one path segment.
    static std::optional<QString> sourceThreadPath(const QString& pendingActionId);

    static constexpr char16_t kLoadFailure[] = u"I couldn't load the earlier messages. Please try again.";
};
