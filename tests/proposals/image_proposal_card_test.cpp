// The image proposal card: which fields a plain image, a poster and a delivered poster show; seeding
// (logo off without a logo, the default effort); edits through taps and typing; the idea switch that
// keeps each idea's typed lines; the frame and picture overrides written back; the views' wording;
// and the parts card that keeps every part's edits.
#include "test_registry.h"

#include "event_helpers.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_radio_row.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/surfaces/elegant_accordion.h"
#include "widgets/documents/picture_tile.h"
#include "widgets/proposals/image_proposal_card.h"
#include "widgets/proposals/image_proposal_views.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

QJsonObject cardConcept(const char* id, const char* title, const QJsonArray& lines = {}, bool feasible = true, const char* reason = nullptr)
{
    QJsonObject idea { { "conceptId", id }, { "title", title }, { "concept", QStringLiteral("Line of ") + title }, { "feasible", feasible } };
    if (!lines.isEmpty())
        idea.insert("copySlots", lines);
    if (reason)
        idea.insert("unavailableReason", reason);
    return idea;
}

QJsonArray cardLines(const char* headline, const char* cta)
{
    return QJsonArray { QJsonObject { { "id", "h1" }, { "role", "headline" }, { "text", headline } },
                        QJsonObject { { "id", "c1" }, { "role", "call_to_action" }, { "text", cta } } };
}

ImageProposalPayloadV1 cardPayload(const QJsonObject& extra)
{
    QJsonObject json { { "proposalId", "img-1" }, { "creativeBrief", "A bright sale poster" }, { "subject", "Tulips" } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    auto payload = ImageProposalPayloadV1::fromJson(json);
    Q_ASSERT(payload);
    return *payload;
}

QJsonObject cardPoster(const QJsonObject& extra = {})
{
    QJsonObject poster { { "family", "free" }, { "composition", "ticket-stub" }, { "mood", "warm" }, { "treatment", "photo" }, { "delivered", false } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        poster.insert(it.key(), it.value());
    return poster;
}

QStringList cardKeys(const ImageProposalCard& card)
{
    return card.frame()->fieldKeys();
}

QStringList cardTexts(const QWidget* root, const QString& name)
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>(name))
        texts.append(label->text());
    return texts;
}

template <typename T>
T* cardFind(const ImageProposalCard& card, const QString& name)
{
    return card.frame()->findChild<T*>(name);
}

} // namespace

class ImageProposalCardTest : public QObject {
    Q_OBJECT
private slots:
    void plainImageFields()
    {
        ImageProposalCard card(cardPayload({}), QStringLiteral("Here's what I'd make"));
        QCOMPARE(cardKeys(card), (QStringList { "promptNote", "aspectRatio", "useBrandStyle", "includeLogo" }));
        // No concepts: the note has no hint; no logo on file: the hint, the switch off and disabled, no corners.
        QCOMPARE(cardTexts(card.frame()->fieldBlock("promptNote"), QStringLiteral("proposalFieldHint")), QStringList());
        QCOMPARE(cardTexts(card.frame()->fieldBlock("includeLogo"), QStringLiteral("proposalFieldHint")),
                 QStringList { "No logo on file — the switch stays off until one is set up." });
        auto* logo = cardFind<ElegantSwitch>(card, QStringLiteral("logoSwitch"));
        QVERIFY(!logo->params().value && !logo->params().enabled);
        QVERIFY(!cardFind<ElegantSegmentedControl>(card, QStringLiteral("logoCornerControl")));
        QCOMPARE(cardTexts(card.frame(), QStringLiteral("proposalHeroTitle")), QStringList { "Tulips" });
        QCOMPARE(cardTexts(card.frame(), QStringLiteral("imageBrief")), QStringList { "A bright sale poster" });
    }

