// The small button that tells how many files are bound to one conversation and opens a popup listing them;
// choosing a file opens it in the artifact side panel. The conversation page's narrow header and the shell's
// top bar host it, each keyed by the conversation id (another conversation gets a fresh icon).
//
// State: `ConversationFilesState` (a loading flag and the files), held in an observable value that the icon
// and its open popup both watch; it starts loading with no files. While there are no files the icon is hidden
// (also during the first load), whatever its host asks: `setVisible(true)` only takes effect once files are
// there. When the last files go while the popup is open, the icon shrinks to nothing and stays in place as
// the popup's anchor (so the popup can say there are none), and hides once the popup closes. Otherwise it draws the files glyph, a gap and the count badge (an accent pill) with the tooltip
// "Files in this conversation" after 500 ms; a press opens the popup under it, aligned to its end edge, as
// wide as `popupWidth()`.
//
// Loading: on construction, when given another conversation id (the files of the old one are dropped at
// once) and on every tick of the panel's conversation-artifacts refresh counter for this conversation or for
// none (`ArtifactPanelCalls::conversationArtifactsRefresh`). A load marks the state loading and keeps the
// files, so the count stays while a reload runs and an open popup shows placeholder rows. Each load takes a
// new generation; only the answer of the latest one is kept, so a late answer of an older load changes
// nothing. A failed listing reads as no files (the artifact service gives an empty list), so the icon hides.
// Nothing is touched once the icon is gone.
//
// The popup (`ConversationFilesPopupBody`) follows the state live: three placeholder rows while loading,
// "No files in this conversation yet." with no files, else one row per file (kind glyph, name, time since it
// was bound). A row dismisses the popup, renews the file's link through `ArtifactPanelCalls::withFreshUrl`
// and, when the icon is still there and a file came back, opens it with `openFromBoundArtifact` from this
// conversation.
//
// Tests: tests/conversation_refs/conversation_files_icon_test.cpp (the stand-in service); shots in the
// conversation refs gallery (tests/screens/conversation_refs_gallery.cpp).
#pragma once

#include "models/bound_artifact.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "toolkit/value_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QButtonGroup;
class QScrollArea;
class QVBoxLayout;

struct ConversationFilesState {
    bool loading = true;
    QList<BoundArtifact> files;
    friend bool operator==(const ConversationFilesState&, const ConversationFilesState&) = default;
};

class ConversationFilesIcon : public PressableWidget {
    Q_OBJECT
public:
    static inline const QString kTooltip = QStringLiteral("Files in this conversation");
    static constexpr int kTooltipMs = 500;
    static constexpr char16_t kFilesGlyph = 0xE0CF; // files
    static constexpr int kGlyphSize = 18;
    static constexpr int kGap = 6;
    static constexpr int kPadding = OrloSpacing::kXs;
    static constexpr int kRadius = OrloRadius::kXs;
    static constexpr int kBadgeHeight = 18;
    static constexpr int kBadgeMinWidth = 18;
    static constexpr int kBadgePadding = 6;
    static constexpr int kShellPopupWidth = 320;

    // The popup width the conversation page gives: the window width less 40, held in 200..320.
    static int pagePopupWidth(int windowWidth);

    ConversationFilesIcon(QString conversationId, int popupWidth, QWidget* parent = nullptr);
    ~ConversationFilesIcon() override;

    const QString& conversationId() const { return conversationId_; }
    // Another id drops the files shown and loads that conversation's.
    void setConversationId(QString conversationId);
    int popupWidth() const { return popupWidth_; }
    void setPopupWidth(int width) { popupWidth_ = width; }

    const ConversationFilesState& state() const { return state_->value(); }
    ValueNotifier<ConversationFilesState>* stateNotifier() const { return state_; }
    int count() const { return int(state_->value().files.size()); }
    // The popup opened last, and whether it is open now.
    const ElegantPopupHandle& popup() const { return popup_; }
    bool popupOpen() const;
    // The text of the count badge.
    QString badgeText() const { return QString::number(count()); }

    // What a press does.
    void openPopup();
    // What choosing a file in the popup does.
    QCoro::Task<> openFile(BoundArtifact artifact);

    void setVisible(bool visible) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void trigger() override { openPopup(); }
    bool acceptsPress() const override { return count() > 0; }
    qreal focusRingRadius() const override { return kRadius; }
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load();
    void followTick();
    void applyState();
    int badgeWidth() const;

    QString conversationId_;
    int popupWidth_;
    ValueNotifier<ConversationFilesState>* state_;
    int generation_ = 0;
    // What the host asked through setVisible; none: shown with its parent when it has one.
    std::optional<bool> hostWish_;
    ElegantPopupHandle popup_;
};

// The popup's list: it follows `state` while it lives and calls `onOpen` with the file a row chose.
class ConversationFilesPopupBody : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("No files in this conversation yet.");
    static constexpr int kInset = OrloSpacing::kSm;
    static constexpr int kSkeletonRows = 3;
    static constexpr int kMaxHeight = 360;

    ConversationFilesPopupBody(ValueNotifier<ConversationFilesState>* state, std::function<void(const BoundArtifact&)> onOpen,
        QWidget* parent = nullptr);

    // The rows shown now: file rows, placeholder rows or the empty card (by object name
    // "conversationFileRow", "conversationFileSkeleton", "conversationFilesEmpty").
    QList<QWidget*> rows() const;

    QSize sizeHint() const override;

private:
    void rebuild();

    QPointer<ValueNotifier<ConversationFilesState>> state_;
    std::function<void(const BoundArtifact&)> onOpen_;
    QScrollArea* scroll_;
    QWidget* column_;
    QVBoxLayout* columnLayout_;
    QButtonGroup* group_;
    QList<QWidget*> rows_;
};

// One file of the popup: kind glyph, name and time since it was bound; a press opens it.
class ConversationFileRow : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kInset = OrloSpacing::kSm;
    static constexpr int kRadius = OrloRadius::kXs;
    static constexpr int kGlyphSize = 16;
    static constexpr int kHoverMs = 80;
    static constexpr qreal kHoverOpacity = 0.06;

    explicit ConversationFileRow(BoundArtifact artifact, QWidget* parent = nullptr);

    const BoundArtifact& artifact() const { return artifact_; }
    QString timeText() const;

    QSize sizeHint() const override;

signals:
    void chosen(const BoundArtifact& artifact);

protected:
    void trigger() override { emit chosen(artifact_); }
    void pointerStateChanged() override;
    qreal focusRingRadius() const override { return kRadius; }
    void paintEvent(QPaintEvent* event) override;

private:
    BoundArtifact artifact_;
    AnimatedValue* hover_;
};

// A grey placeholder of a file row while the list loads.
class ConversationFileSkeletonRow : public QWidget {
    Q_OBJECT
public:
    explicit ConversationFileSkeletonRow(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
