// Reads the records that a link card in assistant text summarises: a task, goal, decision, note,
// report or contact, each by its id. Failures are logged under "quenby.chat" as [LinkPreviewService].
#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The fields of each entity that a card summarises.
struct LinkedTask { QString title; QString status; std::optional<QDateTime> dueDate; };
struct LinkedGoal { QString name; QString status; std::optional<QDateTime> horizonEnd; };  // status: wire name
struct LinkedDecision { QString description; QString status; int triggerCount = 0; };
struct LinkedNote { QString title; QString content; QStringList tags; QDateTime updatedAt; };
struct LinkedReport { QString title; std::optional<QString> anchorSubjectName; std::optional<QString> periodLabel; QString period; };
struct LinkedContact { QString name; QString organization; QString jobTitle; QString email; QString phone; QString description; };

class LinkPreviewService {
public:
    LinkPreviewService() = delete;

    // GET /tasks/:id, /goals/:id, /decisions/:id and /notes/:id: the record, or nothing when the id is
    // empty (goals and notes), the request fails or the answer has no "data" object (decisions and notes
    // also need "status": "success"). A failure is logged, never thrown.
    static QCoro::Task<std::optional<LinkedTask>> task(QString id);
    static QCoro::Task<std::optional<LinkedGoal>> goal(QString id);
    static QCoro::Task<std::optional<LinkedDecision>> decision(QString id);
    static QCoro::Task<std::optional<LinkedNote>> note(QString id);
    // GET /reports/:id (the report itself or inside "data"); throws, after logging, when it fails.
    static QCoro::Task<LinkedReport> report(QString id);
    // GET /contacts/:id (trimmed): the contact, nothing without a "data" object; throws, after logging,
    // for an empty id or a failed request.
    static QCoro::Task<std::optional<LinkedContact>> contact(QString id);
};
