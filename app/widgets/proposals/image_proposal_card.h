// The card of an image proposal: the edited copy of one `ImageProposalPayloadV1`, drawn through
// `InteractiveProposalCard` with the fields the payload calls for (directions, the poster's words, a note,
// the shape, the effort or the designer, the poster plan, its facts, picture and frame, people and
// reference switches, brand colours and logo), and the brand banner and notes under them.
//
// The card seeds its edited copy once (a logo that is not on file is switched off; a poster gets the
// default effort of its options) and never re-reads its payload: a new proposal comes through a new key
// and so a new card. Taps replace the edited copy and redraw; typing (the note, the poster's lines) writes
// into it at once without a redraw, so `edited()` is always current. Switching concepts keeps the lines
// the user typed under the idea left, and brings them back on return.
//
// `ImagePartsProposalCard` shows several images of one direction: "<N> images, one creative direction.",
// a numbered row per image (the shown one in bold), and every part's card alive in a stack, so each part
// keeps its edits while another is shown.
//
// The picture row is kept across redraws (its count and remembered pictures live with it).
//
// Tests: tests/proposals/image_proposal_card_test.cpp; gallery: tests/screens/image_proposal_gallery.cpp.
#pragma once

#include "widgets/interrupts/kinds/proposal_card_key.h"
#include "widgets/proposals/image_proposal_payload.h"
#include "widgets/proposals/image_proposal_views.h"
#include "widgets/proposals/interactive_proposal_card.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class PosterPictureRow;
class QStackedWidget;
class QVBoxLayout;
class TextEditingController;

class ImageProposalCard : public QWidget, public EditedProposalCard {
    Q_OBJECT
public:
    ImageProposalCard(ImageProposalPayloadV1 payload, QString heading, const ProposalCardKeyPtr& key = nullptr, QWidget* parent = nullptr);
    ~ImageProposalCard() override;

    const ImageProposalPayloadV1& payload() const { return payload_; }
    const ImageProposalPayloadV1& edited() const { return edited_; }
    QJsonObject editedJson() const override { return edited_.toJson(); }
    InteractiveProposalCard* frame() const { return frame_; }
    QString heading() const { return heading_; }

    // The decisions the card draws from.
    static QString copySlotLabel(const PosterCopySlot& slot);
    static QString designerHint(const PosterProposalV1& poster);
    static std::optional<QString> aspectHint(const QString& aspectRatio);
    // The payload's reason for its picture while the picture is still the proposed one.
    std::optional<QString> pictureWhy() const;

    // The idea switch, as a tap on a idea runs it.
    void pickConcept(const ImageConceptOptionV1& idea);

signals:
    void redrawn();

private:
    void replace(ImageProposalPayloadV1 edited);
    void redraw();
    void syncCopyControllers();
    QList<ProposalFieldSchema> buildSchema();
    QWidget* afterFields();
    QWidget* pictureField();
    void setPoster(const PosterProposalV1& poster);

    ImageProposalPayloadV1 payload_;
    QString heading_;
    ImageProposalPayloadV1 edited_;
    TextEditingController* noteController_;
    QHash<QString, TextEditingController*> copyControllers_;
    QHash<QString, QList<PosterCopySlot>> copyByConcept_;
    image_proposal_views::SectionMemory sections_;
    QVBoxLayout* layout_;
    InteractiveProposalCard* frame_ = nullptr;
    QPointer<PosterPictureRow> pictureRow_;
};

class ImagePartsProposalCard : public QWidget {
    Q_OBJECT
public:
    // `cards` are the parts' cards in order (the parts card takes them).
    explicit ImagePartsProposalCard(QList<ImageProposalCard*> cards, QWidget* parent = nullptr);

    int selected() const { return selected_; }
    void select(int index);
    QList<ImageProposalCard*> cards() const { return cards_; }

    static QString summary(int count);

private:
    void refreshRows();

    QList<ImageProposalCard*> cards_;
    QList<QWidget*> rows_;
    QStackedWidget* stack_;
    int selected_ = 0;
};

namespace image_proposal_cards {

// The factories the interrupt host reaches through MediaProposalCards: a live card under the key is
// handed back as it is; a payload that does not read shows the kind's could-not-load paragraph.
QWidget* imageCard(const QJsonObject& entry, const QString& heading, const ProposalCardKeyPtr& key);
QWidget* imagePartsCard(const QList<QJsonObject>& entries, const QList<ProposalCardKeyPtr>& keys);

} // namespace image_proposal_cards
