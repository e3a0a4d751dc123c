#include "api_session_fixture.h"
#include "event_helpers.h"
#include "log_capture.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/documents/library_document_lookup.h"
#include "shell/artifact_panel_calls.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/composer/bound_artifact_chip_strip.h"
#include "widgets/composer/bound_artifacts_sheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kConversation = QStringLiteral("conv/1 a");

BoundArtifact boundTestArtifact(const QString& id, const QString& kind = QStringLiteral("pdf"),
                                std::optional<QString> url = QStringLiteral("https://files.example.com/doc"),
                                BoundArtifactRole role = BoundArtifactRole::created)
{
    BoundArtifact artifact;
    artifact.artifactId = id;
    artifact.kind = kind;
    artifact.fileName = id + QStringLiteral(".file");
    artifact.role = role;
    artifact.downloadUrl = std::move(url);
    return artifact;
}

QList<BoundArtifact> boundTestArtifacts(int count)
{
    QList<BoundArtifact> list;
    for (int i = 1; i <= count; ++i)
        list << boundTestArtifact(QStringLiteral("a%1").arg(i));
    return list;
}

// The side panel as the strip and the dialog see it: the bindings per conversation, a load generation that
// every load moves on, and what was asked of it.
struct BoundTestPanel {
    QHash<QString, QList<BoundArtifact>> bindings;
    int generation = 0;
    QStringList loads;        // titles of beginLoading
    QStringList cancels;      // messages of cancelLoading
    struct Opened {
        QString url;
        QString title;
        std::optional<QString> format;
        std::optional<QString> artifactId;
        std::optional<QString> conversationId;
    };
    QList<Opened> opened;
    bool failOpen = false;

    void install()
    {
        ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
        calls.boundFor = [this](const QString& id) { return bindings.value(id); };
        calls.unbindFromConversation = [this](const QString& id, const QString& artifactId) {
            bindings[id].removeIf([&](const BoundArtifact& a) { return a.artifactId == artifactId; });
            ArtifactPanelCalls::notifyChanged();
        };
        calls.beginLoading = [this](const QString& title) {
            ++generation;
            loads << title;
        };
        calls.cancelLoading = [this](const QString& message) { cancels << message; };
        calls.loadGeneration = [this] { return generation; };
        calls.openFromUrl = [this](QString url, QString title, std::optional<QString> format, std::optional<QString> artifactId,
                                   std::optional<QString> conversationId) -> QCoro::Task<> {
            ++generation; // the panel's own load
            opened.append({ url, title, format, artifactId, conversationId });
            const bool fail = failOpen;
            return [](bool fail) -> QCoro::Task<> {
                if (fail)
                    throw std::runtime_error("the link answered 500");
                co_return;
            }(fail);
        };
    }
    void bind(const QList<BoundArtifact>& list)
    {
        bindings[kConversation] = list;
        ArtifactPanelCalls::notifyChanged();
    }
};

QStringList boundTestCardNames(const BoundArtifactChipStrip& strip)
{
    QStringList names;
    for (BoundArtifactPreviewCard* card : strip.cards())
        names << card->artifact().artifactId;
    return names;
}

// Runs one open to its end.
void boundTestOpen(BoundArtifact artifact)
{
    QCoro::waitFor(BoundArtifactActions::open(nullptr, kConversation, std::move(artifact)));
}

} // namespace

class BoundArtifactStripTest : public QObject {
    Q_OBJECT
private slots:
    void init() { panel_.install(); }
    void cleanup()
    {
        ArtifactPanelCalls::reset();
        panel_ = {};
    }

