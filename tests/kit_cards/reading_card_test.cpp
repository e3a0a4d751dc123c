#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "toolkit/modal_presence.h"
#include "theme/box_decoration.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/surfaces/orlo_reading_badge.h"
#include "theme/ui/elegant/surfaces/orlo_reading_card.h"
#include "theme/ui/elegant/text/reading_body.h"
#include "toolkit/widgets/overlay_host.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A host page as list pages keep it: one open flag, toggled by the badge and cleared by the card.
struct ReadingHost {
    bool open = false;
    int closes = 0;
    QStringList readings { QStringLiteral("Three invoices are overdue."), QStringLiteral("Cash is steady.") };
    OrloReadingCard* card = nullptr;
    QWidget* deck = nullptr;

    OrloReadingCardParams params()
    {
        OrloReadingCardParams p;
        p.deck = deck;
        p.readings = readings;
        p.open = open;
        p.onClose = [this] {
            ++closes;
            open = false;
            if (card)
                card->setParams(params());
        };
        return p;
    }
    void toggle()
    {
        open = !open;
        card->setParams(params());
    }
};

QLabel* readingDeck()
{
    auto* deck = new QLabel(QStringLiteral("deck"));
    deck->setObjectName(QStringLiteral("readingDeck"));
    deck->setFixedHeight(60);
    return deck;
}

// Builds the card in a window of the given width and shows it.
OrloReadingCard* readingShow(QWidget* window, ReadingHost& host, int width)
{
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    host.deck = readingDeck();
    host.card = new OrloReadingCard(host.params());
    layout->addWidget(host.card);
    layout->addStretch(1);
    testing_kit::showAt(window, QSize(width, 700));
    return host.card;
}

int readingSheets(QWidget* window) { return OverlayHost::of(window)->overlayCount(); }

ReadingBody* readingSheetBody(QWidget* window)
{
    QWidget* top = OverlayHost::of(window)->topContent();
    return top ? top->findChild<ReadingBody*>() : nullptr;
}

} // namespace

class ReadingCardTest : public QObject {
    Q_OBJECT
private slots:
    void init() { window_ = std::make_unique<QWidget>(); }
    void cleanup()
    {
        window_.reset();
        QTRY_COMPARE(ModalPresence::instance().count().value(), 0);
    }

    // A card made open on a wide window shows the reading at once: the reveal starts unfolded.
    void openAtStartWide()
    {
        ReadingHost host;
        host.open = true;
        OrloReadingCard* card = readingShow(window_.get(), host, 1000);
        QVERIFY(card->isExpandedLayout());
        QVERIFY(card->isRevealShown());
        QCOMPARE(card->reveal(), 1.0);
        QVERIFY(card->body());
        QVERIFY(card->body()->card());   // framed on the page
        QCOMPARE(card->gap(), 12);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(host.closes, 0);
    }

    // Unfolding and folding follow the effective open state; readings turning empty take the reveal away.
    void unfoldFoldWide()
    {
        ReadingHost host;
        OrloReadingCard* card = readingShow(window_.get(), host, 1000);
        QCOMPARE(card->reveal(), 0.0);
        const int folded = card->height();

        host.toggle();
        QCOMPARE(card->revealTarget(), 1.0);
        QTRY_COMPARE(card->reveal(), 1.0);
        QTRY_VERIFY(card->height() > folded + 20);

        host.toggle();
        QCOMPARE(card->revealTarget(), 0.0);
        QTRY_COMPARE(card->reveal(), 0.0);
        QTRY_COMPARE(card->height(), folded);

        host.toggle();
        QTRY_COMPARE(card->reveal(), 1.0);
        host.readings.clear();
        card->setParams(host.params());
        QCOMPARE(card->revealTarget(), 0.0);
        QVERIFY(!card->isRevealShown());
        QVERIFY(!card->body());
        QCOMPARE(host.closes, 0);
    }

    // A card made open on a narrow window opens no sheet; after its first frame it hands the flag back.
    void openAtStartNarrow()
    {
        ReadingHost host;
        host.open = true;
        OrloReadingCard* card = readingShow(window_.get(), host, 500);
        QVERIFY(!card->isExpandedLayout());
        QVERIFY(!card->isRevealShown());
        QCOMPARE(card->gap(), 8);
        QTRY_COMPARE(host.closes, 1);
        QVERIFY(!host.open);
        QCOMPARE(card->reveal(), 0.0);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(readingSheets(window_.get()), 0);
    }

    // On a narrow window the flag is a one-shot request: the sheet opens, the flag is cleared at once,
    // and closing the sheet calls onClose again.
    void narrowOpensSheet()
    {
        ReadingHost host;
        OrloReadingCard* card = readingShow(window_.get(), host, 500);
        host.toggle();
        QTRY_COMPARE(readingSheets(window_.get()), 1);
        QTRY_COMPARE(host.closes, 1);
        QVERIFY(!host.open);
        QVERIFY(card->isSheetOpen());
        ReadingBody* body = readingSheetBody(window_.get());
        QVERIFY(body);
        QVERIFY(!body->card());   // bare in the sheet: the title takes the label's place
        bool titled = false;
        for (QLabel* label : OverlayHost::of(window_.get())->topContent()->findChildren<QLabel*>())
            titled = titled || label->text() == QStringLiteral("What I am seeing");
        QVERIFY(titled);

        QVERIFY(dismissElegantSheet(body));
        QTRY_COMPARE(host.closes, 2);
        QVERIFY(!card->isSheetOpen());
        QTRY_COMPARE(readingSheets(window_.get()), 0);
    }

