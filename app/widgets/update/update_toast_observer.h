// Announces the update service's news in toasts: a newly found update that can be installed (once per
// version for the observer's lifetime) and the one-time notice of the move to the package install.
// It draws nothing; the shell keeps one in the layer over its content.
#pragma once

#include "view_models/update/update_notice_state.h"

#include <QWidget>

#include <functional>

struct UpdateInfo;

class UpdateToastObserver : public QWidget {
    Q_OBJECT
public:
    explicit UpdateToastObserver(QWidget* parent = nullptr);

    static constexpr int kUpdateToastMs = 12000;
    static constexpr int kMovedToastMs = 10000;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isMounted() const;
    void onAvailableChanged();
    void onNoticeChanged();
    void showUpdateToast(const UpdateInfo& update);

    UpdateAnnouncementTracker tracker_;
    bool listening_ = false;
};

// The content of the update toast: the monogram, the title, a close control, the short notes and the
// "Install" and "Later" buttons.
class UpdateToastCard : public QWidget {
    Q_OBJECT
public:
    UpdateToastCard(const QString& title, const std::optional<QString>& notes, std::function<void()> onInstall,
                    std::function<void()> onDismiss, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
