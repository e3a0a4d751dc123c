#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/surfaces/orlo_reading_badge.h"

#include <QTest>

// What the cards gallery shows: the reading badge breathes, rising over kPulseMs and falling over as
// long again, without end (driven here by the fake clock).
class CardsLookTest : public QObject {
    Q_OBJECT
private slots:
    void readingBadgeBreathes()
    {
        testing_kit::FakeMotion motion;
        OrloReadingBadge badge({ .active = false, .onTap = [] { } });
        QVERIFY(testing_kit::showAt(&badge, badge.sizeHint()));
        motion.advance(0);
        const qreal start = badge.pulse();
        QVERIFY(start < 0.05);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(badge.pulse(), start); // nothing moves while the clock stands

        motion.advance(OrloReadingBadge::kPulseMs / 2);
        const qreal rising = badge.pulse();
        QVERIFY(rising > 0.1 && rising < 0.9);
        motion.advance(OrloReadingBadge::kPulseMs / 2);
        QVERIFY2(badge.pulse() > 0.95, qPrintable(QString::number(badge.pulse())));
        motion.advance(OrloReadingBadge::kPulseMs);
        QVERIFY2(badge.pulse() < 0.05, qPrintable(QString::number(badge.pulse())));
        motion.advance(OrloReadingBadge::kPulseMs / 2);
        QVERIFY(badge.pulse() > 0.1); // and breathes in again
    }
};

QUENBY_TEST(CardsLookTest)

#include "cards_look_test.moc"
