// The artifacts bound to a conversation, shown above the composer as a horizontal strip of small cards:
// at most four cards (`BoundArtifactPreviewCard`), then, when there are more, a chip "+N more"
// (`BoundArtifactMoreChip`) that opens the dialog listing all of them (`BoundArtifactsSheet`). With no
// bound artifact the strip hides. The items sit in a row 34 high, 8 apart, inset 32 left and right and 4
// from the top, scrolling sideways when the row is wider than the strip.
//
// The strip holds no data of its own: it reads `ArtifactPanelCalls::boundFor(conversationId)` when made,
// when given another conversation, and on every `ArtifactPanelCalls::changes()` (the panel notifies when
// bindings change); the cards are made again only when the list differs.
//
// A card shows the kind glyph, the file name (one line, at most 180 wide, 12 px weight 500), an "Open"
// affordance and a detach button (tooltip "Detach" after 400 ms). A press on the card or on "Open" opens
// the artifact (`BoundArtifactActions::open`); the detach button detaches it (`BoundArtifactActions::detach`).
// Card, chip and buttons keep one piece of state, the hover, which only changes their background (80 ms).
//
// Opening (`BoundArtifactActions::open`, shared with the dialog's rows): starts a panel load titled with the
// file name and remembers the panel's load generation. With a download link it opens that link in the panel
// with the format of the kind (`formatFromKind`, exact names), else the format its link suggests. Without one
// it looks the document up in the library (`LibraryDocumentLookup`); when the panel started another load
// meanwhile it stops there, and a document that is missing or has no link yet ends the load with "This
// document is still processing. Try again in a moment.". A failure to open ends the load with the friendly
// error message, only while the remembered load is still the panel's current one. Until the side panel is
// built (`ArtifactPanelCalls::openFromUrl` empty) the artifact goes to the plain opener
// (`openFromBoundArtifact`) and the two messages above are error toasts.
//
// Tests: tests/bound_artifacts/ (the strip, the dialog and opening against the stand-in service); shots in
// the bound artifacts gallery (tests/screens/bound_artifacts_gallery.cpp).
#pragma once

#include "models/bound_artifact.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QHBoxLayout;
class QScrollArea;
struct TextStyle;

namespace BoundArtifactActions {

inline const QString kStillProcessingText = QStringLiteral("This document is still processing. Try again in a moment.");

// The bound artifacts of a conversation, as the panel holds them.
QList<BoundArtifact> boundFor(const QString& conversationId);
// The icon-font glyph of an artifact kind (letter case ignored): csv, xlsx, image, video, audio, deck and
// magazine each have their own; docx, pptx, pdf, markdown, md and txt share the document glyph; any other
// kind has the plain file glyph.
QChar kindGlyph(const QString& kind);
// The panel format named exactly by `kind` ("markdown", "csv", "xlsx", "image", "video", "audio", "pdf",
// "docx", "pptx", "deck", "magazine"); nothing for any other text, "PDF" included.
std::optional<QString> formatFromKind(const QString& kind);
// Opens the artifact in the side panel (see the top comment). `context` words failures while the panel is
// not built and anchors the plain opener; the open goes on when it disappears.
QCoro::Task<> open(QPointer<QWidget> context, QString conversationId, BoundArtifact artifact);
// Detaches the artifact from the conversation through the panel.
void detach(const QString& conversationId, const QString& artifactId);

} // namespace BoundArtifactActions

// A small pressable whose hover fades its background in over 80 ms.
class BoundArtifactHoverButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kHoverMs = 80;

    explicit BoundArtifactHoverButton(std::function<void()> onPressed, QWidget* parent = nullptr);
    // 0 without the pointer, 1 with it (animated).
    qreal hoverAmount() const;

protected:
    void trigger() override;
    void pointerStateChanged() override;

private:
    std::function<void()> onPressed_;
    AnimatedValue* hover_;
};

