#include "test_registry.h"

#include "root_view.h"
#include "theme/active_theme.h"
#include "theme/animated_toast.h"
#include "theme/pressable_area.h"
#include "theme/toast.h"
#include "toolkit/fake_clock.h"
#include "toolkit/widgets/overlay_host.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

class ToastsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        clock_ = std::make_unique<FakeClock>();
        ToastQueue::instance().setClock(clock_.get());
        window_ = std::make_unique<QWidget>();
        window_->resize(900, 700);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup()
    {
        window_.reset();
        resetToastQueue();
        ToastQueue::instance().setClock(nullptr);
        clock_.reset();
        QCOMPARE(ToastQueue::instance().items().size(), 0);
    }

    void placement_data()
    {
        QTest::addColumn<QSize>("layer");
        QTest::addColumn<QList<QSize>>("cards");
        QTest::addColumn<QList<QRect>>("rects");
        QTest::newRow("wide: right-aligned, newest at the bottom")
            << QSize(800, 600) << QList<QSize> { { 300, 60 }, { 380, 80 } }
            << QList<QRect> { QRect(484, 436, 300, 60), QRect(404, 504, 380, 80) };
        QTest::newRow("narrow: 12 from each side")
            << QSize(500, 400) << QList<QSize> { { 476, 60 } } << QList<QRect> { QRect(12, 324, 476, 60) };
    }
    void placement()
    {
        QFETCH(QSize, layer);
        QFETCH(QList<QSize>, cards);
        QFETCH(QList<QRect>, rects);
        QCOMPARE(ToastLayout::place(layer, cards), rects);
    }

    void cardWidths_data()
    {
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("preferred");
        QTest::addColumn<int>("width");
        QTest::newRow("wide short text widens to 280") << 800 << 120 << 280;
        QTest::newRow("wide long text stops at 380") << 800 << 900 << 380;
        QTest::newRow("exactly 600 is wide") << 600 << 300 << 300;
        QTest::newRow("narrow stretches, no limit") << 599 << 120 << 575;
    }
    void cardWidths()
    {
        QFETCH(int, layer);
        QFETCH(int, preferred);
        QFETCH(int, width);
        QCOMPARE(ToastLayout::cardWidth(layer, preferred), width);
    }

    void tenErrorsStackAndExpireOnTheFakeClock()
    {
        for (int i = 0; i < 10; ++i)
            showError(window_.get(), QStringLiteral("Could not send"), QStringLiteral("I could not reach the server."));
        QList<AnimatedToast*> cards = ToastQueue::instance().cards();
        QCOMPARE(cards.size(), 10);
        clock_->advance(220);
        QWidget* layer = OverlayHost::of(window_.get())->toastLayer();
        for (AnimatedToast* card : cards)
            QCOMPARE(card->progress(), 1.0);
        // Newest at the bottom, 16 from the bottom-right corner, 8 between cards.
        QCOMPARE(cards.last()->geometry().bottom() + 1, layer->height() - 16);
        QCOMPARE(cards.last()->geometry().right() + 1, layer->width() - 16);
        for (int i = 1; i < cards.size(); ++i)
            QCOMPARE(cards[i]->geometry().top() - cards[i - 1]->geometry().bottom() - 1, 8);

        clock_->advance(4000 - 220 - 1);
        QCOMPARE(ToastQueue::instance().items().size(), 10);
        clock_->advance(1);
        for (AnimatedToast* card : cards)
            QVERIFY(card->isLeaving());
        clock_->advance(220);
        QCOMPARE(ToastQueue::instance().items().size(), 0);
        QVERIFY(!ToastQueue::instance().hasMountedStack());

        // The next toast starts a new stack.
        showSuccess(window_.get(), QStringLiteral("Saved"));
        QVERIFY(ToastQueue::instance().hasMountedStack());
        QCOMPARE(ToastQueue::instance().cards().size(), 1);
    }

    void equalToastsLeaveOnTheirOwnTimers()
    {
        showInfo(window_.get(), QStringLiteral("Sent"));
        clock_->advance(1000);
        showInfo(window_.get(), QStringLiteral("Sent"));
        QCOMPARE(ToastQueue::instance().cards().size(), 2);
        clock_->advance(3000 + 220);
        QCOMPARE(ToastQueue::instance().items().size(), 1);
        clock_->advance(1000);
        QCOMPARE(ToastQueue::instance().items().size(), 0);
    }

    void actionRunsThenTheToastLeaves()
    {
        QStringList ran;
        ToastOptions options;
        options.durationMs = 8000;
        options.actions = { { QStringLiteral("Open conversation"), [&ran] { ran << "open"; } },
                            { QStringLiteral("Undo"), [&ran] { ran << "undo"; } } };
        showToast(window_.get(), QStringLiteral("Sent"), options);
        clock_->advance(220);
        AnimatedToast* card = ToastQueue::instance().cards().value(0);
        QVERIFY(card);
        const QList<QRectF> actions = card->actionRects();
        QCOMPARE(actions.size(), 2);
        QVERIFY(actions[0].right() < actions[1].left());
        const QPoint second = actions[1].center().toPoint();
        QTest::mouseClick(card->childAt(second), Qt::LeftButton); // the actions are buttons on the card
        QCOMPARE(ran, QStringList { "undo" });
        QVERIFY(card->isLeaving());
        // Pressing close during the exit removes nothing more.
        QTest::mouseClick(card->childAt(card->closeButtonRect().center().toPoint()), Qt::LeftButton);
        clock_->advance(220);
        QCOMPARE(ToastQueue::instance().items().size(), 0);
    }

    // The close button and the actions are buttons: named, reached by Tab, pressed with Space or Enter.
    void buttonsWorkFromTheKeyboard()
    {
        QStringList ran;
        ToastOptions options;
        options.durationMs = 8000;
        options.actions = { { QStringLiteral("Undo"), [&ran] { ran << "undo"; } } };
        showToast(window_.get(), QStringLiteral("Archived"), options);
        clock_->advance(220);
        AnimatedToast* card = ToastQueue::instance().cards().value(0);
        QVERIFY(card);
        QCOMPARE(card->actionButtons().size(), 1);
        PressableArea* undo = card->actionButtons()[0];
        QCOMPARE(undo->accessibleName(), QStringLiteral("Undo"));
        QVERIFY(!card->closeButton()->accessibleName().isEmpty());
        QVERIFY(undo->focusPolicy() & Qt::TabFocus);
        QVERIFY(card->closeButton()->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(undo, Qt::Key_Space);
        QCOMPARE(ran, QStringList { "undo" });
        QVERIFY(card->isLeaving());
        clock_->advance(220);
        QCOMPARE(ToastQueue::instance().items().size(), 0);

        showToast(window_.get(), QStringLiteral("Saved"), options);
        clock_->advance(220);
        card = ToastQueue::instance().cards().value(0);
        QTest::keyClick(card->closeButton(), Qt::Key_Return);
        QVERIFY(card->isLeaving());
        QCOMPARE(ran, QStringList { "undo" });
    }

    // The window's toast layer takes clicks over the whole card, wherever the card was placed.
    void layerCoversTheFirstCard()
    {
        showInfo(window_.get(), QStringLiteral("Copied"));
        clock_->advance(400);
        AnimatedToast* card = ToastQueue::instance().cards().value(0);
        QVERIFY(card);
        QWidget* layer = card->parentWidget();
        QVERIFY(layer->isVisible());
        QVERIFY(layer->mask().contains(card->geometry()));
        QCOMPARE(window_->childAt(card->mapTo(window_.get(), card->rect().center())), card);
    }

    void closeDuringEntryReversesFromWhereItIs()
    {
        showWarning(window_.get(), QStringLiteral("Check the address"));
        clock_->advance(64);
        AnimatedToast* card = ToastQueue::instance().cards().value(0);
        QVERIFY(card->progress() > 0 && card->progress() < 1);
        QTest::mouseClick(card->childAt(card->closeButtonRect().center().toPoint()), Qt::LeftButton);
        clock_->advance(64);
        QCOMPARE(ToastQueue::instance().items().size(), 0);
    }

    void narrowWindowStretchesCardsAndKeepsTimers()
    {
        showSuccess(window_.get(), QStringLiteral("Saved"));
        clock_->advance(2000);
        window_->resize(500, 700);
        QApplication::processEvents();
        AnimatedToast* card = ToastQueue::instance().cards().value(0);
        QWidget* layer = OverlayHost::of(window_.get())->toastLayer();
        QCOMPARE(card->geometry().left(), 12);
        QCOMPARE(card->width(), layer->width() - 24);
        clock_->advance(2000 + 220);
        QCOMPARE(ToastQueue::instance().items().size(), 0);
    }

    void nullContextIsDropped()
    {
        showError(nullptr, QStringLiteral("Lost"));
        QCOMPARE(ToastQueue::instance().items().size(), 0);
    }

    void toastSurvivesAWholeTreeRestart()
    {
        auto* layout = new QVBoxLayout(window_.get());
        auto* root = new RootView(window_.get());
        layout->addWidget(root);
        QApplication::processEvents();
        showError(root, QStringLiteral("Could not send"));
        clock_->advance(1000);
        root->restart();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QCOMPARE(ToastQueue::instance().cards().size(), 1);
        QVERIFY(ToastQueue::instance().cards().value(0)->isVisible());
        resetToastQueue(); // the stack is still mounted: nothing is dropped
        QCOMPARE(ToastQueue::instance().items().size(), 1);
        clock_->advance(3000 + 220);
        QCOMPARE(ToastQueue::instance().items().size(), 0);
    }

    void staleStackIsForgottenAndTheNextToastShows()
    {
        showError(window_.get(), QStringLiteral("Could not send"));
        window_.reset(); // the window and its toast layer go away mid-toast
        QCOMPARE(ToastQueue::instance().items().size(), 1);
        QVERIFY(!ToastQueue::instance().hasMountedStack());
        QWidget other;
        other.resize(700, 500);
        other.show();
        showSuccess(&other, QStringLiteral("Signed in"));
        QCOMPARE(ToastQueue::instance().items().size(), 1);
        QCOMPARE(ToastQueue::instance().cards().size(), 1);
        clock_->advance(4220);
        QCOMPARE(ToastQueue::instance().items().size(), 0);
    }

private:
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<QWidget> window_;
};

QUENBY_TEST(ToastsTest)

#include "toasts_test.moc"
