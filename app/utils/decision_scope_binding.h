// Where a rule applies, taken apart and put back together. A rule's `boundTo` tags are read into a
// binding ("node:" places, "stream:" feeds, "subject:"/"goal:" anchors, older tags); the scope editor's
// picks become the saved tags by fixed rules: a stream never stands without its place or a place above
// it, anchors always pass through, older tags are dropped, and no place picked means everywhere.
// Pure functions.
#pragma once

#include "utils/json_writer.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct ScopeBinding {
    QStringList nodes;   // ordered, no repeats
    QStringList streams; // ordered, no repeats
    QStringList anchors;
    QStringList older;

    static ScopeBinding read(const QStringList& tags);
};

struct ScopeSave {
    QStringList boundTo;
    bool everywhere = false;
    // {"boundTo": [...]} plus "everywhere": true only when it is.
    OrderedJsonObject toJson() const;
};

using NodeOfStream = std::function<std::optional<QString>(const QString& streamId)>;

// A is an ancestor of B when B begins with A followed by "."; never of itself.
bool isAncestorPath(const QString& a, const QString& b);
ScopeSave buildScopeSave(const QStringList& passThrough, const NodeOfStream& nodeOfStream, const QStringList& pickedPaths,
                         const QStringList& pickedStreams);
QStringList toggleScopeNode(const QStringList& picked, const QString& path);
QStringList unnamedScopeNodes(const QStringList& picked, const QMap<QString, QString>& labels);
bool sameScopeBinding(const QStringList& a, const QStringList& b);
bool isNoopScopeSave(const ScopeSave& save, const QStringList& presentTags, bool presentEverywhere);
QString scopeNarrowingHeading(const QString& label, bool anyStreamPicked);
QString olderScopeTagLabel(const QString& tag);
