#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "toolkit/fake_clock.h"
#include "widgets/pending_action/call_outcome_card.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTest>

// The call outcome card: what each call status reads as, when a dialing call goes stale, and the
// fold-out of what was said.
class CallOutcomeCardTest : public QObject {
    Q_OBJECT

    static QJsonObject call(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

    static QString labelText(const QWidget& card, const char* name)
    {
        auto* label = card.findChild<QLabel*>(QString::fromLatin1(name));
        return label && label->isVisibleTo(&card) ? label->text() : QStringLiteral("<none>");
    }

private slots:
    void wording_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("diagnostic");
        QTest::addColumn<ElegantTone>("tone");
        const QString how = QStringLiteral("How the call went");
        const QString none = QStringLiteral("<none>");
        QTest::newRow("answered, hung up after 2.5 s") << R"({"status":"answered","callOutcome":"caller_hangup","talkMs":2500})" << how
                                                       << "They ended the call · Talked for 3 seconds" << none << ElegantTone::success;
        QTest::newRow("answered without a disposition or talk") << R"({"status":"answered","talkMs":0})" << how << "The call finished." << none
                                                                << ElegantTone::success;
        QTest::newRow("answered, 400 ms rounds to 0 seconds") << R"({"status":"answered","talkMs":400})" << how << "Talked for 0 seconds" << none
                                                              << ElegantTone::success;
        QTest::newRow("answered, an unknown disposition alone") << R"({"status":"answered","callOutcome":"weird"})" << how << "The call finished."
                                                                << none << ElegantTone::success;
        QTest::newRow("answered, talk time with a fraction is cut first") << R"({"status":"answered","callOutcome":"completed","talkMs":1499.9})" << how
                                                                          << "They answered · Talked for 1 seconds" << none << ElegantTone::success;
        QTest::newRow("busy line") << R"({"status":"no_answer","callOutcome":"busy"})" << how << "The line was busy. You can try again later." << none
                                   << ElegantTone::warning;
        QTest::newRow("voicemail") << R"({"status":"no_answer","callOutcome":"voicemail"})" << how << "It went to voicemail. You can try again later."
                                   << none << ElegantTone::warning;
        QTest::newRow("no answer") << R"({"status":"no_answer"})" << how << "No answer. You can try again later." << none << ElegantTone::warning;
        QTest::newRow("failed with a reason") << R"({"status":"failed","failureReason":"  Number not in service "})" << how
                                              << "The call could not be placed. You can try again." << "Number not in service" << ElegantTone::critical;
        QTest::newRow("failed with an empty reason") << R"({"status":"failed","failureReason":" "})" << how
                                                     << "The call could not be placed. You can try again." << none << ElegantTone::critical;
        QTest::newRow("blocked") << R"({"status":"blocked","blockedReason":"Country turned off","failureReason":"ignored"})" << how
                                 << "The call was not placed." << "Country turned off" << ElegantTone::critical;
        QTest::newRow("no status") << R"({})" << how << none << none << ElegantTone::info;
        QTest::newRow("an unknown status") << R"({"status":"queued"})" << how << none << none << ElegantTone::info;
    }
    void wording()
    {
        QFETCH(QString, call);
        QFETCH(QString, heading);
        QFETCH(QString, sentence);
        QFETCH(QString, diagnostic);
        QFETCH(ElegantTone, tone);
        FakeClock clock;
        CallOutcomeCard card(CallOutcomeCardTest::call(call.toUtf8().constData()), &clock);
        QVERIFY(testing_kit::showAt(&card, QSize(480, 240)));
        QCOMPARE(labelText(card, "callOutcomeHeading"), heading);
        QCOMPARE(labelText(card, "callOutcomeSentence"), sentence);
        QCOMPARE(labelText(card, "callOutcomeDiagnostic"), diagnostic);
        QCOMPARE(card.view().tone, tone);
        QCOMPARE(card.card()->params().toneColor, ElegantToneColors::resolve(&card, tone));
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("callOutcomeSpinner")));
    }

    // The fake clock starts at 2025-01-01T00:00:00Z.
    void dialingGoesStaleAfterTenMinutes_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<bool>("stale");
        QTest::newRow("9 minutes after dispatch") << R"({"status":"dialing","dispatchedAt":"2025-01-01T00:00:00Z"})" << qint64(9 * 60000) << false;
        QTest::newRow("exactly 600 s is not yet stale") << R"({"status":"dialing","dispatchedAt":"2025-01-01T00:00:00Z"})" << qint64(600000) << false;
        QTest::newRow("11 minutes after dispatch") << R"({"status":"dialing","dispatchedAt":"2025-01-01T00:00:00Z","failureReason":"x"})"
                                                   << qint64(11 * 60000) << true;
        QTest::newRow("a dispatch time in another zone") << R"({"status":"dialing","dispatchedAt":"2025-01-01T02:00:00+02:00"})" << qint64(601000)
                                                         << true;
        QTest::newRow("the request time stands in for a missing dispatch") << R"({"status":"dialing","requestedAt":"2025-01-01T00:00:00.000Z"})"
                                                                           << qint64(11 * 60000) << true;
        QTest::newRow("without either time, never stale") << R"({"status":"dialing"})" << qint64(24 * 3600000) << false;
        QTest::newRow("an unreadable time is never stale") << R"({"status":"dialing","dispatchedAt":"yesterday"})" << qint64(24 * 3600000) << false;
        QTest::newRow("only a dialing call goes stale") << R"({"status":"answered","dispatchedAt":"2025-01-01T00:00:00Z"})" << qint64(3600000) << false;
    }
    void dialingGoesStaleAfterTenMinutes()
    {
        QFETCH(QString, call);
        QFETCH(qint64, afterMs);
        QFETCH(bool, stale);
        FakeClock clock;
        clock.advance(afterMs);
        const QJsonObject object = CallOutcomeCardTest::call(call.toUtf8().constData());
        CallOutcomeCard card(object, &clock);
        QVERIFY(testing_kit::showAt(&card, QSize(480, 240)));
        QCOMPARE(card.view().stale, stale);
        const bool dialing = object.value("status").toString() == QLatin1String("dialing");
        if (stale) {
            QCOMPARE(labelText(card, "callOutcomeHeading"), QStringLiteral("How the call went"));
            QCOMPARE(labelText(card, "callOutcomeSentence"), QStringLiteral("We have not heard back about this call."));
            QCOMPARE(labelText(card, "callOutcomeDiagnostic"), QStringLiteral("<none>"));
            QCOMPARE(card.view().tone, ElegantTone::warning);
            QVERIFY(!card.findChild<QWidget*>(QStringLiteral("callOutcomeSpinner")));
        } else if (dialing) {
            QCOMPARE(labelText(card, "callOutcomeHeading"), QStringLiteral("Calling now…"));
            QCOMPARE(labelText(card, "callOutcomeDialing"), QStringLiteral("We're calling now. You'll see the outcome here once the call ends."));
            QCOMPARE(labelText(card, "callOutcomeSentence"), QStringLiteral("<none>"));
            QCOMPARE(card.view().tone, ElegantTone::info);
            QVERIFY(card.findChild<QWidget*>(QStringLiteral("callOutcomeSpinner")));
        }
    }

    void snippetFoldsOutFromTheKeyboard()
    {
        FakeClock clock;
        CallOutcomeCard card(call(R"({"status":"answered","transcriptSnippet":"  Thursday at ten works.  "})"), &clock);
        QVERIFY(testing_kit::showAt(&card, QSize(480, 240)));
        auto toggle = [&]() -> QAbstractButton* {
            for (auto* button : card.findChildren<QAbstractButton*>(QStringLiteral("callOutcomeSnippetToggle")))
                if (button->isVisibleTo(&card))
                    return button;
            return nullptr;
        };
        QVERIFY(toggle());
        QCOMPARE(toggle()->accessibleName(), QStringLiteral("Show what was said"));
        QCOMPARE(labelText(card, "callOutcomeSnippet"), QStringLiteral("<none>"));

        toggle()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle(), Qt::Key_Space);
        QTRY_COMPARE(labelText(card, "callOutcomeSnippet"), QStringLiteral("Thursday at ten works."));
        QVERIFY(card.snippetShown());
        QCOMPARE(toggle()->accessibleName(), QStringLiteral("Hide what was said"));
        QVERIFY2(toggle()->hasFocus(), "the focus stays on the toggle across the rebuild");

        QTest::keyClick(toggle(), Qt::Key_Return);
        QTRY_COMPARE(labelText(card, "callOutcomeSnippet"), QStringLiteral("<none>"));
        QCOMPARE(toggle()->accessibleName(), QStringLiteral("Show what was said"));
    }

    void blankSnippetHasNoFoldOut()
    {
        FakeClock clock;
        CallOutcomeCard card(call(R"({"status":"answered","transcriptSnippet":"   "})"), &clock);
        QVERIFY(testing_kit::showAt(&card, QSize(480, 240)));
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("callOutcomeSnippetToggle")));
        card.setSnippetShown(true);
        QVERIFY(!card.snippetShown());
    }
};

QUENBY_TEST(CallOutcomeCardTest)
#include "call_outcome_card_test.moc"
