// The follow-up chips: which prompts show, when the strip hides, the fading edges and a tap.
#include "test_registry.h"
#include "event_helpers.h"
#include "widget_helpers.h"

#include "services/chat/chat_service.h"
#include "widgets/chat/live_suggestion_strip.h"

#include <QScrollBar>
#include <QTest>

Q_DECLARE_METATYPE(SuggestionChipRow::Fades)

class LiveSuggestionStripTest : public QObject {
    Q_OBJECT
private slots:
    void chipsComeFromTheNewestAssistantAnswer()
    {
        ChatService chat;
        QString picked;
        LiveSuggestionStrip strip(&chat, [&picked](const QString& prompt) { picked = prompt; });
        QVERIFY(!strip.strip());

        // Five suggestions with a blank one: the first three non-blank.
        const QString placeholder = chat.appendAssistantPlaceholder();
        chat.processChunk(QJsonObject { { "metadata", QJsonObject { { "type", "suggestedPrompts" },
                                                                    { "suggestions", QJsonArray { "One", " ", "Two", "Three", "Four" } } } } },
                          placeholder);
        QCOMPARE(SuggestionStrip::resolveChips(chat),
                 (QList<SuggestionChip> { { "One", "One" }, { "Two", "Two" }, { "Three", "Three" } }));
        QVERIFY(strip.strip());
        QVERIFY(testing_kit::showAt(&strip, QSize(700, 60)));
        const QList<SuggestionChipPill*> pills = strip.strip()->row()->pills();
        QCOMPARE(pills.size(), 3);
        testing_kit::click(pills.at(1));
        QCOMPARE(picked, QStringLiteral("Two"));
        QCOMPARE(pills.at(0)->accessibleName(), QStringLiteral("One"));
    }

    void fadesShowWhereTheRowCanScroll_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<qreal>("maximum");
        QTest::addColumn<SuggestionChipRow::Fades>("fades");
        QTest::newRow("fits without scrolling") << 0.0 << 0.0 << SuggestionChipRow::Fades { false, false };
        QTest::newRow("at the start") << 0.4 << 120.0 << SuggestionChipRow::Fades { false, true };
        QTest::newRow("in the middle") << 60.0 << 120.0 << SuggestionChipRow::Fades { true, true };
        QTest::newRow("within half a pixel of the end") << 119.6 << 120.0 << SuggestionChipRow::Fades { true, false };
    }
    void fadesShowWhereTheRowCanScroll()
    {
        QFETCH(qreal, offset);
        QFETCH(qreal, maximum);
        QFETCH(SuggestionChipRow::Fades, fades);
        QCOMPARE(SuggestionChipRow::fadesFor(offset, 0, maximum), fades);
    }

    void narrowRowFadesItsFarEdge()
    {
        SuggestionChipRow row({ { "Draft the first post", "Draft the first post" }, { "Compare with last spring", "Compare with last spring" },
                                { "Set a weekly cap", "Set a weekly cap" } },
                              [](const QString&) { });
        QVERIFY(testing_kit::showAt(&row, QSize(220, 44)));
        testing_kit::drainEvents();
        QCOMPARE(row.fades(), (SuggestionChipRow::Fades { false, true }));
        row.horizontalScrollBar()->setValue(row.horizontalScrollBar()->maximum());
        QCOMPARE(row.fades(), (SuggestionChipRow::Fades { true, false }));
    }
};

QUENBY_TEST(LiveSuggestionStripTest)
#include "live_suggestion_strip_test.moc"
