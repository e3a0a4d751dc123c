// A proposed standing rule in the decision groups of the set-up flows.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

struct DecisionRowDto {
    QString rowKey;
    QString condition;
    QString severity = QStringLiteral("routine");
    QStringList streams;
    QStringList actions;
    bool ticked = true;
    bool editable = true;
    bool existing = false;
    std::optional<QString> decisionId;
    std::optional<QString> posture;
    bool merged = false;

    // Texts, text lists and the ticked/editable/existing flags are checked (a present value of another
    // type fails the read). Without a `decisionId` key, an existing row whose rowKey is
    // "existing:<id>" takes that id.
    static std::optional<DecisionRowDto> fromJson(const QJsonObject& json, QString* error = nullptr);
};
