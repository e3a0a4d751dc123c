// Header only, so the tests and the gallery share it. A small stand-in for the pending-action page, for the reply screens' tests and gallery: it holds one row,
// draws the row's screen through `PendingActionScreens`, and plays the page's services plainly against the
// shared HTTP client: GET /pending-actions/<id> to load, POST .../approve with the draft for the general
// approve, POST .../reject to decline. It records what the screens asked of it (`calls`) so a test can
// tell which path ran. The decision row is a "Decline" button and a primary button named by its label.
#pragma once

#include "pages/pending_action/pending_action_detail_host.h"
#include "pages/pending_action/pending_action_screens.h"
#include "services/http/api_http_client.h"
#include "state/floating_composer_session.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/pending_action_status.h"
#include "utils/url_helpers.h"
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <QHBoxLayout>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;
enum class ComposerMode;

class ReplyScreenTestHost : public QWidget, public PendingActionDetailHost {
public:
    explicit ReplyScreenTestHost(const QString& id, QWidget* parent = nullptr);
    ~ReplyScreenTestHost() override;

    QStringList calls;
    int loads = 0;
    int quietLoads = 0;
    bool retryingRow = false;
    ComposerMode mode;
    bool regeneratingDraft = false;

    // Shows `row` (taking its "payload"."draftText" into the draft, as the page does) and draws it.
    void show(const QJsonObject& row);
    QWidget* content() const { return content_; }

    QString pageId() const override { return id_; }
    QJsonObject pendingAction() const override { return row_; }
    void setPendingAction(const QJsonObject& row) override;
    bool submitting() const override { return busy_; }
    void setSubmitting(bool busy) override { busy_ = busy; }
    std::optional<QString> pressedChoice() const override { return choice_; }
    void setPressedChoice(const std::optional<QString>& choiceId) override { choice_ = choiceId; }
    bool retrying() const override { return retryingRow; }
    TextEditingController& draftController() override { return *draft_; }
    QWidget* pageWidget() override { return this; }
    void rebuild() override;

    QWidget* pageListView(const QList<QWidget*>& blocks) override;
    QWidget* actionTypeHeader(const QString& title, char16_t iconGlyph, const QString& subtitle, const QString& status) override;
    QWidget* statusChip(const QString& status) override;
    QWidget* alreadyProcessedCard(const QString& status) override;
    QWidget* retryNotice() override;
    QWidget* withRetryNotice(QWidget* block) override;
    QString primaryLabel(const QString& label) const override;
    QString declineLabel(const QString& label) const override;
    QWidget* actionButton(char16_t iconGlyph, const QString& label, std::function<void()> onPressed, bool isLoading = false) override;
    QWidget* approveRejectRow(const QString& primaryLabel, bool approveEnabled = true, std::function<void()> onApprove = {}) override;

    QCoro::Task<> approveGeneralized(QString successTitle, bool showHandlerMessage) override;
    QCoro::Task<> showRejectDialogGeneralized() override;
    QCoro::Task<> approve() override;
    QCoro::Task<> showRejectDialog() override;
    void showApproveError(const HttpResponse& failure, const QString& title) override;
    QCoro::Task<bool> loadPendingAction(bool quiet) override;
    void refreshIfOutcome(const HttpResponse& failure) override;

    ComposerMode lastComposerMode() const override { return mode; }
    bool regenerating() const override { return regeneratingDraft; }
    QCoro::Task<> regenerateDraft(std::optional<QString> guidance) override;

private:
    QString id_;
    QJsonObject row_;
    bool busy_ = false;
    std::optional<QString> choice_;
    TextEditingController* draft_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};




namespace reply_test_host {

inline ThemedLabel* replyHostLabel(const QString& text)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); }, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    label->setWordWrap(true);
    return label;
}

inline QString replyHostPath(const QString& id, const char* tail)
{
    return QStringLiteral("/pending-actions/") + url::pathSegment(id) + QString::fromLatin1(tail);
}

} // namespace reply_test_host

inline ReplyScreenTestHost::ReplyScreenTestHost(const QString& id, QWidget* parent)
    : QWidget(parent)
    , mode(ComposerMode::youPlusAiRefine)
    , id_(id)
    , draft_(new TextEditingController(QString(), this))
    , layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(true);
}

inline ReplyScreenTestHost::~ReplyScreenTestHost() = default;

inline void ReplyScreenTestHost::show(const QJsonObject& row)
{
    setPendingAction(row);
    rebuild();
}

inline void ReplyScreenTestHost::setPendingAction(const QJsonObject& row)
{
    row_ = row;
    const QJsonValue draft = pendingPayloadOf(row).value(QStringLiteral("draftText"));
    if (draft.isString() && draft_->text() != draft.toString())
        draft_->setText(draft.toString());
}

inline void ReplyScreenTestHost::rebuild()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::bg(this));
    setPalette(palette);
    if (content_) {
        // Out of the tree at once, so a redraw never shows (or finds) the old screen.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    const QString type = row_.value(QStringLiteral("actionType")).toString().toUpper();
    const auto& builder = PendingActionScreens::forType(type);
    content_ = builder ? builder(*this, row_) : reply_test_host::replyHostLabel(QStringLiteral("No screen for ") + type);
    layout_->addWidget(content_);
}

