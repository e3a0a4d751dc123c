#include "controller_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"

#include "services/artifact_panel/markdown_buffer.h"

namespace {

// The stand-in's document routes for one document: the file, its write lease (tokens "t1", "t2", ...) and
// its content, which checks the guard headers and answers the next hash ("h1", "h2", ...).
struct LeaseDocument {
    QString id;
    int leases = 0;
    int saves = 0;
    bool leaseLocked = false;
    bool leaseBroken = false;
    bool staleSave = false;
    bool saveWithoutHash = false;
    QString currentHash = QStringLiteral("h0");

    void serve(StandInService& service)
    {
        service.route("GET", QStringLiteral("/files/%1.md").arg(id), [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, "# draft");
        });
        service.route("POST", QStringLiteral("/documents/%1/write-lease").arg(id), [this](const StandInRequest&, StandInReply& reply) {
            if (leaseLocked)
                return reply.sendError(409, QStringLiteral("Dana is editing this document."));
            if (leaseBroken)
                return reply.dropConnection();
            ++leases;
            reply.sendData(QJsonObject { { "leaseToken", QStringLiteral("t%1").arg(leases) }, { "expiresAt", "2030-01-01T00:00:00Z" } });
        });
        service.route("DELETE", QStringLiteral("/documents/%1/write-lease").arg(id), [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {});
        });
        service.route("PUT", QStringLiteral("/documents/%1/content").arg(id), [this](const StandInRequest& request, StandInReply& reply) {
            if (staleSave || QString::fromUtf8(request.header("x-expected-hash")) != currentHash)
                return reply.sendError(409, QStringLiteral("stale"));
            ++saves;
            if (saveWithoutHash)
                return reply.sendData(QJsonObject {});
            currentHash = QStringLiteral("h%1").arg(saves);
            reply.sendData(QJsonObject { { "contentHash", currentHash } });
        });
    }

    BoundArtifact binding(const QString& base) const
    {
        BoundArtifact artifact;
        artifact.artifactId = id;
        artifact.kind = QStringLiteral("markdown");
        artifact.fileName = id + QStringLiteral(".md");
        artifact.role = BoundArtifactRole::created;
        artifact.downloadUrl = base + QStringLiteral("/files/%1.md").arg(id);
        artifact.fingerprint = QStringLiteral("h0");
        return artifact;
    }
};

} // namespace

class ArtifactControllerLeaseTest : public QObject {
    Q_OBJECT
private slots:
    void theLeaseIsTakenOnOpenRenewedAndReleasedWithTheLastToken()
    {
        ControllerFixture f;
        LeaseDocument doc { QStringLiteral("d1") };
        doc.serve(f.fx.service);
        f.finish(f.c().openFromBoundArtifact(doc.binding(f.url(QString())), QStringLiteral("c1")));
        QCOMPARE(sourceSaveUrl(f.c().current()->source), QStringLiteral("/documents/d1/content"));
        QTRY_VERIFY(f.c().editSession() && f.c().editSession()->ready);
        QCOMPARE(f.c().editSession()->leaseToken, QStringLiteral("t1"));
        QVERIFY(f.c().leaseRenewalScheduled());

        testing_kit::AnswerWatch renewal(QStringLiteral("/documents/d1/write-lease"));
        f.fx.clock.advance(ArtifactPanelController::kLeaseRenewalMs - 1);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(doc.leases, 1);
        f.fx.clock.advance(1);
        QVERIFY(renewal.wait());
        QCOMPARE(doc.leases, 2);
        QCOMPARE(f.c().editSession()->leaseToken, QStringLiteral("t2"));

        f.c().close();
        QVERIFY(!f.c().leaseRenewalScheduled());
        QVERIFY(f.fx.service.waitForRequest("DELETE", "/documents/d1/write-lease"));
        QCOMPARE(f.fx.service.lastRequest("DELETE", "/documents/d1/write-lease")->header("x-lease-token"), QByteArray("t2"));
    }

