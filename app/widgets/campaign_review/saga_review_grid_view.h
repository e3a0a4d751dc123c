// The artifact panel's view of a campaign review (SagaReviewGridArtifact): while the first load runs, a
// still placeholder; when it failed, the error with "Try again"; then one scrolling page (the title "Review
// before sending", the summary line, "Select everything ready" / "Clear selection" / "Export", one block per
// channel section with its count chip, header card, first-batch banner and post rows) above the action bar
// fixed to the bottom: the selection's "Send S" and redraft field, the progress line, "Hold the rest" and
// "Send the rest".
//
// The view follows every change of the artifact in place: blocks, rows (keyed by post id, see
// saga_review_row_tile.h), buttons and the redraft field keep their widgets and focus across polls.
// The summary counts ready posts ("5 items ready to send"), not every post; the assistant's name in the
// labels is the brand's (BrandConfig::appName).
//
// "Send the rest" and "Hold the rest" ask first, then release with scope "remainder" or cancel, and on
// success answer the pending question that opened the review (when the artifact has a `proposalId`)
// through the assistant turn client of its conversation: "APPROVE" with ReleaseBroadcastEventV1, "REJECT"
// with CancelBroadcastEventV1. The client comes from `setChatLookup` (default: the floating composer's chat
// when it shows the review's conversation). The bar's actions run one at a time (`isBusy`); every wait is
// followed by a check that the view still exists.
//
// Tests: tests/campaign_review/saga_review_view_test.cpp; gallery tests/screens/campaign_review_gallery.cpp.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ChatService;
class ElegantTextField;
class PrimaryButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class SagaReviewGridArtifact;
class SagaReviewSectionBlock;
class TextActionButton;
class TextEditingController;
class ThemedLabel;
struct SagaReviewSection;

class SagaReviewGridView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowWidth = 640;
    static constexpr int kCanaryThreshold = 20;
    static constexpr int kCanarySize = 5;

    using ChatLookup = std::function<ChatService*(QWidget* context, const std::optional<QString>& conversationId)>;
    // Where the view finds the assistant turn client (tests give their own; empty restores the default).
    static void setChatLookup(ChatLookup lookup);

    SagaReviewGridView(std::shared_ptr<SagaReviewGridArtifact> artifact, std::optional<QString> conversationId = std::nullopt,
                       QWidget* parent = nullptr);
    ~SagaReviewGridView() override;

    enum class Shown { loading, failed, review };
    Shown shown() const { return shown_; }
    const std::shared_ptr<SagaReviewGridArtifact>& artifact() const { return artifact_; }
    bool isBusy() const { return busy_; }
    bool isReworkOpen() const { return reworkOpen_; }
    TextEditingController* reworkText() const { return reworkText_; }
    QList<SagaReviewSectionBlock*> sectionBlocks() const { return blocks_; }

    // --- the words of the page
    // T the posts counted, F the flagged ones: "12 items ready to send", "12 items — 2 need a fix before they can go out".
    static QString summaryLine(int total, int flagged);
    static QString channelLabel(const QString& channel);
    static QString progressLine(qint64 released, qint64 total);
    // "Send 5 calls first", "Send 1 item first".
    static QString canaryButtonText(int count, const QString& unit);
    // The spans (start, length) of the template placeholders of a script.
    static QList<std::pair<int, int>> scriptPlaceholders(const QString& script);

    // --- the bar's actions
    QCoro::Task<> sendSelected();
    QCoro::Task<> submitRework();
    QCoro::Task<> sendRemainder();
    QCoro::Task<> holdRemainder();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void refreshPage();
    void refreshBar();
    void setBusy(bool busy);
    QWidget* buildBar();
    QCoro::Task<> answerAssistant(bool released);

    std::shared_ptr<SagaReviewGridArtifact> artifact_;
    std::optional<QString> conversationId_;
    Shown shown_ = Shown::loading;
    bool busy_ = false;
    bool reworkOpen_ = false;
    TextEditingController* reworkText_;

    QStackedLayout* stack_ = nullptr;
    QWidget* skeleton_ = nullptr;
    QWidget* errorBody_ = nullptr;
    ThemedLabel* errorText_ = nullptr;
    QWidget* review_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* page_ = nullptr;
    ThemedLabel* summary_ = nullptr;
    TextActionButton* selectAll_ = nullptr;
    TextActionButton* clearSelection_ = nullptr;
    QVBoxLayout* sections_ = nullptr;
    QList<SagaReviewSectionBlock*> blocks_;

    QWidget* bar_ = nullptr;
    QWidget* selectionBox_ = nullptr;
    ThemedLabel* selectedText_ = nullptr;
    TextActionButton* reworkToggle_ = nullptr;
    ThemedLabel* reworkToggleLabel_ = nullptr;
    PrimaryButton* sendSelected_ = nullptr;
    QWidget* reworkRow_ = nullptr;
    ElegantTextField* reworkField_ = nullptr;
    std::optional<bool> reworkFieldEnabled_;
    PrimaryButton* reworkSend_ = nullptr;
    ThemedLabel* progress_ = nullptr;
    TextActionButton* holdRest_ = nullptr;
    PrimaryButton* sendRest_ = nullptr;
};

// One channel section of the review: the heading with its count chip, the header card, the first-batch
// banner (more than 20 ready posts) and the rows, keyed by post id.
class SagaReviewSectionBlock : public QWidget {
    Q_OBJECT
public:
    SagaReviewSectionBlock(std::shared_ptr<SagaReviewGridArtifact> artifact, QWidget* parent = nullptr);

    void setSection(const SagaReviewSection& section);
    QList<class SagaReviewRowTile*> tiles() const;
    QWidget* banner() const;
    QWidget* headerCard() const { return headerCard_; }

private:
    std::shared_ptr<SagaReviewGridArtifact> artifact_;
    ThemedLabel* heading_;
    QWidget* chipHolder_;
    QVBoxLayout* headerSlot_;
    QWidget* headerCard_ = nullptr;
    QByteArray headerKey_;
    QVBoxLayout* bannerSlot_;
    QPointer<QWidget> banner_;
    QWidget* rowsBox_;
    QVBoxLayout* rows_;
    QHash<QString, class SagaReviewRowTile*> tiles_;
};
