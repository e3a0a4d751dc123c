// A set of chapter changes the assistant proposes for a manuscript (a chaptered document the user keeps as
// an artifact): each change is an operation (add, replace, retitle, remove, reorder) with a one-line summary
// and, where it has one, the new chapter text to preview. The card only shows it; confirming sends nothing
// edited.
//
// Reading is strict: a present key of another JSON type fails the whole read, nested changes included. The
// payload needs "proposalId", "artifactId" and "documentTitle"; a change needs a known "operation" and a
// "summary", and a change without them is left out (as are members of "changes" that are not objects, and
// "changes" itself when it is not a list). "toIndex" takes any number, cut toward zero.
#pragma once

#include "models/wire_enum.h"

#include <QList>
#include <QString>

#include <optional>

class OrderedJsonObject;
class QJsonObject;

enum class ManuscriptChangeOperation { add, replace, retitle, remove, reorder };

QString toWire(ManuscriptChangeOperation operation);
template <>
std::optional<ManuscriptChangeOperation> fromWire<ManuscriptChangeOperation>(const QString& wire);

struct ManuscriptChangeV1 {
    ManuscriptChangeOperation operation = ManuscriptChangeOperation::add;
    QString summary;
    std::optional<QString> slug;
    std::optional<QString> chapterTitle;
    std::optional<QString> newTitle;
    std::optional<int> toIndex;
    std::optional<QString> body; // markdown

    // Nothing for an unusable change; `error` is set only when a key held the wrong JSON type.
    static std::optional<ManuscriptChangeV1> fromJson(const QJsonObject& json, QString* error = nullptr);
    // operation, summary, then the optional keys that are present.
    OrderedJsonObject toJson() const;
    // The body trimmed is not empty.
    bool hasPreview() const;

    friend bool operator==(const ManuscriptChangeV1&, const ManuscriptChangeV1&) = default;
};

struct ManuscriptEditProposalPayloadV1 {
    QString proposalId;
    QString artifactId;
    QString documentTitle;
    QList<ManuscriptChangeV1> changes;
    std::optional<QString> summary;

    static std::optional<ManuscriptEditProposalPayloadV1> fromJson(const QJsonObject& json, QString* error = nullptr);
    // proposalId, artifactId, documentTitle, changes, summary (when present, an empty text included).
    OrderedJsonObject toJson() const;

    friend bool operator==(const ManuscriptEditProposalPayloadV1&, const ManuscriptEditProposalPayloadV1&) = default;
};
