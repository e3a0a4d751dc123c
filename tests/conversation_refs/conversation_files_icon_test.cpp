#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_conversation_refs.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/http/api_http_client.h"
#include "shell/artifact_panel_calls.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "toolkit/completer.h"
#include "widgets/conversation/conversation_files_icon.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

using namespace seed_conversation_refs;

// Records what the icon asks of the artifact panel.
struct FilesIconPanel {
    QStringList fresh;
    QList<BoundArtifact> opened;
    QList<std::optional<QString>> openedFrom;
    QList<QWidget*> contexts;
    std::optional<Completer<bool>> gate;
    bool freshNone = false;

    void install();
};

QCoro::Task<std::optional<BoundArtifact>> filesIconPanelFresh(FilesIconPanel* panel, BoundArtifact artifact,
    std::optional<QString> conversation)
{
    panel->fresh << artifact.artifactId + QStringLiteral(" ") + conversation.value_or(QStringLiteral("-"));
    if (panel->gate) {
        const bool go = co_await panel->gate->wait();
        Q_UNUSED(go);
    }
    if (panel->freshNone)
        co_return std::nullopt;
    artifact.downloadUrl = QStringLiteral("https://files.example.com/fresh/") + artifact.fileName;
    co_return artifact;
}

void FilesIconPanel::install()
{
    ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
    calls.withFreshUrl = [this](BoundArtifact a, std::optional<QString> c) { return filesIconPanelFresh(this, std::move(a), std::move(c)); };
    calls.openFromBoundArtifact = [this](QWidget* context, BoundArtifact a, std::optional<QString> from) -> QCoro::Task<> {
        contexts << context;
        opened << a;
        openedFrom << from;
        return []() -> QCoro::Task<> { co_return; }();
    };
}

// A host with the icon in a row, as a page header holds it.
struct FilesIconHost {
    QWidget window;
    QPointer<ConversationFilesIcon> icon;

    explicit FilesIconHost(const QString& conversationId)
    {
        auto* row = new QHBoxLayout(&window);
        row->addWidget(new QLabel(QStringLiteral("Conversation")));
        icon = new ConversationFilesIcon(conversationId, ConversationFilesIcon::kShellPopupWidth);
        row->addWidget(icon);
    }
    bool show() { return testing_kit::showAt(&window, QSize(520, 420)); }
    ConversationFilesPopupBody* body() const
    {
        ElegantPopupMenu* menu = icon ? icon->popup().menu() : nullptr;
        return menu ? menu->findChild<ConversationFilesPopupBody*>() : nullptr;
    }
    QStringList rowNames() const
    {
        QStringList names;
        if (ConversationFilesPopupBody* list = body()) {
            for (QWidget* row : list->rows()) {
                if (auto* file = qobject_cast<ConversationFileRow*>(row))
                    names << file->artifact().fileName;
                else
                    names << row->objectName();
            }
        }
        return names;
    }
};

QString filesIconPath(const QString& conversationId)
{
    return QStringLiteral("/conversations/") + conversationId + QStringLiteral("/artifacts");
}

QJsonObject filesIconFile(const QString& id, const QString& name)
{
    return { { "artifactId", id }, { "kind", "pdf" }, { "fileName", name }, { "role", "CREATED" } };
}

} // namespace

class ConversationFilesIconTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedConversationRefs(fx_->service, LocalHost::General);
    }
    void cleanup()
    {
        ArtifactPanelCalls::reset();
        fx_.reset();
    }

    void showsTheCountAndNothingWithoutFiles()
    {
        FilesIconHost demo(kDemoConversationId);
        QVERIFY(demo.show());
        QVERIFY(!demo.icon->isVisible()); // nothing during the first load
        QTRY_VERIFY(!demo.icon->state().loading);
        QVERIFY(demo.icon->isVisible());
        QCOMPARE(demo.icon->badgeText(), QStringLiteral("4"));
        QCOMPARE(demo.icon->accessibleName(), QStringLiteral("Files in this conversation: 4"));
        QVERIFY(demo.icon->width() > 0);

        // The id is one path segment; a conversation without files, or whose listing fails, shows nothing,
        // even when its host shows the icon.
        fx_->service.route("GET", "/conversations/broken/artifacts", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("down"));
        });
        for (const QString& id : { QStringLiteral("a/b c"), QStringLiteral("broken") }) {
            FilesIconHost empty(id);
            QVERIFY(empty.show());
            QTRY_VERIFY(!empty.icon->state().loading);
            empty.icon->show();
            QVERIFY2(!empty.icon->isVisible(), qPrintable(id));
            QCOMPARE(empty.icon->sizeHint(), QSize(0, 0));
        }
        QVERIFY(fx_->service.lastRequest("GET", QStringLiteral("/conversations/a/b c/artifacts")));
        QCOMPARE(fx_->service.lastRequest("GET", QStringLiteral("/conversations/a/b c/artifacts"))->rawPath,
            QByteArray("/conversations/a%2Fb%20c/artifacts"));
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void popupFollowsTheFilesLive()
    {
        FilesIconHost host(kDemoConversationId);
        QVERIFY(host.show());
        QTRY_VERIFY(host.icon->isVisible());
        testing_kit::click(host.icon);
        QTRY_VERIFY(host.body());
        QCOMPARE(host.icon->popup().menu()->width(), ConversationFilesIcon::kShellPopupWidth);
        QCOMPARE(host.rowNames(), kDemoFileNames);

        // Every file goes; a refresh tick for the conversation reloads: placeholder rows and the old count
        // while it loads, then the empty card, and the icon shrinks to nothing under its open popup.
        for (const QString& id : kDemoFileIds)
            QVERIFY(fx_->run(ApiHttpClient::http().del(ApiHttpClient::url(filesIconPath(kDemoConversationId) + "/" + id))).isSuccess());
        ArtifactPanelCalls::bumpConversationArtifactsRefresh(kDemoConversationId);
        QVERIFY(host.icon->state().loading);
        QCOMPARE(host.icon->count(), 4);
        QCOMPARE(host.rowNames(), QStringList(ConversationFilesPopupBody::kSkeletonRows, QStringLiteral("conversationFileSkeleton")));
        QTRY_COMPARE(host.rowNames(), QStringList { QStringLiteral("conversationFilesEmpty") });
        auto* card = qobject_cast<ElegantCard*>(host.body()->rows().front());
        QVERIFY(card);
        QCOMPARE(qobject_cast<QLabel*>(card->child())->text(), QStringLiteral("No files in this conversation yet."));
        QVERIFY(host.icon->popupOpen());
        QTRY_COMPARE(host.icon->width(), 0);

        // Once the popup closes, the icon is gone.
        host.icon->popup().dismiss();
        QTRY_VERIFY(!host.icon->isVisible());
    }

    void refreshTicksReloadOnlyTheirConversation()
    {
        FilesIconHost host(kDemoConversationId);
        QVERIFY(host.show());
        QTRY_VERIFY(!host.icon->state().loading);
        const QString path = filesIconPath(kDemoConversationId);
        QCOMPARE(fx_->service.requestsTo("GET", path).size(), 1);

        ArtifactPanelCalls::bumpConversationArtifactsRefresh(QStringLiteral("another-conversation"));
        testing_kit::drainEvents();
        QVERIFY(!host.icon->state().loading);
        QCOMPARE(fx_->service.requestsTo("GET", path).size(), 1);

        testing_kit::AnswerWatch answers(path);
        ArtifactPanelCalls::bumpConversationArtifactsRefresh(std::nullopt);
        QVERIFY(host.icon->state().loading);
        QVERIFY(answers.wait(1));
        QVERIFY(!host.icon->state().loading);
        QCOMPARE(fx_->service.requestsTo("GET", path).size(), 2);
    }

    void aLateAnswerOfAnOlderLoadChangesNothing()
    {
        // The first listing is held until the second one has been answered, then answers with older files.
        const QString id = QStringLiteral("c-late");
        QPointer<StandInStream> held;
        int listings = 0;
        fx_->service.route("GET", "/conversations/:id/artifacts", [&](const StandInRequest&, StandInReply& reply) {
            if (++listings == 1) {
                held = reply.startStream(200, "application/json");
                return;
            }
            reply.sendData(QJsonObject { { "artifacts", QJsonArray { filesIconFile("n1", "newer.pdf") } } });
        });
        testing_kit::AnswerWatch answers(filesIconPath(id));
        FilesIconHost host(id);
        QVERIFY(host.show());
        QVERIFY(fx_->service.waitForRequestCount(1));
        ArtifactPanelCalls::bumpConversationArtifactsRefresh(id);
        QVERIFY(answers.wait(1));
        QCOMPARE(host.icon->count(), 1);
        QVERIFY(!host.icon->state().loading);

        QVERIFY(held);
        const QJsonObject older { { "status", "success" },
            { "data", QJsonObject { { "artifacts", QJsonArray { filesIconFile("o1", "older-1.pdf"), filesIconFile("o2", "older-2.pdf") } } } } };
        held->write(QJsonDocument(older).toJson(QJsonDocument::Compact));
        held->finish();
        QVERIFY(answers.wait(2));
        QCOMPARE(host.icon->count(), 1);
        QCOMPARE(host.icon->state().files.front().fileName, QStringLiteral("newer.pdf"));

        // Another conversation drops these files at once and lists its own.
        host.icon->setConversationId(QStringLiteral("c-next"));
        QCOMPARE(host.icon->count(), 0);
        QVERIFY(host.icon->state().loading);
        QTRY_VERIFY(!host.icon->state().loading);
        QCOMPARE(host.icon->count(), 1);
        QVERIFY(fx_->service.lastRequest("GET", filesIconPath(QStringLiteral("c-next"))));
    }

    void choosingAFileOpensItFromThisConversation()
    {
        FilesIconPanel panel;
        panel.install();
        FilesIconHost host(kDemoConversationId);
        QVERIFY(host.show());
        QTRY_VERIFY(host.icon->isVisible());

        // By keyboard: the icon takes Tab and opens on Space; a row opens on Enter.
        host.icon->setFocus(Qt::TabFocusReason);
        testing_kit::pressKey(host.icon, Qt::Key_Space);
        QTRY_VERIFY(host.body());
        auto* second = qobject_cast<ConversationFileRow*>(host.body()->rows().at(1));
        QVERIFY(second);
        QCOMPARE(second->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        testing_kit::pressKey(second, Qt::Key_Return);
        QTRY_COMPARE(panel.opened.size(), 1);
        QVERIFY(!host.icon->popupOpen());
        QCOMPARE(panel.fresh, QStringList { QStringLiteral("art-sales demo-conversation") });
        QCOMPARE(panel.opened.front().downloadUrl, std::optional<QString>("https://files.example.com/fresh/march-sales.csv"));
        QCOMPARE(panel.openedFrom.front(), std::optional<QString>(kDemoConversationId));
        QCOMPARE(panel.contexts.front(), host.icon.data());

        // No fresh artifact: nothing opens.
        panel.freshNone = true;
        testing_kit::click(host.icon);
        QTRY_VERIFY(host.body());
        testing_kit::click(host.body()->rows().at(0));
        QTRY_COMPARE(panel.fresh.size(), 2);
        testing_kit::drainEvents();
        QCOMPARE(panel.opened.size(), 1);

        // The icon goes away while the link is renewed: nothing opens.
        panel.freshNone = false;
        panel.gate = Completer<bool>();
        testing_kit::click(host.icon);
        QTRY_VERIFY(host.body());
        testing_kit::click(host.body()->rows().at(0));
        QTRY_COMPARE(panel.fresh.size(), 3);
        delete host.icon.data();
        panel.gate->complete(true);
        testing_kit::drainEvents();
        QCOMPARE(panel.opened.size(), 1);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(ConversationFilesIconTest)

#include "conversation_files_icon_test.moc"
