#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_approval_d_slots.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "view_models/pending_action/approval_card_state.h"
#include "view_models/pending_action/approval_edit_hint.h"
#include "view_models/pending_action/approval_time_words.h"
#include "widgets/pending_action/approval_card_d_slots.h"
#include "widgets/pending_action/approval_overflow_button.h"
#include "widgets/pending_action/card_editor_hooks.h"
#include "widgets/pending_action/template_picker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QStringList kDSlotsSections { "dSlotsHead",  "dSlotsRetry", "dSlotsSource",   "dSlotsEnvelope", "dSlotsNotices",
                                    "dSlotsBody",  "dSlotsPicker", "dSlotsRest",    "dSlotsWorkings", "dSlotsFooter" };

QJsonObject dSlotsJson(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Records the fields each block of field editors was asked for, by block.
struct FieldBlockRecorder {
    QList<QStringList> blocks;
    FieldBlockRecorder()
    {
        CardEditorHooks::instance().cardFieldsBlock = [this](const CardFieldsBlockInputs& in) -> QWidget* {
            QStringList keys;
            for (const CardFieldV1& field : in.fields)
                keys.append(field.key);
            blocks.append(keys);
            return new QLabel(keys.join(','));
        };
    }
    ~FieldBlockRecorder() { CardEditorHooks::instance().cardFieldsBlock = nullptr; }
};

// Replaces the field's text as the user would (select all, then type or paste).
void dSlotsReplace(ElegantTextField* field, const QString& text)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field->editor())) {
        plain->selectAll();
        if (text.isEmpty())
            plain->textCursor().removeSelectedText();
        else
            plain->insertPlainText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(field->editor())) {
        line->selectAll();
        if (text.isEmpty())
            line->del();
        else
            line->insert(text);
    }
}

// Clicks the named control once it is shown (a rebuilt control is shown after the current event).
bool dSlotsClick(QWidget* root, const QString& name)
{
    QTest::qWaitFor([&] {
        auto* child = root->findChild<QWidget*>(name);
        return child && child->isVisible();
    });
    return testing_kit::clickChild(root, name);
}

} // namespace

