// What a run of adjacent interrupts in the transcript shows, without widgets: each member's state read
// from its metadata, the marks, suffixes and chips of those states, the members' titles, the status
// line, and which member is active as the run changes.
//
// The active member starts as the first waiting one (else the first). When the run comes back with new
// messages (`PendingApprovalRun::follow`), an active member that was waiting and has just been settled
// hands over to the next waiting member after it (wrapping round), unless its resolution asks the user to
// look again ("refined", "refining", "blocked", "failed"): then it stays in view with its status. An active
// member that left the run gives way to the first waiting one.
//
// Tests: tests/interrupts/pending_approval_group_test.cpp.
#pragma once

#include "models/chat/message.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

enum class PendingMemberState { waiting, done, declined, lapsed, working, failed, partly };

PendingMemberState pendingMemberStateOf(const Message& member);
// Whether a member's resolution lets the run move on: no resolution kind, or one other than "refined",
// "refining", "blocked" and "failed".
bool pendingMemberIsFinished(const Message& member);
// " ✓", " ✕", " –", " …", " !", " ½"; empty for waiting.
QString pendingMemberMark(PendingMemberState state);
// " — done", ...; empty for waiting.
QString pendingMemberSuffix(PendingMemberState state);
// "Done", "Declined", ...; empty for waiting (no chip).
QString pendingMemberChip(PendingMemberState state);
// The member's title in the select: its headline (else its content) without emphasis marks and heading
// marks, first non-empty line, cut to 47 characters and "…" beyond 48; "Approval <position + 1>" when
// nothing is left.
QString pendingMemberLabel(const Message& member, int position);

class PendingApprovalRun {
public:
    static constexpr int kSegmentedMaxMembers = 4;

    PendingApprovalRun() = default;
    explicit PendingApprovalRun(QList<Message> members);

    const QList<Message>& members() const { return members_; }
    const QString& activeId() const { return activeId_; }
    QList<PendingMemberState> states() const;
    // The position of the active member; else of the first waiting one; else 0.
    int activeIndex() const;
    std::optional<QString> firstWaitingId() const;
    std::optional<QString> nextWaitingIdAfter(int position) const;
    // "3 things waiting for you" or "1 of 3 still waiting".
    QString statusLine() const;
    bool usesSegments() const { return members_.size() <= kSegmentedMaxMembers; }

    void setActiveId(const QString& id) { activeId_ = id; }
    // Takes the run's new member list and moves the active member on as the run's rules say.
    void follow(QList<Message> members);

private:
    QList<Message> members_;
    QString activeId_;
};

// The runs a transcript shows, kept across the rebuilds of their rows: the run holding any of the given
// members (found by the first member that one of them holds), or a new one. Keeps the newest `kCapacity`
// runs.
class PendingApprovalRunMemory {
public:
    static constexpr int kCapacity = 64;

    // The run for these members, already following them.
    std::shared_ptr<PendingApprovalRun> runFor(const QList<Message>& members);
    // The memory the transcript's groups share.
    static PendingApprovalRunMemory& shared();
    // Forgets every run (at sign-out).
    void clear() { runs_.clear(); }

private:
    QList<std::shared_ptr<PendingApprovalRun>> runs_; // newest last
};
