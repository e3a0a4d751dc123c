// The dialog listing every artifact bound to a conversation, opened from the strip's "+N more" chip:
// `BoundArtifactsSheet::show(context, conversationId)` opens it over a barrier of black at 25 % and
// completes when it closes (Esc, a click on the barrier or the close button).
//
// The content sits on the card colour with corners of 8 and insets of 16 by 12, at most 520 wide and 560
// high and at least 32 from the window's sides and 64 from its top and bottom: a header with "Documents in
// this conversation" and a close button (tooltip "Close"), the line "N bound — the agent has these in scope
// when it responds.", then the rows 4 apart, or the centred "No documents bound yet." when none is left.
//
// Like the strip it holds no data: it reads `ArtifactPanelCalls::boundFor` when opened and on every
// `ArtifactPanelCalls::changes()`, so a detached row leaves the list and the dialog stays open, empty when the
// last one went. A row (`BoundArtifactSheetRow`) shows the kind glyph, the file name (14 px weight 500) over
// the kind and the role in lower case ("pdf · created"), "Open" and the detach icon; the row itself takes no
// presses and only its background follows the pointer. "Open" closes the dialog first, then opens the
// artifact (`BoundArtifactActions::open`, bound_artifact_chip_strip.h) from the dialog's opener.
//
// Tests: tests/bound_artifacts/bound_artifacts_sheet_test.cpp; shots in tests/screens/bound_artifacts_gallery.cpp.
#pragma once

#include "models/bound_artifact.h"
#include "theme/orlo_tokens.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AnimatedValue;
class BoundArtifactDetachButton;
class BoundArtifactOpenButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

class BoundArtifactSheetRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGlyphSize = 14;
    static constexpr int kHeight = 48;

    BoundArtifactSheetRow(BoundArtifact artifact, std::function<void()> onOpen, std::function<void()> onDetach,
                          QWidget* parent = nullptr);

    const BoundArtifact& artifact() const { return artifact_; }
    // The kind, " · ", and the role in lower case.
    QString detailText() const;
    BoundArtifactOpenButton* openButton() const { return open_; }
    BoundArtifactDetachButton* detachButton() const { return detach_; }
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BoundArtifact artifact_;
    BoundArtifactOpenButton* open_;
    BoundArtifactDetachButton* detach_;
    AnimatedValue* hover_;
};

class BoundArtifactsSheet : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Documents in this conversation");
    static inline const QString kEmptyText = QStringLiteral("No documents bound yet.");
    static inline const QString kCloseTooltip = QStringLiteral("Close");
    static constexpr int kMaxWidth = 520;
    static constexpr int kMaxHeight = 560;
    static constexpr int kWindowInsetX = OrloSpacing::kXxxl;
    static constexpr int kWindowInsetY = 64;
    static constexpr int kBarrierAlpha = 64; // black at 25 %

    // `opener` is the widget the dialog was opened from; rows open their artifact from it.
    BoundArtifactsSheet(QString conversationId, QPointer<QWidget> opener, QWidget* parent = nullptr);

    // Opens the dialog for the conversation and completes when it closes.
    static QCoro::Task<> show(QWidget* context, QString conversationId);
    using QWidget::show;

    const QString& conversationId() const { return conversationId_; }
    QString countText() const;
    QList<BoundArtifactSheetRow*> rows() const { return rows_; }
    // The empty text's label while no artifact is bound, else null.
    QLabel* emptyLabel() const { return empty_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void rebuild();

    QString conversationId_;
    QPointer<QWidget> opener_;
    QList<BoundArtifact> shown_;
    QLabel* count_;
    QScrollArea* scroll_;
    QWidget* column_;
    QVBoxLayout* columnLayout_;
    QList<BoundArtifactSheetRow*> rows_;
    QLabel* empty_ = nullptr;
};