    void aLeaseHeldElsewhereLocksTheDocumentWithoutTimerOrSave()
    {
        ControllerFixture f;
        LeaseDocument doc { QStringLiteral("d2") };
        doc.leaseLocked = true;
        doc.serve(f.fx.service);
        f.finish(f.c().openFromBoundArtifact(doc.binding(f.url(QString())), QStringLiteral("c1")));
        QTRY_VERIFY(f.c().editSession() && f.c().editSession()->ready);
        QCOMPARE(f.c().editSession()->lockMessage, QStringLiteral("Dana is editing this document."));
        QVERIFY(!f.c().editSession()->leaseToken);
        QVERIFY(!f.c().leaseRenewalScheduled());
        QVERIFY(f.c().current()); // the document stays open

        dynamic_cast<MarkdownBuffer*>(f.c().current()->artifact.get())->setText(QStringLiteral("# mine"));
        auto save = f.finish(f.c().saveToSource());
        QVERIFY(save->failure);
        QCOMPARE(controllerFailureText(save->failure), QStringLiteral("Dana is editing this document."));
        QVERIFY(!f.c().isSaving());

        f.c().close();
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(f.fx.service.requestsTo("PUT", "/documents/d2/content").isEmpty());
        QVERIFY(f.fx.service.requestsTo("DELETE", "/documents/d2/write-lease").isEmpty());
    }

    void aFailedRenewalIsRetriedAfterTwoMinutesKeepingTheOldToken()
    {
        ControllerFixture f;
        LeaseDocument doc { QStringLiteral("d3") };
        doc.serve(f.fx.service);
        f.finish(f.c().openFromBoundArtifact(doc.binding(f.url(QString())), QStringLiteral("c1")));
        QTRY_COMPARE(f.c().editSession()->leaseToken, QStringLiteral("t1"));

        doc.leaseBroken = true;
        testing_kit::AnswerWatch attempts(QStringLiteral("/documents/d3/write-lease"));
        f.fx.clock.advance(ArtifactPanelController::kLeaseRenewalMs);
        QTRY_VERIFY(f.c().leaseRetryScheduled());
        QCOMPARE(f.c().editSession()->leaseToken, QStringLiteral("t1"));
        QVERIFY(f.c().leaseRenewalScheduled());

        doc.leaseBroken = false;
        f.fx.clock.advance(ArtifactPanelController::kLeaseRetryMs);
        QTRY_COMPARE(f.c().editSession()->leaseToken, QStringLiteral("t2"));
        QVERIFY(!f.c().editSession()->lockMessage);
    }

    void savesCarryTheGuardHeadersAndReuseTheNewHash()
    {
        ControllerFixture f;
        LeaseDocument doc { QStringLiteral("d4") };
        doc.serve(f.fx.service);
        f.finish(f.c().openFromBoundArtifact(doc.binding(f.url(QString())), QStringLiteral("c1")));
        QTRY_VERIFY(f.c().editSession() && f.c().editSession()->leaseToken);
        auto* buffer = dynamic_cast<MarkdownBuffer*>(f.c().current()->artifact.get());

        buffer->setText(QStringLiteral("# one"));
        QVERIFY(buffer->isDirty());
        auto first = f.finish(f.c().saveToSource());
        QVERIFY2(!first->failure, qPrintable(controllerFailureText(first->failure)));
        auto put = f.fx.service.lastRequest("PUT", "/documents/d4/content");
        QCOMPARE(put->header("x-lease-token"), QByteArray("t1"));
        QCOMPARE(put->header("x-expected-hash"), QByteArray("h0"));
        QCOMPARE(put->body, QByteArray("# one"));
        QVERIFY(!buffer->isDirty());
        QCOMPARE(f.c().editSession()->contentHash, QStringLiteral("h1"));

        // An answer without a hash keeps the last one for the next save.
        doc.saveWithoutHash = true;
        buffer->setText(QStringLiteral("# two"));
        QVERIFY(!f.finish(f.c().saveToSource())->failure);
        QCOMPARE(f.fx.service.lastRequest("PUT", "/documents/d4/content")->header("x-expected-hash"), QByteArray("h1"));
        QCOMPARE(f.c().editSession()->contentHash, QStringLiteral("h1"));

        // Someone else saved meanwhile: a stale refusal, the buffer stays dirty, the hash stays.
        doc.staleSave = true;
        buffer->setText(QStringLiteral("# three"));
        auto stale = f.finish(f.c().saveToSource());
        QVERIFY(stale->failure);
        bool typed = false;
        try {
            std::rethrow_exception(stale->failure);
        } catch (const StaleDocumentException&) {
            typed = true;
        } catch (...) {
        }
        QVERIFY(typed);
        QVERIFY(buffer->isDirty());
        QVERIFY(f.c().error());
        QVERIFY(!f.c().isSaving());
        QCOMPARE(f.c().editSession()->contentHash, QStringLiteral("h1"));
    }

