// An entry of the goal library.
#pragma once

#include <QJsonObject>
#include <QString>

struct GoalLibraryEntry {
    QString tag;
    QString title;
    QString summary;
    QString category;
    QString metricLabel;
    QString targetHint;
    QString intent;

    // Each field is its key's text form, empty when absent; never fails.
    static GoalLibraryEntry fromJson(const QJsonObject& json);
};
