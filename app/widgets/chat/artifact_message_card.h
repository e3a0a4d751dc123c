// The artifacts bound to an assistant message, under its text: plain images inline (12 apart), then one
// compact card for a single other artifact or a rail of cards (8 apart, indented 12 from a hairline) for
// several. A card or an inline image opens its artifact in the side panel; the card whose artifact the panel
// shows is drawn selected.
//
// `ArtifactCardStack(artifacts)`, `InlineArtifactImage(artifact)`, `ArtifactMessageCard(artifact)`,
// `ArtifactCardRail(artifacts)`. `openArtifactFromMessage(context, artifact)` opens with the link renewed in a
// fixed order: an artifact with a download link is handed to `withFreshUrl` and opened; an image with no link,
// no refresh address and an id is re-resolved by `withFreshUrl` first; otherwise a fresh link comes from the
// refresh address (`refreshVendorLink`) or the id (`refreshSignedUrl`); with none the info toast "This file's link
// timed out." is shown. Every step goes on only while the view that started it lives. An inline image whose load
// fails asks once for a fresh signed link (again only after its artifact's link changed). Every panel call goes
// through `ArtifactPanelCalls` (shell/artifact_panel_calls.h), which has plain defaults until the panel exists.
// Inside a studio thread (`StudioOrloScope`) cards do not open; kinds the studio accepts get "Use this" and
// "Try again" rows (`studioOrloActions`), decided when the view is made: make it inside its thread.
//
// Wordings and choices are plain functions of `ArtifactCardText` (descriptor, glyph, extension, title, file name
// prettifying, the temporary-link note, the plain-image test).
//
// Tests: `tests/chat_artifacts/`; shots `chat_artifacts_{light,dark}.png` (chat visuals gallery).
#pragma once

#include "models/bound_artifact.h"
#include "theme/pressable_widget.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class AnimatedValue;
#include "theme/ui/elegant/media/inline_image.h"
class QVBoxLayout;
class ShadowCaster;

namespace ArtifactCardText {
inline const QString kTimedOutTitle = QStringLiteral("This file's link timed out.");
inline const QString kTimedOutMessage = QStringLiteral("Couldn't refresh it right now. Try again in a moment.");
inline const QString kTemporaryNote = QStringLiteral("Temporary link. Open to view or download.");

// Kind "image" exactly, no recipe file, and a non-empty download link.
bool isPlainImage(const BoundArtifact& artifact);
// The part of the file name after its last "."; empty without one or when the name ends with it.
QString extension(const QString& fileName);
QString descriptor(const BoundArtifact& artifact);
QChar glyph(const QString& kind);
QString prettifyFileName(const QString& fileName);
// The trimmed summary when not empty, else the prettified file name.
QString primaryTitle(const BoundArtifact& artifact);
// "pdf", "docx" or "pptx" exactly with a signed, expiring download link.
bool showsTemporaryNote(const BoundArtifact& artifact);
// The second line: the descriptor, and the temporary-link note after "  ·  " when it applies.
QString secondLine(const BoundArtifact& artifact);
}

// Opens `artifact` in the artifact panel, renewing its link first where needed; a toast when no link can
// be had. Nothing happens after `context` is gone.
QCoro::Task<> openArtifactFromMessage(QWidget* context, BoundArtifact artifact);

// The "Use this" / "Try again" rows for `artifact` inside a studio thread whose editor accepts its kind
// (null otherwise). `parent` is the view the rows go into.
QWidget* studioOrloActions(QWidget* parent, const BoundArtifact& artifact);

class ArtifactMessageCard : public PressableWidget {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 6;
    static constexpr int kPadding = 12;
    static constexpr int kChipSize = 34;
    static constexpr qreal kChipRadius = 9;
    static constexpr int kAnimationMs = 120;
    static constexpr int kTooltipMs = 500;
    static constexpr char16_t kOpenGlyph = 0xE04D;

    explicit ArtifactMessageCard(BoundArtifact artifact, QWidget* parent = nullptr);

    const BoundArtifact& artifact() const { return artifact_; }
    bool isSelected() const { return selected_; }
    // Whether a click opens the artifact (false inside a studio thread).
    bool opensOnClick() const;
    QWidget* actions() const { return actions_; }
    QString titleText() const;
    QString secondLineText() const;
    // The file name while the pointer rests on the texts (empty elsewhere).
    QString tooltipAt(QPoint position) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool acceptsPress() const override { return opensOnClick(); }
    void trigger() override;
    void pointerStateChanged() override;
    qreal focusRingRadius() const override { return kRadius; }
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowHeight(int width) const;
    QRectF textRect(int width) const;
    void followPanel();
    void applyShadow();

    BoundArtifact artifact_;
    bool selected_ = false;
    QWidget* actions_ = nullptr;
    AnimatedValue* hover_;
    AnimatedValue* selection_;
    ShadowCaster* shadow_;
};

class ArtifactCardRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIndent = 12;
    static constexpr int kSpacing = 8;
    explicit ArtifactCardRail(const QList<BoundArtifact>& artifacts, QWidget* parent = nullptr);
    QList<ArtifactMessageCard*> cards() const { return cards_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ArtifactMessageCard*> cards_;
};

class InlineArtifactImage : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMaxHeight = 360;

    explicit InlineArtifactImage(BoundArtifact artifact, QWidget* parent = nullptr);

    const BoundArtifact& artifact() const { return artifact_; }
    // A new artifact: a changed download link is shown and makes the refresh available again.
    void setArtifact(BoundArtifact artifact);
    QString url() const { return url_; }
    bool refreshSpent() const { return refreshSpent_; }
    InlineImage* image() const { return image_; }
    QWidget* actions() const { return actions_; }

signals:
    // A refresh asked for a fresh link and has its answer (whether or not the picture changed).
    void refreshSettled();

private:
    void rebuild();
    QCoro::Task<> refreshOnce();

    BoundArtifact artifact_;
    QString url_;
    bool refreshSpent_ = false;
    QVBoxLayout* layout_;
    QPointer<InlineImage> image_;
    QPointer<QWidget> actions_;
};

class ArtifactCardStack : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 12;
    explicit ArtifactCardStack(QList<BoundArtifact> artifacts, QWidget* parent = nullptr);

    QList<InlineArtifactImage*> images() const { return images_; }
    // The single card (null with none or with a rail).
    ArtifactMessageCard* card() const { return card_; }
    ArtifactCardRail* rail() const { return rail_; }

private:
    QList<InlineArtifactImage*> images_;
    ArtifactMessageCard* card_ = nullptr;
    ArtifactCardRail* rail_ = nullptr;
};
