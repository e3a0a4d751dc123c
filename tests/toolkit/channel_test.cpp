#include "test_registry.h"

#include "toolkit/binary_messenger.h"
#include "toolkit/clock.h"
#include "toolkit/event_channel.h"
#include "toolkit/fake_clock.h"
#include "toolkit/method_channel.h"
#include "toolkit/standard_message_codec.h"

#include <QCoroTask>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// Lets every message and reply queued so far be handled: a round trip on a channel nobody answers
// is queued behind them.
void channelTestFlush(BinaryMessenger& messenger)
{
    QCoro::waitFor(messenger.send(QStringLiteral("test/flush"), QByteArray()));
    QCoro::waitFor(messenger.send(QStringLiteral("test/flush"), QByteArray()));
}

} // namespace

class BinaryMessengerTest : public QObject {
    Q_OBJECT
private slots:
    void channelWithoutHandlerAnswersEmpty()
    {
        BinaryMessenger messenger;
        QCOMPARE(QCoro::waitFor(messenger.send(QStringLiteral("nobody"), QByteArray("hi"))), QByteArray());
    }

    void replyArrivesLaterAndOnlyOnce()
    {
        BinaryMessenger messenger;
        QByteArray received;
        messenger.setMessageHandler(QStringLiteral("echo"), [&](const QByteArray& message, BinaryMessenger::Reply reply) {
            received = message;
            reply(message + "!");
            QTest::ignoreMessage(QtWarningMsg, "A second reply on channel \"echo\" was ignored");
            reply("again");
        });
        QList<QByteArray> replies;
        messenger.send(QStringLiteral("echo"), QByteArray("ping"), [&](const QByteArray& reply) { replies << reply; });
        QVERIFY(received.isEmpty());
        QVERIFY(replies.isEmpty());
        QTRY_COMPARE(replies, (QList<QByteArray> {QByteArray("ping!")}));
        channelTestFlush(messenger);
        QCOMPARE(replies.size(), 1);
    }

    void handlerMayAnswerLaterOrNotAtAll()
    {
        BinaryMessenger messenger;
        FakeClock clock;
        messenger.setMessageHandler(QStringLiteral("later"), [&](const QByteArray&, BinaryMessenger::Reply reply) {
            clock.callAfter(1000, nullptr, [reply] { reply("done"); });
        });
        messenger.setMessageHandler(QStringLiteral("drops"), [](const QByteArray&, const BinaryMessenger::Reply&) {});
        QList<QByteArray> replies;
        messenger.send(QStringLiteral("later"), {}, [&](const QByteArray& reply) { replies << reply; });
        messenger.send(QStringLiteral("drops"), {}, [&](const QByteArray& reply) { replies << "dropped:" + reply; });
        QTRY_COMPARE(replies, (QList<QByteArray> {QByteArray("dropped:")}));
        clock.advance(1000);
        QTRY_COMPARE(replies.size(), 2);
        QCOMPARE(replies.last(), QByteArray("done"));
    }

    void removingTakesOnlyTheOwnRegistration()
    {
        BinaryMessenger messenger;
        const quint64 first = messenger.setMessageHandler(QStringLiteral("c"), [](auto, auto reply) { reply("1"); });
        messenger.setMessageHandler(QStringLiteral("c"), [](auto, auto reply) { reply("2"); });
        messenger.removeMessageHandler(QStringLiteral("c"), first);
        QCOMPARE(QCoro::waitFor(messenger.send(QStringLiteral("c"), {})), QByteArray("2"));
    }
};

QUENBY_TEST(BinaryMessengerTest)

