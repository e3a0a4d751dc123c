#include "test_registry.h"
#include "widget_helpers.h"

#include "models/calendar_row_parts.h"
#include "models/event_type.h"
#include "theme/app_icons.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "widgets/home_v2/decision_group_row.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

DecisionGroupRef groupRowGroup(const char* json)
{
    return DecisionGroupRef::tryParse(QJsonDocument::fromJson(json).object()).value_or(DecisionGroupRef {});
}

const char* kGroupRowReplies = R"({"key": "replies", "label": "Replies to send", "count": 3, "itemIds": ["a", "b"],
    "approveAll": {"bulkToken": "t1", "label": "Send all"}})";

} // namespace

// Group rows (both forms, where the button sits, what opens) and the calendar glyphs and preparation tags.
class DecisionGroupRowTest : public QObject {
    Q_OBJECT
private slots:
    void labelsAndCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("editorial");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("countText");
        QTest::newRow("one, standard") << 1 << false << "Replies to send" << "";
        QTest::newRow("three, standard") << 3 << false << "Replies to send" << "3 ready";
        QTest::newRow("one, editorial") << 1 << true << "Replies to send" << "";
        QTest::newRow("three, editorial") << 3 << true << "Replies to send · 3 ready" << "3 ready";
    }
    void labelsAndCounts()
    {
        QFETCH(int, count);
        QFETCH(bool, editorial);
        QFETCH(QString, label);
        QFETCH(QString, countText);
        DecisionGroupRef group = groupRowGroup(kGroupRowReplies);
        group.count = count;
        const DecisionGroupRow row({ .group = group, .editorial = editorial });
        QCOMPARE(row.labelText(), label);
        QCOMPARE(row.countText(), countText);
        QCOMPARE(static_cast<bool>(row.findChild<QWidget*>(QStringLiteral("decisionGroupCount"))), !editorial && count > 1);
    }

    void anyEditorialScopeGivesTheEditorialForm()
    {
        for (const bool deck : { false, true }) {
            DeckEditorial scope(deck, new DecisionGroupRow({ .group = groupRowGroup(kGroupRowReplies) }));
            QVERIFY(testing_kit::showAt(&scope, QSize(520, 160)));
            auto* row = scope.findChild<DecisionGroupRow*>();
            QVERIFY(row->isEditorial());
            QCOMPARE(row->labelText(), QStringLiteral("Replies to send · 3 ready"));
        }
        QVERIFY(!DecisionGroupRow({ .group = groupRowGroup(kGroupRowReplies) }).isEditorial());
    }

    void theButtonOpensTheReviewPage()
    {
        for (const bool editorial : { false, true }) {
            QStringList opened;
            DecisionGroupRow row({ .group = groupRowGroup(kGroupRowReplies),
                                   .onOpen = [&](const QString& route) { opened.append(route); },
                                   .editorial = editorial });
            QVERIFY(testing_kit::showAt(&row, QSize(520, 140)));
            QCOMPARE(row.buttonLabel(), QStringLiteral("Review Orlo' work"));
            auto* button = qobject_cast<QAbstractButton*>(row.findChild<QWidget*>(QStringLiteral("decisionGroupButton")));
            QVERIFY(button);
            testing_kit::click(button);
            testing_kit::click(row.findChild<QWidget*>(QStringLiteral("decisionGroupContent")));
            QCOMPARE(opened, (QStringList { "/approvals?token=t1&tokenLabel=Send+all", "/approvals?token=t1&tokenLabel=Send+all" }));

            // Without onOpen neither part reacts.
            DecisionGroupRow quiet({ .group = groupRowGroup(kGroupRowReplies), .editorial = editorial });
            QVERIFY(testing_kit::showAt(&quiet, QSize(520, 140)));
            auto* content = qobject_cast<PressableWidget*>(quiet.findChild<QWidget*>(QStringLiteral("decisionGroupContent")));
            QVERIFY(content && !content->canPress());
            auto* quietButton = quiet.findChild<QWidget*>(QStringLiteral("decisionGroupButton"));
            if (auto* action = qobject_cast<ElegantRowAction*>(quietButton))
                QVERIFY(!action->isEnabledAction());
            else
                QVERIFY(!qobject_cast<PressableWidget*>(quietButton)->canPress());
        }

        DecisionGroupRef withAction = groupRowGroup(kGroupRowReplies);
        withAction.actions = ActionRef::parseList(QJsonDocument::fromJson(R"([{"verb": "send", "label": "Send replies", "target": {"kind": "route", "route": "/x"}}])").array());
        QCOMPARE(DecisionGroupRow({ .group = withAction }).buttonLabel(), QStringLiteral("Send replies"));
    }

    void theButtonMovesUnderNarrowContent_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<bool>("side");
        QTest::newRow("439") << 439 << false << false;
        QTest::newRow("440") << 440 << false << true;
        QTest::newRow("440 stacked") << 440 << true << false;
        QTest::newRow("700") << 700 << false << true;
    }
    void theButtonMovesUnderNarrowContent()
    {
        QFETCH(int, width);
        QFETCH(bool, stacked);
        QFETCH(bool, side);
        DecisionGroupRow row({ .group = groupRowGroup(kGroupRowReplies), .onOpen = [](const QString&) { }, .stacked = stacked });
        QVERIFY(testing_kit::showAt(&row, QSize(width, 120)));
        QTRY_COMPARE(row.isSideBySide(), side);
        auto* button = row.findChild<QWidget*>(QStringLiteral("decisionGroupButton"));
        auto* content = row.findChild<QWidget*>(QStringLiteral("decisionGroupContent"));
        QTRY_VERIFY(button->isVisible());
        const QPoint buttonAt = button->mapTo(&row, QPoint(0, 0));
        const QPoint contentAt = content->mapTo(&row, QPoint(0, 0));
        if (side) {
            QVERIFY(buttonAt.x() > contentAt.x());
        } else {
            QVERIFY(buttonAt.y() >= contentAt.y() + content->height());
            QCOMPARE(buttonAt.x(), 36);
        }
    }

    void glyphChoice_data()
    {
        QTest::addColumn<QString>("key"); // "<none>": absent
        QTest::addColumn<int>("glyph");
        QTest::newRow("absent") << "<none>" << int(CalendarKindGlyph::kDecision);
        QTest::newRow("spaces") << "   " << int(CalendarKindGlyph::kDecision);
        QTest::newRow("event") << "event" << int(CalendarKindGlyph::kEvent);
        QTest::newRow("calendar meeting") << "calendar: meeting " << int(CalendarKindGlyph::kMeeting);
        QTest::newRow("calendar special") << "calendar:SPECIAL" << int(CalendarKindGlyph::kSpecialDay);
        QTest::newRow("calendar religious") << "calendar:RELIGIOUS" << int(CalendarKindGlyph::kDecision);
        QTest::newRow("calendar deadline is an event") << "calendar:DEADLINE" << int(CalendarKindGlyph::kEvent);
        QTest::newRow("action key") << "send" << int(AppIcons::forActionIconKey(QStringLiteral("send")).unicode());
    }
    void glyphChoice()
    {
        QFETCH(QString, key);
        QFETCH(int, glyph);
        const std::optional<QString> given = key == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(key);
        QCOMPARE(int(CalendarKindGlyph::forIconKey(given).unicode()), glyph);
    }

    void calendarGlyphsAndTags()
    {
        const CalendarKindGlyph meeting(true, QStringLiteral("DEADLINE"), std::nullopt, 36);
        QCOMPARE(meeting.glyph().unicode(), CalendarKindGlyph::kMeeting);
        QCOMPARE(meeting.glyphSize(), 17.0);
        const CalendarKindGlyph due(false, QStringLiteral("task_due"), QStringLiteral("SPECIAL"), 40);
        QCOMPARE(due.glyph().unicode(), CalendarKindGlyph::kDeadline);
        QCOMPARE(due.glyphSize(), 18.0);
        QCOMPARE(CalendarKindGlyph(false, QStringLiteral("not a type"), QStringLiteral(" special "), 36).glyph().unicode(),
                 CalendarKindGlyph::kSpecialDay);

        const CalendarPrepTag ready(CalendarPrep { CalendarPrepState::ready, std::nullopt });
        QCOMPARE(ready.text(), QStringLiteral("Brief ready"));
        QVERIFY(!ready.isTappable());
        QVERIFY(!ready.findChild<PressableWidget*>());

        QStringList opened;
        CalendarPrepTag needs(CalendarPrep { CalendarPrepState::needs, QStringLiteral("/meetings/1/prep") },
                              [&](const QString& route) { opened.append(route); });
        QVERIFY(testing_kit::showAt(&needs, QSize(160, 40)));
        QCOMPARE(needs.text(), QStringLiteral("Needs prep"));
        auto* button = needs.findChild<PressableWidget*>();
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), QStringLiteral("Needs prep"));
        testing_kit::click(button);
        QCOMPARE(opened, QStringList { "/meetings/1/prep" });
    }
};

QUENBY_TEST(DecisionGroupRowTest)
#include "decision_group_row_test.moc"
