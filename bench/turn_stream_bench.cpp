// Replays a 12,000-character streamed answer in 4-character synthesis tokens, one event line each,
// through the turn's line reader, with a listener that reads the transcript on every notification as
// a view would. Prints the cost per chunk over the first and the last 300 chunks: it must not grow with
// the length of the answer.
#include "services/chat/chat_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    constexpr int kAnswerChars = 12000;
    constexpr int kChunkChars = 4;
    constexpr int kChunks = kAnswerChars / kChunkChars;
    constexpr int kWindow = 300;
    constexpr int kRounds = 5;

    QList<QString> lines;
    for (int i = 0; i < kChunks; ++i) {
        const QString text = QStringLiteral("w%1 ").arg(i % 100, 2, 10, QLatin1Char('0')).left(kChunkChars);
        const QJsonObject chunk { { QStringLiteral("text"), text },
                                  { QStringLiteral("metadata"), QJsonObject { { QStringLiteral("type"), QStringLiteral("llm_token") },
                                                                              { QStringLiteral("isSynthesis"), true } } } };
        lines.append(QStringLiteral("data: ") + QString::fromUtf8(QJsonDocument(chunk).toJson(QJsonDocument::Compact)) + QStringLiteral("\n\n"));
    }

    double firstNs = 0;
    double lastNs = 0;
    qsizetype finalLength = 0;
    for (int round = 0; round < kRounds; ++round) {
        ChatService chat;
        qsizetype seen = 0;
        QObject::connect(&chat, &ChatService::changed, [&] { seen = chat.messages().last().content.size(); });
        const QString placeholder = chat.appendAssistantPlaceholder();
        QElapsedTimer timer;
        for (int i = 0; i < kChunks; ++i) {
            if (i == 0 || i == kChunks - kWindow)
                timer.start();
            chat.processStreamText(lines.at(i), placeholder);
            if (i == kWindow - 1)
                firstNs += timer.nsecsElapsed();
            if (i == kChunks - 1)
                lastNs += timer.nsecsElapsed();
        }
        finalLength = seen;
    }
    std::printf("answer: %lld characters in %d chunks of %d\n", static_cast<long long>(finalLength), kChunks, kChunkChars);
    std::printf("cost per chunk, first %d chunks: %.2f us\n", kWindow, firstNs / kRounds / kWindow / 1000.0);
    std::printf("cost per chunk, last %d chunks:  %.2f us\n", kWindow, lastNs / kRounds / kWindow / 1000.0);
    return 0;
}
