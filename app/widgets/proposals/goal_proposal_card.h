// The card of a proposed goal. It opens read-only: the goal's name as the hero title, then what is
// measured, where the goal should land and over what time, as short summaries. "Edit" switches to a form
// where the name, metric, unit and target can be typed and the direction, target kind and horizon kind
// chosen on chips; "Done editing" switches back, keeping everything typed.
//
// Chip choices apply to the edited blueprint at once and redraw; typed texts are read only when the host asks
// for the answer (composeEditedSpec). The read-only summaries show the chip choices but the proposed
// texts. An update (non-empty updatesGoalId) carries the update badge with the existing goal's name.
//
// Object names: "goalProposalCard", "goalEditToggle", "goalNameField", "goalMetricNameField",
// "goalMetricUnitField", "goalTargetValueField", "goalTargetDescField".
//
// Tests: tests/entity_proposals/goal_proposal_card_test.cpp; gallery: tests/screens/entity_proposals_gallery.cpp.
#pragma once

#include "models/goals/goal_spec.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QDate>
#include <QWidget>

#include <optional>

class InteractiveProposalCard;
class TextEditingController;
class QVBoxLayout;
struct GoalProposalItem;

class GoalProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    GoalProposalCard(GoalSpec blueprint, std::optional<QString> existingGoalName, const ProposalCardKeyPtr& key,
                     QWidget* parent = nullptr);
    ~GoalProposalCard() override;

    // The factory the interrupt host uses: the item's blueprint read, and its existing goal's name.
    static QWidget* forItem(const GoalProposalItem& item, const QString& heading, const ProposalCardKeyPtr& key);

    const GoalSpec& editedSpec() const { return editedSpec_; }
    bool isEditing() const { return editing_; }
    InteractiveProposalCard* frame() const { return frame_; }
    QString heading() const;

    TextEditingController* nameController() const { return name_; }
    TextEditingController* metricNameController() const { return metricName_; }
    TextEditingController* metricUnitController() const { return metricUnit_; }
    TextEditingController* targetValueController() const { return targetValue_; }
    TextEditingController* targetDescController() const { return targetDesc_; }

    GoalSpec composeEditedSpec() const;
    QJsonObject editedJson() const override;

    void toggleEditing();
    void chooseMetricDirection(GoalMetricDirection direction);
    void chooseTargetKind(GoalTargetKind kind);
    void chooseHorizonKind(GoalHorizonKind kind);

    // The read-only summaries, from the edited blueprint.
    static QString metricSummary(const GoalSpec& blueprint);
    static QString targetSummary(const GoalSpec& blueprint);
    // `today` is the device's local date.
    static QString horizonSummary(const GoalSpec& blueprint, const QDate& today);
    static QString formatNumberWithCommas(double value);
    static QString formatDate(const std::optional<QDateTime>& time);
    static bool isRecentOrToday(const QDateTime& start, const QDate& today);
    // The target editor's first text: the shortest form that reads back, a whole number keeping ".0".
    static QString targetValueText(const std::optional<double>& value);

private:
    void rebuild();

    GoalSpec editedSpec_;
    std::optional<QString> existingGoalName_;
    bool editing_ = false;
    TextEditingController* name_;
    TextEditingController* metricName_;
    TextEditingController* metricUnit_;
    TextEditingController* targetValue_;
    TextEditingController* targetDesc_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
};
