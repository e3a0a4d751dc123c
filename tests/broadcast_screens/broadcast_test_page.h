// A small stand-in for the pending-action detail page around the broadcast and recipients screens: it
// holds the row, the busy flag and the draft, reads the row from the service, and draws the frame's
// building blocks plainly (named so tests can find them). Header-only, shared by the screen tests and the
// gallery.
#pragma once

#include "models/pending_action/recipient_send.h"
#include "pages/pending_action/pending_action_detail_host.h"
#include "pages/pending_action/pending_action_screens.h"
#include "services/http/api_http_client.h"
#include "state/floating_composer_session.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "utils/url_helpers.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

class BroadcastTestPage : public QWidget, public PendingActionDetailHost {
public:
    explicit BroadcastTestPage(QString id)
        : id_(std::move(id))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    int quietReloads = 0;
    int loadingReloads = 0;
    QStringList approveErrors;

    QString pageId() const override { return id_; }
    QJsonObject pendingAction() const override { return row_; }
    void setPendingAction(const QJsonObject& row) override { row_ = row; }
    bool submitting() const override { return busy_; }
    void setSubmitting(bool busy) override { busy_ = busy; }
    std::optional<QString> pressedChoice() const override { return choice_; }
    void setPressedChoice(const std::optional<QString>& choice) override { choice_ = choice; }
    bool retrying() const override
    {
        return row_.value("status").toString().toUpper() == QLatin1String("FAILED") && row_.value("canRetry").toBool();
    }
    TextEditingController& draftController() override { return draft_; }
    QWidget* pageWidget() override { return this; }
    void rebuild() override
    {
        if (content_)
            content_->deleteLater();
        const bool recipients = recipient_send::showsRecipients(row_);
        const PendingActionScreens::Builder& builder = recipients ? PendingActionScreens::recipients()
                                                                  : PendingActionScreens::forType(QStringLiteral("BROADCAST_POST"));
        content_ = builder ? builder(*this, row_) : new QLabel(QStringLiteral("not built"));
        layout()->addWidget(content_);
        content_->show();
    }
    QWidget* content() const { return content_; }

    QWidget* pageListView(const QList<QWidget*>& blocks) override
    {
        auto* scroller = new QScrollArea;
        scroller->setObjectName(QStringLiteral("pageList"));
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(16, 16, 16, 32);
        layout->setSpacing(12);
        for (QWidget* block : blocks)
            layout->addWidget(block);
        layout->addStretch(1);
        scroller->setWidget(column);
        return scroller;
    }
    QWidget* actionTypeHeader(const QString& title, char16_t, const QString& subtitle, const QString& status) override
    {
        auto* label = new QLabel(title + (subtitle.isEmpty() ? QString() : QStringLiteral(" / ") + subtitle) + QStringLiteral(" [") + status + QLatin1Char(']'));
        label->setObjectName(QStringLiteral("actionTypeHeader"));
        return label;
    }
    QWidget* statusChip(const QString& status) override { return new QLabel(status); }
    QWidget* alreadyProcessedCard(const QString& status) override
    {
        auto* label = new QLabel(QStringLiteral("Already processed: ") + status);
        label->setObjectName(QStringLiteral("alreadyProcessed"));
        return label;
    }
    QWidget* retryNotice() override
    {
        auto* label = new QLabel(QStringLiteral("Not sent"));
        label->setObjectName(QStringLiteral("retryNotice"));
        return label;
    }
    QWidget* withRetryNotice(QWidget* block) override { return block; }
    QString primaryLabel(const QString& label) const override { return retrying() ? QStringLiteral("Try again") : label; }
    QString declineLabel(const QString& label) const override { return retrying() ? QStringLiteral("Dismiss") : label; }
    QWidget* actionButton(char16_t glyph, const QString& label, std::function<void()> onPressed, bool isLoading) override
    {
        return new CleanButton(CleanButtonParams { .onPressed = std::move(onPressed), .text = label, .glyph = QChar(glyph),
                                                   .variant = CleanButtonVariant::outline, .loading = isLoading });
    }
    QWidget* approveRejectRow(const QString&, bool, std::function<void()>) override { return new QWidget; }

    QCoro::Task<> approveGeneralized(QString, bool) override { co_return; }
    QCoro::Task<> showRejectDialogGeneralized() override { co_await settle(QStringLiteral("/pending-actions/")); }
    QCoro::Task<> approve() override
    {
        busy_ = true;
        QPointer<QWidget> self(this);
        const HttpResponse answer = co_await ApiHttpClient::http().post(
            ApiHttpClient::url(QStringLiteral("/broadcast/pending-actions/") + url::pathSegment(id_) + QStringLiteral("/approve")));
        if (!self)
            co_return;
        busy_ = false;
        if (answer.isSuccess())
            co_await loadPendingAction(true);
    }
    QCoro::Task<> showRejectDialog() override { co_await settle(QStringLiteral("/broadcast/pending-actions/")); }
    void showApproveError(const HttpResponse&, const QString& title) override
    {
        approveErrors.append(title);
        showError(this, title, QStringLiteral("Please try again."));
    }
    QCoro::Task<bool> loadPendingAction(bool quiet) override
    {
        (quiet ? quietReloads : loadingReloads)++;
        QPointer<QWidget> self(this);
        const HttpResponse answer = co_await ApiHttpClient::http().get(
            ApiHttpClient::url(QStringLiteral("/pending-actions/") + url::pathSegment(id_)));
        if (!self || !answer.isSuccess())
            co_return false;
        row_ = answer.object().value("data").toObject();
        rebuild();
        co_return true;
    }
    void refreshIfOutcome(const HttpResponse& failure) override
    {
        if (failure.hasStatus())
            QCoro::connect(loadPendingAction(true), this, [](bool) {});
    }
    ComposerMode lastComposerMode() const override { return ComposerMode::you; }
    bool regenerating() const override { return false; }
    QCoro::Task<> regenerateDraft(std::optional<QString>) override { co_return; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }

private:
    QCoro::Task<> settle(QString prefix)
    {
        busy_ = true;
        QPointer<QWidget> self(this);
        const HttpResponse answer = co_await ApiHttpClient::http().post(
            ApiHttpClient::url(prefix + url::pathSegment(id_) + QStringLiteral("/reject")));
        if (!self)
            co_return;
        busy_ = false;
        if (answer.isSuccess())
            co_await loadPendingAction(true);
    }

    QString id_;
    QJsonObject row_;
    bool busy_ = false;
    std::optional<QString> choice_;
    TextEditingController draft_;
    QPointer<QWidget> content_;
};
