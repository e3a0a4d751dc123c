// "Ready for your approval" on a record's page: the pending actions about the record, each as a full
// inline approval card under its one-line label, in the host's order. Refs without a pending-action id
// are left out; with none left the section takes no space at all.
//
// Each card is made through ApprovalCardHook::factory() (the plain ApprovalCardStandIn while none is
// registered), flat, decline asked first, conversation links offered, inset 12, keyed
// "page-card-<pending-action id>"; `setRefs` keeps the card of an id that stays, so it keeps its state
// while the host rebuilds the list. The card's one extra action, while its body is not editable, is a
// quiet "Open" for a ref whose route may be followed (an in-app route under the known prefixes, or an
// https address: isFollowableDecisionRoute); coming back from the opened page calls on-changed, unless
// the section is gone by then. A card that settles calls on-changed too.
//
// Tests: tests/approval_around/decisions_section_test.cpp.
#pragma once

#include "models/decision_ref.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ElegantCard;
class QVBoxLayout;

struct DecisionsSectionParams {
    QList<DecisionRef> refs;
    std::function<void()> onChanged;
    QString title = QStringLiteral("Ready for your approval");
    bool emphasis = false; // a thin accent border around each card
};

class DecisionsSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr int kGapAfter = 12;
    static constexpr int kFirstGap = 12;
    static constexpr int kLaterGap = 16;
    static constexpr int kLabelGap = 6;
    static constexpr int kCardInset = 12;

    explicit DecisionsSection(DecisionsSectionParams params, QWidget* parent = nullptr);

    // The refs with a pending-action id, in order.
    static QList<DecisionRef> shownOf(const QList<DecisionRef>& refs);
    QList<DecisionRef> shown() const { return shownOf(params_.refs); }

    // New refs (the host reloaded its record); cards of ids that stay are kept.
    void setRefs(QList<DecisionRef> refs);
    // The approval card of `pendingActionId`, or nullptr.
    QWidget* cardFor(const QString& pendingActionId) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QWidget* makeCard(const DecisionRef& ref);
    QList<QWidget*> extraActionsFor(const QString& route, bool editableBody);
    void rebuild();
    QString routeOf(const QString& pendingActionId) const;

    DecisionsSectionParams params_;
    QVBoxLayout* layout_;
    ElegantCard* frame_ = nullptr;
    bool hiddenForEmpty_ = false;
    QHash<QString, QPointer<QWidget>> cards_;
};
