// The goal wire model: enumeration readers, lenient reading of a blueprint, writing back only what is present,
// the horizon dates' round trip and copyWith.
#include "test_registry.h"

#include "models/goals/goal_spec.h"

#include <QJsonArray>
#include <QTest>

class GoalSpecTest : public QObject {
    Q_OBJECT
private slots:
    void enumerationsReadLeniently()
    {
        QCOMPARE(goalMetricDirectionFromWire(QStringLiteral("LOWER-IS-BETTER")), GoalMetricDirection::lowerIsBetter);
        QCOMPARE(goalMetricDirectionFromWire(QStringLiteral("lower_is_better")), GoalMetricDirection::lowerIsBetter);
        QCOMPARE(goalMetricDirectionFromWire(QStringLiteral("lower")), GoalMetricDirection::higherIsBetter);
        QCOMPARE(goalMetricDirectionFromWire(std::nullopt), GoalMetricDirection::higherIsBetter);
        QCOMPARE(goalHorizonKindFromWire(QStringLiteral("Lifespan-Of-Anchor")), GoalHorizonKind::lifespanOfAnchor);
        QCOMPARE(goalHorizonKindFromWire(QStringLiteral("WINDOW")), GoalHorizonKind::window);
        QCOMPARE(goalHorizonKindFromWire(std::nullopt), GoalHorizonKind::ongoing);
        QCOMPARE(goalTargetKindFromWire(QStringLiteral("Qualitative")), GoalTargetKind::qualitative);
        QCOMPARE(goalTargetKindFromWire(QStringLiteral("fuzzy")), GoalTargetKind::numeric);
    }

    void aMinimalSpecWritesOnlyTheRequiredKeys()
    {
        const GoalSpec blueprint = GoalSpec::fromJson(QJsonObject { { "name", "Grow" }, { "anchorSubjectId", 7 } });
        QCOMPARE(blueprint.anchorSubjectId, QStringLiteral("7"));
        QCOMPARE(blueprint.horizonKind, GoalHorizonKind::ongoing);
        const QJsonObject json = blueprint.toJson();
        QStringList keys = json.keys();
        keys.sort();
        QStringList expected { "name", "anchorSubjectId", "touches", "metricName", "metricDirection", "targetKind", "horizonKind", "derivation" };
        expected.sort();
        QCOMPARE(keys, expected);
        QCOMPARE(json.value("horizonKind").toString(), QStringLiteral("ongoing"));
        QCOMPARE(json.value("metricDirection").toString(), QStringLiteral("higher_is_better"));
        QCOMPARE(json.value("derivation").toObject(), QJsonObject());
    }

    void aFullSpecRoundTrips()
    {
        const QJsonObject derivation { { "source", "sales" } };
        const QJsonObject wire { { "name", "Eggs" }, { "anchorSubjectId", "flock" }, { "touches", QJsonArray { "a", 2 } },
                                 { "parentGoalId", "g0" }, { "metricName", "Eggs per bird" }, { "metricUnit", "eggs" },
                                 { "metricDirection", "lower_is_better" }, { "targetKind", "qualitative" }, { "targetValue", 5000 },
                                 { "targetDescription", "Healthy flock" }, { "horizonKind", "window" },
                                 { "horizonStart", "2025-03-05" }, { "horizonEnd", "2026-12-31T10:00:00Z" },
                                 { "derivationRaw", "raw" }, { "derivation", derivation }, { "updatesGoalId", "g1" } };
        const GoalSpec blueprint = GoalSpec::fromJson(wire);
        QCOMPARE(blueprint.touches, (QStringList { "a", "2" }));
        QVERIFY(blueprint.isUpdate());
        QCOMPARE(blueprint.horizonEnd->timeSpec(), Qt::UTC);
        const QJsonObject json = blueprint.toJson();
        QCOMPARE(json.value("targetValue").toDouble(), 5000.0);
        QVERIFY(json.value("targetValue").isDouble());
        QCOMPARE(json.value("horizonStart").toString(), QStringLiteral("2025-03-05T00:00:00.000"));
        QCOMPARE(json.value("horizonEnd").toString(), QStringLiteral("2026-12-31T10:00:00.000Z"));
        QCOMPARE(json.value("derivation").toObject(), derivation);
        QCOMPARE(GoalSpec::fromJson(json).toJson(), json);
    }

    void mistypedValuesCountAsAbsent()
    {
        const GoalSpec blueprint = GoalSpec::fromJson(QJsonObject { { "name", "N" }, { "metricUnit", 3 }, { "targetValue", "12" },
                                                               { "horizonStart", "not a date" }, { "horizonEnd", 5 },
                                                               { "derivation", "text" }, { "touches", "one" } });
        QVERIFY(!blueprint.metricUnit);
        QVERIFY(!blueprint.targetValue);
        QVERIFY(!blueprint.horizonStart);
        QVERIFY(!blueprint.horizonEnd);
        QVERIFY(!blueprint.derivation);
        QVERIFY(blueprint.touches.isEmpty());
        // An empty unit or description is left out when written.
        GoalSpec blank = blueprint;
        blank.metricUnit = QString();
        blank.targetDescription = QString();
        QVERIFY(!blank.toJson().contains("metricUnit"));
        QVERIFY(!blank.toJson().contains("targetDescription"));
    }

    void copyWithReplacesOnlyWhatIsGiven()
    {
        GoalSpec blueprint;
        blueprint.name = QStringLiteral("Old");
        blueprint.metricUnit = QStringLiteral("kg");
        blueprint.targetValue = 3;
        blueprint.updatesGoalId = QStringLiteral("g1");
        GoalSpec::Changes changes;
        changes.name = QStringLiteral("New");
        changes.horizonKind = GoalHorizonKind::window;
        const GoalSpec copy = blueprint.copyWith(changes);
        QCOMPARE(copy.name, QStringLiteral("New"));
        QCOMPARE(copy.horizonKind, GoalHorizonKind::window);
        QCOMPARE(copy.metricUnit, std::optional<QString>(QStringLiteral("kg")));
        QCOMPARE(copy.targetValue, std::optional<double>(3));
        QCOMPARE(copy.updatesGoalId, blueprint.updatesGoalId);
    }
};

QUENBY_TEST(GoalSpecTest)

#include "goal_spec_test.moc"
