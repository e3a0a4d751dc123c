#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "shell/mobile_rail.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

QList<MobileRailItem> mobileRailItems(QStringList* log)
{
    return { { QStringLiteral("Goals"), QStringLiteral("assets/icons/target.svg"), std::nullopt,
               [log] { log->append(QStringLiteral("goals")); } },
             { QStringLiteral("Settings"), QStringLiteral("assets/icons/settings.svg"), std::nullopt,
               [log] { log->append(QStringLiteral("settings")); } } };
}

} // namespace

// The phone rail: its tiles and dividers, closing before the chosen action runs, and the scrim.
class MobileRailTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void dividersFollowExtraItems()
    {
        QWidget window;
        window.resize(400, 700);
        QStringList log;
        QPointer<MobileRailPanel> plain = showMobileRail(&window, true, mobileRailItems(&log), [] {});
        QCOMPARE(plain->dividerCount(), 1);
        QCOMPARE(plain->tiles().size(), 3);
        QCOMPARE(plain->tiles().last()->label(), QStringLiteral("More"));
        QVERIFY(plain->tiles().last()->isMuted());
        QPointer<MobileRailPanel> extra = showMobileRail(&window, false, mobileRailItems(&log), [] {},
                                                         { { QStringLiteral("Inbox"), std::nullopt, QChar(0xE10F), [] {} } });
        QCOMPARE(extra->dividerCount(), 2);
        QCOMPARE(extra->tiles().size(), 4);
    }

    // A tap while the rail is still opening reverses it from where it is; the action runs after the
    // rail has gone.
    void tapWhileOpeningClosesThenRuns()
    {
        QWidget window;
        QVERIFY(testing_kit::showAt(&window, QSize(400, 700)));
        QStringList log;
        QPointer<MobileRailPanel> rail = showMobileRail(&window, true, mobileRailItems(&log), [&log] { log << "more"; });
        QTRY_VERIFY(rail->openness() > 0.05);
        QVERIFY(rail->openness() < 1);
        QTest::mouseClick(rail->tiles().first(), Qt::LeftButton);
        QVERIFY(rail->isClosing());
        QVERIFY(log.isEmpty());
        QTRY_VERIFY(!rail || !rail->isVisible());
        QCOMPARE(log, QStringList{ QStringLiteral("goals") });
        QTRY_VERIFY(!rail);
    }

    void moreAndScrim()
    {
        QWidget window;
        QVERIFY(testing_kit::showAt(&window, QSize(400, 700)));
        QStringList log;
        QPointer<MobileRailPanel> rail = showMobileRail(&window, false, mobileRailItems(&log), [&log] { log << "more"; });
        QTRY_COMPARE(rail->openness(), 1.0);
        QCOMPARE(rail->panelRect(), QRectF(400 - MobileRailPanel::kWidth, 0, MobileRailPanel::kWidth, 700));
        testing_kit::saveShot(&window, QStringLiteral("mobile_rail_right_light"));
        QTest::mouseClick(rail->tiles().last(), Qt::LeftButton);
        QTest::mouseClick(rail->tiles().first(), Qt::LeftButton); // ignored: already closing
        QTRY_VERIFY(!rail);
        QCOMPARE(log, QStringList{ QStringLiteral("more") });

        ActiveTheme::instance().setDark(true, false);
        QPointer<MobileRailPanel> left = showMobileRail(&window, true, mobileRailItems(&log), [&log] { log << "more"; },
                                                        { { QStringLiteral("Inbox"), std::nullopt, QChar(0xE10F), [] {} } });
        QTRY_COMPARE(left->openness(), 1.0);
        QCOMPARE(left->panelRect().left(), 0.0);
        testing_kit::saveShot(&window, QStringLiteral("mobile_rail_left_dark"));
        QTest::mouseClick(left, Qt::LeftButton, {}, QPoint(300, 300)); // the scrim
        QTRY_VERIFY(!left);
        QCOMPARE(log.size(), 1);
    }

    // The keyboard: the open rail holds the focus on its first tile, the arrow keys move between the
    // tiles, Enter runs one, and Esc closes the rail with the focus back on the control that opened it.
    void keyboard()
    {
        QWidget window;
        auto* opener = new QPushButton(QStringLiteral("Menu"), &window);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 700)));
        opener->setFocus(Qt::TabFocusReason);
        QStringList log;
        QPointer<MobileRailPanel> rail = showMobileRail(&window, true, mobileRailItems(&log), [&log] { log << "more"; });
        QCOMPARE(QApplication::focusWidget(), rail->tiles().first());
        QTest::keyClick(rail->tiles().first(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), rail->tiles().at(1));
        QTest::keyClick(rail->tiles().at(1), Qt::Key_Escape);
        QVERIFY(rail->isClosing());
        QCOMPARE(QApplication::focusWidget(), opener);
        QTRY_VERIFY(!rail);
        QVERIFY(log.isEmpty());

        rail = showMobileRail(&window, true, mobileRailItems(&log), [&log] { log << "more"; });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!rail);
        QCOMPARE(log, QStringList { QStringLiteral("goals") });
        QCOMPARE(QApplication::focusWidget(), opener);
    }
};

QUENBY_TEST(MobileRailTest)
#include "mobile_rail_test.moc"
