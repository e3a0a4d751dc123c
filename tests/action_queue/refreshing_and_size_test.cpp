#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/pressable_widget.h"
#include "toolkit/fake_clock.h"
#include "widgets/home_v2/refreshing_overlay.h"
#include "widgets/home_v2/size_segmented_header.h"

#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace testing_kit;

namespace {

// A resize the test settles by hand.
struct PendingResize {
    QList<WidgetTileSize> asked;
    std::optional<bool> answer;
};

QCoro::Task<bool> settleResize(std::shared_ptr<PendingResize> pending, FakeClock* clock, WidgetTileSize size)
{
    pending->asked << size;
    while (!pending->answer)
        co_await sleepOn(*clock, 10);
    const bool ok = *pending->answer;
    pending->answer.reset();
    if (!ok)
        throw std::runtime_error("resize refused");
    co_return ok;
}

QString highlighted(const SizeSegmentedHeader& header)
{
    QString label;
    for (PressableWidget* segment : header.segments())
        if (segment->isChecked())
            label += segment->text();
    return label;
}

} // namespace

class RefreshingAndSizeTest : public QObject {
    Q_OBJECT

    FakeClock clock_;

private slots:
    // The veil breathes between its two opacities, one full cycle every 1.8 s.
    void veilBreathes_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("start") << qint64(0) << RefreshingOverlay::kVeilLow;
        QTest::newRow("halfway up") << qint64(450) << (RefreshingOverlay::kVeilLow + RefreshingOverlay::kVeilHigh) / 2;
        QTest::newRow("top") << qint64(900) << RefreshingOverlay::kVeilHigh;
        QTest::newRow("halfway down") << qint64(1350) << (RefreshingOverlay::kVeilLow + RefreshingOverlay::kVeilHigh) / 2;
        QTest::newRow("next cycle") << qint64(1800) << RefreshingOverlay::kVeilLow;
    }
    void veilBreathes()
    {
        QFETCH(qint64, ms);
        QFETCH(qreal, opacity);
        QVERIFY(qAbs(RefreshingOverlay::veilOpacityAt(ms) - opacity) < 1e-6);
    }

    // Taps and keys on a refreshing card reach nothing; the body answers again once it is taken back.
    void refreshingCardTakesNoInput()
    {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        int pressed = 0;
        auto* button = new QPushButton(QStringLiteral("Send"), body);
        QObject::connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
        column->addWidget(button);

        auto overlay = std::make_unique<RefreshingOverlay>(body, 8, &clock_);
        showAt(overlay.get(), QSize(300, 120));
        QCOMPARE(clock_.pendingTimerCount(), 1);
        const qreal before = overlay->veilOpacity();
        clock_.advance(900);
        QVERIFY(overlay->veilOpacity() > before);
        auto* dim = qobject_cast<QGraphicsOpacityEffect*>(body->graphicsEffect());
        QVERIFY(dim);
        QCOMPARE(dim->opacity(), RefreshingOverlay::kChildOpacity);

        // A tap where the button shows lands on the veil.
        const QPoint onButton = button->mapTo(overlay.get(), button->rect().center());
        QWidget* hit = overlay->childAt(onButton);
        QVERIFY(hit && hit != button);
        click(hit, hit->mapFrom(overlay.get(), onButton));
        pressKey(button, Qt::Key_Space);
        QCOMPARE(pressed, 0);

        std::unique_ptr<QWidget> back(overlay->takeChild());
        overlay.reset();
        QCOMPARE(clock_.pendingTimerCount(), 0);
        QVERIFY(!back->graphicsEffect());
        showAt(back.get(), QSize(300, 120));
        click(button);
        QCOMPARE(pressed, 1);
    }

    void sizeHeaderPicks()
    {
        auto pending = std::make_shared<PendingResize>();
        SizeSegmentedHeaderParams params;
        params.current = WidgetTileSize::small;
        params.onChanged = [pending, this](WidgetTileSize size) { return settleResize(pending, &clock_, size); };
        SizeSegmentedHeader header(params);
        showAt(&header, QSize(260, 80));
        QCOMPARE(highlighted(header), QStringLiteral("Small"));

        click(header.segments()[0]); // the selected one: nothing
        QVERIFY(pending->asked.isEmpty());
        QCOMPARE(highlighted(header), QStringLiteral("Small"));

        click(header.segments()[1]);
        QCOMPARE(highlighted(header), QStringLiteral("Medium")); // at once, before the answer
        pending->answer = true;
        clock_.advance(10);
        QCOMPARE(highlighted(header), QStringLiteral("Medium"));

        pressKey(header.segments()[2], Qt::Key_Space);
        QCOMPARE(highlighted(header), QStringLiteral("Large"));
        pending->answer = false; // the resize fails: the highlight goes back
        clock_.advance(10);
        QCOMPARE(highlighted(header), QStringLiteral("Medium"));
        QCOMPARE(pending->asked, (QList<WidgetTileSize>{WidgetTileSize::medium, WidgetTileSize::large}));
    }

    // A failure that arrives after another pick leaves the newer highlight alone.
    void lateFailureKeepsTheNewerPick()
    {
        auto pending = std::make_shared<PendingResize>();
        SizeSegmentedHeaderParams params;
        params.onChanged = [pending, this](WidgetTileSize size) { return settleResize(pending, &clock_, size); };
        SizeSegmentedHeader header(params);
        header.pick(WidgetTileSize::large);
        header.pick(WidgetTileSize::medium);
        pending->answer = false;
        clock_.advance(10);
        QCOMPARE(header.selected(), WidgetTileSize::medium);
        pending->answer = true; // the second resize goes through
        clock_.advance(10);
        QCOMPARE(header.selected(), WidgetTileSize::medium);
        QCOMPARE(pending->asked.size(), 2);
    }
};

QUENBY_TEST(RefreshingAndSizeTest)
#include "refreshing_and_size_test.moc"
