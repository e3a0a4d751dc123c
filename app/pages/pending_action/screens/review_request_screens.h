// The detail-page screens of the actions in which the assistant asks for a review rather than a send:
// the goal decisions to keep or archive (GOAL_DECISIONS_REVIEW), the suggested rules of a new
// connection (CONNECTOR_RULES_REVIEW), a deep-dive offer (DEEP_DIVE_REQUEST) and the memory-conflict
// question (MEMORY_CONFLICT).
//
// The goal screen keeps the operator's ticks in the page, in a cache of the decision groups read for
// the row id on show (GoalDecisionGroupsCache): redraws, reloads, a failed save and a successful one
// keep them; only a row with another id is read afresh. Saving posts every row of every group with
// its tick to POST /pending-actions/<id>/approve as {"decisionTicks": [...]}.
//
// Tests: tests/review_screens/review_request_screens_test.cpp; pictures: tests/screens/review_screens_gallery.cpp.
#pragma once

#include "models/decision_group_dto.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class PendingActionDetailHost;
class QWidget;

// The decision groups of the goal screen, kept by the page for one row id.
class GoalDecisionGroupsCache : public QObject {
    Q_OBJECT
public:
    // The page's cache (made on first use, owned by the page).
    static GoalDecisionGroupsCache& of(QWidget* page);

    bool held = false;
    QString rowId;
    QList<DecisionGroupDto> groups;
    QSet<QString> expanded; // group keys whose rows all show

private:
    using QObject::QObject;
};

namespace review_request_screens {

QWidget* goalDecisionsReview(PendingActionDetailHost& host, const QJsonObject& row);
QWidget* connectorRulesReview(PendingActionDetailHost& host, const QJsonObject& row);
QWidget* deepDiveRequest(PendingActionDetailHost& host, const QJsonObject& row);
QWidget* memoryConflict(PendingActionDetailHost& host, const QJsonObject& row);

// The cached groups for the row, or the groups of its "wireGroups" read now and cached.
QList<DecisionGroupDto>& goalGroupsFor(PendingActionDetailHost& host, const QJsonObject& row);

// Registers the four screens with the page's screen table.
void install();

} // namespace review_request_screens