class MethodChannelTest : public QObject {
    Q_OBJECT
private slots:
    void callsGetTheHandlersAnswer_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("errorCode");
        const QVariant args = QVariantMap {{QStringLiteral("n"), qlonglong(1) << 40}};
        QTest::newRow("known method answers its value") << "echo" << int(MethodResultKind::Success) << args << "";
        QTest::newRow("handler that awaits answers later") << "later" << int(MethodResultKind::Success) << args << "";
        QTest::newRow("handler error is an error reply")
            << "fail" << int(MethodResultKind::Error) << QVariant() << "bad-input";
        QTest::newRow("handler that throws is an error reply")
            << "throw" << int(MethodResultKind::Error) << QVariant() << QString(MethodCodec::kHandlerErrorCode);
        QTest::newRow("result that cannot be encoded is a codec error")
            << "date" << int(MethodResultKind::Error) << QVariant() << QString(MethodCodec::kCodecErrorCode);
        QTest::newRow("unknown method is not implemented")
            << "nope" << int(MethodResultKind::NotImplemented) << QVariant() << "";
    }

    void callsGetTheHandlersAnswer()
    {
        QFETCH(QString, method);
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, errorCode);
        BinaryMessenger messenger;
        MethodChannel native(QStringLiteral("quenby/test"), &messenger);
        native.setMethodCallHandler([](MethodCall call) -> QCoro::Task<MethodResult> {
            if (call.method == QLatin1String("echo"))
                co_return MethodResult::success(call.arguments);
            if (call.method == QLatin1String("later")) {
                co_await sleepOn(Clock::system(), 1);
                co_return MethodResult::success(call.arguments);
            }
            if (call.method == QLatin1String("fail"))
                co_return MethodResult::failure(QStringLiteral("bad-input"), QStringLiteral("Wrong size"));
            if (call.method == QLatin1String("throw"))
                throw std::runtime_error("out of range");
            if (call.method == QLatin1String("date"))
                co_return MethodResult::success(QDateTime::currentDateTimeUtc());
            co_return MethodResult::notImplemented();
        });
        MethodChannel app(QStringLiteral("quenby/test"), &messenger);
        const QVariant args = QVariantMap {{QStringLiteral("n"), qlonglong(1) << 40}};

        const MethodResult result = QCoro::waitFor(app.invokeMethod(method, args));
        QCOMPARE(int(result.kind), kind);
        QCOMPARE(result.value, value);
        QCOMPARE(result.error.code, errorCode);
        if (result.isError())
            QVERIFY(!result.error.message.isEmpty());

        MethodResult viaCallback;
        bool answered = false;
        app.invokeMethod(method, args, [&](const MethodResult& r) {
            viaCallback = r;
            answered = true;
        });
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
        QCOMPARE(int(viaCallback.kind), kind);
        QCOMPARE(viaCallback.error.code, errorCode);
    }

    void malformedCallIsAnsweredWithCodecError()
    {
        BinaryMessenger messenger;
        MethodChannel native(QStringLiteral("c"), &messenger);
        native.setMethodCallHandler([](MethodCall) -> QCoro::Task<MethodResult> { co_return MethodResult::success(); });
        const QByteArray notACall = StandardMessageCodec::encode(QStringLiteral("hello")).value();
        const MethodResult result = MethodCodec::decodeEnvelope(QCoro::waitFor(messenger.send(QStringLiteral("c"), notACall)));
        QCOMPARE(result.error.code, QString(MethodCodec::kCodecErrorCode));
    }

    void destroyedChannelStopsAnswering()
    {
        BinaryMessenger messenger;
        auto native = std::make_unique<MethodChannel>(QStringLiteral("c"), &messenger);
        native->setMethodCallHandler([](MethodCall) -> QCoro::Task<MethodResult> { co_return MethodResult::success(1); });
        MethodChannel app(QStringLiteral("c"), &messenger);
        QVERIFY(QCoro::waitFor(app.invokeMethod(QStringLiteral("m"))).isSuccess());
        native.reset();
        QVERIFY(QCoro::waitFor(app.invokeMethod(QStringLiteral("m"))).isNotImplemented());
    }

    void unencodableArgumentsFailWithoutSending()
    {
        BinaryMessenger messenger;
        bool called = false;
        MethodChannel native(QStringLiteral("c"), &messenger);
        native.setMethodCallHandler([&](MethodCall) -> QCoro::Task<MethodResult> {
            called = true;
            co_return MethodResult::success();
        });
        MethodChannel app(QStringLiteral("c"), &messenger);
        const MethodResult result = QCoro::waitFor(app.invokeMethod(QStringLiteral("m"), QDateTime::currentDateTimeUtc()));
        QCOMPARE(result.error.code, QString(MethodCodec::kCodecErrorCode));
        channelTestFlush(messenger);
        QVERIFY(!called);
    }
};

QUENBY_TEST(MethodChannelTest)