    void logoIsSeededOffWithoutALogoAndTheCornerSurvivesTheSwitch()
    {
        const auto noLogo = cardPayload({ { "includeLogo", true } });
        QVERIFY(!ImageProposalCard(noLogo, {}).edited().includeLogo);
        ImageProposalCard card(cardPayload({ { "brandState", QJsonObject { { "logoAsset", "logo.png" } } } }), {});
        QVERIFY(testing_kit::showAt(&card, QSize(520, 900)));
        testing_kit::click(cardFind<ElegantSwitch>(card, QStringLiteral("logoSwitch")));
        QVERIFY(card.edited().includeLogo);
        auto* corners = cardFind<ElegantSegmentedControl>(card, QStringLiteral("logoCornerControl"));
        QVERIFY(corners);
        corners->params().onChanged(QStringLiteral("top-left"));
        QCOMPARE(card.edited().logoCorner, QStringLiteral("top-left"));
        testing_kit::click(cardFind<ElegantSwitch>(card, QStringLiteral("logoSwitch")));
        QVERIFY(!cardFind<ElegantSegmentedControl>(card, QStringLiteral("logoCornerControl")));
        testing_kit::click(cardFind<ElegantSwitch>(card, QStringLiteral("logoSwitch")));
        QCOMPARE(cardFind<ElegantSegmentedControl>(card, QStringLiteral("logoCornerControl"))->params().value.toString(), QStringLiteral("top-left"));
    }

    void keyboardFocusStaysOnTheControlAcrossARedraw()
    {
        ImageProposalCard card(cardPayload({ { "brandState", QJsonObject { { "logoAsset", "logo.png" } } } }), {});
        QVERIFY(testing_kit::showAt(&card, QSize(520, 900)));
        auto* logo = cardFind<ElegantSwitch>(card, QStringLiteral("logoSwitch"));
        logo->setFocus(Qt::TabFocusReason);
        testing_kit::pressKey(logo, Qt::Key_Space);
        QVERIFY(card.edited().includeLogo);
        auto* redrawn = cardFind<ElegantSwitch>(card, QStringLiteral("logoSwitch"));
        QVERIFY(redrawn != logo);
        QTRY_VERIFY(redrawn->hasFocus());
    }

    void shapeHints_data()
    {
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("selected");
        QTest::newRow("square") << "square" << "A feed post." << 0;
        QTest::newRow("wide") << "wide" << "A website header, a slide, a banner." << 1;
        QTest::newRow("tall") << "tall" << "A story or reel frame." << 2;
        QTest::newRow("another shape selects nothing") << "portrait" << "" << -1;
    }

    void shapeHints()
    {
        QFETCH(QString, aspect);
        QFETCH(QString, hint);
        QFETCH(int, selected);
        ImageProposalCard card(cardPayload({ { "aspectRatio", aspect } }), {});
        QCOMPARE(cardTexts(card.frame()->fieldBlock("aspectRatio"), QStringLiteral("proposalFieldHint")).join(QString()), hint);
        QCOMPARE(cardFind<ElegantSegmentedControl>(card, QStringLiteral("aspectRatioControl"))->selectedIndex(), selected);
    }

