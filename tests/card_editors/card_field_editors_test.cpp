#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/time_of_day_field.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/question_card/date_time_question.h"
#include "widgets/pending_action/card_cadence_field.h"
#include "widgets/pending_action/card_field_editors.h"
#include "widgets/pending_action/card_list_field.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

CardFieldV1 editorsField(const QByteArray& json)
{
    const std::optional<CardFieldV1> field = CardFieldV1::fromJson(QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).object());
    if (!field)
        qFatal("the fixture field does not read");
    return *field;
}

// A block of fields on screen and everything it reported.
struct EditorsRig {
    QList<std::pair<QString, std::optional<QString>>> reported;
    std::unique_ptr<CardFieldsBlock> block;

    EditorsRig(const QList<QByteArray>& fields, EditsMap edits = {}, bool enabled = true)
    {
        CardFieldsBlockInputs inputs;
        inputs.enabled = enabled;
        for (const QByteArray& json : fields)
            inputs.fields.append(editorsField(json));
        inputs.edits = std::move(edits);
        inputs.onChanged = [this](const QString& key, const std::optional<QString>& value) { reported.append({ key, value }); };
        block = std::make_unique<CardFieldsBlock>(std::move(inputs));
        if (!testing_kit::showAt(block.get(), QSize(560, 900)))
            qFatal("the block was never shown");
    }

    CardFieldEditor* editor(const char* key) const { return block->editorFor(QString::fromLatin1(key)); }
    template <typename T>
    T* control(const char* key) const { return dynamic_cast<T*>(editor(key)->control()); }
    std::optional<QString> last() const { return reported.isEmpty() ? std::optional<QString>(QStringLiteral("<nothing>")) : reported.last().second; }
};

QString editorsPeople(int count, int width = 1)
{
    QStringList people;
    for (int i = 0; i < count; ++i)
        people.append(QStringLiteral("p%1@example.com").arg(i, width, 10, QLatin1Char('0')));
    return card_field_checks::listJson(people);
}

} // namespace

