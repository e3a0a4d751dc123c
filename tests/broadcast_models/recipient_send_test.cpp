#include "test_registry.h"

#include "models/pending_action/recipient_send.h"
#include "utils/json_writer.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject sendJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

} // namespace

class RecipientSendTest : public QObject {
    Q_OBJECT

private slots:
    void readsRecipientEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("approved");
        QTest::newRow("named, subject id, message") << "{'subjectId':'s1','id':'x','name':'Ann','message':'Hi','draftText':'D','approved':true}"
                                                    << "s1" << "Ann" << "Hi" << true;
        QTest::newRow("id and subject name, draft text") << "{'id':7,'subjectName':'Bo','draftText':'D','approved':'true'}"
                                                         << "7" << "Bo" << "D" << false;
        QTest::newRow("empty name falls to the subject id") << "{'subjectId':'s9','name':''}" << "s9" << "s9" << "" << false;
        QTest::newRow("nothing to call it by") << "{'channel':'sms'}" << "" << "Recipient" << "" << false;
        QTest::newRow("an id alone is no label") << "{'id':'i3'}" << "i3" << "Recipient" << "" << false;
    }
    void readsRecipientEntries()
    {
        QFETCH(QString, entry);
        const RecipientEntry recipient = RecipientEntry::fromJson(sendJson(entry.toUtf8()));
        QTEST(recipient.key, "key");
        QTEST(recipient.label, "label");
        QTEST(recipient.message, "message");
        QTEST(recipient.approved, "approved");
    }

    void choosesTheRecipientsScreenOnlyWithAMap()
    {
        QVERIFY(recipient_send::showsRecipients(sendJson("{'actionType':'BROADCAST_POST','payload':{'recipients':[3,{'id':'a'}]}}")));
        QCOMPARE(recipient_send::recipientMaps(sendJson("{'payload':{'recipients':[3,{'id':'a'},'b']}}")).size(), 1);
        QVERIFY(!recipient_send::showsRecipients(sendJson("{'payload':{'recipients':['a','b']}}")));
        QVERIFY(!recipient_send::showsRecipients(sendJson("{'payload':{'recipients':{'id':'a'}}}")));
    }

    void wordsCountsAndLabels()
    {
        QCOMPARE(recipient_send::countLine(1, 0), QStringLiteral("1 recipient · 0 already approved"));
        QCOMPARE(recipient_send::countLine(21, 3), QStringLiteral("21 recipients · 3 already approved"));
        QCOMPARE(recipient_send::approveSelectedLabel(0), QStringLiteral("Approve selected"));
        QCOMPARE(recipient_send::approveSelectedLabel(2), QStringLiteral("Approve selected (2)"));
        QCOMPARE(recipient_send::confirmBody(1), QStringLiteral("I'm about to send to 1 recipient. Once approved, it goes out."));
        QCOMPARE(recipient_send::confirmBody(21), QStringLiteral("I'm about to send to 21 recipients. Once approved, it goes out."));
    }

    void formatsTheChannelMix_data()
    {
        QTest::addColumn<QString>("mix");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << "{}" << "";
        QTest::newRow("zero skipped, key order") << "{'whatsapp':18,'sms':4,'email':0}" << "4 SMS · 18 WHATSAPP";
        QTest::newRow("text skipped, real truncated") << "{'sms':'3','whatsapp':2.7}" << "2 WHATSAPP";
        QTest::newRow("negative and null skipped") << "{'sms':-2,'rcs':null}" << "";
    }
    void formatsTheChannelMix()
    {
        QFETCH(QString, mix);
        QTEST(recipient_send::formatChannelMix(sendJson(mix.toUtf8())), "line");
    }

    void readsTheSummaryEnvelope_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("read");
        QTest::newRow("status success") << "{'status':'success','data':{}}" << true;
        QTest::newRow("success true") << "{'success':true,'data':{}}" << true;
        QTest::newRow("error status") << "{'status':'error','data':{}}" << false;
        QTest::newRow("success without data map") << "{'status':'success','data':[1]}" << false;
        QTest::newRow("success as text") << "{'success':'true','data':{}}" << false;
    }
    void readsTheSummaryEnvelope()
    {
        QFETCH(QString, body);
        QTEST(RecipientsSummary::fromBody(sendJson(body.toUtf8())).has_value(), "read");
        QVERIFY(!RecipientsSummary::fromBody(QJsonValue("success")));
    }

    // Asking is judged on the server's count of the list; the screen's count stands in only without one.
    void plansApproveAll_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("hash");
        QTest::newRow("20 on the server goes without a question") << "{'totalCount':20,'recipientsHash':'h'}" << 20 << false << 20 << "h";
        QTest::newRow("21 on the server asks") << "{'totalCount':21,'recipientsHash':'h'}" << 21 << true << 21 << "h";
        QTest::newRow("server count over 20 though 3 are shown") << "{'totalCount':40}" << 3 << true << 40 << "";
        QTest::newRow("server count of 20 though 25 are shown") << "{'totalCount':20.9}" << 25 << false << 20 << "";
        QTest::newRow("no count: the screen's") << "{'totalCount':'30'}" << 21 << true << 21 << "";
        QTest::newRow("one") << "{'totalCount':1}" << 30 << false << 1 << "";
    }
    void plansApproveAll()
    {
        QFETCH(QString, data);
        QFETCH(int, shown);
        const std::optional<RecipientsSummary> summary = RecipientsSummary::fromBody(
            QJsonObject { { "status", "success" }, { "data", sendJson(data.toUtf8()) } });
        QVERIFY(summary);
        const ApproveAllPlan plan = ApproveAllPlan::of(*summary, shown);
        QTEST(plan.ask, "ask");
        QTEST(plan.total, "total");
        QTEST(plan.recipientsHash.value_or(QString()), "hash");
    }

    void writesTheApproveBodies()
    {
        QCOMPARE(recipient_send::approveAllBody(QStringLiteral("h1")).toJson(), QByteArray(R"({"recipientsHash":"h1"})"));
        QCOMPARE(recipient_send::approveAllBody(QString()).toJson(), QByteArray("{}"));
        QCOMPARE(recipient_send::approveAllBody(std::nullopt).toJson(), QByteArray("{}"));
        QCOMPARE(recipient_send::approveSelectedBody({ "s3", "s1" }).toJson(), QByteArray(R"({"recipientIds":["s3","s1"]})"));
    }

    void keepsTheSelectionInTheOrderChosen()
    {
        RecipientSelection selection;
        QVERIFY(!selection.toggle(QString()));
        QVERIFY(!selection.contains(QString()));
        selection.toggle("s3");
        selection.toggle("s1");
        selection.toggle("s2");
        selection.toggle("s1");
        QCOMPARE(selection.keys(), (QStringList { "s3", "s2" }));
        selection.toggle("s1");
        QCOMPARE(selection.keys(), (QStringList { "s3", "s2", "s1" }));
        QVERIFY(selection.contains("s2"));
        selection.clear();
        QVERIFY(selection.isEmpty());
    }
};

QUENBY_TEST(RecipientSendTest)
#include "recipient_send_test.moc"
