// The card of a source-adapter prerequisite: a plan needs a data source (a connected account, an
// uploaded CSV, an ERP query...) before it can work. When the assistant found candidates the user picks
// one; without any the card offers to connect an account.
//
// Candidates: the payload's "candidates" objects with a non-empty "id" and "label", ordered by
// "confidence", highest first (none counts as 0; ties keep the payload order). The most confident one is
// selected when the card is made; a tap on a row selects another. One candidate shows as a confirmation
// box; two or more as rows under "Which one?", the first carrying "Best match" when it has a confidence.
//
// The display label is "channelLabel", else nothing for the kind "connection", else the kind's label.
// Connecting (idle tile, no candidates): in place when the seam has a target for the display label
// (prerequisite_card_parts.h), else "/settings/accounts" opens.
//
// Object names: "sourceAdapterPrerequisiteCard", "prerequisiteChip", "prerequisiteHeadline",
// "sourceAdapterIntent", "sourceAdapterSingleCandidate", "sourceAdapterCandidateRow",
// "sourceAdapterBestMatch", "prerequisiteConnectTile", "sourceAdapterNote".
//
// Tests: tests/proposals/prerequisite_cards_test.cpp, tests/proposals/prerequisite_transcript_test.cpp;
// gallery: tests/screens/prerequisite_cards_gallery.cpp.
#pragma once

#include "widgets/interrupts/kinds/proposal_card_key.h"
#include "widgets/proposals/prerequisite_card_parts.h"

#include <QList>

#include <QCoroTask>

#include <optional>

class QVBoxLayout;

struct SourceAdapterCandidate {
    QString id;
    QString label;
    std::optional<double> confidence;

    // "id" and "label" as texts (empty when missing or not text), "confidence" as a number.
    static SourceAdapterCandidate fromJson(const QJsonObject& json);
};

// One candidate row: a radio mark, the label (bold when selected) and, on the first row, "Best match".
class SourceAdapterCandidateRow : public PrerequisiteTintBox {
    Q_OBJECT
public:
    SourceAdapterCandidateRow(const SourceAdapterCandidate& candidate, bool selected, bool bestMatch, std::function<void()> onTap,
                              QWidget* parent = nullptr);

    const QString& candidateId() const { return id_; }
    bool isSelected() const { return isStrong(); }
    bool isBestMatch() const { return bestMatch_; }

private:
    QString id_;
    bool bestMatch_;
};

class SourceAdapterPrerequisiteCard : public PrerequisiteCardFrame {
    Q_OBJECT
public:
    explicit SourceAdapterPrerequisiteCard(QJsonObject payload, QWidget* parent = nullptr);
    ~SourceAdapterPrerequisiteCard() override;

    static QWidget* forPayload(const QJsonObject& payload, const ProposalCardKeyPtr& key);

    // "adapterKind", "sourceIntent" and "selectedCandidateId", each only when not empty.
    QJsonObject composeEditedPayload() const override;

    QString adapterKind() const;
    QString sourceIntent() const;
    QString channelLabel() const;
    bool isConnectionKind() const;
    // The usable candidates, most confident first.
    QList<SourceAdapterCandidate> candidates() const;
    QString displayLabel() const;
    QString chipLabel() const;
    // The sentence after the chip.
    QString headlineText() const;
    std::optional<QString> selectedCandidateId() const { return selected_; }
    void selectCandidate(const QString& id);

    static QString adapterKindLabel(const QString& adapterKind);
    // The sentence of the kind "connection" for a display label.
    QString composeWhySentence(const QString& label) const;
    // The tile text and the line under it for a state and a display label.
    static QString tileText(PrerequisiteConnectState state, const QString& label);
    static QString noteText(PrerequisiteConnectState state, const QString& label);

    QCoro::Task<> handleConnectTap();

protected:
    void fillCard(QVBoxLayout* layout) override;

private:
    std::optional<QString> selected_;
};
