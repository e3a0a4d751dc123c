// The references of a conversation as small cards above its chat: the cards flow in a wrapping row (8
// between cards and between lines), inset 16 left and right, 8 above and 4 below; nothing (the strip hides)
// when there are none.
//
// A card (`ConversationReferenceCard`, at most 420 wide, on the kit's card surface): a 26 by 26 tile with the
// e-mail glyph for an e-mail thread or the link glyph for any other kind, "Email thread" or "About" over the
// reference's label (one line with an ellipsis), and "Open" when the reference has a route. Only a card with a
// route is a button: it pushes that route on the router of the strip; other cards take no focus and do
// nothing when pressed.
//
// Tests: tests/conversation_refs/conversation_reference_strip_test.cpp.
#pragma once

#include "models/conversation_reference.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QList>
#include <QWidget>

class ElegantWrapLayout;

class ConversationReferenceCard : public ElegantCard {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;
    static constexpr int kTileSize = 26;
    static constexpr int kTileGlyphSize = 14;
    static constexpr char16_t kEmailGlyph = 0xE10F; // mail
    static constexpr char16_t kOtherGlyph = 0xE102; // link
    static inline const QString kEmailHeading = QStringLiteral("Email thread");
    static inline const QString kOtherHeading = QStringLiteral("About");
    static inline const QString kOpenText = QStringLiteral("Open");

    explicit ConversationReferenceCard(ConversationReference reference, QWidget* parent = nullptr);

    const ConversationReference& reference() const { return reference_; }
    QString heading() const { return reference_.isEmailThread() ? kEmailHeading : kOtherHeading; }
    bool opens() const { return reference_.route().has_value(); }

private:
    void open();

    ConversationReference reference_;
};

class ConversationReferenceStrip : public QWidget {
    Q_OBJECT
public:
    explicit ConversationReferenceStrip(QList<ConversationReference> references = {}, QWidget* parent = nullptr);

    const QList<ConversationReference>& references() const { return references_; }
    void setReferences(QList<ConversationReference> references);
    QList<ConversationReferenceCard*> cards() const { return cards_; }

private:
    QList<ConversationReference> references_;
    QList<ConversationReferenceCard*> cards_;
    QWidget* cardsBox_;
    ElegantWrapLayout* layout_;
    bool hiddenWhileEmpty_ = false;
};
