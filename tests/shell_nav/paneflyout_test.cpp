#include "paneflyout/paneflyout.h"
#include "paneflyout/paneflyout_button.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/fake_clock.h"
#include "toolkit/method_channel.h"
#include "widget_helpers.h"

#include <QtTest>

// The flyout client against a stand-in plug-in on test messengers: events reach the button, the button
// reports its rectangle 50 ms after each locate event.
class PaneflyoutTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        toPlugin_ = std::make_unique<BinaryMessenger>();
        fromPlugin_ = std::make_unique<BinaryMessenger>();
        client_ = Paneflyout::create(toPlugin_.get(), fromPlugin_.get());
        plugin_ = std::make_unique<MethodChannel>(QStringLiteral("paneflyout"), toPlugin_.get());
        rects_.clear();
        plugin_->setMethodCallHandler([this](MethodCall call) -> QCoro::Task<MethodResult> {
            if (call.method != QLatin1String("updatePaneflyoutRect"))
                co_return MethodResult::notImplemented();
            const QVariantMap map = call.arguments.toMap();
            for (const char* key : { "left", "top", "right", "bottom" }) {
                if (map.value(QLatin1String(key)).typeId() != QMetaType::Int)
                    co_return MethodResult::failure("bad-args", "not a 32-bit integer");
            }
            rects_.append(Win32Rect { map["left"].toInt(), map["top"].toInt(), map["right"].toInt(), map["bottom"].toInt() });
            co_return MethodResult::success(true);
        });
        events_ = std::make_unique<MethodChannel>(QStringLiteral("paneflyout"), fromPlugin_.get());
    }
    void cleanup()
    {
        events_.reset();
        plugin_.reset();
        client_.reset();
        fromPlugin_.reset();
        toPlugin_.reset();
    }

    void rectangleInPhysicalPixels()
    {
        QCOMPARE(paneflyoutRectFor(QRectF(1054, 0, 46, 52), 1.5), (Win32Rect { 1581, 0, 1650, 78 }));
        QCOMPARE(paneflyoutRectFor(QRectF(1054.7, 0, 46, 32), 1.25).left, 1318);
        QCOMPARE(paneflyoutRectFor(QRectF(0.5, 0.5, 0.5, 0.5), 1.0), (Win32Rect { 0, 0, 1, 1 }));
    }

    void eventsDriveTheButton()
    {
        int pressed = 0;
        std::unique_ptr<PaneflyoutButton> button(
            PaneflyoutButton::maximize(PaneflyoutBrightness::light, [&pressed] { ++pressed; }, nullptr, client_.get()));
        QCOMPARE(button->iconColor(), QColor::fromRgba(0xE4000000));
        QCOMPARE(button->backgroundColor(), QColor(Qt::transparent));

        QVERIFY(send("onEvent", "pane-flyout-down").isSuccess()); // a down without a hover
        QVERIFY(button->active() && !button->entered());
        QCOMPARE(button->backgroundColor(), QColor::fromRgba(0x06000000));
        QCOMPARE(button->iconColor(), QColor::fromRgba(0x9B000000));
        send("onEvent", "pane-flyout-up"); // no click follows: not pressed
        QVERIFY(!button->active());
        QCOMPARE(pressed, 0);

        send("onEvent", "pane-flyout-hover");
        QCOMPARE(button->backgroundColor(), QColor::fromRgba(0x0A000000));
        send("onEvent", "pane-flyout-down");
        send("onEvent", "pane-flyout-leave"); // both flags at once
        QVERIFY(!button->active() && !button->entered());
        send("onEvent", "pane-flyout-hover");
        send("onEvent", "pane-flyout-down");
        send("onEvent", "pane-flyout-up");
        send("onEvent", "pane-flyout-click");
        QCOMPARE(pressed, 1);
        QVERIFY(button->entered() && !button->active());

        button->setBrightness(PaneflyoutBrightness::dark);
        QCOMPARE(button->backgroundColor(), QColor::fromRgba(0x0FFFFFFF));
        QCOMPARE(button->iconColor(), QColor(Qt::white));
        button->setMaximized(true);
        QCOMPARE(button->iconName(), QStringLiteral("icon_chrome_unmaximize"));
        QCOMPARE(client_->listenerCount(), 1);
        QVERIFY(rects_.isEmpty()); // a rebuild sends nothing

        QVERIFY(send("onEvent", "some-other-event").isSuccess());
        QVERIFY(send("resize", "pane-flyout-hover").isNotImplemented());
        QVERIFY(send("onEvent", QVariant(7)).isError());
        button.reset();
        QCOMPARE(client_->listenerCount(), 0);
        QVERIFY(send("resize", "x").isSuccess()); // nobody listens: answered empty
    }

    void locateReportsTheRectangleLater()
    {
        FakeClock clock;
        QWidget window;
        auto* button = PaneflyoutButton::maximize(PaneflyoutBrightness::light, [] { }, &window, client_.get());
        button->setClock(&clock);
        button->setGeometry(300, 0, 46, 32);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 200)));
        const qreal ratio = button->devicePixelRatioF();

        send("onEvent", "pane-flyout-locate");
        clock.advance(10);
        send("onEvent", "pane-flyout-locate");
        clock.advance(39);
        QVERIFY(testing_kit::drainEvents());

        QVERIFY(rects_.isEmpty());
        clock.advance(1);
        QTRY_COMPARE(rects_.size(), 1);
        clock.advance(10);
        QTRY_COMPARE(rects_.size(), 2);
        QCOMPARE(rects_.last(), paneflyoutRectFor(QRectF(300, 0, 46, 32), ratio));

        // Gone within the 50 ms: the empty rectangle.
        send("onEvent", "pane-flyout-locate");
        delete button;
        clock.advance(50);
        QTRY_COMPARE(rects_.size(), 3);
        QVERIFY(rects_.last().isEmpty());
    }

    void shots()
    {
        for (bool dark : { false, true }) {
            QWidget row;
            row.setAutoFillBackground(true);
            row.setPalette(QPalette(dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF3, 0xF3, 0xF3)));
            const auto brightness = dark ? PaneflyoutBrightness::dark : PaneflyoutBrightness::light;
            auto* normal = PaneflyoutButton::maximize(brightness, [] { }, &row, client_.get());
            auto* hovered = PaneflyoutButton::maximize(brightness, [] { }, &row, client_.get());
            auto* restore = PaneflyoutButton::unmaximize(brightness, [] { }, &row, client_.get());
            auto* pressed = PaneflyoutButton::unmaximize(brightness, [] { }, &row, client_.get());
            normal->setGeometry(0, 0, 46, 32);
            hovered->setGeometry(46, 0, 46, 32);
            restore->setGeometry(92, 0, 46, 32);
            pressed->setGeometry(138, 0, 46, 32);
            hovered->onPaneflyoutHover();
            pressed->onPaneflyoutDown();
            QVERIFY(testing_kit::showAt(&row, QSize(184, 32)));
            testing_kit::saveShot(&row, dark ? QStringLiteral("paneflyout_buttons_dark") : QStringLiteral("paneflyout_buttons_light"));
        }
    }

private:
    MethodResult send(const char* method, const QVariant& eventName)
    {
        QVariant args = eventName.typeId() == QMetaType::QString || eventName.typeId() == QMetaType::QByteArray
            ? QVariant(QVariantMap { { QStringLiteral("eventName"), eventName.toString() } })
            : QVariant(QVariantMap { { QStringLiteral("eventName"), eventName } });
        return QCoro::waitFor(events_->invokeMethod(QString::fromLatin1(method), args));
    }
    MethodResult send(const char* method, const char* eventName) { return send(method, QVariant(QString::fromLatin1(eventName))); }

    std::unique_ptr<BinaryMessenger> toPlugin_;
    std::unique_ptr<BinaryMessenger> fromPlugin_;
    std::unique_ptr<Paneflyout> client_;
    std::unique_ptr<MethodChannel> plugin_;
    std::unique_ptr<MethodChannel> events_;
    QList<Win32Rect> rects_;
};

QUENBY_TEST(PaneflyoutTest)
#include "paneflyout_test.moc"
