#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/ask/ask_file_hooks.h"
#include "theme/ui/elegant/ask/ask_step_field_widget.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_number_field.h"
#include "theme/ui/elegant/fields/elegant_radio_row.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/interrupts/ask_file_uploads.h"

#include <QJsonDocument>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

AskStep stepOf(const char* json)
{
    return *AskStep::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

QCoro::Task<QStringList> stepFieldDialogAnswer(QStringList paths)
{
    co_return paths;
}

} // namespace

class AskStepFieldWidgetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;
    QList<AskAnswer> answers_;
    AskStepFieldWidget* step_ = nullptr;

    // Stores every reported answer and passes it back, as the ask card does.
    AskStepFieldWidget* show(const AskStep& step, std::optional<AskAnswer> answer = std::nullopt, bool multiStep = true)
    {
        window_ = std::make_unique<QWidget>();
        answers_.clear();
        step_ = new AskStepFieldWidget(step, answer,
            [this](const AskAnswer& next) {
                answers_.append(next);
                step_->setAnswer(next);
            },
            AskStakes::normal, true, multiStep, std::nullopt, window_.get());
        step_->setGeometry(0, 0, 600, 600);
        testing_kit::showAt(window_.get(), QSize(620, 620));
        return step_;
    }

private slots:
    void cleanup()
    {
        window_.reset();
        AskFileHooks::instance() = {};
        AskFileHooks::instance().pickFiles = {};
    }

    void promptHelpAndOptional()
    {
        auto* step = show(stepOf(R"({"id":"a","prompt":" Budget ","optional":true,"help":" Roughly ","field":{"kind":"number"}})"));
        QVERIFY(step->promptLabel()->isVisible());
        QVERIFY(step->promptLabel()->text().startsWith(QStringLiteral("Budget<span")));
        QVERIFY(step->promptLabel()->text().contains(QStringLiteral("&nbsp;&nbsp;optional")));
        QCOMPARE(step->helpLabel()->text(), QStringLiteral("Roughly"));

        auto* bare = show(stepOf(R"({"id":"a","prompt":"  ","field":{"kind":"text"}})"));
        QVERIFY(!bare->promptLabel()->isVisible());
        QVERIFY(!bare->helpLabel()->isVisible());
        QVERIFY(bare->control());
    }

    // Picks keep their order; more than `max` is allowed and said; the own words keep the picks.
    void manyChoiceChips()
    {
        auto* step = show(stepOf(R"({"id":"days","prompt":"Which days?","field":{"kind":"choice","mode":"many","max":2,"allowOther":true,
            "options":[{"value":"mon","label":"Mon"},{"value":"tue","label":"Tue"},{"value":"wed","label":"Wed"}]}})"));
        auto* chips = step->control()->findChild<ElegantChoiceChipsView*>();
        QVERIFY(chips);
        QCOMPARE(chips->chips().size(), 4);
        QCOMPARE(chips->chips().last()->params().look.label, QStringLiteral("Something else…"));
        step->pick(QStringLiteral("wed"));
        step->pick(QStringLiteral("mon"));
        step->pick(QStringLiteral("tue"));
        QCOMPARE(answers_.last().values, std::optional<QStringList>({"wed", "mon", "tue"}));
        QVERIFY(PressableWidget::labelText(step->control()).contains(QStringLiteral("3 picked · I suggested up to 2, your call")));
        step->pick(QStringLiteral("wed"));
        QCOMPARE(answers_.last().values, std::optional<QStringList>({"mon", "tue"}));

        step->openOther();
        QVERIFY(step->isOtherOpen());
        QCOMPARE(chips->chips().size(), 3);
        auto* other = step->control()->findChildren<ElegantTextField*>().last();
        QTRY_VERIFY(other->hasEditorFocus());
        testing_kit::typeText(other->editor(), QStringLiteral("Fri"));
        QCOMPARE(answers_.last().other, std::optional<QString>(QStringLiteral("Fri")));
        QCOMPARE(answers_.last().values, std::optional<QStringList>({"mon", "tue"}));
        step->pick(QStringLiteral("wed"));
        QCOMPARE(answers_.last().other, std::optional<QString>(QStringLiteral("Fri")));
    }

    // Groups in the order of their first option, the unnamed one without a heading; tones colour the rows.
    void listGroupsAndTones()
    {
        auto* step = show(stepOf(R"({"id":"l","prompt":"Next?","field":{"kind":"choice","options":[
            {"value":"a","label":"Call","group":"Reach out"},{"value":"b","label":"Wait"},{"value":"c","label":"Close","tone":"destructive","group":"Stop"},
            {"value":"d","label":"Mail","group":"Reach out","tone":"caution"},{"value":"e","label":"Snooze"}]}})"));
        QStringList order;
        for (QWidget* child : step->control()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (auto* label = qobject_cast<ElegantSectionLabel*>(child))
                order.append(QStringLiteral("#") + label->text());
            else if (auto* row = qobject_cast<ElegantRadioRow*>(child))
                order.append(row->params().label);
        }
        QCOMPARE(order, (QStringList {"#Reach out", "Call", "Mail", "Wait", "Snooze", "#Stop", "Close"}));
        for (ElegantRadioRow* row : step->control()->findChildren<ElegantRadioRow*>()) {
            if (row->params().label == QLatin1String("Close"))
                QCOMPARE(row->labelColor(), ElegantToneColors::resolve(row, ElegantTone::critical));
            if (row->params().label == QLatin1String("Mail"))
                QCOMPARE(row->labelColor(), ElegantToneColors::resolve(row, ElegantTone::warning));
        }
        step->pick(QStringLiteral("d"));
        step->pick(QStringLiteral("d"));
        QCOMPARE(answers_.size(), 2);
        QCOMPARE(answers_.last().values, std::optional<QStringList>(QStringList {"d"}));
    }

    void rangeRules_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step"); // 0: none given
        QTest::addColumn<int>("divisions");
        QTest::newRow("0 to 1, no step") << 0.0 << 1.0 << 0.0 << 1;
        QTest::newRow("0 to 10000 by 1") << 0.0 << 10000.0 << 1.0 << 1000;
        QTest::newRow("0 to 1 by 0.1") << 0.0 << 1.0 << 0.1 << 10;
        QTest::newRow("zero step counts as 1") << 0.0 << 5.0 << -0.0001 << 5;
    }
    void rangeRules()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        QFETCH(int, divisions);
        const std::optional<double> given = step == 0.0 ? std::nullopt : std::optional<double>(step);
        QCOMPARE(AskStepFieldWidget::rangeDivisions(min, max, given), divisions);
        QVERIFY(std::isfinite(AskStepFieldWidget::rangeSnap(max / 3, min, max, given)));
    }
    void rangeSnapsAndWrites()
    {
        QCOMPARE(AskStepFieldWidget::rangeSnap(0.30000000000000004, 0, 1, 0.1), 0.3);
        QCOMPARE(AskStepFieldWidget::rangeSnap(7.4, 0, 10, 0.0), 7.0);
        QCOMPARE(AskStepFieldWidget::rangeSnap(12, 0, 10, 3), 10.0);
        QCOMPARE(AskStepFieldWidget::rangeSnap(7, 0, 10, 3), 6.0);
        QCOMPARE(AskStepFieldWidget::rangeValueText(2.5), QStringLiteral("2.5"));
        QCOMPARE(AskStepFieldWidget::rangeValueText(3.0), QStringLiteral("3"));

        auto* step = show(stepOf(R"({"id":"r","prompt":"How sure?","field":{"kind":"range","min":0,"max":1,"step":0.1,"labels":["No","Yes"],"initial":0.5}})"));
        auto* slider = step->control()->findChild<QSlider*>();
        QCOMPARE(slider->maximum(), 10);
        QCOMPARE(slider->value(), 5);
        slider->setValue(3);
        QCOMPARE(answers_.last().number, std::optional<double>(0.3));
        QVERIFY(PressableWidget::labelText(step->control()).startsWith(QStringLiteral("0.3")));

        auto* broken = show(stepOf(R"({"id":"r","prompt":"","field":{"kind":"range","min":0,"max":4,"step":0}})"));
        broken->control()->findChild<QSlider*>()->setValue(2);
        QCOMPARE(answers_.last().number, std::optional<double>(2));
    }

    void oneStepDestructiveYesNo()
    {
        auto* step = show(stepOf(R"({"id":"y","prompt":"Delete it?","field":{"kind":"yesno","tone":"destructive","yesLabel":"Delete"}})"),
                          std::nullopt, false);
        const QList<ElegantRowAction*> buttons = step->control()->findChildren<ElegantRowAction*>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0)->params().label, QStringLiteral("No"));
        QCOMPARE(buttons.at(1)->params().label, QStringLiteral("Delete"));
        QVERIFY(buttons.at(1)->borderColor().has_value() && !buttons.at(1)->isFilled());
        testing_kit::click(buttons.at(1));
        QCOMPARE(answers_.last().yes, std::optional<bool>(true));
        testing_kit::click(buttons.at(0));
        QCOMPARE(answers_.last().yes, std::optional<bool>(false));

        step->setCardEnabled(false);
        QVERIFY(!buttons.at(0)->isEnabledAction());
        step->pick(QStringLiteral("x"));
        QCOMPARE(answers_.size(), 2);
    }

    void numbersAndTexts()
    {
        auto* step = show(stepOf(R"({"id":"n","prompt":"Seats","field":{"kind":"number","min":1,"max":10,"initial":2}})"));
        auto* number = step->control()->findChild<ElegantNumberField*>();
        QCOMPARE(number->text(), QStringLiteral("2"));
        testing_kit::typeText(number->field()->editor(), QStringLiteral("5"));
        QCOMPARE(answers_.last().number, std::optional<double>(25));
        testing_kit::pressKey(number->field()->editor(), Qt::Key_A, Qt::ControlModifier);
        testing_kit::typeText(number->field()->editor(), QStringLiteral("-"));
        QTRY_VERIFY(!answers_.last().number);

        auto* text = show(stepOf(R"({"id":"t","prompt":"Why?","field":{"kind":"text","multiline":true,"initial":"Because"}})"));
        auto* field = text->control()->findChild<ElegantTextField*>();
        QCOMPARE(field->params().hint, std::optional<QString>(QStringLiteral("Tell me in your own words…")));
        QCOMPARE(text->textController()->text(), QStringLiteral("Because"));
        testing_kit::pressKey(field->editor(), Qt::Key_A, Qt::ControlModifier);
        testing_kit::typeText(field->editor(), QStringLiteral(" So "));
        QTRY_COMPARE(answers_.last().text, std::optional<QString>(QStringLiteral(" So ")));
    }

    void dateTimeReportsOnFirstShow()
    {
        show(stepOf(R"({"id":"d","prompt":"When?","field":{"kind":"datetime","spec":{"value":"2025-03-04T15:05:00","timeZone":"America/New_York"}}})"));
        QTRY_COMPARE(answers_.size(), 1);
        QCOMPARE(answers_.first().dateTime, std::optional<QString>(QStringLiteral("2025-03-04T15:05:00-05:00")));
    }

    // Picked files are uploaded and answered by their uploaded ids; the paths stay here. Three of four
    // fit `max` 3, and a file attached before adds nothing.
    void filesAnswerUploadedIds()
    {
        ApiSessionFixture fx(false);
        seedUploads(fx.service, LocalHost::General);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        QTemporaryDir dir;
        QStringList paths;
        for (const char* name : {"a.pdf", "b.pdf", "c.docx", "d.pdf"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("content");
            paths.append(file.fileName());
        }
        installAskFileUploads();
        bool multiple = false;
        QStringList accept;
        QStringList next = paths;
        AskFileHooks::instance().pickFiles = [&](QWidget*, bool many, QStringList extensions) {
            multiple = many;
            accept = extensions;
            return stepFieldDialogAnswer(next);
        };
        auto* step = show(stepOf(R"({"id":"f","prompt":"Files","field":{"kind":"file","accept":["pdf","docx"],"max":3}})"));
        QVERIFY(PressableWidget::labelText(step->control()).contains(QStringLiteral(".pdf, .docx")));
        step->attachFiles();
        QTRY_COMPARE(answers_.size(), 1);
        QVERIFY(multiple);
        QCOMPARE(accept, (QStringList {"pdf", "docx"}));
        const QStringList files = *answers_.last().files;
        QCOMPARE(files.size(), 3);
        for (const QString& id : files) {
            QVERIFY2(id.startsWith(QStringLiteral("file-")), qPrintable(id));
            QVERIFY(!id.contains(dir.path()));
        }
        QCOMPARE(step->fileName(files.first()), QStringLiteral("a.pdf"));
        QCOMPARE(fx.service.requestsTo("POST", QStringLiteral("/upload/multiple")).size(), 3);
        auto* attach = step->control()->findChildren<ElegantRowAction*>().last();
        QCOMPARE(attach->params().label, QStringLiteral("Attach another"));
        QVERIFY(!attach->isEnabledAction());

        step->removeFile(files.at(1));
        QCOMPARE(answers_.last().files->size(), 2);
        next = {paths.at(0)};
        step->attachFiles();
        testing_kit::drainEvents();
        QCOMPARE(answers_.last().files->size(), 2);
        QCOMPARE(fx.service.requestsTo("POST", QStringLiteral("/upload/multiple")).size(), 3);
    }
};

QUENBY_TEST(AskStepFieldWidgetTest)

#include "ask_step_field_widget_test.moc"
