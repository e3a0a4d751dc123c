#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/reduced_motion.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "view_models/shell/scope_context_view_model.h"
#include "view_models/shell/team_context_view_model.h"
#include "widgets/home_v2/breathing_monogram.h"
#include "widgets/home_v2/mobile_home_dock.h"

#include <QTest>

class MobileHomeDockTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ReducedMotion::setOverride(std::nullopt); }

    // Breathing runs from 0.3 up and back; turning it off mid-breath jumps to full opacity and stops.
    void theMonogramBreathesWhileWorking()
    {
        testing_kit::FakeMotion motion;
        BreathingMonogram monogram(true);
        QVERIFY(testing_kit::showAt(&monogram, QSize(52, 52)));
        QVERIFY(monogram.isAnimating());
        QCOMPARE(monogram.breath(), BreathingMonogram::kLowest);
        motion.advance(BreathingMonogram::kHalfBreathMs / 2);
        const qreal rising = monogram.breath();
        QVERIFY(rising > BreathingMonogram::kLowest && rising < 1.0);
        motion.advance(BreathingMonogram::kHalfBreathMs / 2);
        QVERIFY(monogram.breath() > 0.95);
        motion.advance(BreathingMonogram::kHalfBreathMs / 2);
        QVERIFY(monogram.breath() < 0.95); // on its way down again

        monogram.setBreathing(false);
        QVERIFY(!monogram.isAnimating());
        QCOMPARE(monogram.breath(), 1.0);
    }

    // Asked to reduce motion, the monogram rests at full opacity even while working, and breathes once allowed.
    void reducedMotionRestsTheMonogram()
    {
        ReducedMotion::setOverride(true);
        BreathingMonogram monogram(true);
        QVERIFY(!monogram.isAnimating());
        QCOMPARE(monogram.breath(), 1.0);
        ReducedMotion::setOverride(false);
        QVERIFY(monogram.isAnimating());
    }

    void theDockIsAsTallAsItsInsetAllows_data()
    {
        QTest::addColumn<int>("inset");
        QTest::addColumn<int>("height");
        QTest::newRow("no inset") << 0 << 66;
        QTest::newRow("inset 2") << 2 << 66;
        QTest::newRow("inset 24") << 24 << 86;
    }
    void theDockIsAsTallAsItsInsetAllows()
    {
        QFETCH(int, inset);
        QFETCH(int, height);
        MobileHomeDock dock({ .topInset = inset });
        QCOMPARE(dock.dockHeight(), height);
    }

    // Slots: setup and inbox act; working-for stays an empty box without memberships; focus hides without picks.
    void slotsKeepTheirPlaces()
    {
        testing_kit::FakeMotion motion;
        ScopeContextViewModel scope;
        TeamContextViewModel team;
        int setups = 0;
        int inboxes = 0;
        MobileHomeDock dock({ .onSetup = [&] { ++setups; }, .onInbox = [&] { ++inboxes; }, .showWorkingFor = false,
                              .working = true },
                            nullptr, &scope, &team);
        QVERIFY(testing_kit::showAt(&dock, QSize(400, dock.dockHeight())));
        motion.settle();
        QCOMPARE(dock.setupSlot()->accessibleName(), QStringLiteral("Setup"));
        testing_kit::pressKey(dock.setupSlot(), Qt::Key_Return);
        QCOMPARE(setups, 1);
        QCOMPARE(dock.inboxSlot()->accessibleName(), QStringLiteral("Inbox"));
        testing_kit::click(dock.inboxSlot());
        QCOMPARE(inboxes, 1);
        // The working-for box is empty but keeps the monogram centred.
        QCOMPARE(dock.workingForSlot()->size(), QSize(MobileHomeDock::kSlot, MobileHomeDock::kSlot));
        QVERIFY(!dock.workingForSlot()->canPress());
        QCOMPARE(dock.monogram()->geometry().center().x(), 200 - 1);
        QVERIFY(dock.monogram()->isAnimating());
        // No picks: the focus slot is invisible, ignores the pointer and leaves the tab order, but keeps its space.
        QCOMPARE(dock.focusOpacity(), 0.0);
        QVERIFY(dock.focusSlot()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(dock.focusSlot()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(dock.focusSlot()->geometry().center().x() + 1, 400 - MobileHomeDock::kSide - MobileHomeDock::kSlot - MobileHomeDock::kSlot / 2);
    }

    // The lower edge dips 18 deep under the middle and runs straight elsewhere.
    void theEdgeDipsUnderTheMonogram()
    {
        const QPainterPath edge = MobileHomeDock::edgePath(400, 48);
        QCOMPARE(edge.pointAtPercent(0).y(), 48.0);
        QCOMPARE(edge.pointAtPercent(1).y(), 48.0);
        QCOMPARE(edge.boundingRect(), QRectF(0, 48, 400, 18));
    }
};

QUENBY_TEST(MobileHomeDockTest)
#include "mobile_home_dock_test.moc"
