#include "services/chat/conversation_data_source.h"

#include "services/chat/chat_service.h"

#include <algorithm>

QList<TranscriptEntry> interleaveTranscript(const QList<ConversationMessage>& messages, const QList<HitlInterruptCell>& cells)
{
    QList<TranscriptEntry> entries;
    entries.reserve(messages.size() + cells.size());
    const auto messagesInOrder = std::is_sorted(messages.begin(), messages.end(),
        [](const ConversationMessage& a, const ConversationMessage& b) { return a.createdAt < b.createdAt; });
    const auto cellsInOrder = std::is_sorted(cells.begin(), cells.end(),
        [](const HitlInterruptCell& a, const HitlInterruptCell& b) { return a.createdAt < b.createdAt; });
    if (messagesInOrder && cellsInOrder) {
        // The common case (both lists sorted by time): one linear merge, a message before a cell of the same
        // time, which is what the sort below gives too.
        const int cellBase = int(messages.size());
        qsizetype m = 0;
        qsizetype c = 0;
        while (m < messages.size() || c < cells.size()) {
            if (c == cells.size() || (m < messages.size() && !(cells.at(c).createdAt < messages.at(m).createdAt))) {
                entries.append({ messages.at(m).createdAt, int(m), int(m), -1 });
                ++m;
            } else {
                entries.append({ cells.at(c).createdAt, cellBase + int(c), -1, int(c) });
                ++c;
            }
        }
        return entries;
    }
    for (int i = 0; i < messages.size(); ++i)
        entries.append({ messages.at(i).createdAt, i, i, -1 });
    for (int i = 0; i < cells.size(); ++i)
        entries.append({ cells.at(i).createdAt, int(messages.size()) + i, -1, i });
    std::stable_sort(entries.begin(), entries.end(), [](const TranscriptEntry& a, const TranscriptEntry& b) {
        if (a.time != b.time)
            return a.time < b.time;
        return a.sequence < b.sequence;
    });
    return entries;
}

QCoro::Task<> ConversationDataSource::initialLoad() { co_return; }

QCoro::Task<> ConversationDataSource::handleHitlAction(QString, HitlAction) { co_return; }

ChatServiceConversationDataSource::ChatServiceConversationDataSource(ChatService* chat, QObject* parent)
    : ConversationDataSource(parent)
    , chat_(chat)
{
    if (chat)
        listening_ = connect(chat, &ChangeNotifier::changed, this, &ChangeNotifier::notifyListeners);
}

ChatServiceConversationDataSource::~ChatServiceConversationDataSource() { dispose(); }

void ChatServiceConversationDataSource::dispose() { disconnect(listening_); }

bool ChatServiceConversationDataSource::isLoading() const { return chat_ && chat_->isLoading(); }

std::optional<QString> ChatServiceConversationDataSource::errorMessage() const
{
    return chat_ ? chat_->error() : std::nullopt;
}

QList<ConversationMessage> ChatServiceConversationDataSource::messages() const
{
    QList<ConversationMessage> rows;
    if (!chat_)
        return rows;
    const QList<Message> messages = chat_->messages();
    rows.reserve(messages.size());
    for (const Message& message : messages)
        rows.append(ConversationMessage::fromMessage(message));
    return rows;
}

bool ChatServiceConversationDataSource::isLoadingOlder() const { return chat_ && chat_->isLoadingOlder(); }
bool ChatServiceConversationDataSource::hasMoreOlder() const { return chat_ && chat_->hasMoreMessages(); }

std::optional<ScreenSnapshot> ChatServiceConversationDataSource::screenSnapshot() const
{
    return chat_ ? chat_->screenSnapshot() : std::nullopt;
}

std::optional<SetupSessionContext> ChatServiceConversationDataSource::setupSessionContext() const
{
    return chat_ ? chat_->setupSessionContext() : std::nullopt;
}

std::optional<QString> ChatServiceConversationDataSource::pollingStatus() const
{
    return chat_ ? chat_->pollingStatus() : std::nullopt;
}

std::optional<QString> ChatServiceConversationDataSource::workflowStatus() const
{
    return chat_ ? chat_->workflowStatus() : std::nullopt;
}
ChatService* ChatServiceConversationDataSource::chatService() const { return chat_; }
