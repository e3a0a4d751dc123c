// A video in several parts: the line "<N> parts — <total>.", one row per part ("<i>.", its summary and
// "<seconds>s" as received; the shown part's row emphasised) and the parts' cards, of which only the chosen
// one is visible. The others stay alive, so each keeps its edits while another part is shown.
//
// The total follows the parts' edits: it is the sum of the lengths the parts' cards hold now. The host may
// hand the card a new list of parts (`setParts`); the chosen part is kept, and brought within the list
// when the list got shorter.
//
// Object names: "videoPartsLine", "videoPartRow_<i>" (from 0).
#pragma once

#include "widgets/interrupts/kinds/proposal_card_key.h"
#include "widgets/proposals/video_proposal_payload_v1.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QStackedLayout;
class QVBoxLayout;
class ThemedLabel;
class VideoProposalCard;
struct MediaProposalItem;

class VideoPartsProposalCard : public QWidget {
    Q_OBJECT
public:
    VideoPartsProposalCard(QList<VideoProposalPayloadV1> parts, QList<ProposalCardKeyPtr> keys, QWidget* parent = nullptr);

    void setParts(QList<VideoProposalPayloadV1> parts, QList<ProposalCardKeyPtr> keys);
    // The payload of each part: its card's edited one while the card lives, else the part as received.
    QList<VideoProposalPayloadV1> composeEditedAll() const;

    int selected() const { return selected_; }
    void select(int index);
    QString partsLine() const;
    VideoProposalCard* partCard(int index) const;

    // The parts card for the host's items; items that do not read are left out, and with fewer than two
    // left the one card (or the host's apology line) is shown instead.
    static QWidget* forItems(const QList<MediaProposalItem>& items, const QList<ProposalCardKeyPtr>& keys);

private:
    void rebuild();
    void refreshRows();
    void refreshLine();

    QList<VideoProposalPayloadV1> parts_;
    QList<ProposalCardKeyPtr> keys_;
    QList<QPointer<VideoProposalCard>> cards_;
    int selected_ = 0;
    ThemedLabel* line_;
    QVBoxLayout* rows_;
    QStackedLayout* stack_;
};
