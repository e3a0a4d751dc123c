// The watched-source proposal card: the blocks it shows by kind and mode, the burst wording, and the
// blueprint composed from the typed name, source and cadence.
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "widgets/proposals/input_stream_proposal_card.h"
#include "widgets/proposals/interactive_proposal_card.h"

#include <QLabel>
#include <QTest>

namespace {

InputStreamSpec inputStreamTestSpec(const char* kind)
{
    return InputStreamSpec::fromJson(QJsonObject { { "name", " Rival on X " }, { "provider", "twitter" }, { "source", " @rival " },
                                                   { "kind", kind }, { "cadenceMinutes", 60 } });
}

QStringList inputStreamTexts(const QWidget* root)
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>())
        texts.append(label->text());
    for (const ElegantToneChip* chip : root->findChildren<ElegantToneChip*>())
        texts.append(QStringLiteral("chip:") + chip->label());
    return texts;
}

} // namespace

class InputStreamProposalCardTest : public QObject {
    Q_OBJECT
private slots:
    void blocksFollowKindAndMode()
    {
        InputStreamProposalCard polled(inputStreamTestSpec("poll"), InputStreamProposalDisposition::create, std::nullopt, nullptr);
        QCOMPARE(polled.heading(), QStringLiteral("Here's the stream I drafted"));
        QCOMPARE(polled.frame()->fieldKeys(), (QStringList { "source", "kind", "subjectId" }));
        const QStringList texts = inputStreamTexts(polled.frame());
        QVERIFY(texts.contains("Rival on X"));
        QVERIFY(texts.contains("chip:X"));
        QVERIFY(texts.contains("@rival"));
        QVERIFY(texts.contains("Not yet tied to a subject"));
        polled.toggleEditing();
        QCOMPARE(polled.frame()->fieldKeys(), (QStringList { "name", "source", "kind", "cadenceMinutes", "subjectId" }));
        QVERIFY(inputStreamTexts(polled.frame()).contains("X feed"));

        InputStreamSpec hook = inputStreamTestSpec("webhook");
        hook.subjectId = QStringLiteral("s1");
        InputStreamProposalCard webhook(hook, InputStreamProposalDisposition::update, std::nullopt, nullptr);
        QCOMPARE(webhook.heading(), QStringLiteral("Here's the update I drafted"));
        QVERIFY(inputStreamTexts(webhook.frame()).contains(QStringLiteral("I found this stream already \u2014 I'll update it in place.")));
        webhook.toggleEditing();
        QCOMPARE(webhook.frame()->fieldKeys(), (QStringList { "name", "source", "kind", "aggregation" }));
    }

    void burstWording()
    {
        InputStreamSpec blueprint = inputStreamTestSpec("webhook");
        QCOMPARE(InputStreamProposalCard::aggregationText(blueprint), QStringLiteral("Batched every 10 min (Orlo default)."));
        blueprint.aggregationWindowMinutes = 30;
        QCOMPARE(InputStreamProposalCard::aggregationText(blueprint), QStringLiteral("Batched every 30 min."));
        blueprint.webhookMode = InputStreamWebhookMode::realtime;
        QCOMPARE(InputStreamProposalCard::aggregationText(blueprint), QStringLiteral("Real-time \u2014 every event evaluated the moment it lands."));
    }

    void composesTheTypedTexts()
    {
        InputStreamProposalCard card(inputStreamTestSpec("POLL"), InputStreamProposalDisposition::create, std::nullopt, nullptr);
        QCOMPARE(card.cadenceController()->text(), QStringLiteral("60"));
        card.nameController()->setText(QStringLiteral("  "));
        card.sourceController()->setText(QStringLiteral(" @rival_two "));
        card.cadenceController()->setText(QStringLiteral(" 15 "));
        QJsonObject json = card.editedJson();
        QCOMPARE(json.value("name").toString(), QString());
        QCOMPARE(json.value("source").toString(), QStringLiteral("@rival_two"));
        QCOMPARE(json.value("cadenceMinutes").toInt(), 15);
        card.cadenceController()->setText(QStringLiteral("often"));
        QCOMPARE(card.editedJson().value("cadenceMinutes").toInt(), 60);
        // The kind chip follows the typed cadence on the next redraw.
        card.cadenceController()->setText(QStringLiteral("120"));
        card.toggleEditing();
        QVERIFY(!inputStreamTexts(card.frame()->fieldBlock("kind")).contains("chip:Check on a cadence"));

        InputStreamProposalCard clock(inputStreamTestSpec("clock"), InputStreamProposalDisposition::create, std::nullopt, nullptr);
        clock.cadenceController()->setText(QStringLiteral("5"));
        QCOMPARE(clock.editedJson().value("cadenceMinutes").toInt(), 60);
    }
};

QUENBY_TEST(InputStreamProposalCardTest)

#include "input_stream_proposal_card_test.moc"
