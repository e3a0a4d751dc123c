// The card of one video, or of one part of a video in several parts, before it is made: what it covers
// or says, the kind of film, the pictures and clips, the voice with its sample, who is on screen, quality,
// look, length, shape, frame and sound. Every choice is written into an edited copy of the payload at
// once (`copyWith`) and the card redraws, so dependent fields appear, vanish or change their hints.
//
// The card is seeded once, from the payload it is made with; the host reads `edited()` through the
// part's key. The choices that concern the whole video (kind of film, pictures and clips, voice, frame)
// are shown on the first part only (part index 0). A card whose heading begins with "Part " is a part of
// a multi-part video: its hints say so, and its kind-of-film chips leave out silent kinds other than the
// one it came with.
//
// Length: see video_proposal_rules.h (a wide range of lengths is offered as a select in steps).
//
// `_ScriptRow` (here `VideoScriptRow`): the script's title and "Open the script", which opens the bound
// script in the artifact panel for the panel's conversation. The document is offered for saving only when
// that conversation has it bound as its own (created or derived); otherwise it opens as a reference.
//
// Object names: "videoField_<key>" controls inside the frame's blocks, "videoScriptOpen".
#pragma once

#include "widgets/interrupts/kinds/proposal_card_key.h"
#include "widgets/proposals/video_proposal_payload_v1.h"

#include <QWidget>

class InteractiveProposalCard;
class VoiceSampleButton;
struct MediaProposalItem;

class VideoProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    VideoProposalCard(VideoProposalPayloadV1 payload, QString heading, int partIndex, QWidget* parent = nullptr);

    const VideoProposalPayloadV1& received() const { return received_; }
    const VideoProposalPayloadV1& edited() const { return edited_; }
    QJsonObject editedJson() const override;
    bool isMultiPart() const;
    int partIndex() const { return partIndex_; }

    InteractiveProposalCard* frame() const { return frame_; }
    VoiceSampleButton* sampleButton() const { return sample_; }

    // The edits the controls make.
    void choosePurpose(const QString& key);
    void setMaterials(const QStringList& tickedIds);
    void edit(const VideoProposalPayloadV1::Changes& changes);

    // The card for an item of the host (or the live card its key already holds); the host's apology line
    // when the payload does not read.
    static QWidget* forItem(const MediaProposalItem& item, int partIndex, const QString& heading, const ProposalCardKeyPtr& key);

signals:
    // After every edit.
    void editedChanged();

private:
    void draw();
    void apply(VideoProposalPayloadV1 edited);
    QList<struct ProposalFieldSchema> fields();

    VideoProposalPayloadV1 received_;
    VideoProposalPayloadV1 edited_;
    QString heading_;
    int partIndex_ = 0;
    VoiceSampleButton* sample_;
    InteractiveProposalCard* frame_ = nullptr;
};

// The title of the script document and its "Open the script" action (when the artifact has a download
// address).
class VideoScriptRow : public QWidget {
    Q_OBJECT
public:
    VideoScriptRow(std::optional<QString> scriptTitle, std::optional<BoundArtifact> artifact, QWidget* parent = nullptr);

    // `scriptTitle`, else the artifact's file name, else "The script"; trimmed.
    static QString titleOf(const std::optional<QString>& scriptTitle, const std::optional<BoundArtifact>& artifact);
    // Opens the script in the artifact panel (see the top of this file).
    void open();

private:
    std::optional<BoundArtifact> artifact_;
};
