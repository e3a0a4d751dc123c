// One conversation in conversation lists: source icon, title, relative time, a preview of the last
// message and a chevron; the whole row is pressable.
#pragma once

#include "theme/pressable_widget.h"

#include <QDateTime>
#include <QString>

#include <functional>

struct CleanChatListItemParams {
    QString title;
    QString preview;
    QString iconAsset;                  // "assets/icons/....svg"
    std::function<void()> onTap;
    QDateTime time;
};

class CleanChatListItem : public PressableWidget {
    Q_OBJECT
public:
    explicit CleanChatListItem(CleanChatListItemParams params, QWidget* parent = nullptr);

    const CleanChatListItemParams& params() const { return params_; }
    bool showsPreview() const { return preview_ != nullptr; }
    Q_INVOKABLE void activate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override { activate(); }

private:
    CleanChatListItemParams params_;
    QWidget* preview_ = nullptr;
};
