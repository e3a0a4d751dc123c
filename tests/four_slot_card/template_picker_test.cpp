#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_approval_d_slots.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "view_models/pending_action/approval_card_state.h"
#include "view_models/pending_action/template_pick.h"
#include "widgets/pending_action/template_picker.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

std::optional<CardV1::TemplatePick> tplPick(std::optional<QString> name, std::optional<QString> language, bool proposal = false)
{
    return CardV1::TemplatePick { std::move(name), std::move(language), proposal };
}

QStringList tplKeys(const EditsMap& edits)
{
    QStringList keys = edits.keys();
    keys.sort();
    return keys;
}

} // namespace

// What the template picker writes into the card edits, what it previews, and how it loads its list.
class TemplatePickerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

    std::unique_ptr<TemplatePicker> openPicker(ApprovalCardState& state, const QString& id,
                                               std::optional<CardV1::TemplatePick> pick, QStringList held, int* changes = nullptr)
    {
        TemplatePickerInputs in;
        in.pendingActionId = id;
        in.pick = std::move(pick);
        in.heldValues = std::move(held);
        in.state = &state;
        in.onChanged = [changes] { if (changes) ++*changes; };
        auto picker = std::make_unique<TemplatePicker>(std::move(in));
        testing_kit::showAt(picker.get(), QSize(600, 700));
        return picker;
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedApprovalDSlots(fx_->service, LocalHost::General);
    }
    void cleanup() { fx_.reset(); }

    void fillsNumberedSlots_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("shown");
        QTest::newRow("spaces inside the braces, third value missing")
            << "A {{1}} B {{ 2 }} C {{3}}" << QStringList { " x ", "y" } << "A x B y C [3]";
        QTest::newRow("an empty value") << "{{1}}-{{2}}" << QStringList { "a", "  " } << "a-[2]";
        QTest::newRow("slot zero and text without slots") << "{{0}} and {1}" << QStringList { "a" } << "[0] and {1}";
    }
    void fillsNumberedSlots()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, values);
        QFETCH(QString, shown);
        QCOMPARE(template_pick::fill(body, values), shown);
    }

    void titles()
    {
        QCOMPARE(template_pick::title(QStringLiteral("order_update-reminder")), QStringLiteral("Order update reminder"));
        QCOMPARE(template_pick::title(QStringLiteral("__a--__b_")), QStringLiteral("A b"));
        QCOMPARE(template_pick::title(QStringLiteral("_-_")), QStringLiteral("_-_"));
    }

    void readsTheList_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("count"); // -1: unreadable
        QTest::newRow("entries without text name or body skipped")
            << R"({"data":{"templates":[{"name":"a","bodyText":"x","language":"en","slots":1.7},{"name":3,"bodyText":"x"},7,{"name":"b"}]}})" << 1;
        QTest::newRow("no data object") << R"({"data":[1]})" << 0;
        QTest::newRow("a language that is not text") << R"({"data":{"templates":[{"name":"a","bodyText":"x","language":5}]}})" << -1;
        QTest::newRow("slots that are not a number") << R"({"data":{"templates":[{"name":"a","bodyText":"x","slots":"2"}]}})" << -1;
    }
    void readsTheList()
    {
        QFETCH(QString, body);
        QFETCH(int, count);
        const auto list = template_pick::readList(QJsonDocument::fromJson(body.toUtf8()).object());
        QCOMPARE(list ? int(list->size()) : -1, count);
        if (count == 1)
            QCOMPARE(list->first(), (ApprovedTemplate { "a", "x", "en", 1 }));
    }

    void writesTheChoice()
    {
        const ApprovedTemplate own { "own", "{{1}}", "en", 1 };
        const ApprovedTemplate other { "other", "{{1}} {{2}} {{3}}", "en", 3 };
        const auto pick = tplPick(QStringLiteral("own"), QStringLiteral("en"));
        EditsMap edits { { QStringLiteral("body"), QStringLiteral("typed") } };

        edits = template_pick::write(edits, other, { " a ", "", "c" }, pick, { "Ben" });
        QCOMPARE(tplKeys(edits), (QStringList { "__template", "body", "var1", "var2", "var3" }));
        QCOMPARE(edits.value("var1"), std::optional<QString>("a"));
        QCOMPARE(edits.value("var2"), std::nullopt);
        QCOMPARE(edits.value("var3"), std::optional<QString>("c"));
        QCOMPARE(template_pick::chosen(edits, pick), (std::pair<QString, QString> { "other", "en" }));

        // Back to the card's own template with its own values: the choice is gone, other edits stay.
        edits = template_pick::write(edits, own, { " Ben" }, pick, { "Ben" });
        QCOMPARE(tplKeys(edits), QStringList { "body" });
        // The own template with another value is a choice.
        edits = template_pick::write(edits, own, { "Cy" }, pick, { "Ben" });
        QCOMPARE(tplKeys(edits), (QStringList { "__template", "body", "var1" }));
    }

    void choosesByNameAndLanguage()
    {
        const QList<ApprovedTemplate> list { { "t", "x", "de", 0 }, { "t", "x", "en", 0 }, { "u", "y", "", 0 } };
        EditsMap edits;
        QCOMPARE(template_pick::chosenIndex(list, edits, tplPick("t", std::nullopt)), 0);
        QCOMPARE(template_pick::chosenIndex(list, edits, tplPick("t", "en")), 1);
        QCOMPARE(template_pick::chosenIndex(list, edits, tplPick(std::nullopt, std::nullopt, true)), -1);
        edits.insert("__template", R"({"name":"u"})");
        QCOMPARE(template_pick::chosenIndex(list, edits, tplPick("t", "en")), 2);
        edits.insert("__template", R"({"name":7})"); // unreadable: the pick counts
        QCOMPARE(template_pick::chosenIndex(list, edits, tplPick("t", "en")), 1);
        edits.insert("__template", std::nullopt);
        QCOMPARE(template_pick::chosenIndex(list, edits, tplPick("t", "de")), 0);
    }

    void tappingAndTypingWriteTheEdits()
    {
        ApprovalCardState state;
        int changes = 0;
        auto picker = openPicker(state, kFourSlotTemplateId, tplPick("table_reminder", "en"), { "Ben" }, &changes);
        QTRY_COMPARE(picker->phase(), TemplatePicker::Phase::loaded);
        QCOMPARE(picker->templates().size(), 3);
        QCOMPARE(picker->chosenIndex(), 1);
        auto* preview = picker->findChild<QLabel*>(QStringLiteral("templatePickerPreview"));
        QVERIFY(preview);
        QCOMPARE(preview->text(), QStringLiteral("Hello Ben, we look forward to seeing you tonight."));

        picker->choose(0);
        QCOMPARE(changes, 1);
        QCOMPARE(tplKeys(state.cardEdits()), (QStringList { "__template", "var1", "var2" }));
        QCOMPARE(preview->text(), QStringLiteral("Hi [1], your order [2] is ready for pick-up."));
        auto* second = picker->findChild<ElegantTextField*>(QStringLiteral("tpl-order_update-ready-en-1"));
        QVERIFY(second);
        testing_kit::typeText(second->editor(), QStringLiteral("#42"));
        QCOMPARE(state.cardEdits().value("var2"), std::optional<QString>("#42"));
        QCOMPARE(preview->text(), QStringLiteral("Hi [1], your order #42 is ready for pick-up."));
        QVERIFY(second->editor()->hasFocus());

        picker->choose(1);
        QVERIFY(!state.cardEdits().contains("__template"));
        QCOMPARE(tplKeys(state.cardEdits()), QStringList {});
        // The values typed for a template come back with it.
        picker->choose(0);
        QCOMPARE(state.cardEdits().value("var2"), std::optional<QString>("#42"));
    }

    void notFoundHidesOtherFailuresSayWhy()
    {
        fx_->service.route("GET", "/pending-actions/pa-x-bad/templates", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "templates", QJsonArray { QJsonObject { { "name", "a" }, { "bodyText", "b" }, { "slots", "two" } } } } });
        });
        fx_->service.route("GET", "/pending-actions/pa-x-down/templates", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, "down");
        });
        ApprovalCardState state;
        auto hidden = openPicker(state, kFourSlotNoTemplatesId, tplPick(std::nullopt, std::nullopt, true), {});
        auto bad = openPicker(state, QStringLiteral("pa-x-bad"), std::nullopt, {});
        auto down = openPicker(state, QStringLiteral("pa-x-down"), std::nullopt, {});
        QTRY_COMPARE(hidden->phase(), TemplatePicker::Phase::hidden);
        QVERIFY(!hidden->isVisible());
        for (TemplatePicker* failed : { bad.get(), down.get() }) {
            QTRY_COMPARE(failed->phase(), TemplatePicker::Phase::failed);
            auto* line = failed->findChild<QLabel*>(QStringLiteral("templatePickerError"));
            QVERIFY(line);
            QCOMPARE(line->text(), QStringLiteral("I could not read your WhatsApp templates just now."));
        }
        QVERIFY(state.cardEdits().isEmpty());
    }

    void headingFollowsTheChoice()
    {
        ApprovalCardState state;
        auto picker = openPicker(state, kFourSlotTemplateId, tplPick(std::nullopt, std::nullopt, true), {});
        QTRY_COMPARE(picker->phase(), TemplatePicker::Phase::loaded);
        auto* heading = picker->findChild<QLabel*>(QStringLiteral("templatePickerHeading"));
        QCOMPARE(heading->text(), QStringLiteral("These words go to WhatsApp for review as a new template. Or choose one of your approved templates:"));
        QVERIFY(!picker->findChild<QLabel*>(QStringLiteral("templatePickerPreview"))->isVisible());
        picker->choose(2);
        QCOMPARE(heading->text(), QStringLiteral("Or choose another template"));
        QCOMPARE(state.cardEdits().value("__template"), std::optional<QString>(R"({"name":"thank_you","language":""})"));
    }
};

QUENBY_TEST(TemplatePickerTest)
#include "template_picker_test.moc"
