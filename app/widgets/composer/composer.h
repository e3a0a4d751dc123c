// The composer control the floating composer host shows: from the host's inputs it picks what the user
// sees, top to bottom: the strip of artifacts bound to the conversation (when a conversation is given
// and the strip is mounted, ComposerMounts), then the desktop input bar on windows of 840 px or more,
// the home-style bar otherwise, or, in the AI mode of a reply thread, the AI status row in place of a
// bar; then the addressee row (pill and mode toggle) and a one-line notice. It holds no state of its own:
// text, attachments, mode and actions live with the host and the session; setParams re-derives
// everything. The bar widget is kept while its kind stays, so the field keeps focus and dictation.
//
// Derived texts (ComposerView, pure): the hint by mode, the notice by mode, whether sending is enabled
// (asking the assistant, or no sendOffReason), the addressee's initials. The compact bar carries the
// addressee row and the notice itself (the notice only with a binding); on wide windows and whenever the
// status row shows they sit below.
// Tests: tests/composer/composer_control_test.cpp.
#pragma once

#include "models/attachment.h"
#include "state/floating_composer_session.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "widgets/composer/composer_input_bar.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AttachmentStagingController;
class CircularLoader;
class FocusNode;
class QLabel;
class QVBoxLayout;
class TextEditingController;

enum class AiStatusRowState { idle, drafting, drafted };

struct ComposerParams {
    QPointer<TextEditingController> controller;
    QPointer<FocusNode> focusNode;
    QPointer<AttachmentStagingController> staging;
    std::function<bool(const QString& text, const std::optional<QList<Attachment>>& attachments)> onSubmit;
    QString hintText;
    bool isSending = false;
    bool isStreaming = false;
    std::function<void()> onStop;
    bool showAttach = true;
    bool clearOnSend = true;
    bool autofocus = false;
    int horizontalPadding = 0;
    std::optional<QString> conversationId;
    std::function<void()> onPickFromLibrary;
    bool showNotice = true;
    ComposerMode mode = ComposerMode::youPlusAiRefine;
    ComposerCapabilitiesPtr capabilities; // none: ComposerCapabilities::aiOnly()
    std::function<void(ComposerMode)> onModePicked;
    bool askOrlo = false;
    std::function<void(bool)> onAskOrloChanged;
    AiStatusRowState aiStatus = AiStatusRowState::idle;
};

// What the composer shows for its inputs, decided without widgets.
struct ComposerView {
    bool asking = false;
    bool statusRow = false;
    bool extrasInBar = false;
    bool enabled = true;
    QString hint;
    QString notice;

    static ComposerView derive(const ComposerParams& params, bool wideWindow);
    static QString aiNoticeText();
    // "?" for a blank name; else the first letters of the first and (with two or more words) last word.
    static QString initials(const QString& name);
    static QString firstName(const QString& addressee);
    static QString statusText(AiStatusRowState state);
};

// Where parts built elsewhere plug into the composer; none shows nothing.
struct ComposerMounts {
    // The strip of artifacts bound to a conversation, above the input bar.
    std::function<QWidget*(const QString& conversationId, QWidget* parent)> boundArtifactsStrip;
    static ComposerMounts& instance();
};

// Who a reply goes to; a press switches between replying and asking the assistant.
class ComposerAddresseePill : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kMaxLabelWidth = 220;
    explicit ComposerAddresseePill(QWidget* parent = nullptr);
    void setState(const QString& addressee, bool asking, std::function<void(bool)> onToggle);
    QString label() const;
    QSize sizeHint() const override;

protected:
    bool acceptsPress() const override { return bool(onToggle_); }
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    qreal focusRingRadius() const override { return kHeight / 2.0; }

private:
    QString addressee_;
    bool asking_ = false;
    std::function<void(bool)> onToggle_;
};

// The row shown in place of the input bar while the assistant drafts a reply.
class ComposerAiStatusRow : public QWidget {
    Q_OBJECT
public:
    explicit ComposerAiStatusRow(QWidget* parent = nullptr);
    void setState(AiStatusRowState state, const QString& addressee, const QString& channelLabel);
    QLabel* textLabel() const { return text_; }
    QLabel* targetLabel() const { return target_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elideTarget();
    CircularLoader* spinner_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* target_ = nullptr;
    QString targetText_;
};

class Composer : public QWidget {
    Q_OBJECT
public:
    explicit Composer(ComposerParams params, QWidget* parent = nullptr);
    ~Composer() override;
    void setParams(ComposerParams params);
    const ComposerParams& params() const { return params_; }
    const ComposerView& view() const { return view_; }

    ComposerInputBar* inputBar() const { return bar_; }
    bool barIsDesktop() const { return barDesktop_; }
    ComposerAiStatusRow* statusRow() const { return statusRow_; }
    ComposerAddresseePill* addresseePill() const { return pill_; }
    ElegantSegmentedControl* modeToggle() const { return toggle_; }
    QLabel* noticeLabel() const { return notice_; }
    QWidget* artifactsStrip() const { return strip_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply();
    QWidget* buildAddresseeRow(QWidget* parent);
    void updateToggle(ElegantSegmentedControl* toggle) const;

    ComposerParams params_;
    ComposerView view_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* stripSlot_ = nullptr;
    QPointer<QWidget> strip_;
    std::optional<QString> stripConversation_;
    QPointer<ComposerInputBar> bar_;
    bool barDesktop_ = false;
    bool barHasAddressee_ = false;
    QPointer<ComposerAiStatusRow> statusRow_;
    QWidget* below_ = nullptr;  // the addressee row or the toggle shown under the bar
    QPointer<QWidget> addresseeRow_;
    QPointer<ComposerAddresseePill> pill_;
    QPointer<ElegantSegmentedControl> toggle_;
    QLabel* notice_ = nullptr;
    bool applying_ = false;
};
