#include "test_registry.h"

#include "home_records_fixtures.h"

#include "models/home/widget_preview.h"
#include "models/home_widget.h"

#include <QTest>
#include <QTimeZone>

Q_DECLARE_METATYPE(PreviewTone)
Q_DECLARE_METATYPE(WidgetTileSize)

class HomeWidgetRecordTest : public QObject {
    Q_OBJECT

    static HomeWidget card(const QByteArray& metadata)
    {
        return HomeWidget { .id = "cash_position", .title = "Cash", .metadata = recJson(metadata) };
    }

private slots:
    void aCopyChangesOnlyWhatItIsGiven()
    {
        const QDateTime built(QDate(2026, 3, 4), QTime(9, 15, 30, 250));
        const HomeWidget original { .id = "inbox_queue", .type = WidgetType::alert, .priority = WidgetPriority::high,
            .title = "Inbox", .subtitle = QStringLiteral("3 waiting"), .description = QStringLiteral("Replies"),
            .icon = 0xE0F2, .iconAsset = QStringLiteral("assets/icons/tasks.svg"), .color = QColor(0xFF112233),
            .actionLabel = QStringLiteral("Open"), .actionRoute = QStringLiteral("/inbox"), .isDismissible = false,
            .createdAt = built, .metadata = recJson("{'areaKey': 'messaging'}"), .isFresh = true };

        const HomeWidget stale = original.copyWith({ .isFresh = false });
        QCOMPARE(stale.isFresh, false);
        QCOMPARE(stale.iconAsset, original.iconAsset);
        QCOMPARE(stale.subtitle, original.subtitle);
        QCOMPARE(stale.description, original.description);
        QCOMPARE(stale.metadata, original.metadata);
        QCOMPARE(stale.createdAt, built);
        QCOMPARE(stale.color, original.color);
        QCOMPARE(stale.type, WidgetType::alert);
        QCOMPARE(stale.isDismissible, false);
        // No producer fills these: a copy leaves them empty.
        QCOMPARE(stale.actionLabel, std::nullopt);
        QCOMPARE(stale.actionRoute, std::nullopt);

        const HomeWidget recoloured = original.copyWith({ .color = QColor(0xFF2E9E5B), .metadata = recJson("{'need': {'rank': 1}}") });
        QCOMPARE(recoloured.color, QColor(0xFF2E9E5B));
        QCOMPARE(recoloured.metadata, recJson("{'need': {'rank': 1}}"));
        QCOMPARE(recoloured.isFresh, true);
        QCOMPARE(original.color, QColor(0xFF112233)); // the original is untouched
    }

    void derivedRoutesAndFocus_data()
    {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<bool>("wholeBusiness");
        QTest::addColumn<QString>("drillLayout"); // empty: none
        QTest::addColumn<QString>("destination"); // empty: none
        QTest::newRow("whole business") << QByteArray("{'narrowing': {'state': 'whole_business'}}") << true << "" << "";
        QTest::newRow("state with a trailing blank") << QByteArray("{'narrowing': {'state': 'whole_business '}}") << false << "" << "";
        QTest::newRow("narrowing as a list") << QByteArray("{'narrowing': ['whole_business']}") << false << "" << "";
        QTest::newRow("drill and destination")
            << QByteArray("{'drillTarget': {'layoutId': 'money'}, 'destination': {'route': '/cash'}}") << false << "money" << "/cash";
        QTest::newRow("empty layout id and route") << QByteArray("{'drillTarget': {'layoutId': ''}, 'destination': {'route': ''}}")
                                                   << false << "" << "";
        QTest::newRow("wrong types") << QByteArray("{'drillTarget': 'money', 'destination': {'route': 7}, 'narrowing': 1}")
                                     << false << "" << "";
    }
    void derivedRoutesAndFocus()
    {
        QFETCH(QByteArray, metadata);
        QFETCH(bool, wholeBusiness);
        QFETCH(QString, drillLayout);
        QFETCH(QString, destination);
        const HomeWidget widget = card(metadata);
        QCOMPARE(widget.showsWholeBusiness(), wholeBusiness);
        QCOMPARE(widget.drillLayoutId().value_or(QString()), drillLayout);
        QCOMPARE(widget.destinationRoute().value_or(QString()), destination);
    }

