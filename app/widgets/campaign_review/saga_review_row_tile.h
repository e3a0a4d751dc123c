// One post of a campaign review (SagaReviewRow) in its section block: a line with the selection box,
// the recipient, a one-glance subtitle, the flags in the alert red, the result summary, the status chip
// and the expand chevron; opened, the detail with the post's text, one field per template variable, "Hold
// this one" and "Save changes" (ready posts only), the media strip and what happened.
//
// Tiles are keyed by the post's id, not by position: the section block hands a tile every new version of
// its own post (`setRow`), so the open detail and a running save stay with their post. A refresh keeps a
// variable field the operator has changed (its text differs from the value the tile last loaded) and takes
// the server's new value into every untouched field; "Save changes" sends every field as text.
//
// Only ready posts (status "PENDING", no flags) tick, edit and hold; all changes go through the artifact.
// Toasts after a wait are shown only while the tile still exists.
//
// Tests: tests/campaign_review/saga_review_view_test.cpp; gallery tests/screens/campaign_review_gallery.cpp.
#pragma once

#include "models/saga_review.h"
#include "theme/pressable_widget.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class AnimatedValue;
class ElegantTextField;
class QBoxLayout;
class QLayout;
class QVBoxLayout;
class SagaReviewGridArtifact;
class TextActionButton;
class TextEditingController;
class ThemedLabel;

// Empties a layout: its widgets are hidden at once and deleted later, nested layouts likewise.
void sagaReviewClearLayout(QLayout* layout);

// The 20 by 20 selection box of a row; without an action it is drawn disabled and takes no presses.
class SagaReviewRowCheckbox : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kBox = 20;
    static constexpr int kMotionMs = 120;

    explicit SagaReviewRowCheckbox(QWidget* parent = nullptr);
    void setState(bool selected, std::function<void()> onTap);
    bool isSelected() const { return selected_; }
    bool isDisabledBox() const { return !onTap_; }
    QSize sizeHint() const override { return { kBox, kBox }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return static_cast<bool>(onTap_); }
    void trigger() override;
    qreal focusRingRadius() const override { return 4; }

private:
    bool selected_ = false;
    std::function<void()> onTap_;
    AnimatedValue* look_;
};

class SagaReviewRowTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideMargin = 12;
    static constexpr int kLineMargin = 14;
    static constexpr int kDetailLeft = 44;

    SagaReviewRowTile(SagaReviewRow row, bool odd, std::shared_ptr<SagaReviewGridArtifact> artifact, QWidget* parent = nullptr);
    ~SagaReviewRowTile() override;

    // A new version of the same post (or the post's new position): edited fields are kept.
    void setRow(SagaReviewRow row, bool odd);
    const SagaReviewRow& row() const { return row_; }
    bool isOdd() const { return odd_; }

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    bool isSaving() const { return saving_; }
    // The variable fields' texts by name (in the post's order).
    TextEditingController* variableController(const QString& name) const;
    QStringList variableNames() const { return names_; }
    SagaReviewRowCheckbox* checkbox() const { return checkbox_; }

    // The subtitle: the first three variables ("name: value", null as "null") joined with " · ", else the
    // content's text, else empty.
    static QString subtitle(const SagaReviewRow& row);
    // The result's one line: "callOutcome", else "Call completed" with a transcript, else "Delivered".
    static QString resultSummary(const SagaReviewMap& result);
    // The status chip's words: "Sending", "Done", "Didn't go through", "Held back"; none for other statuses.
    static std::optional<QString> statusChipText(const QString& status);

    QCoro::Task<> saveVariables();
    QCoro::Task<> holdThisOne();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshLine();
    void refreshDetail();
    void syncControllers(const SagaReviewRow& previous);
    void rebuildFields();
    void refreshButtons();

    SagaReviewRow row_;
    bool odd_;
    std::shared_ptr<SagaReviewGridArtifact> artifact_;
    bool expanded_ = false;
    bool saving_ = false;
    QStringList names_;
    QHash<QString, TextEditingController*> controllers_;

    SagaReviewRowCheckbox* checkbox_;
    QVBoxLayout* textColumn_;
    QWidget* textBox_;
    QBoxLayout* chipSlot_;
    PressableWidget* chevron_;
    QWidget* detail_ = nullptr;
    ThemedLabel* contentLabel_ = nullptr;
    QWidget* fieldsBox_ = nullptr;
    QWidget* buttonsRow_ = nullptr;
    TextActionButton* holdButton_ = nullptr;
    TextActionButton* saveButton_ = nullptr;
    ThemedLabel* saveLabel_ = nullptr;
    QVBoxLayout* extrasSlot_ = nullptr;
    QStringList fieldNames_;
    std::optional<bool> fieldsEnabled_;
};