// The card's field editors: what each shows from the host's map or the server, what typing and picking
// report, the list limits, the cadence, the times and the keyboard.
class CardFieldEditorsTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheHostValueElseTheServerValue()
    {
        EditsMap edits;
        edits.insert(QStringLiteral("subject"), QStringLiteral("Typed by the operator"));
        edits.insert(QStringLiteral("phone"), std::nullopt);
        EditorsRig rig({ "{'key': 'subject', 'kind': 'text', 'label': 'Subject', 'value': 'From the server', 'why': 'Matches their last e-mail'}",
                         "{'key': 'body', 'kind': 'longtext', 'label': 'Body', 'value': 'Hello', 'why': 'Your usual greeting', 'hint': 'Kept short'}",
                         "{'key': 'phone', 'kind': 'text', 'format': 'phone', 'label': 'Phone', 'value': '919876543210'}" },
                       edits);
        QCOMPARE(rig.control<ElegantTextField>("subject")->text(), QStringLiteral("Typed by the operator"));
        QCOMPARE(rig.control<ElegantTextField>("body")->text(), QStringLiteral("Hello"));
        // The control's identity carries the server value, whatever is typed.
        QCOMPARE(rig.editor("subject")->control()->objectName(), QStringLiteral("card-text-subject-From the server"));
        // Edited: the why is gone; untouched: why and hint stay. An entry made invalid shows its note and an empty box.
        QCOMPARE(rig.editor("subject")->lineTexts(), QStringList());
        QCOMPARE(rig.editor("body")->lineTexts(), (QStringList { "Your usual greeting", "Kept short" }));
        QCOMPARE(rig.control<ElegantTextField>("phone")->text(), QString());
        QCOMPARE(rig.editor("phone")->lineTexts(), QStringList { "Use digits only, with the country code first, like 919876543210." });
        QVERIFY(rig.reported.isEmpty());
    }

    void typingReportsTheCheckedValueAndShowsTheNote()
    {
        EditorsRig rig({ "{'key': 'phone', 'kind': 'text', 'format': 'phone', 'label': 'Phone', 'why': 'From the contact'}",
                         "{'key': 'amount', 'kind': 'money', 'label': 'Amount', 'currency': 'EUR', 'value': '12'}" });
        ElegantTextField* phone = rig.control<ElegantTextField>("phone");
        testing_kit::typeText(phone->editor(), QStringLiteral("919876543"));
        QCOMPARE(rig.last(), std::nullopt);
        QCOMPARE(rig.editor("phone")->lineTexts(), QStringList { "Use digits only, with the country code first, like 919876543210." });
        testing_kit::typeText(phone->editor(), QStringLiteral("2"));
        QCOMPARE(rig.last(), std::optional<QString>(QStringLiteral("9198765432")));
        QCOMPARE(rig.editor("phone")->lineTexts(), QStringList());

        ElegantTextField* amount = rig.control<ElegantTextField>("amount");
        QCOMPARE(amount->params().prefixText, std::optional<QString>(QStringLiteral("EUR ")));
        rig.reported.clear();
        testing_kit::typeText(amount->editor(), QStringLiteral("00,5"));
        // The comma never lands; "12005" is reported with every keystroke that keeps it valid.
        QCOMPARE(amount->text(), QStringLiteral("12005"));
        QCOMPARE(rig.last(), std::optional<QString>(QStringLiteral("12005")));
        testing_kit::typeText(amount->editor(), QStringLiteral("."));
        QCOMPARE(rig.last(), std::nullopt);
        QCOMPARE(rig.editor("amount")->lineTexts(), QStringList { "Enter an amount, like 1500 or 1500.50." });
        testing_kit::typeText(amount->editor(), QStringLiteral("5"));
        QCOMPARE(rig.last(), std::optional<QString>(QStringLiteral("12005.5")));
    }

    void pastedTextKeepsItsCapInCodeUnits()
    {
        EditorsRig rig({ "{'key': 'note', 'kind': 'text', 'label': 'Note'}", "{'key': 'body', 'kind': 'longtext', 'label': 'Body', 'maxLength': 10}" });
        auto* line = qobject_cast<QLineEdit*>(rig.control<ElegantTextField>("note")->editor());
        QVERIFY(line);
        line->setFocus();
        line->insert(QString(499, QLatin1Char('x')) + QStringLiteral("\U0001F600") + QString(100, QLatin1Char('y')));
        QCOMPARE(rig.control<ElegantTextField>("note")->text().size(), 499);
        QCOMPARE(line->text().size(), 499);
        QCOMPARE(rig.last()->size(), 499);

        auto* multi = qobject_cast<QPlainTextEdit*>(rig.control<ElegantTextField>("body")->editor());
        QVERIFY(multi);
        multi->insertPlainText(QStringLiteral("0123456789abc"));
        QCOMPARE(rig.control<ElegantTextField>("body")->text(), QStringLiteral("0123456789"));
    }

    void choiceFieldsPickTheirControlByOptionCount()
    {
        const auto options = [](int count) {
            QByteArray list;
            for (int i = 0; i < count; ++i)
                list += (i ? "," : "") + QByteArray("{'value': 'v") + QByteArray::number(i) + "', 'label': 'Option " + QByteArray::number(i) + "'}";
            return "[" + list + "]";
        };
        EditorsRig rig({ "{'key': 'six', 'kind': 'choice', 'label': 'Six', 'options': " + options(6) + "}",
                         "{'key': 'five', 'kind': 'choice', 'label': 'Five', 'value': 'v1', 'options': " + options(5) + "}",
                         "{'key': 'none', 'kind': 'person', 'label': 'Owner', 'display': 'Dana Kim'}" });
        auto* select = rig.control<ElegantSelect<QString>>("six");
        QVERIFY(select);
        QCOMPARE(select->params().placeholder, QStringLiteral("Choose"));
        QCOMPARE(select->params().menuWidth, 240.0);
        QVERIFY(select->params().searchable);
        testing_kit::click(select->trigger());
        QVERIFY(select->menuHandle().menu());
        QTRY_VERIFY(select->menuHandle().menu()->isVisible());
        testing_kit::click(select->menuHandle().menu()->rowFor(4));
        QCOMPARE(rig.reported.last(), (std::pair<QString, std::optional<QString>>(QStringLiteral("six"), QStringLiteral("v4"))));
        QCOMPARE(select->params().value, std::optional<QString>(QStringLiteral("v4")));

        auto* chips = rig.control<ElegantChoiceChips<QString>>("five");
        QVERIFY(chips);
        QCOMPARE(chips->layoutKind(), ElegantChoiceChipsView::Layout::chips);
        QVERIFY(chips->chips().at(1)->params().selected);
        chips->pick(3);
        QCOMPARE(rig.last(), std::optional<QString>(QStringLiteral("v3")));
        QVERIFY(chips->chips().at(3)->params().selected);

        auto* readOnly = rig.control<QLabel>("none");
        QVERIFY(readOnly);
        QCOMPARE(readOnly->text(), QStringLiteral("Dana Kim"));
    }

    void peopleListStopsAtItsLimits()
    {
        EditsMap edits;
        edits.insert(QStringLiteral("to"), editorsPeople(80));
        EditorsRig rig({ "{'key': 'to', 'kind': 'person', 'label': 'To', 'multiple': true, 'allowNew': true, 'keyedBy': 'email',"
                         " 'options': [{'value': 'boss@example.com', 'label': 'The boss'}]}" },
                       edits);
        auto* list = rig.control<CardListField>("to");
        QVERIFY(list);
        QCOMPARE(list->values().size(), 80);
        QCOMPARE(list->limitText(), QStringLiteral("Up to 80 people."));
        QCOMPARE(list->searchHint(), QStringLiteral("Find someone or type an email"));
        QCOMPARE(list->chips()->layoutKind(), ElegantChoiceChipsView::Layout::inlineSearch);
        // Neither a pick nor a typed address gets in; dropping one does.
        QSet<QString> chosen(list->values().cbegin(), list->values().cend());
        list->choose(chosen + QSet<QString> { QStringLiteral("boss@example.com") });
        QVERIFY(!list->canAdd(QStringLiteral("new@example.com")));
        QVERIFY(!list->addTyped(QStringLiteral("new@example.com")));
        QVERIFY(rig.reported.isEmpty());
        chosen.remove(QStringLiteral("p5@example.com"));
        list->choose(chosen);
        QCOMPARE(card_edits::decodeList(*rig.last()).size(), 79);
        QCOMPARE(list->limitText(), QString());

        // Long entries fill the JSON first: fewer than 80 chosen and "as many as can be sent", shown once no
        // entry fits any more, or after a pick that did not fit.
        const auto wideList = [](int count, int width) {
            QStringList wide;
            for (int i = 0; i < count; ++i)
                wide.append(QString(width - 5, QLatin1Char('a' + i)) + QStringLiteral("@x.co"));
            EditsMap map;
            map.insert(QStringLiteral("to"), card_field_checks::listJson(wide));
            return map;
        };
        const QByteArray wideField = "{'key': 'to', 'kind': 'person', 'label': 'To', 'multiple': true, 'keyedBy': 'email',"
                                     " 'options': [{'value': 'someone.with.a.long.name@example.com', 'label': 'Someone'}]}";
        EditorsRig full({ wideField }, wideList(18, 108)); // 1999 characters of JSON
        QCOMPARE(full.control<CardListField>("to")->limitText(), QStringLiteral("That is as many as can be sent."));
        EditorsRig nearly({ wideField }, wideList(18, 107)); // 1981: room left, but not for the option
        auto* nearlyList = nearly.control<CardListField>("to");
        QCOMPARE(nearlyList->limitText(), QString());
        QSet<QString> nearlyChosen(nearlyList->values().cbegin(), nearlyList->values().cend());
        nearlyList->choose(nearlyChosen + QSet<QString> { QStringLiteral("someone.with.a.long.name@example.com") });
        QVERIFY(nearly.reported.isEmpty());
        QCOMPARE(nearlyList->values().size(), 18);
        QCOMPARE(nearlyList->limitText(), QStringLiteral("That is as many as can be sent."));
    }

    void listFieldsAddCheckedEntriesAndKeepTheirOrder()
    {
        EditorsRig rig({ "{'key': 'to', 'kind': 'person', 'label': 'Send to', 'multiple': true, 'allowNew': true, 'keyedBy': 'phone', 'required': true,"
                         " 'value': ['919876543210', 'Ann'], 'options': [{'value': 'ann', 'label': 'Ann'}, {'value': 'list:team', 'label': 'Team'}]}",
                         "{'key': 'ids', 'kind': 'person', 'label': 'People', 'multiple': true, 'allowNew': true, 'keyedBy': 'contact',"
                         " 'options': [{'value': 'c1', 'label': 'C1'}]}",
                         "{'key': 'tags', 'kind': 'choice', 'label': 'Tags', 'multiple': true, 'value': ['x'], 'display': 'x'}" });
        auto* list = rig.control<CardListField>("to");
        // The number is not an option: it is kept as an extra; "Ann" matches an option without letter case.
        QCOMPARE(list->extra(), QStringList { "919876543210" });
        QCOMPARE(list->searchHint(), QStringLiteral("Find someone or type a number"));
        QCOMPARE(list->chips()->params().options.at(1).detail, std::optional<QString>(QStringLiteral("Group")));
        QVERIFY(!list->canAdd(QStringLiteral("91987654")));
        QVERIFY(!list->canAdd(QStringLiteral("ann@example.com")));
        QVERIFY(list->addTyped(QStringLiteral("441234567890")));
        QCOMPARE(card_edits::decodeList(*rig.last()), (QStringList { "919876543210", "Ann", "441234567890" }));
        QCOMPARE(list->extra(), (QStringList { "919876543210", "441234567890" }));
        // Picking the group appends it; dropping everything of a required list is invalid.
        list->choose({ QStringLiteral("ann"), QStringLiteral("list:team") });
        QCOMPARE(card_edits::decodeList(*rig.last()), (QStringList { "Ann", "list:team" }));
        list->choose({});
        QCOMPARE(rig.last(), std::nullopt);
        QCOMPARE(rig.editor("to")->lineTexts(), QStringList { "Send to can't be empty." });

        // Nothing typed is accepted for other keys; a choice list without options shows its display.
        QVERIFY(!rig.control<CardListField>("ids")->canAdd(QStringLiteral("someone")));
        QCOMPARE(rig.control<QLabel>("tags")->text(), QStringLiteral("x"));
    }

    void cadenceEditsDaysAndTime()
    {
        EditorsRig rig({ "{'key': 'every', 'kind': 'cadence', 'label': 'Every', 'zone': 'America/New_York', 'value': '{\\'days\\': [1, 7, -1, \\'x\\', 3], \\'time\\': \\'09:05\\'}'}",
                         "{'key': 'late', 'kind': 'cadence', 'label': 'Late', 'value': '{\\'days\\': [], \\'time\\': \\'24:00\\'}', 'display': 'Midnight'}" });
        auto* cadence = rig.control<CardCadenceField>("every");
        QVERIFY(cadence);
        QCOMPARE(cadence->days(), (QSet<int> { 1, 3 }));
        QCOMPARE(cadence->hour(), 9);
        QCOMPARE(cadence->minute(), 5);
        QCOMPARE(CardCadenceField::zoneLine(QStringLiteral("America/New_York")), QStringLiteral("New York time."));
        QCOMPARE(cadence->everyDayText(), QString());
        // Days are shown Monday first.
        QCOMPARE(cadence->dayChips()->chips().first()->params().look.label, QStringLiteral("Mon"));
        QCOMPARE(cadence->dayChips()->chips().last()->params().look.label, QStringLiteral("Sun"));

        cadence->timeField()->chooseHour(4);
        QCOMPARE(rig.last(), std::optional<QString>(QStringLiteral("{\"days\":[1,3],\"time\":\"04:05\"}")));
        cadence->setDays({ 0, 1, 2, 3, 4, 5, 6 });
        QCOMPARE(rig.last(), std::optional<QString>(QStringLiteral("{\"days\":[],\"time\":\"04:05\"}")));
        cadence->setDays({});
        QCOMPARE(cadence->everyDayText(), QStringLiteral("No day picked: every day."));

        QCOMPARE(rig.control<QLabel>("late")->text(), QStringLiteral("Midnight"));
    }

    void timesReportPicksButNotTheirOwnValue()
    {
        QList<std::pair<QString, std::optional<QString>>> reported;
        EditableTimesBlockInputs inputs;
        inputs.times = EditableFieldV1::listFrom(QJsonDocument::fromJson(
            R"([{"key": "start", "label": "Start", "at": "2026-03-03T09:00:00Z", "zone": "Europe/Oslo"},
                {"key": "end", "label": "End", "at": "2026-03-03T11:00:00Z", "zone": "Europe/Oslo", "window": {"max": "2026-03-03T12:00:00Z"}}])").array());
        inputs.edits.insert(QStringLiteral("end"), QStringLiteral("2026-03-03T12:30:00+01:00"));
        inputs.onChanged = [&](const QString& key, const std::optional<QString>& value) { reported.append({ key, value }); };
        EditableTimesBlock block(inputs);
        QVERIFY(testing_kit::showAt(&block, QSize(560, 900)));
        QVERIFY(testing_kit::drainEvents());
        // Showing the server's moment (and the host's pick) is no change.
        QVERIFY(reported.isEmpty());
        auto* start = block.findChild<DateTimeQuestion*>(QStringLiteral("time-start-2026-03-03T09:00:00Z"));
        auto* end = block.findChild<DateTimeQuestion*>(QStringLiteral("time-end-2026-03-03T11:00:00Z"));
        QVERIFY(start && end);
        QCOMPARE(end->reported(), std::optional<QString>(QStringLiteral("2026-03-03T12:30:00+01:00")));
        start->setHour(14);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.last().first, QStringLiteral("start"));
        QVERIFY(reported.last().second->startsWith(QStringLiteral("2026-03-03T14:00:00")));
        // Outside the window: none.
        end->setHour(15);
        QCOMPARE(reported.last(), (std::pair<QString, std::optional<QString>>(QStringLiteral("end"), std::nullopt)));
    }

    void dateFieldsWithoutValueAreReadOnlyAndTimesShowNoNote()
    {
        EditsMap edits;
        edits.insert(QStringLiteral("day"), std::nullopt);
        EditorsRig rig({ "{'key': 'day', 'kind': 'date', 'label': 'Day', 'value': '2026-03-05', 'window': {'min': '2026-03-10'}}",
                         "{'key': 'open', 'kind': 'datetime', 'label': 'Open', 'display': 'Whenever suits'}" },
                       edits);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(rig.control<DateTimeQuestion>("day"));
        // A time outside its window is none, but its own control says so: no field note.
        QCOMPARE(rig.editor("day")->lineTexts(), QStringList());
        QCOMPARE(rig.control<QLabel>("open")->text(), QStringLiteral("Whenever suits"));
        QVERIFY(rig.reported.isEmpty());
    }

    void controlsWorkFromTheKeyboard()
    {
        EditorsRig rig({ "{'key': 'subject', 'kind': 'text', 'label': 'Subject', 'value': 'Hi'}",
                         "{'key': 'urgent', 'kind': 'switch', 'label': 'Urgent', 'value': 'false', 'inferred': true}",
                         "{'key': 'tone', 'kind': 'choice', 'label': 'Tone', 'options': [{'value': 'warm', 'label': 'Warm'}, {'value': 'brief', 'label': 'Brief'}]}" });
        QWidget* subject = rig.control<ElegantTextField>("subject")->editor();
        auto* toggle = rig.control<ElegantSwitch>("urgent");
        QVERIFY(toggle);
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Urgent"));
        QCOMPARE(subject->accessibleName(), QStringLiteral("Subject"));
        QCOMPARE(toggle->params().label, std::optional<QString>(QStringLiteral("Off")));

        subject->setFocus();
        QTRY_VERIFY(subject->hasFocus());
        testing_kit::pressKey(subject, Qt::Key_End);
        testing_kit::typeText(subject, QStringLiteral(" there"));
        QCOMPARE(rig.last(), std::optional<QString>(QStringLiteral("Hi there")));
        // Tab reaches the switch; Space flips it.
        testing_kit::pressKey(subject, Qt::Key_Tab);
        QTRY_VERIFY(toggle->hasFocus());
        testing_kit::pressKey(toggle, Qt::Key_Space);
        QCOMPARE(rig.reported.last(), (std::pair<QString, std::optional<QString>>(QStringLiteral("urgent"), QStringLiteral("true"))));
        QCOMPARE(toggle->params().label, std::optional<QString>(QStringLiteral("On")));
        // Tab reaches the first chip; Space picks it.
        testing_kit::pressKey(toggle, Qt::Key_Tab);
        ElegantChoiceChip* warm = rig.control<ElegantChoiceChips<QString>>("tone")->chips().first();
        QTRY_VERIFY(warm->hasFocus());
        testing_kit::pressKey(warm, Qt::Key_Space);
        QCOMPARE(rig.reported.last(), (std::pair<QString, std::optional<QString>>(QStringLiteral("tone"), QStringLiteral("warm"))));
    }

    void aHostThatRebuildsOnEveryChangeKeepsTheTyping()
    {
        // The host stores each change and builds a new block after the event, as the pending-action page does.
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        EditsMap edits;
        QPointer<QWidget> current;
        int builds = 0;
        std::function<void()> rebuild;
        rebuild = [&] {
            ++builds;
            if (current) {
                current->hide();
                current->deleteLater();
            }
            CardFieldsBlockInputs inputs;
            inputs.fields = { editorsField("{'key': 'subject', 'kind': 'text', 'label': 'Subject', 'value': 'Hi'}"),
                              editorsField("{'key': 'body', 'kind': 'longtext', 'label': 'Body', 'value': 'Dear Mira'}") };
            inputs.edits = edits;
            inputs.onChanged = [&](const QString& key, const std::optional<QString>& value) {
                edits.insert(key, value);
                QMetaObject::invokeMethod(&host, [&] { rebuild(); }, Qt::QueuedConnection);
            };
            current = new CardFieldsBlock(std::move(inputs));
            column->addWidget(current);
        };
        rebuild();
        QVERIFY(testing_kit::showAt(&host, QSize(560, 600)));
        const auto editorOf = [&](const char* key) { return static_cast<CardFieldsBlock*>(current.data())->editorFor(QString::fromLatin1(key)); };
        const auto textOf = [&](const char* key) { return dynamic_cast<ElegantTextField*>(editorOf(key)->control()); };

        textOf("subject")->editor()->setFocus();
        testing_kit::pressKey(textOf("subject")->editor(), Qt::Key_End);
        for (const QChar key : QStringLiteral(" you")) {
            QTRY_VERIFY(textOf("subject")->editor()->hasFocus());
            testing_kit::typeText(textOf("subject")->editor(), key);
            QVERIFY(testing_kit::drainEvents());
        }
        // The space alone changes nothing the host keeps (values are trimmed): three rebuilds after the first.
        QCOMPARE(builds, 4);
        QCOMPARE(textOf("subject")->text(), QStringLiteral("Hi you"));
        QTRY_VERIFY(textOf("subject")->editor()->hasFocus());

        // In a longer text the cursor stays where the operator typed.
        auto* body = qobject_cast<QPlainTextEdit*>(textOf("body")->editor());
        body->setFocus();
        QTextCursor cursor = body->textCursor();
        cursor.setPosition(4);
        body->setTextCursor(cursor);
        testing_kit::typeText(body, QStringLiteral("!"));
        QVERIFY(testing_kit::drainEvents());
        auto* again = qobject_cast<QPlainTextEdit*>(textOf("body")->editor());
        QVERIFY(again != body);
        QTRY_VERIFY(again->hasFocus());
        QCOMPARE(again->toPlainText(), QStringLiteral("Dear! Mira"));
        testing_kit::typeText(again, QStringLiteral("?"));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(textOf("body")->text(), QStringLiteral("Dear!? Mira"));
    }

    void disabledBlockTakesNoInput()
    {
        EditorsRig rig({ "{'key': 'urgent', 'kind': 'switch', 'label': 'Urgent', 'value': 'true'}",
                         "{'key': 'subject', 'kind': 'text', 'label': 'Subject', 'value': 'Hi'}" },
                       {}, false);
        auto* toggle = rig.control<ElegantSwitch>("urgent");
        testing_kit::click(toggle);
        QVERIFY(!rig.control<ElegantTextField>("subject")->params().enabled);
        QVERIFY(rig.reported.isEmpty());
    }

    void actionTagAndRefusalNotice()
    {
        const std::optional<CardV1> card = CardV1::fromJson(QJsonDocument::fromJson(
            R"({"version": 1, "headline": "H", "fields": [], "action": {"label": "Send e-mail"}})").object());
        QVERIFY(card);
        std::unique_ptr<QWidget> tag(cardActionTag(*card));
        QVERIFY(tag);
        QCOMPARE(tag->findChild<ElegantToneChip*>()->label(), QStringLiteral("Send e-mail"));
        CardV1 plain = *card;
        plain.actionTag.reset();
        QVERIFY(!cardActionTag(plain));
        std::unique_ptr<QWidget> notice(editRefusalNotice(QStringLiteral("That room is taken at 10:00.")));
        QCOMPARE(notice->findChild<QLabel*>(QStringLiteral("editRefusalLine"))->text(), QStringLiteral("That room is taken at 10:00."));

        // Installed, the hooks build these editors; reset, the read-only defaults come back.
        installCardFieldEditors();
        std::unique_ptr<QWidget> block(CardEditorHooks::buildCardFields({ true, { editorsField("{'key': 's', 'kind': 'text'}") }, {}, {} }));
        QVERIFY(qobject_cast<CardFieldsBlock*>(block.get()));
        CardEditorHooks::instance() = {};
        std::unique_ptr<QWidget> plainBlock(CardEditorHooks::buildCardFields({ true, { editorsField("{'key': 's', 'kind': 'text'}") }, {}, {} }));
        QVERIFY(!qobject_cast<CardFieldsBlock*>(plainBlock.get()));
    }
};

QUENBY_TEST(CardFieldEditorsTest)
#include "card_field_editors_test.moc"