    void aCardWithoutMetadataReadsEmpty()
    {
        const HomeWidget bare { .id = "w", .title = "Title" };
        QVERIFY(!bare.showsWholeBusiness());
        QCOMPARE(bare.drillLayoutId(), std::nullopt);
        QVERIFY(HomeWidgetPreview::previewItems(bare).isEmpty());
        QCOMPARE(HomeWidgetPreview::previewCount(bare), std::nullopt);
        QCOMPARE(HomeWidgetPreview::decisionsTotal(bare), 0);
        QVERIFY(!HomeWidgetPreview::hasRenderableContent(bare));
        QCOMPARE(HomeWidgetPreview::supportedSizes(bare), QList<WidgetTileSize> { WidgetTileSize::small });
        QCOMPARE(HomeWidgetPreview::emptyLine(bare, QDateTime::currentDateTimeUtc()), std::nullopt);
    }

    void enumerationsReadByExactName_data()
    {
        QTest::addColumn<QString>("name"); // "<none>" for no name
        QTest::addColumn<PreviewTone>("tone");
        QTest::addColumn<WidgetTileSize>("size");
        QTest::newRow("critical") << "critical" << PreviewTone::critical << WidgetTileSize::small;
        QTest::newRow("capitalised tone") << "Critical" << PreviewTone::neutral << WidgetTileSize::small;
        QTest::newRow("large") << "large" << PreviewTone::neutral << WidgetTileSize::large;
        QTest::newRow("medium") << "medium" << PreviewTone::neutral << WidgetTileSize::medium;
        QTest::newRow("info") << "info" << PreviewTone::info << WidgetTileSize::small;
        QTest::newRow("not a name") << "huge" << PreviewTone::neutral << WidgetTileSize::small;
        QTest::newRow("none") << "<none>" << PreviewTone::neutral << WidgetTileSize::small;
    }
    void enumerationsReadByExactName()
    {
        QFETCH(QString, name);
        QFETCH(PreviewTone, tone);
        QFETCH(WidgetTileSize, size);
        const std::optional<QString> given = name == u"<none>" ? std::nullopt : std::optional(name);
        QCOMPARE(previewToneFromName(given), tone);
        QCOMPARE(widgetTileSizeFromName(given), size);
    }

    void writesItsFixedForm()
    {
        const HomeWidget widget { .id = "overdue", .type = WidgetType::alert, .priority = WidgetPriority::low,
            .title = "Overdue", .icon = 0xE1A0, .iconAsset = QStringLiteral("assets/icons/x.svg"),
            .color = QColor(0xFF201C16), .createdAt = QDateTime(QDate(2026, 1, 3), QTime(8, 5, 9, 7)),
            .metadata = recJson("{'count': 2}"), .isFresh = false };
        QCOMPARE(widget.toJson().toJson(),
            recBytes("{'id':'overdue','type':'alert','priority':'low','title':'Overdue','subtitle':null,'description':null,"
                     "'icon':57760,'color':4280294422,'actionLabel':null,'actionRoute':null,'action':null,"
                     "'isDismissible':true,'createdAt':'2026-01-03T08:05:09.007','dismissedAt':null,'metadata':{'count':2},"
                     "'isFresh':false}"));
        const HomeWidget bare { .id = "b", .createdAt = QDateTime(QDate(2026, 1, 3), QTime(8, 0)) };
        QVERIFY(bare.toJson().toJson().contains(recBytes("'metadata':null")));
    }
};

QUENBY_TEST(HomeWidgetRecordTest)

#include "home_widget_record_test.moc"