    void showsFourCardsThenCountsTheRest_data()
    {
        QTest::addColumn<int>("bound");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("more"); // "" when no chip
        QTest::newRow("none") << 0 << 0 << QString();
        QTest::newRow("one") << 1 << 1 << QString();
        QTest::newRow("four") << 4 << 4 << QString();
        QTest::newRow("five") << 5 << 4 << QStringLiteral("+1 more");
        QTest::newRow("nine") << 9 << 4 << QStringLiteral("+5 more");
    }
    void showsFourCardsThenCountsTheRest()
    {
        QFETCH(int, bound);
        QFETCH(int, cards);
        QFETCH(QString, more);
        panel_.bindings[kConversation] = boundTestArtifacts(bound);
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* strip = new BoundArtifactChipStrip(kConversation);
        layout->addWidget(strip);
        QVERIFY(testing_kit::showAt(&host, QSize(900, 120)));
        QCOMPARE(strip->cards().size(), cards);
        QCOMPARE(strip->isVisible(), bound > 0);
        QCOMPARE(strip->moreChip() ? strip->moreChip()->text() : QString(), more);
        if (cards > 0)
            QCOMPARE(boundTestCardNames(*strip).first(), QStringLiteral("a1"));
    }

    void followsTheBindingsAsTheyChange()
    {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* strip = new BoundArtifactChipStrip(kConversation);
        layout->addWidget(strip);
        QVERIFY(testing_kit::showAt(&host, QSize(900, 120)));
        QVERIFY(!strip->isVisible());

        panel_.bind(boundTestArtifacts(2));
        QVERIFY(strip->isVisible());
        QCOMPARE(boundTestCardNames(*strip), (QStringList { "a1", "a2" }));

        // The detach icon of a card detaches that artifact; the strip shrinks, then hides with the last one.
        testing_kit::click(strip->cards().first()->detachButton());
        testing_kit::drainEvents();
        QCOMPARE(boundTestCardNames(*strip), (QStringList { "a2" }));
        testing_kit::click(strip->cards().first()->detachButton());
        testing_kit::drainEvents();
        QVERIFY(strip->cards().isEmpty());
        QVERIFY(!strip->isVisible());

        // Another conversation shows its own bindings.
        panel_.bindings[QStringLiteral("other")] = boundTestArtifacts(5);
        strip->setConversationId(QStringLiteral("other"));
        QCOMPARE(strip->cards().size(), 4);
        QVERIFY(strip->isVisible());
    }

    void aCardAndItsOpenAffordanceOpenTheArtifact()
    {
        panel_.bind({ boundTestArtifact("sheet-1", "csv", QStringLiteral("https://files.example.com/s?sig=1")) });
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* strip = new BoundArtifactChipStrip(kConversation);
        layout->addWidget(strip);
        QVERIFY(testing_kit::showAt(&host, QSize(900, 120)));
        BoundArtifactPreviewCard* card = strip->cards().first();

        testing_kit::click(card);
        QTRY_COMPARE(panel_.opened.size(), 1);
        testing_kit::click(card->openButton());
        QTRY_COMPARE(panel_.opened.size(), 2);
        QCOMPARE(panel_.loads, (QStringList { "sheet-1.file", "sheet-1.file" }));
        QCOMPARE(panel_.opened.at(1).format, std::optional<QString>("csv"));
        QCOMPARE(panel_.opened.at(1).conversationId, std::optional<QString>(kConversation));

        // Keyboard: Tab reaches the card, Space opens it.
        card->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card, Qt::Key_Space);
        QTRY_COMPARE(panel_.opened.size(), 3);
        QCOMPARE(card->accessibleName(), QStringLiteral("sheet-1.file"));
        QCOMPARE(card->detachButton()->accessibleName(), QStringLiteral("Detach sheet-1.file"));
    }

    void kindsShareGlyphsAsGroupedAndOnlyExactNamesGiveAFormat()
    {
        using namespace BoundArtifactActions;
        const QChar document = kindGlyph(QStringLiteral("pdf"));
        for (const char* kind : { "docx", "pptx", "markdown", "md", "txt", "PDF", "Md" })
            QCOMPARE(kindGlyph(QString::fromLatin1(kind)), document);
        QSet<QChar> own;
        for (const char* kind : { "csv", "xlsx", "image", "video", "audio", "deck", "magazine" })
            own.insert(kindGlyph(QString::fromLatin1(kind)));
        own.insert(document);
        own.insert(kindGlyph(QStringLiteral("zip")));
        QCOMPARE(own.size(), 9);
        QCOMPARE(kindGlyph(QStringLiteral("CSV")), kindGlyph(QStringLiteral("csv")));

        QCOMPARE(formatFromKind(QStringLiteral("deck")), std::optional<QString>("deck"));
        QCOMPARE(formatFromKind(QStringLiteral("PDF")), std::nullopt);
        QCOMPARE(formatFromKind(QStringLiteral("md")), std::nullopt);
        QCOMPARE(formatFromKind(QStringLiteral("txt")), std::nullopt);
    }

