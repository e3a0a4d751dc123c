// The plan of a piece of writing (a document, a script, a post...) that the assistant proposes before it
// writes anything: its reading of the request, a title, the writing quality, the register and the target
// length. The user may change the title, quality, register and length.
//
// Reading is strict for texts: a present key of another JSON type fails the whole read (the host then shows
// its "couldn't load" line); "brief" is required. "targetWords" is tolerant: any number rounds to the nearest
// integer (halves away from zero), anything else reads as 900. A quality or register outside its table is kept
// as it came and sent back unchanged. The "why" map travels through copyWith but is never written.
//
// The length hint and the length chooser's options are decided here, without widgets.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class OrderedJsonObject;
class QJsonObject;

// One quality or register: its wire value, the label on the card and the description shown as the hint.
struct DocumentWritingChoice {
    QString wire;
    QString label;
    QString description;
};

struct DocumentProposalPayloadV1 {
    static inline const QString kDefaultTitle = QStringLiteral("Untitled");
    static inline const QString kDefaultKind = QStringLiteral("document");
    static inline const QString kDefaultQuality = QStringLiteral("good");
    static inline const QString kDefaultRegister = QStringLiteral("straightforward");
    static constexpr int kDefaultTargetWords = 900;

    QString proposalId;
    QString brief;
    QString summary;        // trimmed; "" when absent
    QString title;          // trimmed; never blank
    QString documentKind;
    QString quality;
    QString writingRegister; // "register" on the wire
    int targetWords = kDefaultTargetWords;
    std::optional<QMap<QString, QString>> why;

    // Nothing when "brief" is missing or null, or a text key holds another type (`error` says which).
    static std::optional<DocumentProposalPayloadV1> fromJson(const QJsonObject& json, QString* error = nullptr);
    // proposalId, brief, summary (only when not empty), title, documentKind, quality, register, targetWords.
    OrderedJsonObject toJson() const;
    DocumentProposalPayloadV1 copyWith(std::optional<QString> title = std::nullopt, std::optional<QString> quality = std::nullopt,
                                       std::optional<QString> writingRegister = std::nullopt,
                                       std::optional<int> targetWords = std::nullopt) const;

    // Regular, Good, Best.
    static const QList<DocumentWritingChoice>& qualities();
    // Straightforward, Creative, Highly creative.
    static const QList<DocumentWritingChoice>& registers();
    // 400, 900, 1500 and 3000 words.
    static const QList<int>& standardLengths();
    // The choice whose wire value is `wire`, if any.
    static std::optional<DocumentWritingChoice> choiceOf(const QList<DocumentWritingChoice>& choices, const QString& wire);

    // True when the lower-cased document kind contains "script": read aloud at 150 words a minute.
    static bool isScript(const QString& documentKind);
    // "<n> words · ~<m> min to read" ("spoken" for a script), "under a minute" below one minute.
    static QString lengthHint(int words, const QString& documentKind);
    // The standard lengths and the current one, without repeats, ascending.
    static QList<int> lengthOptions(int current);

    friend bool operator==(const DocumentProposalPayloadV1&, const DocumentProposalPayloadV1&) = default;
};
