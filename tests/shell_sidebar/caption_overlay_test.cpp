#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "shell/window_management.h"
#include "shell/windows_caption_overlay.h"
#include "toolkit/completer.h"

#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Records what the caption asks of the window; the maximized query answers when the test says so.
class CaptionRecordingWindow : public WindowManagement {
public:
    using WindowManagement::WindowManagement;

    void minimize() override { calls.append(QStringLiteral("minimize")); }
    void maximize() override { calls.append(QStringLiteral("maximize")); }
    void restore() override { calls.append(QStringLiteral("restore")); }
    void close() override { calls.append(QStringLiteral("close")); }
    QCoro::Task<bool> isMaximized() override
    {
        calls.append(QStringLiteral("isMaximized"));
        const Completer<bool> answer = pending;
        const bool maximized = co_await answer.wait();
        co_return maximized;
    }
    bool isFullScreen() const override { return fullScreen; }
    void startDragging() override { calls.append(QStringLiteral("drag")); }

    QStringList calls;
    Completer<bool> pending;
    bool fullScreen = false;
};

struct CaptionHarness {
    CaptionHarness()
    {
        WindowManagement::setFactory([this](QWidget*, QObject* owner) {
            wm = new CaptionRecordingWindow(owner);
            return wm;
        });
        content = new QWidget;
        overlay = new WindowsCaptionOverlay(content);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(overlay);
        shown = testing_kit::showAt(&window, QSize(800, 500));
    }
    ~CaptionHarness()
    {
        WindowManagement::setFactory({});
        PageTopBarMountSeam::mountedCount().setValue(0);
    }
    void answerMaximized(bool maximized)
    {
        wm->pending.complete(maximized);
        wm->pending = Completer<bool>();
    }

    QWidget window;
    QWidget* content = nullptr;
    WindowsCaptionOverlay* overlay = nullptr;
    CaptionRecordingWindow* wm = nullptr;
    bool shown = false;
};

