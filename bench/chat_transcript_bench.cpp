// The transcript's costs, on the offscreen platform:
//   1. one streamed chunk (the answer being written grows by a token, the source notifies, the list
//      refreshes and repaints the window) with 500 messages loaded against 50: the ratio must stay near 1 (goal <= 1.3);
//   2. building the rows of a 500-message transcript, per row;
//   3. compressing an image attachment, per megapixel.
#include "models/chat/message.h"
#include "services/attachments/image_compression.h"
#include "services/chat/conversation_data_source.h"
#include "widgets/chat/chat_message_bubble_builder.h"
#include "widgets/chat/conversation_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstdlib>

namespace {

// A source holding its messages as the chat service does, mapped to rows on every read.
class BenchTranscriptSource : public ConversationDataSource {
public:
    QList<Message> list;
    bool isLoading() const override { return false; }
    std::optional<QString> errorMessage() const override { return std::nullopt; }
    QList<ConversationMessage> messages() const override
    {
        QList<ConversationMessage> rows;
        rows.reserve(list.size());
        for (const Message& message : list)
            rows.append(ConversationMessage::fromMessage(message));
        return rows;
    }
};

QList<Message> benchTranscript(int count)
{
    QList<Message> list;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int i = 0; i < count; ++i) {
        Message message;
        message.id = QStringLiteral("m%1").arg(i);
        const bool user = i % 2 == 0;
        message.direction = user ? MessageDirection::OUTBOUND : MessageDirection::INBOUND;
        message.metadata = QJsonObject { { QStringLiteral("role"), user ? QStringLiteral("user") : QStringLiteral("assistant") } };
        message.content = user ? QStringLiteral("How did week %1 go?").arg(i)
                               : QStringLiteral("**Sales** rose 8% against the week before.\n\n- Online: up 12%\n- Shop: up 3%");
        message.createdAt = start.addSecs(30LL * i);
        message.updatedAt = message.createdAt;
        list.append(message);
    }
    return list;
}

ConversationViewParams benchParams(BenchTranscriptSource* source)
{
    ConversationViewParams params;
    params.dataSource = source;
    params.messageBuilder = [](const ConversationMessage& row, int index, int total, const std::optional<QString>& status) {
        return ChatMessageBubbleBuilder({}).buildMessageBubble(*row.source, index, total, status);
    };
    params.messageUpdater = [](QWidget* content, const ConversationMessage& row, int, int, const std::optional<QString>& status) {
        return row.source && ChatMessageBubbleBuilder::updateMessageBubble(content, *row.source, status);
    };
    params.rowKey = [](const ConversationMessage& row, int, int) {
        const ChatRowKey key = ChatMessageBubbleBuilder::rowKey(*row.source);
        return ConversationViewRowKey { key.key, key.keepsState };
    };
    params.emptyState = new QWidget;
    params.errorState = new QWidget;
    return params;
}

// Nanoseconds per streamed chunk with `count` messages before the answer being written.
double benchChunkNs(int count, int chunks)
{
    BenchTranscriptSource source;
    source.list = benchTranscript(count);
    Message answer;
    answer.id = QStringLiteral("streaming");
    answer.direction = MessageDirection::INBOUND;
    answer.status = Status::PENDING;
    answer.metadata = QJsonObject { { QStringLiteral("role"), QStringLiteral("assistant") } };
    answer.createdAt = QDateTime::currentDateTimeUtc();
    source.list.append(answer);
    ConversationView view(benchParams(&source));
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    view.scrollBar()->setValue(view.scrollBar()->maximum());
    int written = 0;
    const auto chunk = [&] {
        source.list.last().content += QStringLiteral("tok%1 ").arg(written++ % 10);
        source.notifyListeners();
        QApplication::processEvents();
        // No event loop runs here, so rows a change replaced are deleted by hand, as the loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view.scrollBar()->setValue(view.scrollBar()->maximum());
        view.repaint(); // paints what the window shows, as a frame would
    };
    // The first chunks also settle the freshly shown transcript (rows measured and polished once): a cost of
    // opening it, not of streaming.
    for (int i = 0; i < 5; ++i)
        chunk();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < chunks; ++i)
        chunk();
    return double(timer.nsecsElapsed()) / chunks;
}

double benchRowBuildNs(int count)
{
    BenchTranscriptSource source;
    source.list = benchTranscript(count);
    QElapsedTimer timer;
    timer.start();
    ConversationView view(benchParams(&source));
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / count;
}

double benchCompressionMsPerMegapixel()
{
    QTemporaryDir folder;
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 0xFF, (y * 3) & 0xFF, int(random.bounded(256)));
    }
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    image.save(path);
    Attachment attachment = Attachment::fromLocalFile(QStringLiteral("photo.png"), QStringLiteral("a1"), path,
                                                      QStringLiteral("image/png"), QFileInfo(path).size());
    QElapsedTimer timer;
    timer.start();
    const Attachment done = QCoro::waitFor(compressAttachmentIfImage(attachment));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (done.mimeType != QLatin1String("image/jpeg"))
        std::printf("  (the image was not compressed: %s)\n", qPrintable(done.mimeType));
    return ms / (image.width() * image.height() / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    constexpr int kChunks = 300;
    if (argc > 1) { // "chunks <count>": only the streamed chunks with that many messages (for a profiler)
        std::printf("streamed chunk, %d messages: %8.1f us\n", std::atoi(argv[2]), benchChunkNs(std::atoi(argv[2]), kChunks) / 1000);
        return 0;
    }

    benchChunkNs(50, 30); // warm the caches and fonts
    // Alternating rounds, medians: one round of each is at the mercy of whatever else the machine does then.
    constexpr int kRounds = 5;
    std::vector<double> smalls;
    std::vector<double> larges;
    for (int round = 0; round < kRounds; ++round) {
        smalls.push_back(benchChunkNs(50, kChunks / kRounds));
        larges.push_back(benchChunkNs(500, kChunks / kRounds));
    }
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    const double small = median(smalls);
    const double large = median(larges);
    std::printf("streamed chunk, 50 messages:  %8.1f us\n", small / 1000);
    std::printf("streamed chunk, 500 messages: %8.1f us\n", large / 1000);
    std::printf("ratio 500/50: %.2f (goal <= 1.30)\n", large / small);
    std::printf("row build, 500-row transcript: %8.1f us per row\n", benchRowBuildNs(500) / 1000);
    std::printf("image compression: %8.1f ms per megapixel\n", benchCompressionMsPerMegapixel());
    return 0;
}
