// A run of adjacent interrupts of the transcript shown as one group: a status line, a switcher with one
// entry per member (a segmented control numbering up to four members with the marks of their states, a
// searchable select of numbered titles from five on), the active member's status chip (segmented form
// only, none while it waits), and the members' own cards, all built at once and kept, only the active
// one visible, so what the user typed into a hidden card stays.
//
// Which member is active lives in a `PendingApprovalRun` shared across the transcript's rebuilds of the
// group (`PendingApprovalRunMemory::shared()` for the transcript's groups): when a rebuild brings a member
// list in which the active member has just been answered, the group steps on to the next waiting member.
//
// Tests: tests/interrupts/pending_approval_group_test.cpp.
#pragma once

#include "models/chat/message.h"
#include "view_models/interrupts/pending_approval_run.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class ElegantSegmentedControl;
class ElegantSelectBase;
class ElegantToneChip;
class ThemedLabel;
class QHBoxLayout;

class PendingApprovalGroup : public QWidget {
    Q_OBJECT
public:
    using MemberBuilder = std::function<QWidget*(const Message& member)>;

    // `run` already follows `members` (see PendingApprovalRunMemory::runFor); none: a run of its own.
    PendingApprovalGroup(QList<Message> members, const MemberBuilder& build, std::shared_ptr<PendingApprovalRun> run = nullptr,
                         QWidget* parent = nullptr);

    const PendingApprovalRun& run() const { return *run_; }
    int activeIndex() const { return run_->activeIndex(); }
    // Makes the member at `index` active, as choosing it in the switcher does.
    void choose(int index);

    QString statusLine() const;
    ElegantSegmentedControl* segments() const { return segments_; }
    ElegantSelectBase* select() const { return select_; }
    // The status chip shown now; none while the active member waits or in the select form.
    ElegantToneChip* statusChip() const;
    QWidget* memberView(int index) const { return views_.value(index); }

private:
    void refresh();

    std::shared_ptr<PendingApprovalRun> run_;
    ThemedLabel* status_ = nullptr;
    ElegantSegmentedControl* segments_ = nullptr;
    ElegantSelectBase* select_ = nullptr;
    QWidget* chipRow_ = nullptr;
    QHBoxLayout* chipLayout_ = nullptr;
    QList<QWidget*> views_;
};
