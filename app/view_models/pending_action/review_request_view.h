// What the review-request screens of the pending-action detail page show, read from the raw row: the
// goal decisions to keep or archive (GOAL_DECISIONS_REVIEW), the suggested rules of a new connection
// (CONNECTOR_RULES_REVIEW), a deep-dive offer (DEEP_DIVE_REQUEST) and a memory-conflict question
// (MEMORY_CONFLICT). Readers never fail; fixed wordings stand in for what is missing.
//
// The goal screen's ticks live in the page's cached groups, not in the row: GoalDecisionsView reads
// them from the groups it is given, and goalDecisionTicks writes every row of them, ticked or not.
//
// Tests: tests/review_screens/review_request_view_test.cpp.
#pragma once

#include "models/decision_group_dto.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

struct GoalDecisionsView {
    struct RetiredDecision {
        QString condition;
        QString note; // shown only for a rule that stays on
    };

    bool retiring = false; // "kind" is "delete": the rules of a goal that ended
    QString headerTitle;
    QString goalName;
    QString explanation;
    QList<RetiredDecision> decisions; // retiring only
    int total = 0;
    int ticked = 0;
    int keeping = 0;
    QString approveLabel;
    bool approveEnabled = true;

    static GoalDecisionsView fromRow(const QJsonObject& row, const QList<DecisionGroupDto>& groups);
};

// The groups of "wireGroups" in order; empty when it is not a list.
QList<DecisionGroupDto> goalDecisionGroupsOf(const QJsonObject& row);
// {"rowKey", "ticked"} for every row of every group, in order.
QJsonArray goalDecisionTicks(const QList<DecisionGroupDto>& groups);

struct ConnectorRulesView {
    QString connectionId;
    QString name;
    int ruleCount = 0;
    QString sentence;

    static ConnectorRulesView fromRow(const QJsonObject& row);
};

struct DeepDiveView {
    QString title;
    QString body;
    QString context; // "What I noticed", shown only when not empty

    static DeepDiveView fromRow(const QJsonObject& row);
};

struct MemoryConflictView {
    QString title;
    QString body;
    bool pending = false;  // status exactly "PENDING"
    QString closingLine;   // shown in place of the answers when not pending

    static MemoryConflictView fromRow(const QJsonObject& row);
};

// The closing line of a memory conflict that is no longer open, by status and payload.
QString memoryConflictClosingLine(const QString& status, const QJsonObject& payload);
