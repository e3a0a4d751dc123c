// Saves the user's instructions for one dashboard widget instance: PATCH /dashboard/widget-instance/<id>
// (the id one encoded path segment) with a partial body of `synthesisFocus`, `actionPolicy` and
// `subjectId`. Any 2xx answer is a save (its body is not read); a failure carries the words to show: the
// answer's `message`, else its `error`, else the transport's own text. The shared client's error toast
// applies as to any request.
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

struct WidgetInstanceSaveOutcome {
    bool ok = false;
    int status = 0;                       // 0: no answer came
    std::optional<QString> message;       // failures only: what to tell the user, when known
};

class WidgetInstanceApi {
public:
    QCoro::Task<WidgetInstanceSaveOutcome> patch(QString widgetInstanceId, QJsonObject changes) const;
};