// The detach icon of a card or a dialog row; tooltip "Detach" after 400 ms.
class BoundArtifactDetachButton : public BoundArtifactHoverButton {
    Q_OBJECT
public:
    static inline const QString kTooltip = QStringLiteral("Detach");
    static constexpr int kTooltipMs = 400;
    static constexpr char16_t kGlyph = 0xE104; // link-2-off
    static constexpr int kBox = 20;

    BoundArtifactDetachButton(int glyphSize, std::function<void()> onPressed, QWidget* parent = nullptr);
    QSize sizeHint() const override { return { kBox, kBox }; }

protected:
    qreal focusRingRadius() const override { return OrloRadius::kXs; }
    void paintEvent(QPaintEvent* event) override;

private:
    int glyphSize_;
};

// "Open" on an accent tint of 6 %, a 14 % tint of the primary text colour while hovered. The card's
// affordance shows an 11 px glyph before 10.5 px text; the dialog row's button 12 px text alone.
class BoundArtifactOpenButton : public BoundArtifactHoverButton {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral("Open");
    static constexpr char16_t kGlyph = 0xE04D; // arrow-up-right
    static constexpr int kGlyphSize = 11;
    static constexpr qreal kAccentTint = 0.06;
    static constexpr qreal kHoverTint = 0.14;
    enum class Look { affordance, sheetAction };

    BoundArtifactOpenButton(Look look, std::function<void()> onPressed, QWidget* parent = nullptr);
    Look look() const { return look_; }
    QColor background() const;
    QSize sizeHint() const override;

protected:
    qreal focusRingRadius() const override { return OrloRadius::kXs; }
    void paintEvent(QPaintEvent* event) override;

private:
    TextStyle textStyle() const;
    Look look_;
};

// One card of the strip; a press anywhere on it (outside its buttons) opens the artifact.
class BoundArtifactPreviewCard : public BoundArtifactHoverButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 34;
    static constexpr int kGlyphSize = 13;
    static constexpr int kNameMaxWidth = 180;
    static constexpr qreal kFill = 0.04;
    static constexpr qreal kHoverFill = 0.09;

    BoundArtifactPreviewCard(QString conversationId, BoundArtifact artifact, QWidget* parent = nullptr);

    const BoundArtifact& artifact() const { return artifact_; }
    BoundArtifactOpenButton* openButton() const { return open_; }
    BoundArtifactDetachButton* detachButton() const { return detach_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal nameWidth() const;

    QString conversationId_;
    BoundArtifact artifact_;
    BoundArtifactOpenButton* open_;
    BoundArtifactDetachButton* detach_;
};

// "+N more" on the card style; a press runs its handler.
class BoundArtifactMoreChip : public BoundArtifactHoverButton {
    Q_OBJECT
public:
    BoundArtifactMoreChip(int count, std::function<void()> onPressed, QWidget* parent = nullptr);
    int count() const { return count_; }
    QString text() const { return QStringLiteral("+%1 more").arg(count_); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
};

class BoundArtifactChipStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCards = 4;
    static constexpr int kRowHeight = BoundArtifactPreviewCard::kHeight;
    static constexpr int kGap = OrloSpacing::kSm;
    static constexpr int kSideInset = OrloSpacing::kXxxl;
    static constexpr int kTopInset = OrloSpacing::kXs;

    explicit BoundArtifactChipStrip(QString conversationId, QWidget* parent = nullptr);

    const QString& conversationId() const { return conversationId_; }
    void setConversationId(QString conversationId);

    const QList<BoundArtifact>& shown() const { return shown_; }
    QList<BoundArtifactPreviewCard*> cards() const { return cards_; }
    BoundArtifactMoreChip* moreChip() const { return more_; }

    QSize sizeHint() const override;

private:
    void refresh();
    void rebuild();

    QString conversationId_;
    QList<BoundArtifact> shown_;
    QScrollArea* scroll_;
    QWidget* row_;
    QHBoxLayout* rowLayout_;
    QList<BoundArtifactPreviewCard*> cards_;
    BoundArtifactMoreChip* more_ = nullptr;
    bool hiddenWhileEmpty_ = false;
};
