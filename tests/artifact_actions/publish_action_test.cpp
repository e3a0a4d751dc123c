#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/toast.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/panel_chrome.h"
#include "widgets/artifact_panel/publish_action.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

Document publishTestDocument(const QString& id, bool video)
{
    Document document;
    document.id = id;
    document.fileName = id + (video ? QStringLiteral(".mp4") : QStringLiteral(".png"));
    document.mimeType = video ? QStringLiteral("video/mp4") : QStringLiteral("image/png");
    return document;
}

// X and LinkedIn connected, Instagram connected, Facebook waiting for a Page.
PublishAccountsLoader publishTestAccounts(int* calls = nullptr)
{
    return [calls]() -> QCoro::Task<PublishAccounts> {
        if (calls)
            ++*calls;
        PublishAccounts accounts;
        accounts.connections = {{QStringLiteral("twitter"), true}, {QStringLiteral("linkedin"), true}};
        accounts.products = {{QStringLiteral("meta_instagram"), true, QStringLiteral("connected")},
                             {QStringLiteral("meta_facebook"), false, QStringLiteral("pending_assets")}};
        co_return accounts;
    };
}

PublishLibraryLoader publishTestLibrary()
{
    return []() -> QCoro::Task<QList<Document>> {
        co_return QList<Document> {publishTestDocument("p1", false), publishTestDocument("p2", false), publishTestDocument("v1", true)};
    };
}

} // namespace

class PublishActionTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ToastQueue::instance().reset();
        HeaderActionBusy::instance().reset();
        ArtifactActionHooks::reset();
    }

    void audioCannotBePosted()
    {
        int loads = 0;
        PublishSheetBody body(QStringLiteral("audio"), publishTestLibrary(), publishTestAccounts(&loads));
        QCOMPARE(body.headingText(), QStringLiteral("This can't be posted yet"));
        QCOMPARE(body.accountCheck(), PublishSheetBody::AccountCheck::ready);
        for (const QString& platform : {"twitter", "linkedin", "instagram", "facebook"}) {
            QCOMPARE(body.rowNote(platform), std::optional<QString>(QStringLiteral("Nothing posts audio on its own")));
            QVERIFY(!body.rowSelectable(platform));
        }
        QVERIFY(!body.findChild<QWidget*>(QStringLiteral("PublishSubmit")));
        QVERIFY(body.findChild<QWidget*>(QStringLiteral("PublishCancel")));
        testing_kit::drainEvents();
        QCOMPARE(loads, 0);
    }

    void pickingMediaChangesWhatCanBeTicked()
    {
        PublishSheetBody body(QStringLiteral("markdown"), publishTestLibrary(), publishTestAccounts());
        QTRY_COMPARE(body.accountCheck(), PublishSheetBody::AccountCheck::ready);
        QCOMPARE(body.rowNote("instagram"), std::optional<QString>(QStringLiteral("Needs a picture or video")));
        QVERIFY(!body.rowSelectable("instagram"));
        QCOMPARE(body.rowNote("facebook"), std::optional<QString>(QStringLiteral("Add a Facebook Page first")));
        body.toggle("linkedin");
        body.toggle("instagram"); // not selectable yet: ignored
        body.togglePicked(publishTestDocument("p1", false));
        QVERIFY(body.rowSelectable("instagram"));
        body.toggle("instagram");
        body.toggle("twitter");
        QCOMPARE(body.selected(), (QStringList {"linkedin", "instagram", "twitter"}));
        // A second picture rules LinkedIn out and unticks it.
        body.togglePicked(publishTestDocument("p2", false));
        QCOMPARE(body.rowNote("linkedin"), std::optional<QString>(QStringLiteral("Takes one picture or video")));
        QCOMPARE(body.selected(), (QStringList {"instagram", "twitter"}));
        // A video among them gives X the video-alone refusal.
        body.togglePicked(publishTestDocument("v1", true));
        QCOMPARE(body.rowNote("twitter"), std::optional<QString>(QStringLiteral("Takes one video on its own, or up to 4 pictures")));
        QCOMPARE(body.selected(), QStringList {"instagram"});
        // Unpicking everything makes Instagram ineligible again.
        for (const QString& id : {"p1", "p2", "v1"})
            body.togglePicked(publishTestDocument(id, id.startsWith('v')));
        QVERIFY(body.selected().isEmpty());
    }

    void failedAccountsCanBeRetried()
    {
        bool fail = true;
        PublishAccountsLoader loader = [&fail]() -> QCoro::Task<PublishAccounts> {
            if (fail)
                throw std::runtime_error("down");
            co_return PublishAccounts {{{QStringLiteral("twitter"), true}}, {}};
        };
        PublishSheetBody body(QStringLiteral("image"), publishTestLibrary(), loader);
        QTRY_COMPARE(body.accountCheck(), PublishSheetBody::AccountCheck::failed);
        QVERIFY(!body.findChild<QWidget*>(QStringLiteral("PublishAccountsFailed"))->isHidden());
        QVERIFY(!body.rowSelectable("twitter"));
        QCOMPARE(body.rowNote("twitter"), std::optional<QString>());
        fail = false;
        body.loadAccounts();
        QTRY_COMPARE(body.accountCheck(), PublishSheetBody::AccountCheck::ready);
        QVERIFY(body.rowSelectable("twitter"));
    }

    void libraryLoadsOnChoose()
    {
        PublishSheetBody body(QStringLiteral("markdown"), publishTestLibrary(), publishTestAccounts());
        QCOMPARE(body.libraryLoad(), PublishSheetBody::LibraryLoad::closed);
        body.openLibrary();
        QTRY_COMPARE(body.libraryLoad(), PublishSheetBody::LibraryLoad::ready);
        QTRY_VERIFY(body.findChild<QWidget*>(QStringLiteral("publish-media-p1")));
    }

    void unsavedDocumentCannotPublish()
    {
        PublishHeaderAction action({QStringLiteral("panel-1"), std::nullopt, std::nullopt, QStringLiteral("markdown"), {}, 18});
        QVERIFY(!action.button()->isEnabledButton());
        QCOMPARE(action.button()->params().tooltip, QStringLiteral("Save this to your documents first"));
    }

    void publishingSendsTheInstruction()
    {
        QList<PanelInstruction> sent;
        ArtifactActionHooks::instance().sendInstruction = [&sent](PanelInstruction request, QWidget*) -> QCoro::Task<bool> {
            sent.append(request);
            co_return true;
        };
        PublishHeaderAction::accountsLoader() = publishTestAccounts();
        PublishHeaderAction::libraryLoader() = publishTestLibrary();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* action = new PublishHeaderAction({QStringLiteral("panel-1"), QStringLiteral("doc-1"), QStringLiteral("conv-1"),
                                                QStringLiteral("markdown"), [] { return QStringLiteral("fp-1"); }, 18});
        layout->addWidget(action, 0, Qt::AlignTop);
        QVERIFY(testing_kit::showAt(&window, QSize(1000, 700)));
        QCOMPARE(action->button()->params().tooltip, QStringLiteral("Publish"));
        action->button()->activate();
        QVERIFY(action->isBusyShown());
        PublishSheetBody* body = nullptr;
        QTRY_VERIFY((body = window.findChild<PublishSheetBody*>()));
        QTRY_COMPARE(body->accountCheck(), PublishSheetBody::AccountCheck::ready);
        body->toggle("twitter");
        body->togglePicked(publishTestDocument("p2", false));
        body->togglePicked(publishTestDocument("p1", false));
        body->toggle("instagram");
        body->setNote(QStringLiteral("  mention the launch date "));
        body->submit();
        QTRY_COMPARE(sent.size(), 1);
        const PanelInstruction& request = sent.first();
        QCOMPARE(request.instruction, QStringLiteral("Publish this to X and Instagram. Post it with the 2 pictures or videos I picked. "
                                                     "Note: mention the launch date"));
        QCOMPARE(request.artifactId, QStringLiteral("doc-1"));
        QCOMPARE(request.attachedArtifactIds, std::optional<QStringList>(QStringList {"p2", "p1"}));
        QCOMPARE(request.openedFromConversationId, std::optional<QString>(QStringLiteral("conv-1")));
        QCOMPARE(request.sentNote, QString::fromLatin1(PublishHeaderAction::kSentNote));
        QCOMPARE(request.fingerprint(), QStringLiteral("fp-1"));
        QTRY_VERIFY(!action->isBusyShown());
        PublishHeaderAction::accountsLoader() = &loadPublishAccounts;
        PublishHeaderAction::libraryLoader() = &loadPublishLibrary;
    }
};

QUENBY_TEST(PublishActionTest)
#include "publish_action_test.moc"
