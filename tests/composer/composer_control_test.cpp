#include "test_registry.h"

#include "composer_fixture.h"
#include "event_helpers.h"
#include "widget_helpers.h"

#include "config/brand_config.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/composer/composer.h"
#include "widgets/composer/composer_input_bar.h"
#include "widgets/composer/home_style_input_bar.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QVBoxLayout>

namespace {

ComposerCapabilitiesPtr composerTestCaps(bool binding, bool paPending = false, std::optional<QString> sendOff = std::nullopt)
{
    auto caps = std::make_shared<ComposerCapabilities>();
    if (binding)
        caps->literalBinding = LiteralSendBinding::whatsappDm(QStringLiteral("+1 555"), QStringLiteral("Dana Whitfield"));
    caps->paPending = paPending;
    caps->sendOffReason = sendOff;
    return caps;
}

} // namespace

// What the composer control shows for the host's inputs: texts, the bar or status row, the addressee row.
class ComposerControlTest : public QObject {
    Q_OBJECT
private slots:
    void textsFollowModeAndBinding_data()
    {
        const QString app = BrandConfig::appName();
        QTest::addColumn<bool>("binding");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("sendOff");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("statusRow");
        QTest::newRow("assistant only") << false << false << int(ComposerMode::youPlusAiRefine) << false << false
                                        << "What should I chase?" << app + " AI may make mistakes. Please double-check its output." << true << false;
        QTest::newRow("reply in your words") << true << false << int(ComposerMode::you) << false << false << "Type your reply…"
                                             << "Sending directly to Dana Whitfield on WhatsApp." << true << false;
        QTest::newRow("your words over a pending draft")
            << true << true << int(ComposerMode::you) << false << false << "Type your reply… (" + app + "'s draft above will be set aside)"
            << "Sending your text directly to Dana Whitfield. " + app + "'s draft will be set aside." << true << false;
        QTest::newRow("guidance") << true << false << int(ComposerMode::youPlusAiRefine) << false << false << "Tell " + app + " how to reply…"
                                  << app + " will draft a reply to Dana Whitfield on WhatsApp from this thread and your guidance, then bring it back for your approval."
                                  << true << false;
        QTest::newRow("AI drafts a fresh reply") << true << true << int(ComposerMode::aiRegen) << false << false << "What should I chase?"
                                                 << app + " will draft a fresh reply, replacing the one above." << true << true;
        QTest::newRow("sending switched off") << true << false << int(ComposerMode::you) << false << true << "Messages are off"
                                              << "Turn messages back on in Settings to reply here." << false << false;
        QTest::newRow("asking stays possible when switched off")
            << true << false << int(ComposerMode::aiRegen) << true << true << "Ask Orlo about this, or tell me what to do with it…"
            << "Orlo answers in a conversation. What is on this page goes with your question." << true << false;
    }
    void textsFollowModeAndBinding()
    {
        QFETCH(bool, binding);
        QFETCH(bool, pending);
        QFETCH(int, mode);
        QFETCH(bool, ask);
        QFETCH(bool, sendOff);
        ComposerParams params;
        params.hintText = QStringLiteral("What should I chase?");
        params.mode = ComposerMode(mode);
        params.askOrlo = ask;
        params.capabilities = composerTestCaps(binding, pending, sendOff ? std::optional<QString>(QStringLiteral("Messages are off")) : std::nullopt);
        const ComposerView view = ComposerView::derive(params, true);
        QTEST(view.hint, "hint");
        QTEST(view.notice, "notice");
        QTEST(view.enabled, "enabled");
        QTEST(view.statusRow, "statusRow");
    }

    void initialsOfTheAddressee_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("three words") << "  dana  may whitfield " << "DW";
        QTest::newRow("one word") << "sam" << "S";
        QTest::newRow("blank") << "   " << "?";
    }
    void initialsOfTheAddressee()
    {
        QFETCH(QString, name);
        QTEST(ComposerView::initials(name), "initials");
    }

    // Wide windows: the desktop bar, then the addressee row and the notice below; compact windows move
    // both into the home-style bar; the AI mode of a thread replaces the bar by the status row.
    void layoutFollowsWidthAndMode()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        TextEditingController controller;
        FocusNode focus;
        std::optional<bool> asked;
        ComposerParams params;
        params.controller = &controller;
        params.focusNode = &focus;
        params.clearOnSend = false;
        params.mode = ComposerMode::you;
        params.capabilities = composerTestCaps(true);
        params.onAskOrloChanged = [&asked](bool value) { asked = value; };
        auto* composer = new Composer(params, &window);
        layout->addStretch(1);
        layout->addWidget(composer);
        QVERIFY(testing_kit::showAt(&window, QSize(1000, 600)));
        composer->setParams(params);
        QVERIFY(composer->barIsDesktop());
        QVERIFY(composer->addresseePill() && composer->addresseePill()->isVisible());
        QCOMPARE(composer->addresseePill()->label(), QStringLiteral("Compose reply to Dana"));
        QVERIFY(composer->modeToggle());
        QCOMPARE(composer->modeToggle()->params().options.size(), 3);
        QVERIFY(composer->noticeLabel()->isVisible());
        QVERIFY(!composer->inputBar()->isAncestorOf(composer->addresseePill()));
        testing_kit::click(composer->addresseePill());
        QCOMPARE(asked, std::optional<bool>(true));

        window.resize(700, 600);
        testing_kit::drainEvents();
        composer->setParams(params);
        QVERIFY(!composer->barIsDesktop());
        QVERIFY(qobject_cast<HomeStyleInputBar*>(composer->inputBar()));
        QVERIFY(composer->inputBar()->isAncestorOf(composer->addresseePill()));
        QVERIFY(!composer->noticeLabel()->isVisible());
        QCOMPARE(composer->inputBar()->params().noticeText, QStringLiteral("Sending directly to Dana Whitfield on WhatsApp."));

        params.mode = ComposerMode::aiRegen;
        params.aiStatus = AiStatusRowState::drafting;
        composer->setParams(params);
        testing_kit::drainEvents();
        QVERIFY(!composer->inputBar());
        QVERIFY(composer->statusRow() && composer->statusRow()->isVisible());
        QCOMPARE(composer->statusRow()->textLabel()->text(), BrandConfig::appName() + QStringLiteral(" is drafting…"));
        QVERIFY(composer->addresseePill() && composer->addresseePill()->isVisible());
        QVERIFY(composer->statusRow()->targetLabel()->width() <= composer->statusRow()->width() * 0.4 + 1);

        // Without capabilities: no pill, no toggle.
        params.mode = ComposerMode::youPlusAiRefine;
        params.capabilities = nullptr;
        composer->setParams(params);
        QVERIFY(!composer->addresseePill());
        QVERIFY(!composer->modeToggle());
    }
};

QUENBY_TEST(ComposerControlTest)
#include "composer_control_test.moc"
