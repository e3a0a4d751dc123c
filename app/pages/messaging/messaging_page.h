// The one inbox of the business's direct messages ("/messaging"): the conversations of its Facebook
// pages, Instagram accounts and WhatsApp number in one list, newest first, with the figures, the search
// and the platform and account filters of the command deck. What is loaded, kept and shown is decided
// by MessagingInboxModel (view_models/messaging); this page draws it and opens a thread on a press.
//
// States, top to bottom below the deck: placeholders while the accounts load; the shared error view for
// "your messaging accounts" (retry reloads everything); otherwise the content: placeholders while the
// first lists load, "<platforms> messaging coming soon" when only unsupported platforms are chosen, the
// tiles, or "No conversations yet". The deck's refresh action reloads with an empty cache. The shown
// rows are published as the screen's context ("messaging.list").
//
// The conversation lists are cached in the view tree's MessagingConversationCache, so a return to the
// page within a minute shows them at once.
//
// Tests: tests/messaging_page/messaging_page_test.cpp; pictures: tests/screens/messaging_gallery.cpp.
#pragma once

#include "toolkit/value_notifier.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class AppScaffold;
class Clock;
class ElegantCommandDeck;
class MessagingConversationCache;
class MessagingConversationTile;
class MessagingInboxModel;
class QVBoxLayout;
struct SocialConversation;
struct ElegantCommandDeckParams;

class MessagingPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlaceholderRows = 6;

    // `cache`: where the lists are kept between visits (none: the view tree's, else the page's own).
    // `autoLoad`: start loading when first shown (galleries and tests drive the model themselves).
    explicit MessagingPage(Clock* clock = nullptr, MessagingConversationCache* cache = nullptr, bool autoLoad = true,
                           QWidget* parent = nullptr);
    ~MessagingPage() override;

    MessagingInboxModel* model() const { return model_; }
    ElegantCommandDeck* deck() const { return deck_; }
    ValueNotifier<QString>& searchController() { return search_; }
    QList<MessagingConversationTile*> tiles() const;
    // What the state area shows now: "loading", "error", "placeholders", "comingSoon", "list", "empty",
    // or "waiting" (nothing yet while lists are still on their way).
    QString stateName() const { return stateName_; }

    // Rebuilds the deck and the state area from the model.
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ElegantCommandDeckParams deckParams() const;
    QWidget* buildState();
    void openThread(const SocialConversation& conversation);

    Clock* clock_;
    MessagingInboxModel* model_;
    ValueNotifier<QString> search_;
    AppScaffold* scaffold_ = nullptr;
    ElegantCommandDeck* deck_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* stateLayout_ = nullptr;
    QPointer<QWidget> state_;
    class MessagingListContext* context_ = nullptr;
    QString stateName_;
    bool autoLoad_;
    bool cacheGiven_ = false;
    bool started_ = false;
    bool rebuildQueued_ = false;
};
