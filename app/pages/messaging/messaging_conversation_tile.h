// One conversation of the direct-message inbox: a round avatar with the first letter of the person's
// name, the name (bold while unread) with the platform's icon when the page asks for it, the relative
// time at the right, "on <account>" below when the account is known, then the last message on one line
// ("No messages yet" without one; stronger while unread) with the unread count in an accent badge.
// A press (click, Space, Enter) emits clicked(); the page opens the thread.
#pragma once

#include "theme/pressable_widget.h"

#include <QString>

#include <optional>

struct MessagingConversationTileParams {
    QString displayName;
    std::optional<QString> platformIcon; // an SVG asset, or none to leave the icon out
    std::optional<QString> time;
    std::optional<QString> accountLabel;
    std::optional<QString> snippet;
    int unreadCount = 0;
};

class MessagingConversationTile : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kAvatarSize = 40;
    static constexpr int kIconSize = 14;

    explicit MessagingConversationTile(MessagingConversationTileParams params, QWidget* parent = nullptr);

    const MessagingConversationTileParams& params() const { return params_; }
    // The avatar's letter: the first character of the name in upper case, "?" for an empty name.
    static QString avatarLetter(const QString& displayName);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void trigger() override { }
    qreal focusRingRadius() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    MessagingConversationTileParams params_;
};