private:
    BoundTestPanel panel_;
};

class BoundArtifactsSheetTest : public QObject {
    Q_OBJECT
private slots:
    void init() { panel_.install(); }
    void cleanup()
    {
        ArtifactPanelCalls::reset();
        panel_ = {};
    }

    void theMoreChipOpensTheListAndDetachingTheLastLeavesItOpenAndEmpty()
    {
        panel_.bindings[kConversation] = boundTestArtifacts(5);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* strip = new BoundArtifactChipStrip(kConversation);
        layout->addWidget(strip);
        layout->addStretch(1);
        QVERIFY(testing_kit::showAt(&window, QSize(900, 700)));

        testing_kit::click(strip->moreChip());
        OverlayHost* host = OverlayHost::of(&window);
        QTRY_COMPARE(host->overlayCount(), 1);
        auto* sheet = qobject_cast<BoundArtifactsSheet*>(host->topContent());
        QVERIFY(sheet);
        QCOMPARE(sheet->rows().size(), 5);
        QCOMPARE(sheet->countText(), QStringLiteral("5 bound — the agent has these in scope when it responds."));
        QCOMPARE(sheet->rows().first()->detailText(), QStringLiteral("pdf · created"));
        QVERIFY(sheet->width() <= BoundArtifactsSheet::kMaxWidth);
        QVERIFY(sheet->height() <= 700 - 2 * BoundArtifactsSheet::kWindowInsetY);

        // Detaching from the dialog shrinks both lists; the dialog stays open with the empty text.
        while (!sheet->rows().isEmpty()) {
            testing_kit::click(sheet->rows().first()->detachButton());
            testing_kit::drainEvents();
        }
        QCOMPARE(host->overlayCount(), 1);
        QVERIFY(sheet->emptyLabel());
        QCOMPARE(sheet->emptyLabel()->text(), QStringLiteral("No documents bound yet."));
        QCOMPARE(sheet->countText(), QStringLiteral("0 bound — the agent has these in scope when it responds."));
        QVERIFY(strip->cards().isEmpty());
        QVERIFY(panel_.bindings.value(kConversation).isEmpty());
    }

    void openClosesTheDialogFirstThenOpens()
    {
        panel_.bindings[kConversation] = { boundTestArtifact("d1", "docx", QStringLiteral("https://files.example.com/d1.docx")),
            boundTestArtifact("d2", "magazine", QStringLiteral("https://files.example.com/d2"), BoundArtifactRole::referenced) };
        QWidget window;
        QVERIFY(testing_kit::showAt(&window, QSize(900, 700)));
        OverlayHost* host = OverlayHost::of(&window);
        bool closed = false;
        QCoro::connect(BoundArtifactsSheet::show(&window, kConversation), &window, [&] { closed = true; });
        QTRY_COMPARE(host->overlayCount(), 1);
        auto* sheet = qobject_cast<BoundArtifactsSheet*>(host->topContent());
        QVERIFY(sheet);
        QCOMPARE(sheet->rows().at(1)->detailText(), QStringLiteral("magazine · referenced"));

        testing_kit::click(sheet->rows().at(1)->openButton());
        QTRY_VERIFY(closed);
        QCOMPARE(host->overlayCount(), 0);
        QTRY_COMPARE(panel_.opened.size(), 1);
        QCOMPARE(panel_.opened.first().artifactId, std::optional<QString>("d2"));
        QCOMPARE(panel_.opened.first().format, std::optional<QString>("magazine"));
    }