// The four-slot layout: which slots its inputs give, the body's editing and its Undo, the tick list, the
// template body, and the template picker against the stand-in service.
class ApprovalCardDSlotsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    ApprovalCardState state_;
    int changes_ = 0;

    ApprovalCardDSlotsInputs inputsFor(const QJsonObject& row, const ApprovalCardDHost& host = {})
    {
        state_.setRow(row);
        ApprovalCardDSlotsInputs in;
        in.state = &state_;
        in.card = state_.rowCard().value_or(CardV1 {});
        in.headline = in.card.headline;
        in.host = host;
        in.onChanged = [this] { ++changes_; };
        auto* decision = new QLabel(QStringLiteral("decide"));
        decision->setObjectName(QStringLiteral("decisionArea"));
        in.decisionArea = decision;
        return in;
    }

    std::unique_ptr<ApprovalCardDSlots> open(ApprovalCardDSlotsInputs in, QSize size = QSize(800, 900))
    {
        auto view = std::make_unique<ApprovalCardDSlots>(std::move(in));
        testing_kit::showAt(view.get(), size);
        return view;
    }

    static QStringList shownSections(ApprovalCardDSlots& view)
    {
        QStringList shown;
        for (const QString& name : kDSlotsSections)
            if (auto* box = view.findChild<QWidget*>(name); box && box->isVisible())
                shown.append(name.mid(6));
        return shown;
    }

    static QString textOf(QWidget& root, const QString& name)
    {
        auto* label = root.findChild<QLabel*>(name);
        return label && label->isVisible() ? label->text() : QStringLiteral("<none>");
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedApprovalDSlots(fx_->service, LocalHost::General);
        state_.setRow({});
        for (const QString& key : state_.cardEdits().keys())
            state_.removeCardEdit(key);
        changes_ = 0;
        ApprovalEditHint::resetForTests();
    }
    void cleanup() { fx_.reset(); }

    void slotsFollowTheInputs_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("extras");          // a retry notice and a notice from the host
        QTest::addColumn<bool>("ownPage");         // workings open at first, letter in full
        QTest::addColumn<QStringList>("hideKeys");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QList<QStringList>>("fieldBlocks");
        const QString bare = R"({"id":"pa-1","status":"PENDING","payload":{"card":{"version":1,"headline":"Call Ana back","fields":[]}}})";
        const QString reply = QString::fromUtf8(QJsonDocument(fourSlotDemoRow(kFourSlotReplyId)).toJson());
        QTest::newRow("a bare card: head and footer")
            << bare << false << false << QStringList {} << QStringList { "Head", "Footer" } << QList<QStringList> {};
        QTest::newRow("a bare card keeps the host's notices")
            << bare << true << false << QStringList {} << QStringList { "Head", "Retry", "Notices", "Footer" } << QList<QStringList> {};
        QTest::newRow("a reply: envelope folded, body, rest")
            << reply << false << false << QStringList {} << QStringList { "Head", "Envelope", "Body", "Rest", "Footer" }
            << QList<QStringList> { { "sendAt", "channel" } };
        QTest::newRow("on its own page the workings are open; hidden read-only keys leave the rest")
            << reply << false << true << QStringList { "channel", "sendAt" }
            << QStringList { "Head", "Envelope", "Body", "Rest", "Workings", "Footer" } << QList<QStringList> { { "sendAt" } };
        QTest::newRow("a body of another kind goes through the field editors")
            << R"({"id":"pa-2","status":"PENDING","payload":{"card":{"version":1,"headline":"H","bodyKind":"numbers","fields":[
                   {"key":"n","kind":"money","slot":"body","value":"12"},{"key":"x","kind":"text","value":"a"}]}}})"
            << false << false << QStringList {} << QStringList { "Head", "Body", "Rest", "Footer" } << QList<QStringList> { { "n" }, { "x" } };
        QTest::newRow("template blanks leave the rest")
            << QString::fromUtf8(QJsonDocument(fourSlotDemoRow(kFourSlotBlanksId)).toJson()) << false << false << QStringList {}
            << QStringList { "Head", "Body", "Footer" } << QList<QStringList> {};
    }
    void slotsFollowTheInputs()
    {
        QFETCH(QString, row);
        QFETCH(bool, extras);
        QFETCH(bool, ownPage);
        QFETCH(QStringList, hideKeys);
        QFETCH(QStringList, sections);
        QFETCH(QList<QStringList>, fieldBlocks);
        FieldBlockRecorder recorder;
        ApprovalCardDHost host;
        host.fullLetter = ownPage;
        host.workingsOpenAtFirst = ownPage;
        host.hideFieldKeys = QSet<QString>(hideKeys.cbegin(), hideKeys.cend());
        ApprovalCardDSlotsInputs in = inputsFor(dSlotsJson(row), host);
        if (extras) {
            in.retryNotice = new QLabel(QStringLiteral("Not sent"));
            in.notices = { new QLabel(QStringLiteral("Could not prepare")) };
        }
        auto view = open(std::move(in));
        QCOMPARE(shownSections(*view), sections);
        QList<QStringList> blocks; // a rebuild for the window's width asks again
        for (const QStringList& block : recorder.blocks)
            if (!blocks.contains(block))
                blocks.append(block);
        QCOMPARE(blocks, fieldBlocks);
        QVERIFY(view->findChild<QWidget*>(QStringLiteral("decisionArea"))->isVisible());
    }

    void headShowsTheCleanHeadlineAndSource()
    {
        QJsonObject row = fourSlotDemoRow(kFourSlotReplyId);
        auto view = open(inputsFor(row));
        QCOMPARE(textOf(*view, "dSlotsHeadline"), QStringLiteral("Reply to Dana about the Saturday table"));
        QCOMPARE(textOf(*view, "dSlotsTimeWords"), QStringLiteral("Open for 3 more hours"));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsSourceToggle")));
        QTRY_VERIFY(view->sourceOpen());
        QTRY_COMPARE(textOf(*view, "dSlotsSourceExcerpt"), QStringLiteral("Is the table for six still free on Saturday evening?"));
        QVERIFY(textOf(*view, "dSlotsSourceMeta").startsWith(QStringLiteral("Dana Whitlow wrote at ")));
        QCOMPARE(view->findChild<QWidget*>(QStringLiteral("dSlotsSourceLink"))->accessibleName(), QStringLiteral("See all 3 messages ↗"));

        // A source route outside the allow-list gives a link that does nothing.
        QJsonObject payload = row.value("payload").toObject();
        QJsonObject card = payload.value("card").toObject();
        QJsonObject source = card.value("sourceItem").toObject();
        source.insert("threadRef", QJsonObject { { "route", "/settings/danger" } });
        card.insert("sourceItem", source);
        payload.insert("card", card);
        QJsonObject unsafe = row;
        unsafe.insert("payload", payload);
        view->setInputs(inputsFor(unsafe));
        QTRY_VERIFY(view->findChild<TextActionButton*>(QStringLiteral("dSlotsSourceLink")));
        QVERIFY(!view->findChild<TextActionButton*>(QStringLiteral("dSlotsSourceLink"))->isEnabledButton());

        // Without source offered there is no toggle; the headline can be left out.
        ApprovalCardDHost host;
        host.showSource = false;
        host.showHeadline = false;
        view->setInputs(inputsFor(row, host));
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("dSlotsSourceToggle")));
        QCOMPARE(textOf(*view, "dSlotsHeadline"), QStringLiteral("<none>"));
    }

    void clearedRequiredBodyCanBeUndone()
    {
        auto view = open(inputsFor(fourSlotDemoRow(kFourSlotReplyId)));
        const QString server = textOf(*view, "dSlotsBodyText");
        QVERIFY(server.startsWith(QStringLiteral("Hi Dana")));
        QCOMPARE(textOf(*view, "dSlotsStatusLine"), QStringLiteral("Tap the words to change them"));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsBodyTap")));
        QTRY_VERIFY(view->editingBody());
        ElegantTextField* editor = nullptr;
        QTRY_VERIFY((editor = view->findChild<ElegantTextField*>(QStringLiteral("dSlotsBodyEditor"))));
        QTRY_VERIFY(editor->hasEditorFocus());
        QCOMPARE(editor->text(), server);
        dSlotsReplace(editor, QString());
        QTRY_VERIFY(state_.cardEdits().contains("body"));
        QCOMPARE(state_.cardEdits().value("body"), std::nullopt);
        QVERIFY(!state_.timeEdits()); // the approve is held back
        QTRY_VERIFY(changes_ > 0);
        QVERIFY(editor->hasEditorFocus()); // the host's rebuilds leave the field standing

        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsDone")));
        QTRY_VERIFY(!view->editingBody());
        QTRY_COMPARE(textOf(*view, "dSlotsStatusLine"), QStringLiteral("Write something before sending · "));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsUndo")));
        QTRY_VERIFY(!state_.cardEdits().contains("body"));
        QTRY_COMPARE(textOf(*view, "dSlotsBodyText"), server);
        QVERIFY(state_.timeEdits().has_value());
    }

    void typingTheServerTextBackIsNoChange()
    {
        auto view = open(inputsFor(fourSlotDemoRow(kFourSlotReplyId)));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsBodyTap")));
        ElegantTextField* editor = nullptr;
        QTRY_VERIFY((editor = view->findChild<ElegantTextField*>(QStringLiteral("dSlotsBodyEditor"))));
        const QString server = editor->text();
        dSlotsReplace(editor, server + QStringLiteral("!"));
        QTRY_COMPARE(state_.cardEdits().value("body"), std::optional<QString>(server + QStringLiteral("!")));
        dSlotsReplace(editor, server);
        QTRY_COMPARE(state_.cardEdits().value("body"), std::optional<QString>(server));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsDone")));
        QTRY_VERIFY(!view->editingBody());
        QTRY_COMPARE(textOf(*view, "dSlotsStatusLine"), QStringLiteral("Tap the words to change them"));
        QCOMPARE(state_.timeEdits()->size(), 0);
    }

    void aReadWithANewServerBodyEndsTheEdit()
    {
        QJsonObject row = fourSlotDemoRow(kFourSlotReplyId);
        auto view = open(inputsFor(row));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsBodyTap")));
        ElegantTextField* editor = nullptr;
        QTRY_VERIFY((editor = view->findChild<ElegantTextField*>(QStringLiteral("dSlotsBodyEditor"))));
        dSlotsReplace(editor, QStringLiteral("My own words"));
        QTRY_COMPARE(state_.cardEdits().value("body"), std::optional<QString>("My own words"));

        // The same row again (a poll): the edit goes on.
        view->setInputs(inputsFor(row));
        QVERIFY(view->editingBody());
        QCOMPARE(view->findChild<ElegantTextField*>(QStringLiteral("dSlotsBodyEditor")), editor);

        // A row whose body the server rewrote: the edit ends; the edits map is the view model's business.
        QJsonObject payload = row.value("payload").toObject();
        QJsonObject card = payload.value("card").toObject();
        QJsonArray fields = card.value("fields").toArray();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            QJsonObject field = fields.at(i).toObject();
            if (field.value("key") == QLatin1String("body")) {
                field.insert("value", "Rewritten by Orlo");
                fields.replace(i, field);
            }
        }
        card.insert("fields", fields);
        payload.insert("card", card);
        row.insert("payload", payload);
        view->setInputs(inputsFor(row));
        QVERIFY(!view->editingBody());
        QTRY_VERIFY(!view->findChild<ElegantTextField*>(QStringLiteral("dSlotsBodyEditor")));
        QCOMPARE(state_.cardEdits().value("body"), std::optional<QString>("My own words"));
    }

    void pastedTextIsCutWithoutSplittingAPair()
    {
        auto view = open(inputsFor(fourSlotDemoRow(kFourSlotReplyId)));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsBodyTap")));
        ElegantTextField* editor = nullptr;
        QTRY_VERIFY((editor = view->findChild<ElegantTextField*>(QStringLiteral("dSlotsBodyEditor"))));
        auto* plain = qobject_cast<QPlainTextEdit*>(editor->editor());
        QVERIFY(plain);
        plain->selectAll();
        // 499 units, then a pair across the 500th unit, then 99 more: 600 units pasted.
        plain->insertPlainText(QString(499, QLatin1Char('a')) + QString::fromUtf8("😀") + QString(99, QLatin1Char('b')));
        QTRY_VERIFY(state_.cardEdits().value("body").has_value());
        const QString kept = *state_.cardEdits().value("body");
        QCOMPARE(kept, QString(499, QLatin1Char('a')));
        QCOMPARE(editor->text(), kept);
        QTRY_COMPARE(textOf(*view, "dSlotsCounter"), QStringLiteral("499 / 500"));
    }

    void ticksWriteOnlyWhatDiffers()
    {
        auto view = open(inputsFor(fourSlotDemoRow(kFourSlotTicksId)));
        QCOMPARE(textOf(*view, "dSlotsTicksHeader"), QStringLiteral("Follow-ups · 2 of 3 ticked"));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsTick-2")));
        QTRY_COMPARE(state_.cardEdits().value("who"), std::optional<QString>(R"(["ana","ben","cy"])"));
        QTRY_COMPARE(textOf(*view, "dSlotsTicksHeader"), QStringLiteral("Follow-ups · 3 of 3 ticked"));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsTick-2")));
        QTRY_VERIFY(!state_.cardEdits().contains("who")); // back to the server's choice

        // A ticked value no option knows stays at the end.
        state_.setCardEdit("who", R"(["zed","ana"])");
        view->setInputs(inputsFor(fourSlotDemoRow(kFourSlotTicksId)));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsTick-1")));
        QTRY_COMPARE(state_.cardEdits().value("who"), std::optional<QString>(R"(["ana","ben","zed"])"));
        // An unreadable edit counts as no ticks.
        state_.setCardEdit("who", QStringLiteral("{oops"));
        view->setInputs(inputsFor(fourSlotDemoRow(kFourSlotTicksId)));
        QTRY_COMPARE(textOf(*view, "dSlotsTicksHeader"), QStringLiteral("Follow-ups · 0 of 3 ticked"));
    }

    void templateTextKeepsUnknownPlaceholders()
    {
        auto view = open(inputsFor(fourSlotDemoRow(kFourSlotBlanksId)));
        auto* paragraph = view->findChild<QWidget*>(QStringLiteral("dSlotsTemplateText"));
        QVERIFY(paragraph);
        QStringList words;
        for (QLabel* label : paragraph->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            words.append(label->text());
        QVERIFY(words.contains(QStringLiteral("{{7}}")));
        auto* name = view->findChild<ElegantTextField*>(QStringLiteral("blank-name-Ana"));
        QVERIFY(name);
        dSlotsReplace(name, QStringLiteral("  "));
        QTRY_COMPARE(state_.cardEdits().value("name"), std::nullopt); // required and blank
        QVERIFY(state_.cardEdits().contains("name"));
        dSlotsReplace(name, QStringLiteral("Anna"));
        QTRY_COMPARE(state_.cardEdits().value("name"), std::optional<QString>("Anna"));
        QCOMPARE(view->findChild<ElegantTextField*>(QStringLiteral("blank-name-Ana")), name);
    }

    void longBodyIsClippedOffItsPage()
    {
        auto view = open(inputsFor(fourSlotDemoRow(kFourSlotLongId)));
        QVERIFY(view->findChild<QWidget*>(QStringLiteral("dSlotsLongClip")));
        QVERIFY(view->findChild<QWidget*>(QStringLiteral("dSlotsReadAll")));
        ApprovalCardDHost host;
        host.fullLetter = true;
        view->setInputs(inputsFor(fourSlotDemoRow(kFourSlotLongId), host));
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("dSlotsLongClip")));
        QTRY_VERIFY(textOf(*view, "dSlotsLetter").endsWith(QStringLiteral("The Bistro team")));
    }

    void envelopeOpensOnceForAnEdit()
    {
        FieldBlockRecorder recorder;
        auto view = open(inputsFor(fourSlotDemoRow(kFourSlotReplyId)));
        QVERIFY(!view->envelopeOpen());
        state_.setCardEdit("subject", QStringLiteral("Re: Saturday table"));
        view->setInputs(inputsFor(fourSlotDemoRow(kFourSlotReplyId)));
        QVERIFY(view->envelopeOpen());
        QVERIFY(recorder.blocks.contains(QStringList { "to", "subject" }));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsEnvelopeToggle")));
        QTRY_VERIFY(!view->envelopeOpen());
        view->setInputs(inputsFor(fourSlotDemoRow(kFourSlotReplyId)));
        QVERIFY(!view->envelopeOpen()); // the user's fold decides after that
    }

    void templatePickerUnderTheDraft()
    {
        auto view = open(inputsFor(fourSlotDemoRow(kFourSlotTemplateId)));
        TemplatePicker* picker = nullptr;
        QTRY_VERIFY((picker = view->findChild<TemplatePicker*>(QStringLiteral("template-pick-pa-four-template"))));
        QTRY_COMPARE(picker->phase(), TemplatePicker::Phase::loaded);
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("dSlotsOwnWords")));
        picker->choose(1);
        QTRY_VERIFY(view->findChild<QWidget*>(QStringLiteral("dSlotsOwnWords")));
        QCOMPARE(view->findChild<TemplatePicker*>(), picker); // kept across the rebuild
        QVERIFY(state_.cardEdits().contains("__template"));
        QVERIFY(state_.cardEdits().contains("var1"));
        QVERIFY(dSlotsClick(view.get(), QStringLiteral("dSlotsOwnWords")));
        QTRY_VERIFY(state_.cardEdits().isEmpty());
        QTRY_VERIFY(!view->findChild<QWidget*>(QStringLiteral("dSlotsOwnWords")));

        auto none = open(inputsFor(fourSlotDemoRow(kFourSlotNoTemplatesId)));
        QTRY_VERIFY(none->findChild<TemplatePicker*>() && none->findChild<TemplatePicker*>()->phase() == TemplatePicker::Phase::hidden);
        none->setInputs(inputsFor(fourSlotDemoRow(kFourSlotNoTemplatesId)));
        QVERIFY(!none->findChild<QWidget*>(QStringLiteral("dSlotsPicker"))->isVisible());
    }

    void timeWords_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("expiring");
        QTest::newRow("30 minutes left") << R"({"expiresAt":"2026-03-02T12:30:00Z","createdAt":"2026-03-01T12:00:00Z"})" << "Open for less than an hour" << true;
        QTest::newRow("1 h 59 min left") << R"({"expiresAt":"2026-03-02T13:59:00Z"})" << "Open for 1 more hour" << true;
        QTest::newRow("25 hours left: the written words") << R"({"expiresAt":"2026-03-03T13:00:00Z","createdAt":"2026-03-02T11:58:30Z"})" << "Written 1 min ago" << false;
        QTest::newRow("past deadline") << R"({"expiresAt":"2026-03-02T11:00:00Z","createdAt":"2026-03-02T06:30:00Z"})" << "Written 5h ago" << false;
        QTest::newRow("just now") << R"({"createdAt":"2026-03-02T11:59:30Z"})" << "Written just now" << false;
        QTest::newRow("days") << R"({"createdAt":"2026-02-27T11:00:00Z"})" << "Written 3d ago" << false;
        QTest::newRow("unreadable times") << R"({"expiresAt":"soon","createdAt":7})" << "" << false;
    }
    void timeWords()
    {
        QFETCH(QString, row);
        QFETCH(QString, words);
        QFETCH(bool, expiring);
        const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-02T12:00:00Z"), Qt::ISODate);
        const auto got = approvalTimeWords(dSlotsJson(row), now);
        QCOMPARE(got ? got->words : QString(), words);
        if (got)
            QCOMPARE(got->expiring, expiring);
        QVERIFY(!approvalTimeWords(std::nullopt, now));
    }

    void headlineStandsBesideTheTimeWordsFrom700()
    {
        for (const int width : { 699, 700 }) {
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            auto* view = new ApprovalCardDSlots(inputsFor(fourSlotDemoRow(kFourSlotReplyId)));
            column->addWidget(view);
            QVERIFY(testing_kit::showAt(&window, QSize(width, 900)));
            QLabel* headline = nullptr;
            QLabel* time = nullptr;
            QTRY_VERIFY((headline = view->findChild<QLabel*>("dSlotsHeadline")) && headline->isVisible()
                        && (time = view->findChild<QLabel*>("dSlotsTimeWords")) && time->isVisible());
            QTRY_VERIFY(headline->height() > 0);
            const int headlineTop = headline->mapTo(view, QPoint()).y();
            const int timeTop = time->mapTo(view, QPoint()).y();
            if (width == 699)
                QVERIFY2(timeTop >= headlineTop + headline->height(), "the time words stand under the headline");
            else
                QVERIFY2(timeTop < headlineTop + headline->height(), "the time words stand beside the headline");
        }
    }

    void editHintStopsOnceDone()
    {
        auto view = open(inputsFor(fourSlotDemoRow(kFourSlotEmailId)));
        QCOMPARE(textOf(*view, "dSlotsStatusLine"), QStringLiteral("Tap the words to change them"));
        ApprovalEditHint::markDone();
        view->setInputs(inputsFor(fourSlotDemoRow(kFourSlotEmailId)));
        QTRY_COMPARE(view->findChild<QLabel*>("dSlotsStatusLine"), nullptr);
    }

    void overflowButton()
    {
        ApprovalOverflowButton empty({});
        QVERIFY(empty.isHidden());
        QCOMPARE(empty.sizeHint().width() <= 0 || empty.maximumWidth() == 0, true);
        int ran = -1;
        ApprovalOverflowButton more({ { "A", [&] { ran = 0; } }, { "B", [&] { ran = 1; } } });
        more.choose(1);
        QCOMPARE(ran, 1);
        more.choose(5);
        QCOMPARE(ran, 1);
    }

    void clockReadsTwelveHours()
    {
        const QDate day(2026, 3, 2);
        QCOMPARE(approvalClock(QDateTime(day, QTime(0, 5))), QStringLiteral("12:05 am"));
        QCOMPARE(approvalClock(QDateTime(day, QTime(15, 7))), QStringLiteral("3:07 pm"));
        QCOMPARE(approvalClock(QDateTime(day, QTime(12, 0))), QStringLiteral("12:00 pm"));
    }
};

QUENBY_TEST(ApprovalCardDSlotsTest)
#include "approval_card_d_slots_test.moc"
