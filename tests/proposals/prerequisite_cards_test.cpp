// The prerequisite cards on their own: what each shows for its payload, what it sends back, and where
// the connect tiles lead (in place, a page of the application, the browser).
#include "event_helpers.h"
#include "routed_app_window.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "toolkit/completer.h"
#include "widgets/interrupts/hitl_interrupt_card.h"
#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/source_adapter_prerequisite_card.h"
#include "widgets/proposals/subject_create_prerequisite_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

QJsonObject prerequisiteJson(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8().replace('\'', '"')).object();
}

QStringList prerequisiteTexts(const QWidget* card, const QString& objectName)
{
    QStringList texts;
    for (const QLabel* label : card->findChildren<QLabel*>(objectName))
        if (label->isVisibleTo(card->window()))
            texts << label->text();
    return texts;
}

PrerequisiteTintBox* prerequisiteTile(const QWidget* card)
{
    for (auto* tile : card->findChildren<PrerequisiteTintBox*>(QStringLiteral("prerequisiteConnectTile")))
        if (tile->isVisibleTo(card->window()))
            return tile;
    return nullptr;
}

QString prerequisiteChip(const QWidget* card)
{
    for (auto* chip : card->findChildren<ElegantToneChip*>(QStringLiteral("prerequisiteChip")))
        if (chip->isVisibleTo(card->window()))
            return chip->label();
    return {};
}

QList<SourceAdapterCandidateRow*> prerequisiteRows(const QWidget* card)
{
    QList<SourceAdapterCandidateRow*> rows;
    for (auto* row : card->findChildren<SourceAdapterCandidateRow*>())
        if (row->isVisibleTo(card->window()))
            rows << row;
    return rows;
}

QStringList prerequisiteToasts()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles << item->title;
    return titles;
}

} // namespace

class PrerequisiteCardsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        HitlCardHooks::instance() = {};
        UrlLauncher::setHandler({});
        ToastQueue::instance().reset();
    }

    // ---- connection ----

    void providerLabels_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("label");
        QTest::newRow("upper-case twitter") << "TWITTER" << "X";
        QTest::newRow("youtube") << "youtube" << "YouTube";
        QTest::newRow("meta ads") << "meta_ads" << "Meta Ads";
        QTest::newRow("rtsp camera") << "rtsp_camera" << "RTSP camera";
        QTest::newRow("generic connection") << "connection" << "this account";
        QTest::newRow("csv") << "manual_csv" << "CSV upload";
        QTest::newRow("unknown words") << "google_ads" << "Google Ads";
        QTest::newRow("unknown keeps the rest as written") << "GOOGLE_ads" << "GOOGLE Ads";
        QTest::newRow("none") << "" << "this vendor";
    }
    void providerLabels()
    {
        QFETCH(QString, provider);
        QFETCH(QString, label);
        QCOMPARE(ConnectionPrerequisiteCard::providerLabel(provider), label);
    }

    void connectionAnswers_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("edited");
        QTest::newRow("trimmed provider and address")
            << "{'provider': ' linkedin ', 'oauthInitiateUrl': ' https://auth.example/li ', 'reason': 'x'}"
            << "{'provider': 'linkedin', 'oauthInitiateUrl': 'https://auth.example/li'}";
        QTest::newRow("blank address left out") << "{'provider': 'x', 'oauthInitiateUrl': '   '}" << "{'provider': 'x'}";
        QTest::newRow("choose default with spaces") << "{'provider': 'email', 'action': ' choose_default '}"
                                                    << "{'provider': 'email', 'action': 'choose_default'}";
        QTest::newRow("another action is a connect ask") << "{'provider': 'email', 'action': 'Choose_Default'}" << "{'provider': 'email'}";
        QTest::newRow("no provider") << "{}" << "{'provider': ''}";
    }
    void connectionAnswers()
    {
        QFETCH(QString, payload);
        QFETCH(QString, edited);
        ConnectionPrerequisiteCard card(prerequisiteJson(payload));
        QCOMPARE(card.composeEditedPayload(), prerequisiteJson(edited));
    }

    void connectionAsksShowTheirOwnBody()
    {
        ConnectionPrerequisiteCard choose(prerequisiteJson("{'provider': 'email', 'action': ' choose_default ', 'reason': 'For invoices'}"));
        QVERIFY(testing_kit::showAt(&choose, QSize(520, 300)));
        QCOMPARE(prerequisiteChip(&choose), QStringLiteral("Email"));
        QCOMPARE(prerequisiteTexts(&choose, "prerequisiteHeadline"), QStringList { "Choose a default mailbox" });
        QCOMPARE(prerequisiteTexts(&choose, "connectionPrerequisiteNote"),
                 QStringList { "New emails need a mailbox to send from. Pick one in Settings → Defaults." });
        QVERIFY(!prerequisiteTile(&choose));
        QVERIFY(prerequisiteTexts(&choose, "connectionPrerequisiteReason").isEmpty());

        ConnectionPrerequisiteCard connect(prerequisiteJson("{'reason': ' I post there weekly. '}"));
        QVERIFY(testing_kit::showAt(&connect, QSize(520, 400)));
        QCOMPARE(prerequisiteChip(&connect), QStringLiteral("this vendor"));
        QCOMPARE(prerequisiteTexts(&connect, "prerequisiteHeadline"), QStringList { "I'd need to connect this first" });
        QCOMPARE(prerequisiteTexts(&connect, "prerequisiteConnectText"), QStringList { "Connect this vendor" });
        QCOMPARE(prerequisiteTexts(&connect, "connectionPrerequisiteNote"),
                 QStringList { "\"Save for later\" keeps this plan. It starts working once this vendor is connected." });
        QCOMPARE(prerequisiteTexts(&connect, "connectionPrerequisiteReason"), QStringList { "I post there weekly." });
        QVERIFY(prerequisiteTile(&connect)->canPress());
        QVERIFY(!prerequisiteTile(&connect)->accessibleName().isEmpty());
    }

    // Without an in-place connection the tile opens a known page or an https address, and falls back to
    // the accounts page for anything else.
    void connectingWithoutInPlaceTarget_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("systemTakes");
        QTest::newRow("no address") << "" << "/settings/accounts" << "" << true;
        QTest::newRow("known in-app route") << "/settings/channels" << "/settings/channels" << "" << true;
        QTest::newRow("unknown in-app route") << "/admin/wipe" << "/settings/accounts" << "" << true;
        QTest::newRow("https address") << " https://auth.example/start?x=1 " << "/chat" << "https://auth.example/start?x=1" << true;
        QTest::newRow("https the system cannot open") << "https://auth.example/start" << "/settings/accounts" << "https://auth.example/start" << false;
        QTest::newRow("plain http refused") << "http://auth.example/start" << "/settings/accounts" << "" << true;
        QTest::newRow("look-alike scheme refused") << "httpx://auth.example" << "/settings/accounts" << "" << true;
        QTest::newRow("application scheme") << "quenby://connected" << "/chat" << "quenby://connected" << true;
        QTest::newRow("script refused") << "javascript:alert(1)" << "/settings/accounts" << "" << true;
    }
    void connectingWithoutInPlaceTarget()
    {
        QFETCH(QString, address);
        QFETCH(QString, route);
        QFETCH(QString, opened);
        QFETCH(bool, systemTakes);
        QStringList launched;
        UrlLauncher::setHandler([&launched, systemTakes](const QUrl& url) {
            launched << url.toString();
            return systemTakes;
        });
        QWidget window;
        RouterConfig config;
        config.initialLocation = QStringLiteral("/chat");
        config.routes = locationPages({ "/chat", "/settings/accounts", "/settings/channels" });
        Router* router = showRoutes(window, std::move(config), QSize(700, 500));
        QJsonObject payload { { "provider", "gmail" } };
        if (!address.isEmpty())
            payload.insert("oauthInitiateUrl", address);
        auto* card = new ConnectionPrerequisiteCard(payload, &window);
        card->setGeometry(0, 0, 520, 400);
        card->show();
        testing_kit::click(prerequisiteTile(card));
        QTRY_COMPARE(router->location().value(), route);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(router->location().value(), route);
        QCOMPARE(launched, opened.isEmpty() ? QStringList() : QStringList { opened });
        QCOMPARE(card->connectState(), PrerequisiteConnectState::idle);
    }

    void connectingInPlace_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("success") << int(InPlaceConnectResult::success) << int(PrerequisiteConnectState::connected) << QStringList();
        QTest::newRow("failed") << int(InPlaceConnectResult::failed) << int(PrerequisiteConnectState::idle)
                                << QStringList { "Couldn't connect. Try again." };
        QTest::newRow("cancelled") << int(InPlaceConnectResult::cancelled) << int(PrerequisiteConnectState::idle) << QStringList();
    }
    void connectingInPlace()
    {
        QFETCH(int, result);
        QFETCH(int, state);
        QFETCH(QStringList, toasts);
        auto finished = std::make_shared<Completer<InPlaceConnectResult>>();
        QStringList asked;
        int runs = 0;
        HitlCardHooks::instance().resolveConnectTarget = [&asked](const QString& identifier) -> std::optional<HitlConnectTarget> {
            asked << identifier;
            return HitlConnectTarget { QStringLiteral("linkedin"), std::nullopt };
        };
        HitlCardHooks::instance().runInPlaceConnect = [finished, &runs](QWidget*, HitlConnectTarget) -> QCoro::Task<InPlaceConnectResult> {
            ++runs;
            const InPlaceConnectResult outcome = co_await finished->wait();
            co_return outcome;
        };
        ConnectionPrerequisiteCard card(prerequisiteJson("{'provider': 'linkedin'}"));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 400)));
        prerequisiteTile(&card)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(prerequisiteTile(&card), Qt::Key_Space);
        QCOMPARE(card.connectState(), PrerequisiteConnectState::connecting);
        QCOMPARE(prerequisiteTexts(&card, "prerequisiteConnectText"), QStringList { "Connecting LinkedIn…" });
        QVERIFY(!prerequisiteTile(&card)->canPress());
        // A second attempt while the first runs does nothing.
        card.openConnectFlow();
        QCOMPARE(runs, 1);
        finished->complete(InPlaceConnectResult(result));
        QTRY_COMPARE(int(card.connectState()), state);
        QCOMPARE(prerequisiteToasts(), toasts);
        const bool connected = state == int(PrerequisiteConnectState::connected);
        QCOMPARE(prerequisiteTexts(&card, "prerequisiteConnectText"), QStringList { connected ? "LinkedIn connected" : "Connect LinkedIn" });
        QCOMPARE(prerequisiteTile(&card)->canPress(), !connected);
        QCOMPARE(prerequisiteTexts(&card, "connectionPrerequisiteNote").value(0).startsWith("You're connected."), connected);
        // Nothing of the connection goes back.
        QCOMPARE(card.composeEditedPayload(), prerequisiteJson("{'provider': 'linkedin'}"));
        card.openConnectFlow();
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(runs, connected ? 1 : 2);
    }

    // ---- source adapter ----

    void candidatesByConfidence_data()
    {
        QTest::addColumn<QString>("candidates");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("bestMatch");
        QTest::newRow("highest first, none counts as nought")
            << "[{'id': 'a', 'label': 'A', 'confidence': 0.4}, {'id': 'b', 'label': 'B'}, {'id': 'c', 'label': 'C', 'confidence': 0.9}]"
            << QStringList { "c", "a", "b" } << true;
        QTest::newRow("no confidences keep the payload order")
            << "[{'id': 'x', 'label': 'X'}, {'id': 'y', 'label': 'Y'}, {'id': 'z', 'label': 'Z'}]" << QStringList { "x", "y", "z" } << false;
        QTest::newRow("unusable entries dropped")
            << "[{'id': '', 'label': 'No id', 'confidence': 1}, 'text', {'id': 'q'}, {'id': 'p', 'label': 'P', 'confidence': '0.9'}, {'id': 'r', 'label': 'R', 'confidence': 0.2}]"
            << QStringList { "r", "p" } << true;
    }
    void candidatesByConfidence()
    {
        QFETCH(QString, candidates);
        QFETCH(QStringList, order);
        QFETCH(bool, bestMatch);
        SourceAdapterPrerequisiteCard card(prerequisiteJson("{'adapterKind': 'erp_query', 'candidates': " + candidates + "}"));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 400)));
        const QList<SourceAdapterCandidateRow*> rows = prerequisiteRows(&card);
        QStringList shown;
        for (auto* row : rows)
            shown << row->candidateId();
        QCOMPARE(shown, order);
        QCOMPARE(card.selectedCandidateId(), order.first());
        QVERIFY(rows.first()->isSelected());
        QCOMPARE(rows.first()->isBestMatch(), bestMatch);
        for (qsizetype i = 1; i < rows.size(); ++i)
            QVERIFY(!rows.at(i)->isBestMatch() && !rows.at(i)->isSelected());
        QCOMPARE(bool(card.findChild<ElegantToneChip*>(QStringLiteral("sourceAdapterBestMatch"))), bestMatch);
    }

    void tappingARowSelectsIt()
    {
        SourceAdapterPrerequisiteCard card(prerequisiteJson(
            "{'adapterKind': ' erp_query ', 'sourceIntent': ' Weekly stock ', 'candidates': [{'id': 'a', 'label': 'A', 'confidence': 0.8}, {'id': 'b', 'label': 'B'}]}"));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 400)));
        testing_kit::click(prerequisiteRows(&card).at(1));
        QCOMPARE(card.selectedCandidateId(), QStringLiteral("b"));
        QTRY_VERIFY(prerequisiteRows(&card).size() == 2 && prerequisiteRows(&card).at(1)->isSelected());
        QVERIFY(!prerequisiteRows(&card).at(0)->isSelected());
        // Back by keyboard: the arrow keys move along the rows, and the focus stays put through the redraw.
        prerequisiteRows(&card).at(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(prerequisiteRows(&card).at(1), Qt::Key_Up);
        QTRY_VERIFY(prerequisiteRows(&card).at(0)->hasFocus());
        QTest::keyClick(prerequisiteRows(&card).at(0), Qt::Key_Return);
        QTRY_VERIFY(prerequisiteRows(&card).size() == 2 && prerequisiteRows(&card).at(0)->isSelected());
        QVERIFY(prerequisiteRows(&card).at(0)->hasFocus());
        QCOMPARE(card.composeEditedPayload(), prerequisiteJson("{'adapterKind': 'erp_query', 'sourceIntent': 'Weekly stock', 'selectedCandidateId': 'a'}"));
    }

    void aSingleCandidateIsConfirmedWithoutATap()
    {
        SourceAdapterPrerequisiteCard card(prerequisiteJson("{'adapterKind': 'subject_metadata', 'candidates': [{'id': 'only', 'label': 'Profile'}]}"));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 300)));
        QVERIFY(prerequisiteRows(&card).isEmpty());
        auto* box = card.findChild<PrerequisiteTintBox*>(QStringLiteral("sourceAdapterSingleCandidate"));
        QVERIFY(box && box->isVisibleTo(&card) && !box->canPress());
        QVERIFY(!prerequisiteTile(&card));
        QCOMPARE(card.composeEditedPayload(), prerequisiteJson("{'adapterKind': 'subject_metadata', 'selectedCandidateId': 'only'}"));
    }

    void sourceWordings_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("note");
        QTest::newRow("account with intent and label")
            << "{'adapterKind': 'connection', 'sourceIntent': 'Track competitor launches!!', 'channelLabel': 'LinkedIn'}" << "LinkedIn"
            << "To track competitor launches, I need your LinkedIn account connected." << "Connect LinkedIn to enable this"
            << "\"Save for later\" keeps this plan. It starts working once LinkedIn is connected.";
        QTest::newRow("account without label or intent")
            << "{'adapterKind': 'Connection'}" << "Account" << "I need a connected account to do this." << "Connect an account to enable this"
            << "\"Save for later\" keeps this plan. It starts working once you connect the account.";
        QTest::newRow("account with intent only")
            << "{'adapterKind': 'connection', 'sourceIntent': 'Answer Reviews?'}" << "Account"
            << "To answer reviews, I need your account connected." << "Connect an account to enable this"
            << "\"Save for later\" keeps this plan. It starts working once you connect the account.";
        QTest::newRow("account with label only")
            << "{'adapterKind': 'connection', 'channelLabel': ' Reddit '}" << "Reddit" << "I need your Reddit account connected to do this."
            << "Connect Reddit to enable this" << "\"Save for later\" keeps this plan. It starts working once Reddit is connected.";
        QTest::newRow("csv upload") << "{'adapterKind': 'operator_csv', 'candidates': []}" << "CSV upload" << "I need a source to feed this"
                                    << "Connect CSV upload to enable this"
                                    << "\"Save for later\" keeps this plan. It starts working once CSV upload is connected.";
        QTest::newRow("unknown kind") << "{'adapterKind': 'shop_api_feed'}" << "Shop Api Feed" << "I need a source to feed this"
                                      << "Connect Shop Api Feed to enable this"
                                      << "\"Save for later\" keeps this plan. It starts working once Shop Api Feed is connected.";
        QTest::newRow("nothing at all") << "{}" << "Source" << "I need a source to feed this" << "Connect Source to enable this"
                                        << "\"Save for later\" keeps this plan. It starts working once Source is connected.";
    }
    void sourceWordings()
    {
        QFETCH(QString, payload);
        QFETCH(QString, chip);
        QFETCH(QString, headline);
        QFETCH(QString, tile);
        QFETCH(QString, note);
        SourceAdapterPrerequisiteCard card(prerequisiteJson(payload));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 300)));
        QCOMPARE(prerequisiteChip(&card), chip);
        QCOMPARE(prerequisiteTexts(&card, "prerequisiteHeadline"), QStringList { headline });
        QCOMPARE(prerequisiteTexts(&card, "prerequisiteConnectText"), QStringList { tile });
        QCOMPARE(prerequisiteTexts(&card, "sourceAdapterNote"), QStringList { note });
    }

    void anEmptySourcePayloadAnswersAnEmptyObject()
    {
        SourceAdapterPrerequisiteCard card(QJsonObject {});
        QCOMPARE(card.composeEditedPayload(), QJsonObject());
        QVERIFY(!card.selectedCandidateId());
    }

    // The source tile connects in place under its display label, else opens the accounts page.
    void sourceConnectTile()
    {
        QWidget window;
        RouterConfig config;
        config.initialLocation = QStringLiteral("/chat");
        config.routes = locationPages({ "/chat", "/settings/accounts" });
        Router* router = showRoutes(window, std::move(config), QSize(700, 500));
        auto* card = new SourceAdapterPrerequisiteCard(prerequisiteJson("{'adapterKind': 'connection', 'channelLabel': 'LinkedIn'}"), &window);
        card->setGeometry(0, 0, 520, 300);
        card->show();
        testing_kit::click(prerequisiteTile(card));
        QTRY_COMPARE(router->location().value(), QStringLiteral("/settings/accounts"));
        router->pop();
        QTRY_COMPARE(router->location().value(), QStringLiteral("/chat"));

        QStringList asked;
        HitlCardHooks::instance().resolveConnectTarget = [&asked](const QString& identifier) -> std::optional<HitlConnectTarget> {
            asked << identifier;
            return HitlConnectTarget { QStringLiteral("linkedin"), std::nullopt };
        };
        HitlCardHooks::instance().runInPlaceConnect = [](QWidget*, HitlConnectTarget) -> QCoro::Task<InPlaceConnectResult> {
            co_return InPlaceConnectResult::failed;
        };
        testing_kit::click(prerequisiteTile(card));
        QTRY_COMPARE(prerequisiteToasts(), QStringList { "Couldn't connect. Try again." });
        QCOMPARE(asked.value(0), QStringLiteral("LinkedIn"));
        QCOMPARE(card->connectState(), PrerequisiteConnectState::idle);
        QCOMPARE(router->location().value(), QStringLiteral("/chat"));
        QVERIFY(prerequisiteTile(card)->canPress());
    }

    // ---- subject to create ----

    void subjectStartsFromThePayload_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edited");
        QTest::newRow("lower-case category") << "{'proposedName': ' Ana Ruiz ', 'category': 'person'}" << "Person"
                                             << "{'category': 'PERSON', 'proposedName': 'Ana Ruiz'}";
        QTest::newRow("unknown category") << "{'proposedName': 'Acme', 'category': 'BRAND'}" << "Other"
                                          << "{'category': 'OTHER', 'proposedName': 'Acme'}";
        QTest::newRow("blank name, no category") << "{'proposedName': '   '}" << "Other" << "{'category': 'OTHER', 'proposedName': ''}";
        QTest::newRow("hints sent back as received")
            << "{'proposedName': 'Acme', 'category': 'self', 'hintFields': {'site': null, 'staff': 12}}" << "You / your org"
            << "{'category': 'SELF', 'proposedName': 'Acme', 'hintFields': {'site': null, 'staff': 12}}";
        QTest::newRow("empty hints sent back") << "{'proposedName': 'Acme', 'category': 'TOPIC', 'hintFields': {}}" << "Topic"
                                               << "{'category': 'TOPIC', 'proposedName': 'Acme', 'hintFields': {}}";
        QTest::newRow("hints that are not an object") << "{'proposedName': 'Acme', 'category': 'media_outlet', 'hintFields': ['a']}"
                                                      << "Media outlet" << "{'category': 'MEDIA_OUTLET', 'proposedName': 'Acme'}";
    }
    void subjectStartsFromThePayload()
    {
        QFETCH(QString, payload);
        QFETCH(QString, shown);
        QFETCH(QString, edited);
        SubjectCreatePrerequisiteCard card(prerequisiteJson(payload));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 500)));
        QCOMPARE(prerequisiteChip(&card), shown);
        auto* picker = card.findChild<ElegantSelect<QString>*>(QStringLiteral("subjectCreateKindPicker"));
        QVERIFY(picker);
        QCOMPARE(picker->params().value, std::optional<QString>(card.category()));
        QCOMPARE(picker->params().options.size(), 11);
        QCOMPARE(card.composeEditedPayload(), prerequisiteJson(edited));
    }

    void subjectSectionsFollowThePayload()
    {
        SubjectCreatePrerequisiteCard plain(prerequisiteJson("{'proposedName': 'Acme', 'hintFields': {}}"));
        QVERIFY(testing_kit::showAt(&plain, QSize(520, 400)));
        QVERIFY(prerequisiteTexts(&plain, "subjectCreateReason").isEmpty());
        QVERIFY(plain.findChildren<QWidget*>(QStringLiteral("subjectCreateHintRow")).isEmpty());

        SubjectCreatePrerequisiteCard full(prerequisiteJson(
            "{'proposedName': 'Acme', 'reason': ' Your goal tracks them. ', 'hintFields': {'city': 'Cork', 'site': null, 'open': true, 'tags': ['a', 'b']}}"));
        QVERIFY(testing_kit::showAt(&full, QSize(520, 600)));
        QCOMPARE(prerequisiteTexts(&full, "subjectCreateReason"), QStringList { "Your goal tracks them." });
        QCOMPARE(prerequisiteTexts(&full, "subjectCreateHintName"), (QStringList { "city", "open", "site", "tags" }));
        QCOMPARE(prerequisiteTexts(&full, "subjectCreateHintValue"), (QStringList { "Cork", "true", "—", "[\"a\",\"b\"]" }));
        for (const QLabel* name : full.findChildren<QLabel*>(QStringLiteral("subjectCreateHintName")))
            QCOMPARE(name->width(), SubjectCreatePrerequisiteCard::kHintNameWidth);
    }

    void subjectEditsGoBack()
    {
        SubjectCreatePrerequisiteCard card(prerequisiteJson("{'proposedName': 'Acme', 'category': 'organization'}"));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 400)));
        card.nameController()->setText(QStringLiteral("  Acme Bakery  "));
        auto* picker = card.findChild<ElegantSelect<QString>*>(QStringLiteral("subjectCreateKindPicker"));
        picker->params().onChanged(QStringLiteral("COHORT"));
        QCOMPARE(prerequisiteChip(&card), QStringLiteral("Cohort"));
        // The name typed survives the redraw.
        QCOMPARE(card.nameController()->text(), QStringLiteral("  Acme Bakery  "));
        QCOMPARE(card.composeEditedPayload(), prerequisiteJson("{'category': 'COHORT', 'proposedName': 'Acme Bakery'}"));
        QCOMPARE(SubjectCreatePrerequisiteCard::categoryLabel(QStringLiteral("brand_new_thing")), QStringLiteral("Brand New Thing"));
        QCOMPARE(SubjectCreatePrerequisiteCard::categoryLabel(QString()), QString());
    }
};

QUENBY_TEST(PrerequisiteCardsTest)

#include "prerequisite_cards_test.moc"
