#include "test_registry.h"

#include "api_session_fixture.h"
#include "services/questions/question_answer_api.h"

#include <QJsonDocument>
#include <QTest>

namespace {

const QString kConflictPath = QStringLiteral("/memory/conflicts/m1/answer");

QString defaultFailure()
{
    return QString::fromUtf16(QuestionAnswerApi::kDefaultFailure);
}

} // namespace

class QuestionAnswerApiTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fx_.emplace(); }
    void cleanup() { fx_.reset(); }

    void pathOnlyForMemoryConflictsWithTheIdOneSegment()
    {
        QCOMPARE(QuestionAnswerApi::pathFor("memory_conflict", "mc/1"), QStringLiteral("/memory/conflicts/mc%2F1/answer"));
        QCOMPARE(QuestionAnswerApi::pathFor("MEMORY_CONFLICT", ".."), QStringLiteral("/memory/conflicts/%252E%252E/answer"));
        QVERIFY(!QuestionAnswerApi::pathFor("DEEP_DIVE_REQUEST", "x"));
        QVERIFY(!QuestionAnswerApi::pathFor("MEMORY_CONFLICT", "  "));
    }

    void acceptedAnswersReadTheirFlags_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("plain answer with its flags") << QByteArray(R"({"message":"Kept the newer note","stale":true,"status":"open"})")
                                                    << "Kept the newer note" << true << true;
        QTest::newRow("no message reads Done") << QByteArray("{}") << "Done" << false << false;
        QTest::newRow("stale only when exactly true") << QByteArray(R"({"stale":"true"})") << "Done" << false << false;
        QTest::newRow("success envelope reads its data") << QByteArray(R"({"status":"success","data":{"message":"Noted","status":"open"}})")
                                                        << "Noted" << false << true;
        QTest::newRow("success envelope without data") << QByteArray(R"({"status":"success"})") << "Done" << false << false;
        QTest::newRow("a body that is no map") << QByteArray("[1,2]") << "Done" << false << false;
    }
    void acceptedAnswersReadTheirFlags()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(bool, stale);
        QFETCH(bool, stillOpen);
        fx_->service.route("POST", "/memory/conflicts/:id/answer", [reply](const StandInRequest&, StandInReply& out) {
            out.send(200, reply, "application/json");
        });
        const QuestionAnswerResult result = fx_->run(QuestionAnswerApi::answer(kConflictPath, { { "answer", "newer" }, { "withId", "d2" } }));
        QVERIFY(result.ok);
        QCOMPARE(result.message, message);
        QCOMPARE(result.stale, stale);
        QCOMPARE(result.stillOpen, stillOpen);
        QVERIFY(!result.gone && !result.cellChanged && !result.notAllowed);
        QCOMPARE(fx_->service.lastRequest("POST", kConflictPath)->json(), (QJsonObject { { "answer", "newer" }, { "withId", "d2" } }));
    }

    // Refusals come as an HTTP error, or as a 2xx whose envelope is not a success; either way the
    // operator reads the server's words or the default sentence, and no global toast is shown.
    void refusalsReadTheirReasonWithoutAToast_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("flag");
        QTest::newRow("closed, trimmed message") << 409 << "already_closed" << " Already settled " << "Already settled" << "gone";
        QTest::newRow("closed without a message") << 409 << "already_closed" << "" << defaultFailure() << "gone";
        QTest::newRow("contact gone") << 410 << "contact_gone" << "They left" << "They left" << "gone";
        QTest::newRow("not found") << 404 << "not_found" << "" << defaultFailure() << "gone";
        QTest::newRow("cell changed") << 409 << "cell_changed" << "Changed" << "Changed" << "cellChanged";
        QTest::newRow("not allowed") << 403 << "not_allowed" << "Not yours" << "Not yours" << "notAllowed";
        QTest::newRow("blank message") << 500 << "boom" << "   " << defaultFailure() << "";
        QTest::newRow("error envelope in a 200") << 200 << "already_closed" << "Someone answered first" << "Someone answered first" << "gone";
        QTest::newRow("error envelope in a 200, no words") << 200 << "" << "" << defaultFailure() << "";
    }
    void refusalsReadTheirReasonWithoutAToast()
    {
        QFETCH(int, status);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QString, flag);
        fx_->service.route("POST", "/memory/conflicts/:id/answer", [=](const StandInRequest&, StandInReply& reply) {
            reply.sendError(status, message, { { "reason", reason } });
        });
        const QuestionAnswerResult result = fx_->run(QuestionAnswerApi::answer(kConflictPath, { { "answer", "newer" } }));
        QVERIFY(!result.ok);
        QVERIFY(!result.stale && !result.stillOpen);
        QCOMPARE(result.message, shown);
        QCOMPARE(result.gone, flag == "gone");
        QCOMPARE(result.cellChanged, flag == "cellChanged");
        QCOMPARE(result.notAllowed, flag == "notAllowed");
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void failuresWithoutAReadableAnswerGiveTheDefault()
    {
        fx_->service.route("POST", "/memory/conflicts/:id/answer", [](const StandInRequest&, StandInReply& reply) { reply.dropConnection(); });
        QuestionAnswerResult result = fx_->run(QuestionAnswerApi::answer(kConflictPath, { { "answer", "newer" } }));
        QVERIFY(!result.ok && !result.gone);
        QCOMPARE(result.message, defaultFailure());

        fx_->service.route("POST", "/memory/conflicts/:id/answer", [](const StandInRequest&, StandInReply& reply) {
            reply.send(502, "Bad gateway", "text/plain");
        });
        result = fx_->run(QuestionAnswerApi::answer(kConflictPath, { { "answer", "newer" } }));
        QVERIFY(!result.ok && !result.gone && !result.cellChanged && !result.notAllowed);
        QCOMPARE(result.message, defaultFailure());
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    // Answer paths come from the server's data: only a rooted service path is posted to.
    void foreignAnswerPathsAreRefusedWithoutARequest_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("posted");
        QTest::newRow("rooted path") << "/decisions/d1/questions/q1/answer" << true;
        QTest::newRow("another host") << "https://elsewhere.example/answer" << false;
        QTest::newRow("scheme-relative host") << "//elsewhere.example/answer" << false;
        QTest::newRow("not rooted") << "memory/conflicts/m1/answer" << false;
        QTest::newRow("dot segment") << "/memory/conflicts/../../auth/logout" << false;
        QTest::newRow("encoded dot segment") << "/memory/conflicts/%2E%2E/answer" << false;
        QTest::newRow("backslash") << "/\\elsewhere.example/answer" << false;
        QTest::newRow("white space") << "/memory/conflicts/m 1/answer" << false;
        QTest::newRow("empty") << "" << false;
    }
    void foreignAnswerPathsAreRefusedWithoutARequest()
    {
        QFETCH(QString, path);
        QFETCH(bool, posted);
        QCOMPARE(QuestionAnswerApi::isAnswerPath(path), posted);
        if (posted)
            return;
        const QuestionAnswerResult result = fx_->run(QuestionAnswerApi::answer(path, { { "answer", "newer" } }));
        QVERIFY(!result.ok);
        QCOMPARE(result.message, defaultFailure());
        QVERIFY(fx_->service.requests().isEmpty());
    }

private:
    std::optional<ApiSessionFixture> fx_;
};

QUENBY_TEST(QuestionAnswerApiTest)
#include "question_answer_api_test.moc"
