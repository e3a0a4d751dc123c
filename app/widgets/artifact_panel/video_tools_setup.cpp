#include "widgets/artifact_panel/video_tools_setup.h"

#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_dialog.h"
#include "theme/ui/elegant/dialogs/elegant_dialog_parts.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/overlay_host.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

// A thin bar under the dialog's text: filled to the progress when known, else a segment moving across.
class VideoToolsProgressBar : public QWidget {
public:
    explicit VideoToolsProgressBar(QWidget* parent)
        : QWidget(parent)
        , sweep_(new QVariantAnimation(this))
    {
        setFixedHeight(4);
        sweep_->setStartValue(0.0);
        sweep_->setEndValue(1.0);
        sweep_->setDuration(1200);
        sweep_->setLoopCount(-1);
        connect(sweep_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
    void setProgress(std::optional<double> progress)
    {
        progress_ = progress;
        if (progress_ || !isVisible())
            sweep_->stop();
        else if (sweep_->state() != QAbstractAnimation::Running)
            sweep_->start();
        update();
    }

protected:
    void showEvent(QShowEvent*) override { setProgress(progress_); }
    void hideEvent(QHideEvent*) override { sweep_->stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF track = rect();
        QColor trackColor = AppTheme::txtTertiary(this);
        trackColor.setAlphaF(0.2);
        painter.setBrush(trackColor);
        painter.drawRoundedRect(track, 2, 2);
        painter.setBrush(AppTheme::accent());
        if (progress_) {
            painter.drawRoundedRect(QRectF(0, 0, track.width() * std::clamp(*progress_, 0.0, 1.0), track.height()), 2, 2);
        } else {
            const double at = sweep_->currentValue().toDouble();
            const double segment = track.width() * 0.3;
            painter.drawRoundedRect(QRectF(-segment + (track.width() + segment) * at, 0, segment, track.height()), 2, 2);
        }
    }

private:
    QVariantAnimation* sweep_;
    std::optional<double> progress_;
};

VideoToolsHooks& VideoToolsHooks::instance()
{
    static VideoToolsHooks hooks;
    return hooks;
}

void VideoToolsHooks::reset() { instance() = VideoToolsHooks {}; }

namespace {

QCoro::Task<std::optional<qint64>> videoToolsNoSize() { co_return std::nullopt; }
QCoro::Task<bool> videoToolsNone() { co_return false; }
QCoro::Task<> videoToolsNoDownload(std::shared_ptr<VideoToolsCancelToken>, std::function<void(double)>, std::function<void(qint64)>)
{
    throw VideoToolsException(QStringLiteral("Download failed. Please try again."));
    co_return;
}

} // namespace

QString formatVideoToolsSize(qint64 bytes)
{
    const double mib = double(bytes) / 1048576.0;
    return QStringLiteral("about ") + QString::number(qint64(std::round(mib))) + QStringLiteral(" MB");
}

VideoToolsSetupDialog::VideoToolsSetupDialog(QWidget* parent)
    : QWidget(parent)
    , alive_(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("VideoToolsSetupDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new ThemedLabel(QString::fromLatin1(kTitle), elegant_dialog::heading, AppTheme::txtPrimary, this);
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(OrloSpacing::kMd);
    body_ = new ThemedLabel(QString(), [](const QWidget*) { return elegant_dialog::bodyText(); }, AppTheme::txtSecondary, this);
    body_->setObjectName(QStringLiteral("VideoToolsSetupBody"));
    body_->setWordWrap(true);
    column->addWidget(body_);
    column->addSpacing(OrloSpacing::kMd);
    bar_ = new VideoToolsProgressBar(this);
    column->addWidget(bar_);
    column->addSpacing(OrloSpacing::kLg);
    buttons_ = new QHBoxLayout;
    buttons_->setContentsMargins(0, 0, 0, 0);
    buttons_->setSpacing(OrloSpacing::kMd);
    column->addLayout(buttons_);
    closer_ = [this](bool result) { closeElegantDialog(this, result); };
    rebuild();
    askSize();
}

VideoToolsSetupDialog::~VideoToolsSetupDialog() { *alive_ = false; }

QCoro::Task<> VideoToolsSetupDialog::askSize()
{
    const std::shared_ptr<bool> alive = alive_;
    auto sizer = VideoToolsHooks::instance().downloadSizeBytes;
    if (!sizer)
        sizer = &videoToolsNoSize;
    std::optional<qint64> size;
    try {
        size = co_await sizer();
    } catch (...) {
        co_return;
    }
    if (!*alive || closed_ || !size)
        co_return;
    sizeText_ = formatVideoToolsSize(*size);
    rebuild();
}

QString VideoToolsSetupDialog::bodyText() const
{
    if (phase_ == Phase::failed)
        return error_.value_or(QString::fromLatin1(kRetryText));
    if (sizeText_)
        return QStringLiteral("I need to download video tools to edit on this computer. It's ") + *sizeText_
                + QStringLiteral(", one time.");
    return QStringLiteral("I need to download video tools to edit on this computer. It's a one-time download.");
}

QStringList VideoToolsSetupDialog::buttonLabels() const
{
    switch (phase_) {
    case Phase::consent:
        return {QStringLiteral("Not now"), QStringLiteral("Download")};
    case Phase::downloading:
        return {QStringLiteral("Cancel")};
    case Phase::failed:
        return {QStringLiteral("Cancel"), QStringLiteral("Try again")};
    }
    return {};
}

void VideoToolsSetupDialog::rebuild()
{
    body_->setText(bodyText());
    bar_->setVisible(phase_ == Phase::downloading);
    bar_->setProgress(progress_);
    while (QLayoutItem* item = buttons_->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    buttons_->addStretch(1);
    const QPointer<VideoToolsSetupDialog> self(this);
    const auto quiet = [&](const QString& label, void (VideoToolsSetupDialog::*action)()) {
        buttons_->addWidget(elegant_dialog::quietButton(label, [self, action] { if (self) (self->*action)(); },
                                                        QStringLiteral("VideoToolsSetup") + QString(label).remove(QLatin1Char(' '))));
    };
    const auto primary = [&](const QString& label) {
        buttons_->addWidget(elegant_dialog::primaryButton(label, [self] { if (self) self->start(); }, false,
                                                          QStringLiteral("VideoToolsSetup") + QString(label).remove(QLatin1Char(' '))));
    };
    switch (phase_) {
    case Phase::consent:
        quiet(QStringLiteral("Not now"), &VideoToolsSetupDialog::dismiss);
        primary(QStringLiteral("Download"));
        break;
    case Phase::downloading:
        quiet(QStringLiteral("Cancel"), &VideoToolsSetupDialog::cancel);
        break;
    case Phase::failed:
        quiet(QStringLiteral("Cancel"), &VideoToolsSetupDialog::dismiss);
        primary(QStringLiteral("Try again"));
        break;
    }
}

void VideoToolsSetupDialog::showPhase(Phase phase, std::optional<double> progress, std::optional<QString> sizeText,
                                      std::optional<QString> error)
{
    phase_ = phase;
    progress_ = progress;
    sizeText_ = std::move(sizeText);
    error_ = std::move(error);
    rebuild();
}

void VideoToolsSetupDialog::start()
{
    if (closed_ || phase_ == Phase::downloading)
        return;
    phase_ = Phase::downloading;
    error_.reset();
    progress_.reset();
    cancelToken_ = std::make_shared<VideoToolsCancelToken>();
    rebuild();
    runDownload();
}

QCoro::Task<> VideoToolsSetupDialog::runDownload()
{
    const std::shared_ptr<bool> alive = alive_;
    const QPointer<VideoToolsSetupDialog> self(this);
    const std::shared_ptr<VideoToolsCancelToken> token = cancelToken_;
    auto ensure = VideoToolsHooks::instance().ensureTools;
    if (!ensure)
        ensure = &videoToolsNoDownload;
    const auto onProgress = [self](double value) {
        if (!self || self->closed_)
            return;
        self->progress_ = std::clamp(value, 0.0, 1.0);
        self->bar_->setProgress(self->progress_);
    };
    const auto onTotal = [self](qint64 total) {
        if (!self || self->closed_)
            return;
        self->sizeText_ = formatVideoToolsSize(total);
        self->body_->setText(self->bodyText());
    };
    std::optional<QString> failure;
    bool cancelled = false;
    try {
        co_await ensure(token, onProgress, onTotal);
    } catch (const VideoToolsCancelledException&) {
        cancelled = true;
    } catch (const VideoToolsException& error) {
        failure = error.message();
    } catch (...) {
        failure = QString::fromLatin1(kRetryText);
    }
    if (!cancelled && !failure) {
        if (auto reset = VideoToolsHooks::instance().resetCache)
            reset();
        if (*alive && !closed_)
            closeWith(true);
        co_return;
    }
    if (!*alive || closed_)
        co_return;
    if (cancelled) {
        closeWith(false);
        co_return;
    }
    qCDebug(lcUi).noquote() << QStringLiteral("[VideoArtifact] tools set-up failed: ") + *failure;
    phase_ = Phase::failed;
    error_ = failure;
    rebuild();
}

void VideoToolsSetupDialog::cancel()
{
    if (closed_)
        return;
    if (cancelToken_)
        cancelToken_->cancel();
    closeWith(false);
}

void VideoToolsSetupDialog::dismiss()
{
    if (!closed_)
        closeWith(false);
}

void VideoToolsSetupDialog::closeWith(bool result)
{
    closed_ = true;
    if (closer_)
        closer_(result);
}

QCoro::Task<bool> showVideoToolsSetupDialog(QWidget* context)
{
    const std::optional<QVariant> answer = co_await showElegantProgressDialog([] { return new ElegantDialogFrame(ElegantDialogFrame::kMaxWidth, new VideoToolsSetupDialog); }, context);
    co_return answer && answer->isValid() && answer->toBool();
}
