// The payload of an image proposal ("image-proposal-v1"): the assistant's plan for one image, or for one
// image among several of one creative direction, with its concepts and, for a poster, the poster plan.
//
// Reading: `fromEnvelope` lays a restored entry's "spec" map over the entry (the entry's own non-null
// "proposalId" wins) and reads the result with `fromJson`. Keys are read strictly (a value of another JSON
// type, anywhere in the payload, nested objects and list items included, makes the whole read give
// nothing) or tolerantly (another type counts as absent), as each type's reader says. Missing required keys
// reject the payload ("creativeBrief", "subject"), the poster plan ("family", "composition", "mood",
// "treatment") or a list item (skipped).
//
// Writing: `toJson` writes only the keys each type lists. The poster plan's "frameOverrideId" is written
// only when it came in the JSON (even as null) or the user picked or cleared a frame, and then as null for
// no frame (`frameOverrideSet`). "effort" is written only with a poster plan, effort options and an effort.
//
// Tests: tests/proposals/image_proposal_payload_test.cpp.
#pragma once

#include "widgets/proposals/effort_option.h"
#include "widgets/proposals/poster_choices.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// One line of typeset words.
struct PosterCopySlot {
    QString id;
    QString role;
    QString text;
    std::optional<QString> language;

    static std::optional<PosterCopySlot> fromJson(const QJsonObject& object, bool& bad);
    QJsonObject toJson() const;
    bool operator==(const PosterCopySlot&) const = default;
};

// A detail printed on the poster exactly as written.
struct PosterFact {
    QString kind;
    QString value;                       // a number as its decimal text; empty when absent or null
    std::optional<QStringList> items;    // the string members when the value under "items" is a list

    static std::optional<PosterFact> fromJson(const QJsonObject& object, bool& bad);
    QJsonObject toJson() const;
};

// One creative direction.
struct ImageConceptOptionV1 {
    QString conceptId;
    QList<PosterCopySlot> copySlots;
    bool feasible = true;
    std::optional<QString> unavailableReason;
    QString title;
    QString conceptText;   // "concept" on the wire: the line under the title
    QString visualDirection;
    QString expandedPrompt;

    static std::optional<ImageConceptOptionV1> fromJson(const QJsonObject& object, bool& bad);
    QJsonObject toJson() const;
};

// What the brand kit can supply; `logoAsset` "none" means no logo is on file.
struct ImageBrandStateV1 {
    bool kitFound = false;
    std::optional<QString> kitName;
    bool colorsAvailable = false;
    QString logoAsset = QStringLiteral("none");
    std::optional<QString> reason;

    static ImageBrandStateV1 fromJson(const QJsonObject& object, bool& bad);
    QJsonObject toJson() const;
};

struct PosterDesignerOption {
    QString id;
    QString label;
    QString note;
    std::optional<int> setCredits;
    std::optional<int> setCreditsOwnPicture;
    std::optional<int> setCreditsPainted;

    static std::optional<PosterDesignerOption> fromJson(const QJsonObject& object, bool& bad);
    QJsonObject toJson() const;
};

// Who designs the poster.
struct PosterDesignerChoice {
    QList<PosterDesignerOption> options;   // at least one
    QString picked;

    static std::optional<PosterDesignerChoice> fromJson(const QJsonValue& value, bool& bad);
    QJsonObject toJson() const;
    PosterDesignerChoice withPicked(const QString& id) const;
    std::optional<PosterDesignerOption> pickedOption() const;
};

struct PosterProposalV1 {
    std::optional<PosterDesignerChoice> designer;
    std::optional<QString> frameOverrideId;
    bool frameOverrideSet = false;
    std::optional<PosterFrameChoiceV1> frameChoice;
    std::optional<PosterPictureChoiceV1> pictureChoice;
    bool honoursShape = true;
    QString family;
    QString composition;
    QString mood;
    QString treatment;
    QString treatmentTarget = QStringLiteral("headline");
    std::optional<QString> treatmentDowngradedFrom;
    QStringList treatmentOptions;
    QString why;
    QList<PosterFact> facts;
    std::optional<QString> photoOverrideArtifactId;
    std::optional<bool> peopleOnPoster;
    std::optional<bool> followReference;
    std::optional<QString> referenceSummary;
    QStringList notes;
    QList<PosterCopySlot> copySlots;
    bool delivered = false;
    QString design = QStringLiteral("airy");
    QStringList motifs;
    bool dressed = false;
    QString layoutSource = QStringLiteral("preset");
    QString layoutSummary;

    static std::optional<PosterProposalV1> fromJson(const QJsonObject& object, bool& bad);
    QJsonObject toJson() const;

    struct Changes {
        bool clearFrameOverride = false;
        bool clearPhotoOverride = false;
        std::optional<QList<PosterCopySlot>> copySlots;
        std::optional<QString> designerPicked;
        std::optional<bool> followReference;
        std::optional<QString> frameOverrideId;
        std::optional<bool> peopleOnPoster;
        std::optional<QString> photoOverrideArtifactId;
    };
    PosterProposalV1 copyWith(const Changes& changes) const;
};

struct ImageProposalPayloadV1 {
    QString proposalId;
    QString creativeBrief;
    QString subject;
    QList<ImageConceptOptionV1> concepts;
    std::optional<QString> selectedConceptId;
    QString promptNote;
    QString aspectRatio = QStringLiteral("square");
    bool useBrandStyle = true;
    bool includeLogo = false;
    QString logoCorner = QStringLiteral("bottom-right");
    ImageBrandStateV1 brandState;
    QString creativeDepth = QStringLiteral("quick");
    std::optional<PosterProposalV1> poster;
    std::optional<QString> effort;
    QList<EffortOption> effortOptions;
    std::optional<QMap<QString, QString>> why;

    static bool isRestored(const QJsonObject& envelope);
    static std::optional<ImageProposalPayloadV1> fromEnvelope(const QJsonObject& envelope);
    static std::optional<ImageProposalPayloadV1> fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    struct Changes {
        std::optional<QString> selectedConceptId;
        std::optional<QString> promptNote;
        std::optional<QString> aspectRatio;
        std::optional<bool> useBrandStyle;
        std::optional<bool> includeLogo;
        std::optional<QString> logoCorner;
        std::optional<PosterProposalV1> poster;
        std::optional<QString> effort;
    };
    ImageProposalPayloadV1 copyWith(const Changes& changes) const;

    // Whether the brand kit holds a logo ("logoAsset" is not "none").
    bool logoAvailable() const { return brandState.logoAsset != QLatin1String("none"); }
};
