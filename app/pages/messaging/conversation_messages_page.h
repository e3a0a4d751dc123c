// One direct-message thread of a Facebook page, an Instagram account or the WhatsApp number
// ("/messaging/:conversationId?platform&pageId&recipientId&igAccountId&name"). The transcript is the shared
// ConversationView over the thread's MessagingThreadConversationDataSource, with the thread's reply drafts
// (PendingActionsForThreadService) as cells. The page has no composer of its own: it declares a literal send
// binding to the app-wide floating composer, whose "You" mode sends the user's words verbatim.
//
// Opening: the drafts' service (platform: `canonicalPlatform`) and the data source are made at once; the view
// loads them after its first frame. After the first frame the composer is bound: WhatsApp by the phone
// number (the conversation id); Instagram only with a recipient and an Instagram account; any other platform
// (Messenger) only with a recipient; the addressee is the name, else the conversation id. Without a binding
// the page declares nothing. With one it declares capabilities holding only the binding (modes "You",
// "You + AI", "AI"), binds the drafts' service and makes the first PENDING draft the composer's active one
// (again on every change of the drafts). A Messenger or Instagram thread also checks whether messages are
// turned off for its account: the catalogue read earlier in the run at once, then a fresh one; when off, the
// capabilities offer "You" alone with "You turned off messages for this account."; any failure is ignored.
//
// Coming back: whenever the router's location is the page's own again and the session holds other
// capabilities (another page declared meanwhile), the page declares again after the frame and refreshes
// its drafts.
//
// Dimming: on every change of the session, take-over = mode "You", an active draft, and a non-blank draft
// text; 600 ms after the last change (on the page's clock) a changed take-over is passed to the source's
// `setActivePaDimmed`, so the PENDING drafts dim while the user is about to send their own words over them.
//
// Sent words: the binding's sent operation appends them to the source at once as an outgoing bubble and
// scrolls to the bottom (after the frame, 300 ms ease-out). The first time the source holds messages after
// its initial load the view scrolls to the bottom too.
//
// Screen: a 56-high header (back, a round letter avatar, the name or "Conversation", the channel) over the
// view, content at most 920 wide; the view keeps room below for the floating composer (124, or its measured
// height + 40 on narrow layouts). Empty: "No messages in this conversation"; error: the source's error and
// "Retry". Bubbles: outgoing at the right in the accent colour, incoming at the left on the card colour
// after a letter avatar, at most 320 wide, an unsupported message as "This message format isn't supported";
// the time in the operator zone ("3:07 PM"). Times follow changes of the operator zone.
//
// Reply drafts are drawn by `draftCardFactory()` (one factory, filled by the reply card; none: no row).
//
// Closing: the dim timer stops; the page leaves the session (`detach` of its capabilities); the source and
// then the drafts' service are disposed.
//
// Tests: tests/messaging_page/conversation_messages_page_test.cpp (the stand-in service, a fake clock);
// pictures: tests/screens/messaging_thread_gallery.cpp.
#pragma once

#include "models/literal_send_binding.h"
#include "models/connections/vendor_list.h"
#include "services/chat/conversation_data_source.h"
#include "state/floating_composer_session.h"
#include "toolkit/clock.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ConversationView;
class MessagingThreadConversationDataSource;
class PendingActionsForThreadService;
class QLabel;
class QVariantAnimation;
struct RouteState;

struct ConversationMessagesPageParams {
    QString conversationId;
    QString platform = QStringLiteral("facebook");
    QString pageId;
    std::optional<QString> recipientId;
    std::optional<QString> igAccountId;
    std::optional<QString> name;
    // The page's own location (none: the page is not on a route).
    std::optional<QString> location;

    // The values of "/messaging/:conversationId" and its query.
    static ConversationMessagesPageParams fromRoute(const RouteState& state);
};

class ConversationMessagesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDimDelayMs = 600;
    static constexpr int kHeaderHeight = 56;
    static constexpr int kMaxContentWidth = 920;
    static constexpr int kComposerInset = 124;
    static constexpr int kComposerGap = 40;
    static constexpr int kScrollMs = 300;
    static constexpr int kBubbleMaxWidth = 320;
    static inline const QString kEmptyText = QStringLiteral("No messages in this conversation");
    static inline const QString kUnsupportedText = QStringLiteral("This message format isn't supported");
    static inline const QString kMessagesOffReason = QStringLiteral("You turned off messages for this account.");

    // `session`: the floating composer's (none: the view tree's); `clock`: the dim timer's (none: the system's).
    explicit ConversationMessagesPage(ConversationMessagesPageParams params, FloatingComposerSession* session = nullptr,
                                      Clock* clock = nullptr, QWidget* parent = nullptr);
    ~ConversationMessagesPage() override;

    const ConversationMessagesPageParams& params() const { return params_; }
    MessagingThreadConversationDataSource* dataSource() const { return dataSource_; }
    PendingActionsForThreadService* pendingActions() const { return pendingActions_; }
    ConversationView* view() const { return view_; }
    FloatingComposerSession* session() const { return session_; }
    ComposerCapabilitiesPtr capabilities() const { return capabilities_; }
    bool dimmed() const { return lastTakeOver_; }
    QString title() const;
    QString channelLabel() const { return channelLabelFor(params_.platform); }

    // "WHATSAPP", "INSTAGRAM-DM", "FACEBOOK-MESSENGER" (facebook, messenger), else the platform upper-cased.
    static QString canonicalPlatform(const QString& platform);
    // "WhatsApp", "Instagram DM", else "Messenger".
    static QString channelLabelFor(const QString& platform);
    // The first letter upper-cased, "?" for an empty name.
    static QString avatarLetter(const QString& name);
    // Whether the catalogue turns messages off for the account of a Messenger or Instagram thread; none
    // when it cannot tell (no "meta" vendor, product card, product or login connection).
    static std::optional<bool> messagesOffIn(const VendorList& list, const QString& platform, const QString& accountId);
    // The binding the thread declares, none when it cannot take a literal send.
    std::optional<LiteralSendBinding> literalBinding();
    // The row of a reply-draft cell, given the cell and the source whose `handleHitlAction` its buttons call;
    // the reply card fills it in at start-up. Empty (the default): drafts take no row.
    using DraftCardFactory = std::function<QWidget*(const HitlInterruptCell& cell, MessagingThreadConversationDataSource* source)>;
    static DraftCardFactory& draftCardFactory();
    // The transcript row of one message.
    static QWidget* buildMessageBubble(const ConversationMessage& message, int index, int total);

    // Applies a catalogue to the capabilities (see the top comment).
    void applyMessagesOff(const VendorList& list);
    // Binds the floating composer now (the page does it after its first frame).
    void bindComposer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void declareOnSession();
    void rebindActiveDraft();
    void sessionChanged();
    void sourceChanged();
    void routeChanged();
    bool routeIsCurrent() const;
    void appendOptimisticOutgoing(const QString& text);
    void scrollToBottom();
    void updateBottomInset();
    QCoro::Task<> checkMessagesOff();
    std::optional<QString> messagesOffAccount() const;
    ComposerCapabilitiesPtr plainCapabilities() const;

    ConversationMessagesPageParams params_;
    QPointer<FloatingComposerSession> session_;
    bool sessionGiven_ = false;
    Clock* clock_;
    PendingActionsForThreadService* pendingActions_ = nullptr;
    MessagingThreadConversationDataSource* dataSource_ = nullptr;
    ConversationView* view_ = nullptr;
    std::optional<LiteralSendBinding> binding_;
    ComposerCapabilitiesPtr capabilities_;
    ClockTimer dimTimer_;
    bool lastTakeOver_ = false;
    bool scrolledOnce_ = false;
    bool bound_ = false;
    bool closing_ = false;
    bool redeclareQueued_ = false;
    QPointer<QVariantAnimation> scrollAnimation_;
    QMetaObject::Connection sessionListening_;
    QMetaObject::Connection routeListening_;
};
