#include "test_registry.h"

#include "shared_models_fixtures.h"

#include "models/pagination.h"
#include "models/wire_enums.h"

#include <QTest>

namespace {

struct PagingRow {
    QString id;
    static std::optional<PagingRow> parse(const QJsonValue& v)
    {
        if (!v.isObject())
            return std::nullopt;
        return PagingRow { v.toObject().value(QLatin1StringView("id")).toString() };
    }
};

std::optional<PaginatedResponse<PagingRow>> pagingRead(const QByteArray& body)
{
    return PaginatedResponse<PagingRow>::fromJson(PaginatedResponse<PagingRow>::extractData(smJsonValue(body)),
                                                  &PagingRow::parse);
}

} // namespace

class PagingContractTest : public QObject {
    Q_OBJECT
private slots:
    void answerShapesBecomeOnePage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("items");
        QTest::addColumn<QByteArray>("meta"); // PaginationMeta::toJson

        QTest::newRow("envelope, flat list without page: next page by limit x page < total")
            << QByteArray("{'status': 'success', 'data': {'items': [{'id': 'a'}, {'id': 'b'}], 'total': 45, 'limit': 20}}") << 2
            << QByteArray("{'page':1,'limit':20,'total':45,'totalPages':3,'hasNext':true,'hasPrevious':false}");
        QTest::newRow("flat list on page 3 has no next page")
            << QByteArray("{'data': {'items': [{'id': 'a'}], 'total': 45, 'limit': 20, 'page': 3}}") << 1
            << QByteArray("{'page':3,'limit':20,'total':45,'totalPages':3,'hasNext':false,'hasPrevious':true}");
        QTest::newRow("flat list with limit 0 never has a next page")
            << QByteArray("{'items': [{'id': 'a'}], 'total': 45, 'limit': 0}") << 1
            << QByteArray("{'page':1,'limit':0,'total':45,'totalPages':0,'hasNext':false,'hasPrevious':false}");
        QTest::newRow("flat list with negative limit never has a next page")
            << QByteArray("{'items': [], 'total': 3, 'limit': -5}") << 0
            << QByteArray("{'page':1,'limit':-5,'total':3,'totalPages':0,'hasNext':false,'hasPrevious':false}");
        QTest::newRow("flat list without total or limit counts its items")
            << QByteArray("{'items': [{'id': 'a'}, {'id': 'b'}, {'id': 'c'}]}") << 3
            << QByteArray("{'page':1,'limit':20,'total':3,'totalPages':1,'hasNext':false,'hasPrevious':false}");
        QTest::newRow("flat list with numeric-text limit: no further page is guessed")
            << QByteArray("{'items': [], 'total': 45, 'limit': '20'}") << 0
            << QByteArray("{'page':1,'limit':20,'total':45,'totalPages':0,'hasNext':false,'hasPrevious':false}");
        QTest::newRow("flat list: hasMore wins over hasNext and over the computation")
            << QByteArray("{'items': [], 'total': 100, 'limit': 10, 'hasMore': false, 'hasNext': true}") << 0
            << QByteArray("{'page':1,'limit':10,'total':100,'totalPages':10,'hasNext':false,'hasPrevious':false}");
        QTest::newRow("block kept as sent: numeric text limit, hasPrevious from page")
            << QByteArray("{'data': {'items': [{'id': 'a'}], 'pagination': {'page': 2, 'limit': '25', 'total': 30, 'totalPages': 2}}}") << 1
            << QByteArray("{'page':2,'limit':25,'total':30,'totalPages':2,'hasNext':false,'hasPrevious':true}");
        QTest::newRow("block: hasMore wins over hasNext, sent hasPrevious kept")
            << QByteArray("{'items': [], 'pagination': {'page': 2, 'hasMore': true, 'hasNext': false, 'hasPrevious': false}}") << 0
            << QByteArray("{'page':2,'limit':0,'total':0,'totalPages':0,'hasNext':true,'hasPrevious':false}");
        QTest::newRow("block without limit gives limit 0, not 20")
            << QByteArray("{'items': [], 'pagination': {'page': 1, 'total': 0}}") << 0
            << QByteArray("{'page':1,'limit':0,'total':0,'totalPages':0,'hasNext':false,'hasPrevious':false}");
        QTest::newRow("block with unparsable limit text gives 0")
            << QByteArray("{'items': [], 'pagination': {'limit': '2x'}}") << 0
            << QByteArray("{'page':1,'limit':0,'total':0,'totalPages':0,'hasNext':false,'hasPrevious':false}");
        QTest::newRow("bare list body is an empty page, not a page of its items")
            << QByteArray("[{'id': 'a'}, {'id': 'b'}]") << 0
            << QByteArray("{'page':1,'limit':0,'total':0,'totalPages':0,'hasNext':false,'hasPrevious':false}");
        QTest::newRow("text body is an empty page")
            << QByteArray("'oops'") << 0
            << QByteArray("{'page':1,'limit':0,'total':0,'totalPages':0,'hasNext':false,'hasPrevious':false}");
        QTest::newRow("object without items: fromJson defaults")
            << QByteArray("{'status': 'success', 'data': {'something': 1}}") << 0
            << QByteArray("{'page':1,'limit':20,'total':0,'totalPages':1,'hasNext':false,'hasPrevious':false}");
    }
    void answerShapesBecomeOnePage()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, items);
        QFETCH(QByteArray, meta);
        const std::optional<PaginatedResponse<PagingRow>> page = pagingRead(body);
        QVERIFY(page);
        QCOMPARE(page->items.size(), items);
        QCOMPARE(page->pagination.toJson().toJson(), meta.replace('\'', '"'));
    }

    void itemsKeepOrderAndMetadataIsCarried()
    {
        const auto read = PaginatedResponse<PagingRow>::fromJson(
            smJson("{'items': [{'id': 'b'}, {'id': 'a'}], 'metadata': {'statusCounts': {'open': 2}}}"), &PagingRow::parse);
        QVERIFY(read);
        const PaginatedResponse<PagingRow>& page = *read;
        QCOMPARE(page.items.at(0).id, QStringLiteral("b"));
        QCOMPARE(page.items.at(1).id, QStringLiteral("a"));
        QCOMPARE(page.pagination, *PaginationMeta::fromJson(smJson("{'page': 1, 'limit': 20, 'total': 2, 'totalPages': 1}")));
        QVERIFY(page.metadata && page.metadata->contains(QStringLiteral("statusCounts")));
        QVERIFY(page.isNotEmpty());
        QCOMPARE(page.toString(QStringLiteral("Row")),
                 QStringLiteral("PaginatedResponse<Row>(items: 2, pagination: PaginationMeta(page: 1/1, items: 2, hasNext: false))"));
    }

    void wrongTypesFailThePage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("items not a list") << QByteArray("{'items': {'id': 'a'}, 'pagination': {}}");
        QTest::newRow("pagination a list") << QByteArray("{'pagination': [1]}");
        QTest::newRow("metadata a text") << QByteArray("{'items': [], 'pagination': {}, 'metadata': 'x'}");
        QTest::newRow("page as text in a block") << QByteArray("{'items': [], 'pagination': {'page': '2'}}");
        QTest::newRow("fractional total") << QByteArray("{'items': [], 'pagination': {'total': 2.5}}");
        QTest::newRow("flag as text") << QByteArray("{'items': [], 'pagination': {'hasNext': 'true'}}");
        QTest::newRow("flat list with total as text") << QByteArray("{'items': [], 'total': '20'}");
        QTest::newRow("flat list with hasMore as text") << QByteArray("{'items': [], 'hasMore': 'yes'}");
        QTest::newRow("flat list with totalPages as text") << QByteArray("{'items': [], 'totalPages': 'many'}");
        QTest::newRow("an item that does not parse") << QByteArray("{'items': [{'id': 'a'}, 3]}");
    }
    void wrongTypesFailThePage()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!pagingRead(body));
    }

    void paramsAndTextForms()
    {
        const PaginationParams params { 2, 25 };
        const QMap<QString, QString> query = params.toQueryParams();
        QCOMPARE(query.value(QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(query.value(QStringLiteral("limit")), QStringLiteral("25"));
        QCOMPARE(query.size(), 2);
        QCOMPARE(params.toString(), QStringLiteral("PaginationParams(page: 2, limit: 25)"));
        const auto empty = PaginatedResponse<PagingRow>::emptyFor(params);
        QVERIFY(empty.isEmpty());
        QCOMPARE(empty.pagination.toJson().toJson(),
                 QByteArray("{\"page\":2,\"limit\":25,\"total\":0,\"totalPages\":0,\"hasNext\":false,\"hasPrevious\":false}"));
    }

    void wireEnumsAreExactNames()
    {
        QCOMPARE(fromWire<Status>(QStringLiteral("ACTIVE")), Status::ACTIVE);
        QCOMPARE(fromWire<Status>(QStringLiteral("active")), std::nullopt);
        QCOMPARE(fromWire<ConversationSource>(QStringLiteral("NEW_PODCAST")), std::nullopt);
        QCOMPARE(toWire(ConversationSource::NEW_EVENT), QStringLiteral("NEW_EVENT"));
        // Every value reads back from its own wire text.
        for (int i = 0; i <= int(ContentProcessingStatus::PROCESSING_FAILED); ++i)
            QCOMPARE(fromWire<ContentProcessingStatus>(toWire(ContentProcessingStatus(i))), ContentProcessingStatus(i));
        for (int i = 0; i <= int(Status::FAILED); ++i)
            QCOMPARE(fromWire<Status>(toWire(Status(i))), Status(i));
        QCOMPARE(fromWire<MessageType>(QStringLiteral("LOCATION")), MessageType::LOCATION);
        QCOMPARE(fromWire<ContentType>(QStringLiteral("LINK")), ContentType::LINK);
        QCOMPARE(fromWire<MessageDirection>(QStringLiteral("OUTBOUND")), MessageDirection::OUTBOUND);
    }

    void notificationTypeSpellings_data()
    {
        QTest::addColumn<QVariant>("text"); // invalid QVariant: no text
        QTest::addColumn<int>("type");
        QTest::newRow("dm in lower case") << QVariant(QStringLiteral("dm")) << int(NotificationType::INCOMING_DM);
        QTest::newRow("digest ready in mixed case") << QVariant(QStringLiteral("Digest_Ready")) << int(NotificationType::CONTENT_READY);
        QTest::newRow("pending-approval with a hyphen") << QVariant(QStringLiteral("pending-approval")) << int(NotificationType::PENDING_APPROVAL);
        QTest::newRow("gmail alert is its own kind") << QVariant(QStringLiteral("GMAIL_ALERT")) << int(NotificationType::GMAIL_ALERT);
        QTest::newRow("unknown _ALERT is a connected-system alert") << QVariant(QStringLiteral("stripe_alert")) << int(NotificationType::CONNECTED_SYSTEM_ALERT);
        QTest::newRow("bare ALERT is an account notice") << QVariant(QStringLiteral("ALERT")) << int(NotificationType::ACCOUNT);
        QTest::newRow("empty text") << QVariant(QString()) << int(NotificationType::ACCOUNT);
        QTest::newRow("no text") << QVariant() << int(NotificationType::ACCOUNT);
        QTest::newRow("special day reminder") << QVariant(QStringLiteral("contact_special_day_reminder")) << int(NotificationType::CONTACT_SPECIAL_DAY);
        QTest::newRow("betting odds") << QVariant(QStringLiteral("BETTING_ODDS_ALERT")) << int(NotificationType::BETTING_ODDS_ALERT);
    }
    void notificationTypeSpellings()
    {
        QFETCH(QVariant, text);
        QFETCH(int, type);
        const std::optional<QString> given = text.isValid() ? std::optional(text.toString()) : std::nullopt;
        QCOMPARE(int(notificationTypeFromString(given)), type);
    }
};

QUENBY_TEST(PagingContractTest)
#include "paging_contract_test.moc"