class EventChannelTest : public QObject {
    Q_OBJECT
private slots:
    void deliversEventsOnlyWhileListening()
    {
        BinaryMessenger messenger;
        EventChannel producer(QStringLiteral("quenby/events"), &messenger);
        std::shared_ptr<EventSink> sink;
        QVariantList listenArgs;
        int cancels = 0;
        producer.setStreamHandler({[&](const QVariant& arguments, std::shared_ptr<EventSink> s) -> std::optional<ChannelError> {
                                       listenArgs << arguments;
                                       sink = std::move(s);
                                       sink->success(QStringLiteral("hello"));
                                       return std::nullopt;
                                   },
                                   [&](const QVariant&) { ++cancels; }});

        EventChannel listener(QStringLiteral("quenby/events"), &messenger);
        QVariantList events;
        QList<ChannelError> errors;
        listener.listen(QStringLiteral("filter"), [&](const QVariant& e) { events << e; },
                        [&](const ChannelError& e) { errors << e; });
        QVERIFY(listener.isListening());
        QTRY_COMPARE(events, (QVariantList {QStringLiteral("hello")}));
        QCOMPARE(listenArgs, (QVariantList {QStringLiteral("filter")}));

        sink->success(42);
        sink->error(QStringLiteral("lost"), QStringLiteral("Connection lost"), 3);
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(events, (QVariantList {QStringLiteral("hello"), 42}));
        QCOMPARE(errors[0].code, QStringLiteral("lost"));
        QCOMPARE(errors[0].details, QVariant(3));

        sink->success(QStringLiteral("in flight when cancelled"));
        listener.cancel();
        QVERIFY(!listener.isListening());
        QTRY_COMPARE(cancels, 1);
        QVERIFY(!sink->isActive());
        sink->success(QStringLiteral("after cancel"));
        channelTestFlush(messenger);
        QCOMPARE(events, (QVariantList {QStringLiteral("hello"), 42}));
        QCOMPARE(errors.size(), 1);
    }

    void listeningAgainRestartsTheStream()
    {
        BinaryMessenger messenger;
        EventChannel producer(QStringLiteral("s"), &messenger);
        QVariantList started;
        int cancels = 0;
        producer.setStreamHandler({[&](const QVariant& arguments, std::shared_ptr<EventSink> sink) -> std::optional<ChannelError> {
                                       started << arguments;
                                       sink->success(arguments);
                                       return std::nullopt;
                                   },
                                   [&](const QVariant&) { ++cancels; }});
        EventChannel listener(QStringLiteral("s"), &messenger);
        QVariantList events;
        listener.listen(1, [&](const QVariant& e) { events << e; });
        QTRY_COMPARE(events, (QVariantList {1}));
        listener.listen(2, [&](const QVariant& e) { events << e; });
        QTRY_COMPARE(events, (QVariantList {1, 2}));
        QCOMPARE(started, (QVariantList {1, 2}));
        QCOMPARE(cancels, 1);
    }

    void refusedOrUnansweredListenEndsWithAnError_data()
    {
        QTest::addColumn<bool>("withProducer");
        QTest::addColumn<QString>("code");
        QTest::newRow("producer refuses") << true << "forbidden";
        QTest::newRow("nothing produces on the channel") << false << QString(EventChannel::kNoStreamHandlerCode);
    }

    void refusedOrUnansweredListenEndsWithAnError()
    {
        QFETCH(bool, withProducer);
        QFETCH(QString, code);
        BinaryMessenger messenger;
        EventChannel producer(QStringLiteral("s"), &messenger);
        if (withProducer) {
            producer.setStreamHandler({[](const QVariant&, std::shared_ptr<EventSink>) -> std::optional<ChannelError> {
                                           return ChannelError {QStringLiteral("forbidden"), QStringLiteral("No"), {}};
                                       },
                                       {}});
        }
        EventChannel listener(QStringLiteral("s"), &messenger);
        QList<ChannelError> errors;
        listener.listen({}, [](const QVariant&) {}, [&](const ChannelError& e) { errors << e; });
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors[0].code, code);
        QVERIFY(!listener.isListening());
    }

    void destroyedListenerCancelsTheStream()
    {
        BinaryMessenger messenger;
        EventChannel producer(QStringLiteral("s"), &messenger);
        std::shared_ptr<EventSink> sink;
        producer.setStreamHandler({[&](const QVariant&, std::shared_ptr<EventSink> s) -> std::optional<ChannelError> {
                                       sink = std::move(s);
                                       return std::nullopt;
                                   },
                                   {}});
        auto listener = std::make_unique<EventChannel>(QStringLiteral("s"), &messenger);
        listener->listen({}, [](const QVariant&) { QFAIL("no events after the listener is gone"); });
        QTRY_VERIFY(sink && sink->isActive());
        sink->success(1);
        listener.reset();
        QTRY_VERIFY(!sink->isActive());
    }
};

QUENBY_TEST(EventChannelTest)

#include "channel_test.moc"
