#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/value_notifier.h"
#include "widgets/home_v2/home_quiet_hero.h"
#include "widgets/home_v2/meditating_loading.h"
#include "widgets/home_v2/quiet_home.h"

#include <QLabel>
#include <QTest>

// The quiet home's greeting, breath, hero and starter prompts.
class QuietHomeTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { BreathingFigure::reducedMotion().setValue(false); }

    void theGreetingFollowsTheHour_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("04:59") << QTime(4, 59) << "Ana" << "Good evening, Ana.";
        QTest::newRow("05:00") << QTime(5, 0) << "Ana" << "Good morning, Ana.";
        QTest::newRow("12:00") << QTime(12, 0) << " Ana " << "Good afternoon, Ana.";
        QTest::newRow("16:59") << QTime(16, 59) << "" << "Good afternoon.";
        QTest::newRow("17:00 blank name") << QTime(17, 0) << "   " << "Good evening.";
    }
    void theGreetingFollowsTheHour()
    {
        QFETCH(QTime, time);
        QFETCH(QString, name);
        QFETCH(QString, greeting);
        QCOMPARE(homeGreeting(QDateTime(QDate(2026, 3, 2), time), name), greeting);
    }

    void theFigureRestsWhenMotionIsReduced()
    {
        BreathingFigure figure(new SeatedIllustration);
        QVERIFY(figure.isBreathing());
        BreathingFigure::reducedMotion().setValue(true);
        QVERIFY(!figure.isBreathing());
        QCOMPARE(figure.currentScale(), 1.0);
        QCOMPARE(figure.currentOpacity(), 1.0);
        BreathingFigure::reducedMotion().setValue(false);
        QVERIFY(figure.isBreathing());
    }

    void theHeroKeepsItsHeight()
    {
        HomeQuietHero::now() = [] { return QDateTime(QDate(2026, 3, 2), QTime(9, 0)); };
        HomeQuietHero plain({ .name = QStringLiteral("Ana Lopez"), .subtitle = QStringLiteral("All calm.") });
        HomeQuietHero noted({ .name = std::nullopt, .subtitle = QString(400, QLatin1Char('x')), .note = QStringLiteral("Note") });
        QVERIFY(testing_kit::showAt(&plain, QSize(360, 300)));
        QVERIFY(testing_kit::showAt(&noted, QSize(360, 300)));
        QCOMPARE(plain.height(), HomeQuietHero::kHeight);
        QCOMPARE(noted.height(), HomeQuietHero::kHeightWithNote);
        QCOMPARE(plain.greeting(), QStringLiteral("Good morning, Ana Lopez."));
        // A long line is cut, never wrapped.
        QVERIFY(noted.shownLines().at(1).endsWith(QChar(0x2026)));
        HomeQuietHero::now() = [] { return QDateTime::currentDateTime(); };
    }

    void theMeditatingViewSaysItsLines()
    {
        MeditatingLoading loading;
        QCOMPARE(loading.titleLabel()->text(), QStringLiteral("I'm meditating."));
        QCOMPARE(loading.lineLabel()->text(), QStringLiteral("Let's give ourselves a moment to relax and breathe."));
    }

    void thePromptsFoldBehindALink_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("collapsed");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("one") << 1 << "";
        QTest::newRow("two") << 2 << "1 more suggestion";
        QTest::newRow("five") << 5 << "4 more suggestions";
    }
    void thePromptsFoldBehindALink()
    {
        QFETCH(int, count);
        QFETCH(QString, collapsed);
        QList<InteractionPreset> presets;
        for (int i = 0; i < count; ++i)
            presets.append({ QStringLiteral("Label %1").arg(i), QStringLiteral("Prompt %1").arg(i) });
        QList<InteractionPreset> picked;
        QuietPromptSuggestions prompts(presets, [&picked](const InteractionPreset& p) { picked.append(p); });
        QCOMPARE(prompts.moreLabel(), collapsed);
        QCOMPARE(prompts.moreLink() != nullptr, count > 1);
        QCOMPARE(prompts.prompts().size(), count > 0 ? 1 : 0);
        if (count == 0) {
            QVERIFY(prompts.isHidden());
            return;
        }
        static_cast<QAbstractButton*>(prompts.prompts().first())->click();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().prompt, QStringLiteral("Prompt 0"));
        if (count > 1) {
            static_cast<QAbstractButton*>(prompts.moreLink())->click();
            QVERIFY(prompts.isExpanded());
            QCOMPARE(prompts.prompts().size(), count);
            QCOMPARE(prompts.moreLabel(), QStringLiteral("Fewer suggestions"));
        }
    }
};

QUENBY_TEST(QuietHomeTest)

#include "quiet_home_test.moc"