    void aDocumentWithoutSaveDestinationCannotBeSavedInPlace()
    {
        ControllerFixture f;
        LeaseDocument doc { QStringLiteral("d5") };
        doc.serve(f.fx.service);
        BoundArtifact referenced = doc.binding(f.url(QString()));
        referenced.role = BoundArtifactRole::referenced;
        f.finish(f.c().openFromBoundArtifact(referenced, QStringLiteral("c1")));
        QVERIFY(!f.c().editSession());
        auto save = f.finish(f.c().saveToSource());
        QCOMPARE(controllerFailureText(save->failure), QStringLiteral("No save destination. Use Save as… (exportAs) instead."));
        QVERIFY(!f.c().isSaving());
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(f.fx.service.requestsTo("POST", "/documents/d5/write-lease").isEmpty());
    }

    void discardingRebuildsTheBufferFromItsOriginalBytes()
    {
        ControllerFixture f;
        LeaseDocument doc { QStringLiteral("d6") };
        doc.serve(f.fx.service);
        f.finish(f.c().openFromBoundArtifact(doc.binding(f.url(QString())), QStringLiteral("c1")));
        QTRY_VERIFY(f.c().editSession() && f.c().editSession()->leaseToken);
        const QString id = f.c().current()->id;
        auto old = f.c().current()->artifact;
        dynamic_cast<MarkdownBuffer*>(old.get())->setText(QStringLiteral("# changed"));

        f.finish(f.c().discardChanges());
        auto* fresh = dynamic_cast<MarkdownBuffer*>(f.c().current()->artifact.get());
        QVERIFY(fresh && fresh != old.get());
        QCOMPARE(fresh->text(), QStringLiteral("# draft"));
        QVERIFY(!fresh->isDirty());
        QCOMPARE(f.c().current()->id, id);
        QCOMPARE(f.c().editSession()->leaseToken, QStringLiteral("t1"));
    }

    void aDocumentIdStaysOneSegmentOfTheSaveAddress()
    {
        ControllerFixture f;
        f.serveText(QStringLiteral("/files/odd.md"), "# odd");
        BoundArtifact odd;
        odd.artifactId = QStringLiteral("a/../b");
        odd.kind = QStringLiteral("markdown");
        odd.fileName = QStringLiteral("odd.md");
        odd.role = BoundArtifactRole::derived;
        odd.downloadUrl = f.url(QStringLiteral("/files/odd.md"));
        f.finish(f.c().openFromBoundArtifact(odd, QStringLiteral("c1")));
        QCOMPARE(sourceSaveUrl(f.c().current()->source), QStringLiteral("/documents/a%2F..%2Fb/content"));
        QTRY_VERIFY(f.c().editSession() && f.c().editSession()->ready);
    }
};

QUENBY_TEST(ArtifactControllerLeaseTest)

#include "controller_lease_test.moc"
