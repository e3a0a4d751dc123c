// A bare stand-in for the detail page's frame, enough to draw one screen of the review family and to
// record what the screen asked of the frame. It reads its row from the stand-in service, redraws the
// screen from the row it holds, and keeps approve and decline to counters (the frame's own paths are
// tested with the frame).
#pragma once

#include "pages/pending_action/pending_action_detail_host.h"
#include "pages/pending_action/pending_action_screens.h"
#include "services/http/api_http_client.h"
#include "state/floating_composer_session.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "utils/url_helpers.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

class ReviewTestHost : public QWidget, public PendingActionDetailHost {
public:
    explicit ReviewTestHost(QString id, QWidget* parent = nullptr)
        : QWidget(parent)
        , id_(std::move(id))
        , layout_(new QVBoxLayout(this))
    {
        layout_->setContentsMargins(0, 0, 0, 0);
    }

    int approvals = 0;
    QStringList approveTitles;
    int declines = 0;
    QStringList errorTitles;
    int loads = 0;
    QPointer<QWidget> screen;

    QString pageId() const override { return id_; }
    QJsonObject pendingAction() const override { return row_; }
    void setPendingAction(const QJsonObject& row) override { row_ = row; }
    bool submitting() const override { return busy_; }
    void setSubmitting(bool busy) override
    {
        busy_ = busy;
        rebuild();
    }
    std::optional<QString> pressedChoice() const override { return std::nullopt; }
    void setPressedChoice(const std::optional<QString>&) override { }
    bool retrying() const override
    {
        return row_.value("status").toString().toUpper() == QLatin1String("FAILED") && row_.value("canRetry").toBool();
    }
    TextEditingController& draftController() override { return draft_; }
    QWidget* pageWidget() override { return this; }
    void rebuild() override
    {
        if (screen) {
            screen->hide();
            screen->deleteLater();
        }
        const PendingActionScreens::Builder& builder
            = PendingActionScreens::forType(row_.value("actionType").toString().toUpper());
        screen = builder ? builder(*this, row_) : new QLabel(QStringLiteral("no screen"));
        layout_->addWidget(screen);
    }

    QWidget* pageListView(const QList<QWidget*>& blocks) override
    {
        auto* list = new QWidget;
        auto* layout = new QVBoxLayout(list);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(16);
        for (QWidget* block : blocks)
            layout->addWidget(block);
        layout->addStretch(1);
        return list;
    }
    QWidget* actionTypeHeader(const QString& title, char16_t, const QString&, const QString& status) override
    {
        auto* header = new QLabel(status.isEmpty() ? title : title + QStringLiteral(" [") + status + QLatin1Char(']'));
        header->setObjectName(QStringLiteral("header"));
        return header;
    }
    QWidget* statusChip(const QString& status) override { return new QLabel(status); }
    QWidget* alreadyProcessedCard(const QString& status) override
    {
        auto* card = new QLabel(QStringLiteral("Processed ") + status);
        card->setObjectName(QStringLiteral("processed"));
        return card;
    }
    QWidget* retryNotice() override { return new QLabel(QStringLiteral("Not sent")); }
    QWidget* withRetryNotice(QWidget* block) override
    {
        if (!retrying())
            return block;
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(retryNotice());
        layout->addWidget(block);
        return box;
    }
    QString primaryLabel(const QString& label) const override { return retrying() ? QStringLiteral("Try again") : label; }
    QString declineLabel(const QString& label) const override { return retrying() ? QStringLiteral("Dismiss") : label; }
    QWidget* actionButton(char16_t, const QString& label, std::function<void()> onPressed, bool) override
    {
        auto* button = new QPushButton(label);
        button->setEnabled(static_cast<bool>(onPressed));
        if (onPressed)
            QObject::connect(button, &QPushButton::clicked, button, onPressed);
        return button;
    }
    QWidget* approveRejectRow(const QString& label, bool approveEnabled, std::function<void()> onApprove) override
    {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("approveRejectRow"));
        auto* layout = new QHBoxLayout(row);
        auto* decline = new QPushButton(declineLabel(QStringLiteral("Decline")));
        decline->setObjectName(QStringLiteral("decline"));
        decline->setEnabled(!busy_);
        QObject::connect(decline, &QPushButton::clicked, decline, [this] { ++declines; });
        auto* approve = new QPushButton(primaryLabel(label));
        approve->setObjectName(QStringLiteral("approve"));
        approve->setEnabled(approveEnabled && !busy_);
        QObject::connect(approve, &QPushButton::clicked, approve, [this, onApprove] {
            if (onApprove)
                onApprove();
            else
                approveGeneralized(QStringLiteral("Approved"), false);
        });
        layout->addWidget(decline);
        layout->addWidget(approve);
        return withRetryNotice(row);
    }

    QCoro::Task<> approveGeneralized(QString successTitle, bool) override
    {
        ++approvals;
        approveTitles << successTitle;
        co_return;
    }
    QCoro::Task<> showRejectDialogGeneralized() override
    {
        ++declines;
        co_return;
    }
    QCoro::Task<> approve() override { co_return; }
    QCoro::Task<> showRejectDialog() override { co_return; }
    void showApproveError(const HttpResponse&, const QString& title) override { errorTitles << title; }
    QCoro::Task<bool> loadPendingAction(bool) override
    {
        QPointer<QWidget> self(this);
        const QString path = QString::fromUtf8("/pending-actions/") + url::pathSegment(id_);
        const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(path));
        if (!self || !answer.isSuccess())
            co_return false;
        ++loads;
        row_ = answer.object().value(QLatin1String("data")).toObject();
        rebuild();
        co_return true;
    }
    void refreshIfOutcome(const HttpResponse& failure) override
    {
        if (failure.hasStatus())
            loadPendingAction(true);
    }
    ComposerMode lastComposerMode() const override { return ComposerMode::you; }
    bool regenerating() const override { return false; }
    QCoro::Task<> regenerateDraft(std::optional<QString>) override { co_return; }

private:
    QString id_;
    QJsonObject row_;
    bool busy_ = false;
    QVBoxLayout* layout_;
    TextEditingController draft_;
};
