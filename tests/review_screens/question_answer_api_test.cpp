#include "test_registry.h"

#include "api_session_fixture.h"
#include "services/questions/question_answer_api.h"

#include <QJsonDocument>
#include <QTest>

class QuestionAnswerApiTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fx_.emplace(); }
    void cleanup() { fx_.reset(); }

    void pathOnlyForMemoryConflicts()
    {
        QCOMPARE(QuestionAnswerApi::pathFor("memory_conflict", "mc/1"), QStringLiteral("/memory/conflicts/mc%2F1/answer"));
        QVERIFY(!QuestionAnswerApi::pathFor("DEEP_DIVE_REQUEST", "x"));
    }

    void successReadsItsFlags()
    {
        fx_->service.route("POST", "/memory/conflicts/:id/answer", [](const StandInRequest& request, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "message", "Kept the newer note" }, { "stale", request.json()["answer"] == "older" },
                { "status", "open" } });
        });
        QuestionAnswerResult result = fx_->run(QuestionAnswerApi::answer("/memory/conflicts/m1/answer", { { "answer", "newer" } }));
        QVERIFY(result.succeeded && !result.stale && result.stillOpen);
        QCOMPARE(result.message, QStringLiteral("Kept the newer note"));
        QCOMPARE(fx_->service.lastRequest("POST", "/memory/conflicts/m1/answer")->json(), (QJsonObject { { "answer", "newer" } }));
        result = fx_->run(QuestionAnswerApi::answer("/memory/conflicts/m1/answer", { { "answer", "older" } }));
        QVERIFY(result.succeeded && result.stale);

        fx_->service.route("POST", "/memory/conflicts/:id/answer", [](const StandInRequest&, StandInReply& reply) { reply.sendJson(QJsonObject {}); });
        result = fx_->run(QuestionAnswerApi::answer("/memory/conflicts/m1/answer", { { "answer", "both" } }));
        QVERIFY(result.succeeded && !result.stillOpen);
        QCOMPARE(result.message, QStringLiteral("Done"));
    }

    void refusalsReadTheirReasonWithoutAToast_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("flag");
        QTest::newRow("closed") << "already_closed" << " Already settled " << "Already settled" << "gone";
        QTest::newRow("not found") << "not_found" << "" << QString::fromUtf16(QuestionAnswerApi::kDefaultFailure) << "gone";
        QTest::newRow("cell changed") << "cell_changed" << "Changed" << "Changed" << "cellChanged";
        QTest::newRow("not allowed") << "not_allowed" << "Not yours" << "Not yours" << "notAllowed";
        QTest::newRow("other") << "boom" << "   " << QString::fromUtf16(QuestionAnswerApi::kDefaultFailure) << "";
    }
    void refusalsReadTheirReasonWithoutAToast()
    {
        QFETCH(QString, reason);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QString, flag);
        fx_->service.route("POST", "/memory/conflicts/:id/answer", [=](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "message", message }, { "reason", reason } }, 409);
        });
        const QuestionAnswerResult result = fx_->run(QuestionAnswerApi::answer("/memory/conflicts/m1/answer", { { "answer", "newer" } }));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.message, shown);
        QCOMPARE(result.gone, flag == "gone");
        QCOMPARE(result.cellChanged, flag == "cellChanged");
        QCOMPARE(result.notAllowed, flag == "notAllowed");
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void transportFailureGivesTheDefault()
    {
        fx_->service.route("POST", "/memory/conflicts/:id/answer", [](const StandInRequest&, StandInReply& reply) { reply.dropConnection(); });
        const QuestionAnswerResult result = fx_->run(QuestionAnswerApi::answer("/memory/conflicts/m1/answer", { { "answer", "newer" } }));
        QVERIFY(!result.succeeded && !result.gone);
        QCOMPARE(result.message, QString::fromUtf16(QuestionAnswerApi::kDefaultFailure));
        QVERIFY(fx_->sink.notices.isEmpty());
    }

private:
    std::optional<ApiSessionFixture> fx_;
};

QUENBY_TEST(QuestionAnswerApiTest)
#include "question_answer_api_test.moc"
