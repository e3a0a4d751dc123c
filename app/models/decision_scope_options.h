// The places a rule can be bound to, as the scope-options read answers: a tree of nodes with dotted
// paths (areas at depth 1), the streams (accounts, feeds) of each place, and how the server reads the
// rule's present scope. Readers never fail: entries of the wrong shape are dropped.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct ScopeOptionStream {
    QString id;
    std::optional<QString> label;
    static std::optional<ScopeOptionStream> tryFromJson(const QJsonValue& value);
};

struct ScopeOptionNode {
    QString path;
    std::optional<QString> parentPath;
    int depth = 0;
    QString area;
    QString areaLabel;
    QString label;
    QString plainLabel;
    bool connected = false;
    QList<ScopeOptionStream> streams;
    static std::optional<ScopeOptionNode> tryFromJson(const QJsonValue& value);
};

struct ScopeCurrent {
    QMap<QString, QString> labels; // path -> plain label
    bool everywhere = false;
    static std::optional<ScopeCurrent> tryFromJson(const QJsonValue& value);
};

struct DecisionScopeOptions {
    QList<ScopeOptionNode> nodes;
    std::optional<ScopeCurrent> current;

    static DecisionScopeOptions fromJson(const QJsonObject& json);
    // The path of the first node, in answer order, that lists the stream.
    std::optional<QString> nodeOfStream(const QString& streamId) const;
};