    void theCloseButtonClosesIt()
    {
        QWidget window;
        QVERIFY(testing_kit::showAt(&window, QSize(900, 700)));
        OverlayHost* host = OverlayHost::of(&window);
        QCoro::connect(BoundArtifactsSheet::show(&window, kConversation), &window, [] {});
        QTRY_COMPARE(host->overlayCount(), 1);
        auto* sheet = qobject_cast<BoundArtifactsSheet*>(host->topContent());
        QVERIFY(sheet->emptyLabel());
        auto* close = sheet->findChild<PressableWidget*>(QStringLiteral("boundArtifactsSheetClose"));
        QVERIFY(close);
        QCOMPARE(close->accessibleName(), QStringLiteral("Close"));
        testing_kit::click(close);
        QTRY_COMPARE(host->overlayCount(), 0);
    }

private:
    BoundTestPanel panel_;
};

class BoundArtifactOpenTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        panel_.install();
    }
    void cleanup()
    {
        ArtifactPanelCalls::reset();
        panel_ = {};
        fx_.reset();
    }

    void theFormatComesFromTheKindElseFromTheLink_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<QString>>("format");
        QTest::newRow("kind names it") << "xlsx" << "https://files.example.com/a" << std::optional<QString>("xlsx");
        QTest::newRow("PDF: the link decides") << "PDF" << "https://files.example.com/report.pdf?sig=1" << std::optional<QString>("pdf");
        QTest::newRow("unknown kind, plain link") << "zip" << "https://files.example.com/blob" << std::optional<QString>();
    }
    void theFormatComesFromTheKindElseFromTheLink()
    {
        QFETCH(QString, kind);
        QFETCH(QString, url);
        QFETCH(std::optional<QString>, format);
        boundTestOpen(boundTestArtifact("x1", kind, url));
        QCOMPARE(panel_.opened.size(), 1);
        QCOMPARE(panel_.opened.first().url, url);
        QCOMPARE(panel_.opened.first().title, QStringLiteral("x1.file"));
        QCOMPARE(panel_.opened.first().format, format);
        QCOMPARE(panel_.opened.first().artifactId, std::optional<QString>("x1"));
        QCOMPARE(panel_.opened.first().conversationId, std::optional<QString>(kConversation));
        QVERIFY(fx_->service.requests().isEmpty());
    }

    void withoutALinkTheLibraryDocumentIsLookedUp()
    {
        fx_->service.route("GET", "/documents/:id", [](const StandInRequest& request, StandInReply& reply) {
            if (request.param("id") == QLatin1String("doc/ready"))
                reply.sendData(QJsonObject { { "id", "doc/ready" }, { "fileName", "Q3 plan.docx" }, { "url", "https://files.example.com/q3" } });
            else if (request.param("id") == QLatin1String("doc-processing"))
                reply.sendData(QJsonObject { { "id", "doc-processing" }, { "fileName", "raw.pdf" }, { "url", "" } });
            else
                reply.sendError(404, QStringLiteral("Document not found"));
        });

        boundTestOpen(boundTestArtifact("doc/ready", "docx", std::nullopt));
        QCOMPARE(fx_->service.lastRequest("GET")->rawPath, QByteArray("/documents/doc%2Fready"));
        QCOMPARE(panel_.opened.size(), 1);
        QCOMPARE(panel_.opened.first().url, QStringLiteral("https://files.example.com/q3"));
        QCOMPARE(panel_.opened.first().title, QStringLiteral("Q3 plan.docx"));
        QCOMPARE(panel_.opened.first().format, std::optional<QString>("docx"));

        // Still processing, or not there at all: the panel's load ends with the same sentence.
        boundTestOpen(boundTestArtifact("doc-processing", "pdf", QString()));
        boundTestOpen(boundTestArtifact("doc-gone", "pdf", std::nullopt));
        QCOMPARE(panel_.opened.size(), 1);
        QCOMPARE(panel_.cancels, QStringList(2, BoundArtifactActions::kStillProcessingText));
        QCOMPARE(fx_->sink.notices.size(), 0); // the lookup words nothing itself
    }

    void onlyTheLatestOpenGoesOnAfterALookup()
    {
        QPointer<StandInStream> held;
        fx_->service.route("GET", "/documents/:id", [&](const StandInRequest& request, StandInReply& reply) {
            if (request.param("id") == QLatin1String("first")) {
                held = reply.startStream(200, "application/json");
                return;
            }
            reply.sendData(QJsonObject { { "id", request.param("id") }, { "url", "https://files.example.com/" + request.param("id") } });
        });
        testing_kit::AnswerWatch firstAnswer(QStringLiteral("/documents/first"));
        bool firstDone = false;
        QCoro::connect(BoundArtifactActions::open(nullptr, kConversation, boundTestArtifact("first", "pdf", std::nullopt)), qApp,
            [&] { firstDone = true; });
        QVERIFY(fx_->service.waitForRequest("GET", "/documents/first"));
        boundTestOpen(boundTestArtifact("second", "pdf", std::nullopt));
        QCOMPARE(panel_.opened.size(), 1);
        QCOMPARE(panel_.opened.first().url, QStringLiteral("https://files.example.com/second"));

        QVERIFY(held);
        held->write(QJsonDocument(QJsonObject { { "status", "success" },
            { "data", QJsonObject { { "id", "first" }, { "url", "https://files.example.com/first" } } } }).toJson(QJsonDocument::Compact));
        held->finish();
        QVERIFY(firstAnswer.wait(1));
        QTRY_VERIFY(firstDone);
        QCOMPARE(panel_.opened.size(), 1);
        QVERIFY(panel_.cancels.isEmpty());
    }

    void aFailedOpenEndsTheLoadOnlyWhileItIsCurrent()
    {
        // The panel's openFromUrl starts a load of its own, so a failure there is the panel's to show.
        panel_.failOpen = true;
        boundTestOpen(boundTestArtifact("broken", "pdf"));
        QVERIFY(panel_.cancels.isEmpty());

        // A panel that keeps the generation: the friendly message ends the load.
        ArtifactPanelCalls::instance().openFromUrl = [](QString, QString, std::optional<QString>, std::optional<QString>,
                                                        std::optional<QString>) -> QCoro::Task<> {
            return []() -> QCoro::Task<> {
                throw std::runtime_error("the link answered 500");
                co_return;
            }();
        };
        boundTestOpen(boundTestArtifact("broken", "pdf"));
        QCOMPARE(panel_.cancels.size(), 1);
        QVERIFY(!panel_.cancels.first().isEmpty());
        QVERIFY(!panel_.cancels.first().contains(QStringLiteral("500")));
    }

    void withoutThePanelTheArtifactGoesToThePlainOpener()
    {
        ArtifactPanelCalls::reset();
        QList<BoundArtifact> outside;
        ArtifactPanelCalls::instance().boundFor = [](const QString&) { return QList<BoundArtifact>(); };
        ArtifactPanelCalls::instance().openFromBoundArtifact = [&](QWidget*, BoundArtifact artifact, std::optional<QString>) -> QCoro::Task<> {
            outside << artifact;
            return []() -> QCoro::Task<> { co_return; }();
        };
        fx_->service.route("GET", "/documents/:id", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "id", "lib-1" }, { "fileName", "Menu.pdf" }, { "url", "https://files.example.com/menu.pdf" } });
        });
        boundTestOpen(boundTestArtifact("lib-1", "pdf", std::nullopt));
        QCOMPARE(outside.size(), 1);
        QCOMPARE(outside.first().downloadUrl, std::optional<QString>("https://files.example.com/menu.pdf"));
        QCOMPARE(outside.first().fileName, QStringLiteral("Menu.pdf"));
    }

    void theDefaultDetachAsksTheServerAndOnlyLogsAFailure()
    {
        ArtifactPanelCalls::reset();
        int deletes = 0;
        fx_->service.route("DELETE", "/conversations/:id/artifacts/:artifact", [&](const StandInRequest&, StandInReply& reply) {
            if (++deletes == 1)
                reply.sendData(QJsonObject {});
            else
                reply.sendError(500, QStringLiteral("boom"));
        });
        const int ticks = ArtifactPanelCalls::conversationArtifactsRefresh().value().count;
        LogCapture log;
        BoundArtifactActions::detach(kConversation, QStringLiteral("art/9"));
        QVERIFY(fx_->service.waitForRequestCount(1));
        QCOMPARE(fx_->service.requests().first().rawPath, QByteArray("/conversations/conv%2F1%20a/artifacts/art%2F9"));
        QTRY_COMPARE(ArtifactPanelCalls::conversationArtifactsRefresh().value().count, ticks + 1);
        QCOMPARE(ArtifactPanelCalls::conversationArtifactsRefresh().value().conversationId, std::optional<QString>(kConversation));

        BoundArtifactActions::detach(kConversation, QStringLiteral("art/9"));
        QTRY_COMPARE(ArtifactPanelCalls::conversationArtifactsRefresh().value().count, ticks + 2);
        QVERIFY(log.texts().join(QLatin1Char('\n')).contains(QStringLiteral("[ArtifactIO] unbindArtifact failed (non-fatal): ")));
        QCOMPARE(fx_->sink.notices.size(), 0);
    }

    void withoutThePanelTheStripShowsWhatTheServerLists()
    {
        ArtifactPanelCalls::reset();
        const QString id = QStringLiteral("c-server");
        QJsonArray files;
        for (int i = 1; i <= 5; ++i)
            files.append(QJsonObject { { "artifactId", QStringLiteral("f%1").arg(i) }, { "kind", "csv" },
                { "fileName", QStringLiteral("file %1.csv").arg(i) }, { "role", "CREATED" } });
        fx_->service.route("GET", "/conversations/:id/artifacts", [&, id](const StandInRequest& request, StandInReply& reply) {
            reply.sendData(QJsonObject { { "artifacts", request.param("id") == id ? files : QJsonArray() } });
        });
        fx_->service.route("DELETE", "/conversations/:id/artifacts/:artifact", [&](const StandInRequest& request, StandInReply& reply) {
            for (qsizetype i = 0; i < files.size(); ++i) {
                if (files.at(i).toObject().value("artifactId").toString() == request.param("artifact")) {
                    files.removeAt(i);
                    break;
                }
            }
            reply.sendData(QJsonObject {});
        });
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* strip = new BoundArtifactChipStrip(id);
        layout->addWidget(strip);
        QVERIFY(testing_kit::showAt(&host, QSize(900, 120)));
        QTRY_COMPARE(strip->cards().size(), 4);
        QVERIFY(strip->moreChip());
        QCOMPARE(strip->moreChip()->text(), QStringLiteral("+1 more"));

        // Detaching drops the binding at once; the server's listing after the refresh tick agrees.
        testing_kit::AnswerWatch listings(QStringLiteral("/conversations/c-server/artifacts"));
        testing_kit::click(strip->cards().first()->detachButton());
        testing_kit::drainEvents();
        QCOMPARE(strip->cards().size(), 4);
        QVERIFY(!strip->moreChip());
        QVERIFY(listings.wait(1));
        QCOMPARE(boundTestCardNames(*strip), (QStringList { "f2", "f3", "f4", "f5" }));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    BoundTestPanel panel_;
};

QUENBY_TEST(BoundArtifactStripTest)
QUENBY_TEST(BoundArtifactsSheetTest)
QUENBY_TEST(BoundArtifactOpenTest)

#include "bound_artifacts_test.moc"