inline QWidget* ReplyScreenTestHost::pageListView(const QList<QWidget*>& blocks)
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(16, 16, 16, 32);
    column->setSpacing(12);
    for (QWidget* block : blocks)
        column->addWidget(block);
    column->addStretch(1);
    return list;
}

inline QWidget* ReplyScreenTestHost::actionTypeHeader(const QString& title, char16_t, const QString& subtitle, const QString& status)
{
    auto* header = reply_test_host::replyHostLabel(title + QStringLiteral(" · ") + subtitle.toUpper() + QStringLiteral(" · ") + status);
    header->setObjectName(QStringLiteral("header"));
    return header;
}

inline QWidget* ReplyScreenTestHost::statusChip(const QString& status)
{
    return reply_test_host::replyHostLabel(status);
}

inline QWidget* ReplyScreenTestHost::alreadyProcessedCard(const QString& status)
{
    auto* card = reply_test_host::replyHostLabel(QStringLiteral("Already processed: ") + status);
    card->setObjectName(QStringLiteral("processed"));
    return card;
}

inline QWidget* ReplyScreenTestHost::retryNotice()
{
    return reply_test_host::replyHostLabel(QStringLiteral("Not sent"));
}

inline QWidget* ReplyScreenTestHost::withRetryNotice(QWidget* block)
{
    if (!retryingRow)
        return block;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(retryNotice());
    layout->addWidget(block);
    return column;
}

inline QString ReplyScreenTestHost::primaryLabel(const QString& label) const
{
    return retryingRow ? QStringLiteral("Try again") : label;
}

inline QString ReplyScreenTestHost::declineLabel(const QString& label) const
{
    return retryingRow ? QStringLiteral("Dismiss") : label;
}

inline QWidget* ReplyScreenTestHost::actionButton(char16_t iconGlyph, const QString& label, std::function<void()> onPressed, bool isLoading)
{
    auto* button = new CleanButton(CleanButtonParams {.onPressed = std::move(onPressed), .text = label, .glyph = QChar(iconGlyph),
                                                      .variant = CleanButtonVariant::outline, .loading = isLoading});
    button->setAccessibleName(label);
    return button;
}

inline QWidget* ReplyScreenTestHost::approveRejectRow(const QString& primary, bool approveEnabled, std::function<void()> onApprove)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    QPointer<ReplyScreenTestHost> self(this);
    auto* decline = new CleanButton(CleanButtonParams {.onPressed = [self] {
                                                           if (self)
                                                               QCoro::connect(self->showRejectDialogGeneralized(), self.data(), [] {});
                                                       },
                                                       .text = declineLabel(QStringLiteral("Decline")),
                                                       .variant = CleanButtonVariant::outline});
    decline->setAccessibleName(decline->params().text);
    PrimaryButtonParams params;
    params.text = primary;
    if (approveEnabled && !busy_) {
        params.onPressed = onApprove ? onApprove : [self] {
            if (self)
                QCoro::connect(self->approveGeneralized(QStringLiteral("Approved"), false), self.data(), [] {});
        };
    }
    auto* approve = new PrimaryButton(params);
    approve->setAccessibleName(primary);
    layout->addWidget(decline);
    layout->addWidget(approve);
    return withRetryNotice(row);
}

inline QCoro::Task<> ReplyScreenTestHost::approveGeneralized(QString successTitle, bool)
{
    calls << QStringLiteral("approveGeneralized:") + successTitle;
    QPointer<ReplyScreenTestHost> self(this);
    QJsonObject body;
    const QString draft = draft_->text().trimmed();
    if (!draft.isEmpty())
        body.insert(QStringLiteral("draftText"), draft);
    busy_ = true;
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(reply_test_host::replyHostPath(id_, "/approve")), body);
    if (!self)
        co_return;
    busy_ = false;
    if (answer.isSuccess())
        showSuccess(this, successTitle);
    co_await loadPendingAction(true);
}

inline QCoro::Task<> ReplyScreenTestHost::showRejectDialogGeneralized()
{
    calls << QStringLiteral("reject");
    co_return;
}

inline QCoro::Task<> ReplyScreenTestHost::approve()
{
    calls << QStringLiteral("broadcastApprove");
    co_return;
}

inline QCoro::Task<> ReplyScreenTestHost::showRejectDialog()
{
    calls << QStringLiteral("broadcastReject");
    co_return;
}

inline void ReplyScreenTestHost::showApproveError(const HttpResponse&, const QString& title)
{
    calls << QStringLiteral("approveError:") + title;
    showError(this, title, QStringLiteral("Please try again."));
}

inline QCoro::Task<bool> ReplyScreenTestHost::loadPendingAction(bool quiet)
{
    ++loads;
    if (quiet)
        ++quietLoads;
    QPointer<ReplyScreenTestHost> self(this);
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(reply_test_host::replyHostPath(id_, "")));
    if (!self || !answer.isSuccess())
        co_return false;
    setPendingAction(answer.object().value(QStringLiteral("data")).toObject());
    rebuild();
    co_return true;
}

inline void ReplyScreenTestHost::refreshIfOutcome(const HttpResponse& failure)
{
    calls << QStringLiteral("refreshIfOutcome");
    if (failure.hasStatus())
        QCoro::connect(loadPendingAction(true), this, [](bool) {});
}

inline QCoro::Task<> ReplyScreenTestHost::regenerateDraft(std::optional<QString>)
{
    calls << QStringLiteral("regenerate");
    co_return;
}