void captionSend(QWidget* target, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    if (type == QEvent::Enter) {
        QEnterEvent enter(at, target->mapToGlobal(at), target->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &enter);
        return;
    }
    if (type == QEvent::Leave) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(target, &leave);
        return;
    }
    QMouseEvent event(type, at, target->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class CaptionOverlayTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void captionColours_data()
    {
        QTest::addColumn<bool>("isClose");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QRgb>("background");
        QTest::addColumn<QRgb>("glyph");
        QTest::newRow("close hovered light") << true << true << false << false << 0xFFC42B1Cu << 0xFFFFFFFFu;
        QTest::newRow("close pressed dark") << true << false << true << true << 0xFFC42B1Cu << 0xFFFFFFFFu;
        QTest::newRow("close at rest dark") << true << false << false << true << 0x00000000u << 0xE4FFFFFFu;
        QTest::newRow("pressed light") << false << true << true << false << 0x06000000u << 0xE4000000u;
        QTest::newRow("pressed dark") << false << true << true << true << 0x0BFFFFFFu << 0xFFFFFFFFu;
        QTest::newRow("hovered light") << false << true << false << false << 0x0A000000u << 0xE4000000u;
        QTest::newRow("hovered dark") << false << true << false << true << 0x0FFFFFFFu << 0xFFFFFFFFu;
        QTest::newRow("rest light") << false << false << false << false << 0x00000000u << 0xE4000000u;
    }
    void captionColours()
    {
        QFETCH(bool, isClose);
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        QFETCH(bool, dark);
        QFETCH(QRgb, background);
        QFETCH(QRgb, glyph);
        QCOMPARE(CaptionButton::backgroundFor(isClose, hovered, pressed, dark).rgba(), background);
        QCOMPARE(CaptionButton::glyphFor(isClose, hovered, pressed, dark).rgba(), glyph);
    }

    void dragStripFollowsTheMountedTopBars()
    {
        CaptionHarness h;
        QVERIFY(h.shown);
        QWidget* strip = h.overlay->dragStrip();
        QVERIFY(strip);
        QCOMPARE(strip->geometry(), QRect(0, 0, 800 - 138, 52));
        QCOMPARE(h.overlay->buttonRow()->geometry(), QRect(800 - 138, 0, 138, 52));
        PageTopBarMountSeam::mountedCount().setValue(1);
        QVERIFY(!h.overlay->dragStrip());
        PageTopBarMountSeam::mountedCount().setValue(2);
        PageTopBarMountSeam::mountedCount().setValue(0);
        QVERIFY(h.overlay->dragStrip());
        testing_kit::saveShot(&h.window, QStringLiteral("caption_bar_light"));
        ActiveTheme::instance().setDark(true, false);
        QCoreApplication::processEvents();
        testing_kit::saveShot(&h.window, QStringLiteral("caption_bar_dark"));
    }

    void maximizeGlyphUntilTheQueryAnswersThenEvents()
    {
        CaptionHarness h;
        QVERIFY(h.wm);
        QCOMPARE(h.wm->calls, QStringList { QStringLiteral("isMaximized") });
        QVERIFY(!h.overlay->showsRestore());
        h.answerMaximized(true);
        QTRY_VERIFY(h.overlay->showsRestore());
        QCOMPARE(h.overlay->maximizeButton()->objectName(), QStringLiteral("CaptionRestore"));

        emit h.wm->unmaximized();
        QVERIFY(!h.overlay->showsRestore());
        // A press does not change the glyph; only the event does.
        captionSend(h.overlay->maximizeButton(), QEvent::MouseButtonPress);
        captionSend(h.overlay->maximizeButton(), QEvent::MouseButtonRelease);
        QCOMPARE(h.wm->calls.last(), QStringLiteral("maximize"));
        QVERIFY(!h.overlay->showsRestore());
        emit h.wm->maximized();
        QVERIFY(h.overlay->showsRestore());
        captionSend(h.overlay->maximizeButton(), QEvent::MouseButtonPress);
        captionSend(h.overlay->maximizeButton(), QEvent::MouseButtonRelease);
        QCOMPARE(h.wm->calls.last(), QStringLiteral("restore"));

        captionSend(h.overlay->minimizeButton(), QEvent::MouseButtonPress);
        captionSend(h.overlay->minimizeButton(), QEvent::MouseButtonRelease);
        QCOMPARE(h.wm->calls.last(), QStringLiteral("minimize"));
        captionSend(h.overlay->closeButton(), QEvent::MouseButtonPress);
        captionSend(h.overlay->closeButton(), QEvent::MouseButtonRelease);
        QCOMPARE(h.wm->calls.last(), QStringLiteral("close"));
    }

    void aLateAnswerAfterTheOverlayWentIsDropped()
    {
        auto h = std::make_unique<CaptionHarness>();
        Completer<bool> pending = h->wm->pending;
        delete h->overlay;
        pending.complete(true); // nobody is left to hear it
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void leavingWhileHeldClearsHoverAndPress()
    {
        CaptionHarness h;
        CaptionButton* close = h.overlay->closeButton();
        captionSend(close, QEvent::Enter);
        QVERIFY(close->isHovered());
        QCOMPARE(close->backgroundColor().rgba(), 0xFFC42B1Cu);
        captionSend(close, QEvent::MouseButtonPress);
        QVERIFY(close->isPressed());
        QCOMPARE(close->backgroundColor().rgba(), 0xFFC42B1Cu);
        captionSend(close, QEvent::Leave);
        QVERIFY(!close->isHovered());
        QVERIFY(!close->isPressed());
        captionSend(close, QEvent::MouseButtonRelease);
        QVERIFY(!h.wm->calls.contains(QStringLiteral("close")));
    }

    void doubleClickOnTheStripTogglesAndDragMoves()
    {
        CaptionHarness h;
        h.answerMaximized(true);
        QTRY_VERIFY(h.overlay->showsRestore());
        QWidget* strip = h.overlay->dragStrip();
        QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        QCOMPARE(h.wm->calls.last(), QStringLiteral("isMaximized"));
        h.answerMaximized(true);
        QTRY_COMPARE(h.wm->calls.last(), QStringLiteral("restore"));
        QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        h.answerMaximized(false);
        QTRY_COMPARE(h.wm->calls.last(), QStringLiteral("maximize"));

        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        QMouseEvent move(QEvent::MouseMove, QPointF(240, 24), strip->mapToGlobal(QPointF(240, 24)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &move);
        QCOMPARE(h.wm->calls.last(), QStringLiteral("drag"));
        QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, QPoint(240, 24));

        h.wm->fullScreen = true;
        const qsizetype before = h.wm->calls.size();
        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        QCoreApplication::sendEvent(strip, &move);
        QCOMPARE(h.wm->calls.size(), before);
    }
};

QUENBY_TEST(CaptionOverlayTest)

#include "caption_overlay_test.moc"
