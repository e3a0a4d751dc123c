// The inner layout of the approval card for a pending action whose payload carries a four-slot card: the
// head (headline, time words, source toggle, status chip), the envelope (fields with slot "envelope",
// folded behind one line), the body (the field with slot "body", drawn as the card's `bodyKind` names it)
// and the rest (every other field, through the card field editors of `CardEditorHooks`). Around them: the
// retry notice, the source panel, the host's notices, the workings panel "How I worked" and a footer that
// ends with the host's decision area.
//
//     ApprovalCardDSlotsInputs in;
//     in.state = &state; in.card = *state.orloCard(); in.headline = title;
//     in.decisionArea = approvalDecisionRow(state, params);
//     in.onChanged = [this] { rebuild(); };
//     auto* slots = new ApprovalCardDSlots(std::move(in));   // object name "card-d-<row id>"
//     ...
//     slots->setInputs(std::move(next));                     // a re-read row or a rebuild of the host
//
// The view owns only view state (open folds, body editing); the view model and its card edits belong to
// the host and outlive the view. Every change is written into `state->cardEdits()` (field key to new
// value, none for an invalid entry) and reported through `onChanged`, so the host's approve follows at
// once. Keep one instance per row id: `setInputs` keeps the folds and an edit in progress; a new row id
// needs a new instance (fresh view state). The view takes the widgets of the inputs (decision area,
// status chip, notices, retry notice) as children and deletes those that a later `setInputs` replaces.
//
// A body being edited survives the host's rebuilds: it ends when it loses the focus, or when a new row
// changes the body field's server value. A cleared required body leaves none in the edits (the approve is
// blocked) and shows "Write something before sending · Undo"; Undo brings the server's text back.
// Routes given by the server (the source item's, the workings' links) are followed only when they are
// in-app routes under a known prefix with one encoded id segment, or https addresses.
#pragma once

#include "models/pending_action/card_v1.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ApprovalCardState;

// The host card's settings for the layout.
struct ApprovalCardDHost {
    bool fullLetter = false;          // on the action's own page: a "long" body is shown whole
    bool showHeadline = true;         // the head shows the headline
    QSet<QString> hideFieldKeys;      // read-only fields the rest slot leaves out
    bool showSource = true;           // the source toggle and panel are offered
    bool workingsOpenAtFirst = false; // the workings panel starts open
    bool open = true;                 // the row is open
};

// Everything the host card prepares for the layout.
struct ApprovalCardDSlotsInputs {
    ApprovalCardState* state = nullptr; // the view model; must outlive the view
    CardV1 card;                        // the card shown
    QString headline;                   // chosen by the host
    QWidget* decisionArea = nullptr;    // the footer's end: action row, question answers or closed lines
    std::function<void()> onChanged;    // after every change of the card edits
    ApprovalCardDHost host;
    QWidget* statusChip = nullptr;      // or nullptr
    int inset = 0;                      // side padding of every section and bottom padding of the footer
    QList<QWidget*> notices;            // warning rows (prepare failure, edit refusal)
    QWidget* retryNotice = nullptr;     // while the row is retrying, else nullptr
};

class ApprovalCardDSlots : public QWidget {
    Q_OBJECT
public:
    explicit ApprovalCardDSlots(ApprovalCardDSlotsInputs inputs, QWidget* parent = nullptr);
    ~ApprovalCardDSlots() override;

    // New inputs for the same row (a re-read, a rebuild of the host): keeps the view state.
    void setInputs(ApprovalCardDSlotsInputs inputs);
    const ApprovalCardDSlotsInputs& inputs() const;
    // The row id the view was made for ("card-d-" + it is the object name).
    QString rowId() const;

    // View state, for hosts and tests.
    bool editingBody() const;
    bool envelopeOpen() const;
    bool sourceOpen() const;
    bool workingsOpen() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
