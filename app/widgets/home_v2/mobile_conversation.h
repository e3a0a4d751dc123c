// The narrow home's conversation mode: the top bar (title, details panel, back and inbox) above the embedded
// conversation (`ChatWidget`, composer hint "Tell me what to do..."). The title is the first line of the
// conversation's first message, read once through a chat service of its own; without a message it stays
// "Chat". Back goes to "/notifications" when the page was opened from there, else to "/content".
//
// Tests: tests/home_mobile/mobile_home_page_test.cpp.
#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ChatService;
class ChatWidget;
class MobileHomeTopBar;

// The text before the first line break of `content`.
QString mobileConversationTitle(const QString& content);
// "/notifications" when `from` is "notifications", else "/content".
QString mobileConversationBackRoute(const std::optional<QString>& from);

class MobileConversation : public QWidget {
    Q_OBJECT
public:
    static inline const QString kHint = QStringLiteral("Tell me what to do...");

    // `onInbox` opens the inbox rail.
    MobileConversation(QString conversationId, std::optional<QString> from, std::function<void()> onInbox,
                       QWidget* parent = nullptr);
    ~MobileConversation() override;

    MobileHomeTopBar* topBar() const { return topBar_; }
    ChatWidget* chat() const { return chat_; }
    const std::optional<QString>& title() const { return title_; }

private:
    void loadConversation();

    QString conversationId_;
    std::optional<QString> from_;
    ChatService* service_;
    MobileHomeTopBar* topBar_;
    ChatWidget* chat_;
    std::optional<QString> title_;
    std::optional<QDateTime> created_;
};
