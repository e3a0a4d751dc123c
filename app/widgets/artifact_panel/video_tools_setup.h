// The one-time "Setting up video editing" dialog: it asks to download the media tools, shows the
// download's progress and says whether the tools are ready. `showVideoToolsSetupDialog` is true only
// when the download finished (or the tools were already there); Not now, Cancel and a cancelled
// download give false. The dialog closes exactly once: a late success, failure or cancellation after
// it closed changes nothing.
//
// Phases: consent ("Not now", "Download") -> downloading ("Cancel", a thin bar: determinate when the
// progress is known) -> closed with true, closed with false, or failed ("Cancel", "Try again") with the
// tools' own message or "That didn't finish. Please try again.".
//
// Seams: `VideoToolsHooks::instance()` (the tools manager's download size, the download itself, locating
// usable tools and forgetting the last answer). Until the media tools are wired the defaults say no tools
// are here, no size is known and a download fails.
//
// Tests: tests/artifact_actions/video_actions_test.cpp.
#pragma once

#include "services/media_tools/video_tools_errors.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QLabel;
class QHBoxLayout;
class VideoToolsProgressBar;

struct VideoToolsHooks {
    // The total download size in bytes, or nothing when unknown.
    std::function<QCoro::Task<std::optional<qint64>>()> downloadSizeBytes;
    // Installs the tools; throws VideoToolsCancelledException or VideoToolsException.
    std::function<QCoro::Task<>(std::shared_ptr<VideoToolsCancelToken> token, std::function<void(double)> onProgress,
                                std::function<void(qint64)> onTotal)>
            ensureTools;
    // Whether usable tools are on this machine.
    std::function<QCoro::Task<bool>()> locate;
    // Forgets the last answer of `locate`.
    std::function<void()> resetCache;

    static VideoToolsHooks& instance();
    static void reset();
};

// "about " + the size in MiB rounded half away from zero + " MB".
QString formatVideoToolsSize(qint64 bytes);

class VideoToolsSetupDialog : public QWidget {
    Q_OBJECT
public:
    enum class Phase { consent, downloading, failed };
    static constexpr const char* kTitle = "Setting up video editing";
    static constexpr const char* kRetryText = "That didn't finish. Please try again.";

    explicit VideoToolsSetupDialog(QWidget* parent = nullptr);
    ~VideoToolsSetupDialog() override;

    Phase phase() const { return phase_; }
    std::optional<double> progress() const { return progress_; }
    QString bodyText() const;
    QStringList buttonLabels() const;
    bool isClosed() const { return closed_; }

    // The dialog's buttons.
    void start();
    void cancel();
    void dismiss();

    // How the dialog closes (the overlay's close by default); tests and galleries replace it.
    void setCloser(std::function<void(bool)> closer) { closer_ = std::move(closer); }
    // For galleries: shows a phase without running anything.
    void showPhase(Phase phase, std::optional<double> progress = std::nullopt, std::optional<QString> sizeText = std::nullopt,
                   std::optional<QString> error = std::nullopt);

private:
    QCoro::Task<> askSize();
    QCoro::Task<> runDownload();
    void closeWith(bool result);
    void rebuild();

    Phase phase_ = Phase::consent;
    std::optional<double> progress_;
    std::optional<QString> error_;
    std::optional<QString> sizeText_;
    std::shared_ptr<VideoToolsCancelToken> cancelToken_;
    bool closed_ = false;
    std::function<void(bool)> closer_;
    QLabel* body_ = nullptr;
    VideoToolsProgressBar* bar_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    std::shared_ptr<bool> alive_;
};

QCoro::Task<bool> showVideoToolsSetupDialog(QWidget* context);
