#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_secret_field.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct FieldsHost {
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    ElegantTextField* add(ElegantTextFieldParams params)
    {
        auto* field = new ElegantTextField(std::move(params), &window);
        layout->addWidget(field);
        return field;
    }
};

QString fieldsHex(const QColor& color) { return color.name(QColor::HexArgb); }

} // namespace

class TextFieldTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ActiveTheme::instance().setDark(false, false); }

    // Border and text colour by state, from the table of the field's looks.
    void borderByState_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("token");
        QTest::addColumn<qreal>("width");
        QTest::newRow("resting") << true << false << false << "bdrLight" << 0.6;
        QTest::newRow("focused") << true << true << false << "focusBorder" << 1.25;
        QTest::newRow("error while focused stays red") << true << true << true << "danger" << 1.0;
        QTest::newRow("error unfocused") << true << false << true << "danger" << 1.0;
        QTest::newRow("disabled") << false << false << false << "inkDivider" << 0.5;
    }
    void borderByState()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, focused);
        QFETCH(bool, error);
        QFETCH(QString, token);
        QFETCH(qreal, width);
        FieldsHost host;
        ElegantTextFieldParams p;
        p.label = QStringLiteral("Name");
        p.enabled = enabled;
        if (error)
            p.errorText = QStringLiteral("Required");
        auto* field = host.add(p);
        auto* other = host.add({});
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 300)));
        if (focused) {
            field->editor()->setFocus();
            QTRY_VERIFY(field->hasEditorFocus());
        } else {
            other->editor()->setFocus();
        }
        const QMap<QString, QColor> tokens {
            { "bdrLight", AppTheme::bdrLight(field) }, { "focusBorder", AppTheme::focusBorder(field) },
            { "danger", AppTheme::danger() }, { "inkDivider", AppTheme::inkDivider(field) },
        };
        const ElegantTextFieldLook look = field->look();
        QCOMPARE(fieldsHex(look.borderColor), fieldsHex(tokens[token]));
        QCOMPARE(look.borderWidth, width);
        QCOMPARE(fieldsHex(*look.textStyle.color), fieldsHex(enabled ? AppTheme::txtPrimary(field) : AppTheme::txtTertiary(field)));
        QCOMPARE(fieldsHex(*look.fill), fieldsHex(AppTheme::bgCard(field)));
    }

    void clearingTheErrorRestoresTheBorderAndHidesTheLine()
    {
        FieldsHost host;
        ElegantTextFieldParams p;
        p.errorText = QStringLiteral("Enter a valid e-mail address");
        p.helperText = QStringLiteral("We never share it");
        auto* field = host.add(p);
        auto* other = host.add({});
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        other->editor()->setFocus();
        QTRY_VERIFY(!field->hasEditorFocus());
        QCOMPARE(field->shownError(), p.errorText);
        p.errorText.reset();
        field->setParams(p);
        QCOMPARE(field->look().borderWidth, 0.6);
        QVERIFY(!field->shownError());
    }

    void obscuredFieldIsOneMaskedLine()
    {
        FieldsHost host;
        ElegantTextFieldParams p;
        p.obscureText = true;
        p.maxLines = 4;
        p.initialValue = QStringLiteral("hunter2");
        auto* field = host.add(p);
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        auto* line = qobject_cast<QLineEdit*>(field->editor());
        QVERIFY(line);
        QCOMPARE(line->echoMode(), QLineEdit::Password);
        QCOMPARE(line->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, line), 0x2022);
        QCOMPARE(field->look().maxLines, 1);

        // Without the mask the same field has up to four lines.
        p.obscureText = false;
        field->setParams(p);
        QVERIFY(qobject_cast<QPlainTextEdit*>(field->editor()));
        QCOMPARE(field->text(), QStringLiteral("hunter2"));
    }

    void inlineFieldIgnoresMaskValidatorAndCounter()
    {
        FieldsHost host;
        ElegantTextFieldParams p;
        p.inlineMode = true;
        p.obscureText = true;
        p.maxLength = 10;
        p.enabled = false;
        TextStyle title = AppTheme::headingSmall().withColor(QColor(Qt::red));
        p.inlineStyle = title;
        int validatorRuns = 0;
        p.validator = [&validatorRuns](const QString&) -> std::optional<QString> {
            ++validatorRuns;
            return QStringLiteral("never");
        };
        auto* field = host.add(p);
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        auto* line = qobject_cast<QLineEdit*>(field->editor());
        QVERIFY(line);
        QCOMPARE(line->echoMode(), QLineEdit::Normal);
        QVERIFY(!field->validate());
        QCOMPARE(validatorRuns, 0);
        QVERIFY(field->counterText().isEmpty());
        // Disabled inline text is tertiary whatever the style's own colour.
        QCOMPARE(fieldsHex(*field->look().textStyle.color), fieldsHex(AppTheme::txtTertiary(field)));
        QCOMPARE(field->look().textStyle.size, title.size);
        QVERIFY(!field->look().fill);
        QCOMPARE(field->look().borderColor.alpha(), 0);
    }

    void boxedCounterCountsAndLimitHolds()
    {
        FieldsHost host;
        ElegantTextFieldParams p;
        p.maxLength = 5;
        QStringList changes;
        p.onChanged = [&changes](const QString& text) { changes << text; };
        auto* field = host.add(p);
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), QStringLiteral("abcdefg"));
        QCOMPARE(field->text(), QStringLiteral("abcde"));
        QCOMPARE(field->counterText(), QStringLiteral("5/5"));
        QCOMPARE(changes.last(), QStringLiteral("abcde"));
        QCOMPARE(changes.size(), 5);
        // A flag emoji is one character for the count.
        field->controller()->setText(QStringLiteral("ab\U0001F1EB\U0001F1F7"));
        QCOMPARE(field->counterText(), QStringLiteral("3/5"));
    }

    void denseChangesInputButNotAffixes()
    {
        ElegantTextFieldParams p;
        p.dense = true;
        p.prefixText = QStringLiteral("$");
        const ElegantTextFieldLook look = ElegantTextField::lookFor(p, false, false, nullptr);
        QCOMPARE(look.textStyle.size, 14.0);
        QCOMPARE(*look.textStyle.height, 1.3);
        QCOMPARE(look.padding, QMargins(12, 7, 12, 7));
        FieldsHost host;
        auto* field = host.add(p);
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        const QList<QLabel*> labels = field->findChildren<QLabel*>();
        const auto prefix = std::find_if(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "$"; });
        QVERIFY(prefix != labels.end());
        QCOMPARE((*prefix)->font().pixelSize(), 16);
        QCOMPARE(ElegantTextField::lookFor({}, false, false, nullptr).padding, QMargins(16, 12, 16, 12));
    }

    // The controller is the one source of the text: outside changes show, edits write back.
    void followsTheControllerBothWays()
    {
        FieldsHost host;
        TextEditingController controller(QStringLiteral("draft"));
        ElegantTextFieldParams p;
        p.controller = &controller;
        auto* field = host.add(p);
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        auto* line = qobject_cast<QLineEdit*>(field->editor());
        QCOMPARE(line->text(), QStringLiteral("draft"));
        controller.setValue({ QStringLiteral("hello world"), 0, 5 });
        QCOMPARE(line->text(), QStringLiteral("hello world"));
        QCOMPARE(line->selectedText(), QStringLiteral("hello"));
        line->setFocus();
        QTest::keyClicks(line, QStringLiteral("bye"));
        QCOMPARE(controller.text(), QStringLiteral("bye world"));
        QCOMPARE(controller.selectionStart(), 3);
    }

    void formattersRewriteEditsInBoxedMode()
    {
        FieldsHost host;
        ElegantTextFieldParams p;
        p.inputFormatters = { [](const TextEditingValue& old, const TextEditingValue& next) {
            for (QChar c : next.text)
                if (!c.isDigit())
                    return old;
            return next;
        } };
        auto* field = host.add(p);
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), QStringLiteral("1a2b3"));
        QCOMPARE(field->text(), QStringLiteral("123"));
        QCOMPARE(qobject_cast<QLineEdit*>(field->editor())->text(), QStringLiteral("123"));
    }

    void submitTapAndNextMoveFocus()
    {
        FieldsHost host;
        QStringList submitted;
        int taps = 0;
        ElegantTextFieldParams p;
        p.textInputAction = ElegantInputAction::next;
        p.onSubmitted = [&submitted](const QString& text) { submitted << text; };
        p.onTap = [&taps] { ++taps; };
        auto* first = host.add(p);
        auto* second = host.add({});
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        testing_kit::click(first->editor());
        QCOMPARE(taps, 1);
        QTRY_VERIFY(first->hasEditorFocus());
        QTest::keyClicks(first->editor(), QStringLiteral("Ada"));
        QTest::keyClick(first->editor(), Qt::Key_Return);
        QCOMPARE(submitted, QStringList { "Ada" });
        QTRY_VERIFY(second->hasEditorFocus());

        // Multi-line: Enter is a new line unless an action is given.
        ElegantTextFieldParams multi;
        multi.maxLines = 3;
        multi.onSubmitted = [&submitted](const QString& text) { submitted << text; };
        auto* notes = host.add(multi);
        notes->editor()->setFocus();
        QTRY_VERIFY(notes->hasEditorFocus());
        QTest::keyClicks(notes->editor(), QStringLiteral("a"));
        QTest::keyClick(notes->editor(), Qt::Key_Return);
        QCOMPARE(notes->text(), QStringLiteral("a\n"));
        multi.textInputAction = ElegantInputAction::send;
        notes->setParams(multi);
        QTest::keyClick(notes->editor(), Qt::Key_Return);
        QCOMPARE(submitted.last(), QStringLiteral("a\n"));
    }

    void focusNodeDrivesAndReportsFocus()
    {
        FieldsHost host;
        FocusNode node;
        ElegantTextFieldParams p;
        p.focusNode = &node;
        auto* field = host.add(p);
        auto* other = host.add({});
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        other->editor()->setFocus();
        QTRY_VERIFY(!node.hasFocus());
        QSignalSpy spy(&node, &FocusNode::focusChanged);
        node.requestFocus();
        QTRY_VERIFY(node.hasFocus());
        QVERIFY(field->hasEditorFocus());
        node.unfocus();
        QTRY_VERIFY(!node.hasFocus());
        QCOMPARE(spy.count(), 2);
    }

    void formValidationShowsTheValidatorsAnswer()
    {
        FieldsHost host;
        ElegantTextFieldParams required;
        required.validator = [](const QString& text) -> std::optional<QString> {
            if (text.trimmed().isEmpty())
                return QStringLiteral("Please enter a name");
            return std::nullopt;
        };
        auto* name = host.add(required);
        host.add({});
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        QVERIFY(!ElegantTextField::validateAll(&host.window));
        QCOMPARE(name->shownError(), QStringLiteral("Please enter a name"));
        QCOMPARE(name->look().borderColor, AppTheme::danger());
        name->controller()->setText(QStringLiteral("Ada"));
        QVERIFY(ElegantTextField::validateAll(&host.window));
        QVERIFY(!name->shownError());
    }

    void labelFloatsOnFocusOrText()
    {
        FieldsHost host;
        ElegantTextFieldParams p;
        p.label = QStringLiteral("E-mail");
        p.hint = QStringLiteral("you@example.com");
        auto* field = host.add(p);
        auto* other = host.add({});
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        other->editor()->setFocus();
        auto* line = qobject_cast<QLineEdit*>(field->editor());
        QTRY_VERIFY(!field->isLabelFloating());
        QVERIFY(line->placeholderText().isEmpty());
        line->setFocus();
        QTRY_VERIFY(field->isLabelFloating());
        QCOMPARE(line->placeholderText(), p.hint);
    }

    // Text that arrives while the field has no focus (a remembered value, the controller or the editor set
    // by the program) finds the label already floated: it never lies over the text, not even for a frame.
    void labelIsOutOfTheWayOfTextSetWithoutFocus_data()
    {
        QTest::addColumn<bool>("throughEditor");
        QTest::newRow("controller") << false;
        QTest::newRow("editor") << true;
    }
    void labelIsOutOfTheWayOfTextSetWithoutFocus()
    {
        QFETCH(bool, throughEditor);
        FieldsHost host;
        TextEditingController controller;
        ElegantTextFieldParams p;
        p.controller = &controller;
        p.label = QStringLiteral("Email");
        auto* field = host.add(p);
        auto* other = host.add({});
        QVERIFY(testing_kit::showAt(&host.window, QSize(400, 200)));
        other->editor()->setFocus();
        auto* line = qobject_cast<QLineEdit*>(field->editor());
        QVERIFY(!field->isLabelFloating());
        const QRectF resting = field->labelRect();
        QVERIFY(resting.intersects(QRectF(line->geometry()).translated(field->boxRect().topLeft())));

        const QString text = QStringLiteral("someone@example.com");
        if (throughEditor)
            line->setText(text);
        else
            controller.setText(text);
        QCOMPARE(controller.text(), text);
        QVERIFY(field->isLabelFloating());
        // No animation step has run: the label already sits on the top border, clear of the text.
        const QRectF label = field->labelRect();
        const QRectF textBox = QRectF(line->geometry()).translated(field->boxRect().topLeft());
        QCOMPARE(label.center().y(), field->boxRect().top());
        QVERIFY2(label.bottom() <= textBox.top() + 1,
                 qPrintable(QStringLiteral("label bottom %1, text top %2").arg(label.bottom()).arg(textBox.top())));
    }

    // The secret field starts masked; the eye button flips it; autocorrect stays off either way.
    void secretFieldRevealsAndHides()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        TextEditingController controller(QStringLiteral("s3cret"));
        ElegantSecretFieldParams p;
        p.controller = &controller;
        p.label = QStringLiteral("API key");
        auto* secret = new ElegantSecretField(p, &window);
        layout->addWidget(secret);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 200)));
        auto line = [&] { return qobject_cast<QLineEdit*>(secret->field()->editor()); };
        QCOMPARE(line()->echoMode(), QLineEdit::Password);
        QCOMPARE(secret->revealButton()->toolTip(), QStringLiteral("Show"));
        QVERIFY(secret->revealButton()->isVisible());
        testing_kit::click(secret->revealButton());
        QVERIFY(secret->isRevealed());
        QCOMPARE(line()->echoMode(), QLineEdit::Normal);
        QCOMPARE(secret->revealButton()->toolTip(), QStringLiteral("Hide"));
        QCOMPARE(line()->text(), QStringLiteral("s3cret"));
        testing_kit::click(secret->revealButton());
        QCOMPARE(line()->echoMode(), QLineEdit::Password);
        for (bool revealed : { false, true }) {
            const ElegantTextFieldParams inner = ElegantSecretField::fieldParams(p, revealed);
            QVERIFY(!inner.autocorrect);
            QVERIFY(!inner.enableSuggestions);
            QCOMPARE(inner.obscureText, !revealed);
            QCOMPARE(inner.maxLines, 1);
        }
        QVERIFY(line()->inputMethodHints() & Qt::ImhNoPredictiveText);
    }
};
QUENBY_TEST(TextFieldTest)

#include "text_field_test.moc"