    void posterFieldsAndDeliveredPoster()
    {
        const QJsonArray effort { QJsonObject { { "id", "low" }, { "label", "Quick" }, { "costLine", " 1 credit " } },
                                  QJsonObject { { "id", "high" }, { "label", "Full" } } };
        const QJsonObject designer { { "picked", "d1" }, { "options", QJsonArray { QJsonObject { { "id", "d1" }, { "label", "Orlo" } } } } };
        const QJsonObject poster = cardPoster({ { "copySlots", cardLines("Sale", "Come in") }, { "designer", designer },
                                                { "facts", QJsonArray { QJsonObject { { "kind", "proper-noun" }, { "value", "Bloom" } },
                                                                        QJsonObject { { "kind", "venue" }, { "value", "Main St" } } } },
                                                { "peopleOnPoster", false }, { "followReference", true }, { "referenceSummary", "Your flyer" } });
        ImageProposalCard card(cardPayload({ { "concepts", QJsonArray { cardConcept("a", "A") } }, { "poster", poster },
                                             { "effortOptions", effort }, { "effort", "medium" } }),
                               {});
        QCOMPARE(cardKeys(card), (QStringList { "selectedConceptId", "poster.copySlots", "promptNote", "aspectRatio", "effort", "poster",
                                                "poster.facts", "poster.photoOverrideArtifactId", "poster.peopleOnPoster", "poster.followReference" }));
        // Seeded with the default effort: "medium" is not offered, so the first option.
        QCOMPARE(card.edited().effort, std::optional<QString>(QStringLiteral("low")));
        QCOMPARE(cardTexts(card.frame(), QStringLiteral("factLabel")), (QStringList { "Name", "Venue" }));
        QStringList tags;
        for (ElegantTagChip* chip : card.frame()->findChildren<ElegantTagChip*>(QStringLiteral("posterTag")))
            tags.append(chip->text());
        QCOMPARE(tags, (QStringList { "Custom layout", "Like a ticket", "Warm" }));
        QCOMPARE(cardTexts(card.frame()->fieldBlock("poster.followReference"), QStringLiteral("proposalFieldHint")), QStringList { "Your flyer" });
        QCOMPARE(cardTexts(card.frame(), QStringLiteral("pictureMadeNew")),
                 QStringList { "I will make the picture. Attach a photo to your message to use your own instead." });
        // Effort rows: the trimmed cost line as the description, none when there is none.
        QCOMPARE(cardFind<ElegantRadioRow>(card, QStringLiteral("effortRow_low"))->shownDescription(), std::optional<QString>(QStringLiteral("1 credit")));
        QVERIFY(!cardFind<ElegantRadioRow>(card, QStringLiteral("effortRow_high"))->shownDescription());
        QVERIFY(cardFind<ElegantRadioRow>(card, QStringLiteral("effortRow_low"))->params().selected);
        auto* effortRow = cardFind<ElegantRadioRow>(card, QStringLiteral("effortRow_high"));
        effortRow->params().onTap();
        QCOMPARE(card.edited().effort, std::optional<QString>(QStringLiteral("high")));

        // Delivered: no directions, no words, the effort as text, no note hint.
        ImageProposalCard delivered(cardPayload({ { "concepts", QJsonArray { cardConcept("a", "A") } },
                                                  { "poster", cardPoster({ { "delivered", true }, { "copySlots", cardLines("Sale", "Come in") } }) },
                                                  { "effortOptions", effort }, { "effort", "gone" } }),
                                    {});
        QCOMPARE(cardKeys(delivered).mid(0, 3), (QStringList { "promptNote", "aspectRatio", "effort" }));
        QCOMPARE(cardTexts(delivered.frame(), QStringLiteral("effortText")), QStringList { "Quick" });
        QCOMPARE(cardTexts(delivered.frame()->fieldBlock("promptNote"), QStringLiteral("proposalFieldHint")), QStringList());
    }

    void designerShowsOnlyWithoutEffortOptions()
    {
        const QJsonObject designer { { "picked", "d1" },
                                     { "options", QJsonArray { QJsonObject { { "id", "d1" }, { "label", "Orlo" }, { "note", "Best for text-heavy posters" },
                                                                             { "setCredits", 4 } },
                                                               QJsonObject { { "id", "d2" }, { "label", "Studio" }, { "setCreditsOwnPicture", 6 },
                                                                             { "setCreditsPainted", 9 } } } } };
        ImageProposalCard card(cardPayload({ { "poster", cardPoster({ { "designer", designer } }) } }), {});
        QVERIFY(cardKeys(card).contains("poster.designer"));
        QCOMPARE(cardTexts(card.frame()->fieldBlock("poster.designer"), QStringLiteral("proposalFieldHint")),
                 QStringList { "Best for text-heavy posters. About 4 credits for this poster." });
        cardFind<ElegantSegmentedControl>(card, QStringLiteral("designerControl"))->params().onChanged(QStringLiteral("d2"));
        QCOMPARE(card.edited().poster->designer->picked, QStringLiteral("d2"));
        QCOMPARE(ImageProposalCard::designerHint(*card.edited().poster), QStringLiteral("About 9 credits for this poster."));
        const PosterProposalV1 own = card.edited().poster->copyWith({ .photoOverrideArtifactId = QStringLiteral("pic-1") });
        QCOMPARE(ImageProposalCard::designerHint(own), QStringLiteral("About 6 credits for this poster."));
    }