    // Two quick taps (or any second request while the sheet is up) open one sheet only.
    void oneSheetAtATime()
    {
        ReadingHost host;
        OrloReadingCard* card = readingShow(window_.get(), host, 500);
        host.toggle();
        QTRY_VERIFY(card->isSheetOpen());
        QTRY_COMPARE(host.closes, 1);
        host.toggle();                   // the badge again while the sheet is up
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(readingSheets(window_.get()), 1);
        QVERIFY(dismissElegantSheet(readingSheetBody(window_.get())));
        QTRY_VERIFY(!card->isSheetOpen());
        QTRY_COMPARE(readingSheets(window_.get()), 0);
    }

    // Removing the card while its sheet is up: closing the sheet later calls nothing.
    void removedWhileSheetUp()
    {
        ReadingHost host;
        OrloReadingCard* card = readingShow(window_.get(), host, 500);
        host.toggle();
        QTRY_COMPARE(readingSheets(window_.get()), 1);
        QTRY_COMPARE(host.closes, 1);
        ReadingBody* body = readingSheetBody(window_.get());
        host.card = nullptr;
        delete card;
        QVERIFY(dismissElegantSheet(body));
        QTRY_COMPARE(readingSheets(window_.get()), 0);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(host.closes, 1);

    }

private:
    std::unique_ptr<QWidget> window_;
};

class ReadingBadgeTest : public QObject {
    Q_OBJECT
private slots:
    // A tap anywhere in the 44 square, or Space with focus, calls onTap.
    void tapsAndKeys()
    {
        int taps = 0;
        OrloReadingBadge badge({ .active = false, .onTap = [&taps] { ++taps; } });
        QVERIFY(testing_kit::showAt(&badge, QSize(44, 44)));
        QCOMPARE(badge.size(), QSize(44, 44));
        QCOMPARE(badge.circleRect(), QRectF(6, 6, 32, 32));
        testing_kit::click(&badge, QPoint(1, 1));
        testing_kit::click(&badge, QPoint(42, 42));
        QCOMPARE(taps, 2);
        badge.setFocus();
        testing_kit::pressKey(&badge, Qt::Key_Space);
        QCOMPARE(taps, 3);
        QCOMPARE(badge.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(badge.accessibleName(), QStringLiteral("See what I'm seeing"));
    }

    // The tooltip waits 500 ms of rest.
    void tooltipWaits()
    {
        OrloReadingBadge badge({ .onTap = [] {} });
        QVERIFY(testing_kit::showAt(&badge, QSize(44, 44)));
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), badge.mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&badge, &move);
        QCOMPARE(badge.tooltipHelper()->shownText(), QString());
        QCOMPARE(badge.tooltipHelper()->pendingText(), QStringLiteral("See what I'm seeing"));
        QTRY_COMPARE_WITH_TIMEOUT(badge.tooltipHelper()->shownText(), QStringLiteral("See what I'm seeing"), 2000);
    }

    // The pulse rises for 1.9 s and falls for 1.9 s; the glow brightens with it and is wider when active.
    void pulseAndGlow_data()
    {
        QTest::addColumn<qreal>("loop");
        QTest::addColumn<qreal>("pulse");
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("rising") << 0.5 << 0.5;
        QTest::newRow("top") << 1.0 << 1.0;
        QTest::newRow("falling") << 1.25 << 0.75;
        QTest::newRow("end") << 2.0 << 0.0;
    }
    void pulseAndGlow()
    {
        QFETCH(qreal, loop);
        QFETCH(qreal, pulse);
        QCOMPARE(OrloReadingBadge::pulseAt(loop), pulse);
        const BoxShadow quiet = OrloReadingBadge::glowFor(pulse, false);
        const BoxShadow active = OrloReadingBadge::glowFor(pulse, true);
        QCOMPARE(quiet.color.alpha(), qRound((0.08 + 0.12 * pulse) * 255));
        QCOMPARE(quiet.color.rgb() & 0xFFFFFF, 0xD97548u);
        QCOMPARE(quiet.blurRadius, 14.0);
        QCOMPARE(quiet.spreadRadius, 1.0);
        QCOMPARE(active.spreadRadius, 3.0);
    }

    // The pulse runs on its own from the moment the badge exists.
    void pulseRuns()
    {
        QWidget host;
        auto* badge = new OrloReadingBadge({ .onTap = [] {} }, &host);
        QVERIFY(testing_kit::showAt(&host, QSize(100, 100)));
        const qreal first = badge->pulse();
        QTRY_VERIFY(badge->pulse() != first);
    }
};

QUENBY_TEST(ReadingCardTest)
QUENBY_TEST(ReadingBadgeTest)
#include "reading_card_test.moc"