    void copySlotLabels_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("label");
        QTest::newRow("headline") << "headline" << "Headline";
        QTest::newRow("underscores") << "call_to_action" << "Call to action";
        QTest::newRow("camel case") << "subHeadline" << "Sub headline";
        QTest::newRow("capitals") << "CTA" << "Cta";
        QTest::newRow("a blank role gives the id") << "  " << "slot-7";
    }

    void copySlotLabels()
    {
        QFETCH(QString, role);
        QFETCH(QString, label);
        QCOMPARE(ImageProposalCard::copySlotLabel({ QStringLiteral("slot-7"), role, QString(), std::nullopt }), label);
    }

    void linesTypedUnderAConceptComeBackAfterAnother()
    {
        const QJsonArray concepts { cardConcept("a", "Bold", cardLines("Spring sale", "This weekend")),
                                    cardConcept("b", "Soft", cardLines("Fresh for spring", "Come and see")), cardConcept("c", "Plain") };
        ImageProposalCard card(cardPayload({ { "concepts", concepts }, { "selectedConceptId", "a" },
                                             { "poster", cardPoster({ { "copySlots", cardLines("Spring sale", "This weekend") } }) } }),
                               {});
        QVERIFY(testing_kit::showAt(&card, QSize(520, 1400)));
        QVERIFY(cardFind<QWidget>(card, QStringLiteral("copySlot_h1")));
        // Typing goes into the edited payload at once (through the controller the field is bound to).
        auto setLine = [&card](const QString& text) {
            const auto controllers = card.findChildren<TextEditingController*>();
            for (TextEditingController* controller : controllers)
                if (controller->text() == QLatin1String("Spring sale"))
                    controller->setText(text);
        };
        setLine(QStringLiteral("Spring SALE now"));
        QCOMPARE(card.edited().poster->copySlots.first().text, QStringLiteral("Spring SALE now"));

        card.pickConcept(card.edited().concepts.at(1));
        QCOMPARE(card.edited().selectedConceptId, std::optional<QString>(QStringLiteral("b")));
        QCOMPARE(card.edited().poster->copySlots.first().text, QStringLiteral("Fresh for spring"));
        // A idea without lines keeps the current ones.
        card.pickConcept(card.edited().concepts.at(2));
        QCOMPARE(card.edited().poster->copySlots.first().text, QStringLiteral("Fresh for spring"));
        card.pickConcept(card.edited().concepts.at(0));
        QCOMPARE(card.edited().poster->copySlots.first().text, QStringLiteral("Spring SALE now"));
        // The field shows the restored text.
        bool shown = false;
        for (TextEditingController* controller : card.findChildren<TextEditingController*>())
            shown = shown || controller->text() == QLatin1String("Spring SALE now");
        QVERIFY(shown);
        // Tapping the selected idea changes nothing.
        const QJsonObject before = card.editedJson();
        card.pickConcept(card.edited().concepts.at(0));
        QCOMPARE(card.editedJson(), before);
    }

    void conceptList()
    {
        using namespace image_proposal_views;
        QList<ImageConceptOptionV1> concepts;
        bool bad = false;
        for (const char* id : { "A", "B", "C" })
            concepts.append(*ImageConceptOptionV1::fromJson(cardConcept(id, id), bad));
        std::unique_ptr<QWidget> list(image_proposal_views::conceptList(concepts, QStringLiteral("B"), {}, nullptr));
        QCOMPARE(list->findChild<ElegantRadioRow*>(QStringLiteral("conceptRow"))->params().label, QStringLiteral("B"));
        QCOMPARE(cardTexts(list.get(), QStringLiteral("sectionHeader")), QStringList { "Other ideas (2)" });
        QStringList others;
        for (const ImageConceptOptionV1& idea : otherConcepts(concepts, QStringLiteral("B")))
            others.append(idea.conceptId);
        QCOMPARE(others, (QStringList { "A", "C" }));
        QVERIFY(!list->findChild<ElegantAccordion*>()->isExpanded());
        QCOMPARE(shownConcept(concepts.mid(0, 2), QStringLiteral("zzz"))->conceptId, QStringLiteral("A"));
        QCOMPARE(otherIdeasHeader(1), QStringLiteral("One other idea"));
        std::unique_ptr<QWidget> single(image_proposal_views::conceptList(concepts.mid(0, 1), std::nullopt, {}, nullptr));
        QVERIFY(!single->findChild<ElegantAccordion*>());
        // An infeasible idea cannot be picked and shows its reason.
        concepts.append(*ImageConceptOptionV1::fromJson(cardConcept("D", "D", {}, false, "Needs a photo."), bad));
        bool picked = false;
        std::unique_ptr<QWidget> withReason(image_proposal_views::conceptList(concepts, QStringLiteral("A"), [&](const ImageConceptOptionV1&) { picked = true; }, nullptr));
        auto* dRow = withReason->findChild<QWidget*>(QStringLiteral("concept_D"))->findChild<ElegantRadioRow*>();
        QVERIFY(!dRow->params().enabled);
        QCOMPARE(withReason->findChild<QLabel*>(QStringLiteral("conceptReason"))->accessibleName(), QStringLiteral("Needs a photo."));
        withReason->findChild<QWidget*>(QStringLiteral("concept_B"))->findChild<ElegantRadioRow*>()->params().onTap();
        QVERIFY(picked);
    }

    void viewWordings()
    {
        using namespace image_proposal_views;
        QCOMPARE(posterFamilyLabel(QStringLiteral("menu")), QStringLiteral("Menu"));
        QCOMPARE(posterCompositionLabel(QStringLiteral("stat-led")), QStringLiteral("Number first"));
        QCOMPARE(factLabel(QStringLiteral("count")), QStringLiteral("Number"));
        QCOMPARE(factLabel(QString()), QString());
        QVERIFY(mentionsBrandKitSetup(QStringLiteral("No brand kit yet. Set up a brand kit to use your colours.")));
        QVERIFY(mentionsBrandKitSetup(QStringLiteral("BRAND KIT: Set Up")));
        QVERIFY(!mentionsBrandKitSetup(QStringLiteral("Your brand kit has no logo.")));
        std::unique_ptr<QWidget> banner(brandReasonBanner(QStringLiteral("No brand kit yet. Set up a brand kit to use your colours.")));
        QVERIFY(banner->findChild<TextActionButton*>(QStringLiteral("brandKitLink")));
        std::unique_ptr<QWidget> plain(brandReasonBanner(QStringLiteral("Your brand kit has no logo.")));
        QVERIFY(!plain->findChild<TextActionButton*>(QStringLiteral("brandKitLink")));
        bool bad = false;
        std::unique_ptr<QWidget> why(posterPlanBlock(*PosterProposalV1::fromJson(cardPoster({ { "why", "   " } }), bad)));
        QVERIFY(cardTexts(why.get(), QStringLiteral("posterWhy")).isEmpty());
    }

    void photoOverrideSwitchAndPictureWhy()
    {
        ImageProposalCard card(cardPayload({ { "poster", cardPoster({ { "photoOverrideArtifactId", "att-1" } }) } }), {});
        QVERIFY(testing_kit::showAt(&card, QSize(520, 900)));
        testing_kit::click(cardFind<ElegantSwitch>(card, QStringLiteral("useAttachedPhoto")));
        QVERIFY(!card.edited().poster->photoOverrideArtifactId);
        QCOMPARE(cardTexts(card.frame(), QStringLiteral("pictureMadeNew")).size(), 1);

        const QJsonObject choice { { "source", "library" }, { "picked", "pic-1" },
                                   { "options", QJsonArray { QJsonObject { { "id", "pic-1" }, { "line", "Shop" } } } } };
        ImageProposalCard withWhy(cardPayload({ { "why", QJsonObject { { "photoOverrideArtifactId", "Your best shop photo." } } },
                                                { "poster", cardPoster({ { "pictureChoice", choice }, { "photoOverrideArtifactId", "pic-1" } }) } }),
                                  {});
        QCOMPARE(withWhy.pictureWhy(), std::optional<QString>(QStringLiteral("Your best shop photo.")));
        QCOMPARE(cardTexts(withWhy.frame(), QStringLiteral("pictureReadingLine")).last(), QStringLiteral("Your best shop photo."));
    }

    void frameOverrideRoundTrip()
    {
        const QJsonObject frames { { "picked", "f1" }, { "suggested", "f1" },
                                   { "options", QJsonArray { QJsonObject { { "id", "f1" }, { "line", "Gold" }, { "shapeFits", true } } } } };
        ImageProposalCard card(cardPayload({ { "poster", cardPoster({ { "frameChoice", frames } }) } }), {});
        QVERIFY(testing_kit::showAt(&card, QSize(520, 1000)));
        QVERIFY(!card.editedJson().value("poster").toObject().contains("frameOverrideId"));
        testing_kit::click(cardFind<PictureTile>(card, QStringLiteral("stripTile_f1")));
        QCOMPARE(card.editedJson().value("poster").toObject().value("frameOverrideId").toString(), QStringLiteral("f1"));
        testing_kit::drainEvents();
        testing_kit::click(cardFind<BlankPictureTile>(card, QStringLiteral("stripBlank")));
        const QJsonObject poster = card.editedJson().value("poster").toObject();
        QVERIFY(poster.contains("frameOverrideId") && poster.value("frameOverrideId").isNull());
    }

    void partsKeepTheirEdits()
    {
        QList<ImageProposalCard*> cards;
        for (const char* subject : { "Tulips", "Roses", "Daisies" })
            cards.append(new ImageProposalCard(cardPayload({ { "subject", subject } }), QString()));
        ImagePartsProposalCard parts(cards);
        QVERIFY(testing_kit::showAt(&parts, QSize(520, 1200)));
        QCOMPARE(cardTexts(&parts, QStringLiteral("imagePartsSummary")), QStringList { "3 images, one creative direction." });
        QVERIFY(cards.at(0)->isVisible() && !cards.at(1)->isVisible());
        cards.at(0)->findChild<ElegantSegmentedControl*>(QStringLiteral("aspectRatioControl"))->params().onChanged(QStringLiteral("tall"));
        testing_kit::click(parts.findChild<TextActionButton*>(QStringLiteral("imagePartRow_1")));
        QCOMPARE(parts.selected(), 1);
        QVERIFY(cards.at(1)->isVisible() && !cards.at(0)->isVisible());
        testing_kit::click(parts.findChild<TextActionButton*>(QStringLiteral("imagePartRow_0")));
        QCOMPARE(cards.at(0)->edited().aspectRatio, QStringLiteral("tall"));

        // Through the host's factory: headings "Image <i> of <N>", and a live card handed back for its key.
        const QList<ProposalCardKeyPtr> keys { ProposalCardKey::make(), ProposalCardKey::make() };
        const QList<QJsonObject> entries { QJsonObject { { "creativeBrief", "b" }, { "subject", "One" } },
                                           QJsonObject { { "creativeBrief", "b" }, { "subject", "Two" } } };
        std::unique_ptr<QWidget> built(image_proposal_cards::imagePartsCard(entries, keys));
        auto* second = keys.at(1)->live<ImageProposalCard>();
        QVERIFY(second);
        QCOMPARE(second->heading(), QStringLiteral("Image 2 of 2"));
        QCOMPARE(image_proposal_cards::imageCard(entries.at(1), QString(), keys.at(1)), second);
        std::unique_ptr<QWidget> broken(image_proposal_cards::imageCard(QJsonObject { { "creativeBrief", 1 }, { "subject", "x" } }, QString(), nullptr));
        QCOMPARE(broken->objectName(), QStringLiteral("proposalApology"));
    }
};

QUENBY_TEST(ImageProposalCardTest)
#include "image_proposal_card_test.moc"
