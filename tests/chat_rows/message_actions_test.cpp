#include "chat_rows_support.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/fake_clock.h"
#include "widgets/chat/copy_message_button.h"
#include "widgets/chat/editable_user_message_bubble.h"
#include "widgets/chat/message_hover_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <QCoroSignal>

namespace {

// An edit callback the test answers by hand: each call waits until `answer(bool)`.
class EditGate : public QObject {
    Q_OBJECT
public:
    QList<QPair<QString, QString>> calls;

    EditableUserMessageBubble::EditSubmit submit()
    {
        return [this](QString id, QString text) -> QCoro::Task<bool> { return wait(std::move(id), std::move(text)); };
    }
    void answer(bool accepted) { emit answered(accepted); }

signals:
    void answered(bool accepted);

private:
    QCoro::Task<bool> wait(QString id, QString text)
    {
        calls << qMakePair(id, text);
        const bool accepted = co_await qCoro(this, &EditGate::answered);
        co_return accepted;
    }
};

} // namespace

// The copy and edit controls, the hover row and the in-place editor of a user message.
class MessageActionsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ActiveTheme::instance().setDark(false, false); }
    void cleanup() { CopyMessageButton::setClipboardWriter({}); }
    void copyShowsCheckUntilOneAndAHalfSecondsAfterTheLastCopy();
    void failedClipboardWriteKeepsTheCopyLook();
    void hoverRowKeepsItsPlaceAndShowsForPointerAndKeyboard();
    void enterSendsTrimmedTextOnceAndClosesOnSuccess();
    void shiftEnterBreaksTheLineAndEscapeCancels();
    void blankEditIsNotSentAndRefusalKeepsTheText();
    void escapeIsSwallowedWhileSending();
    void newContentFeedsTheNextEditButNotTheOpenOne();
    void removedViewIgnoresTheLateAnswer();
    void blankMessageHasNoCopyAndEditFollowsTheFlag();
};

void MessageActionsTest::copyShowsCheckUntilOneAndAHalfSecondsAfterTheLastCopy()
{
    FakeClock clock;
    QStringList written;
    CopyMessageButton::setClipboardWriter([&written](const QString& text) {
        written << text;
        return true;
    });
    CopyMessageButton button(QStringLiteral("  hello  "), &clock);
    QVERIFY(testing_kit::showAt(&button, button.sizeHint()));

    testing_kit::pressKey(&button, Qt::Key_Space);
    QCOMPARE(written, QStringList { QStringLiteral("  hello  ") });
    QVERIFY(button.isCopied());
    QCOMPARE(button.accessibleName(), QStringLiteral("Copied"));

    clock.advance(1000);
    testing_kit::click(&button);
    clock.advance(1000); // 2 s after the first copy, 1 s after the second
    QVERIFY(button.isCopied());
    clock.advance(499);
    QVERIFY(button.isCopied());
    clock.advance(1);
    QVERIFY(!button.isCopied());
    QCOMPARE(button.accessibleName(), QStringLiteral("Copy message"));
}

void MessageActionsTest::failedClipboardWriteKeepsTheCopyLook()
{
    FakeClock clock;
    CopyMessageButton::setClipboardWriter([](const QString&) { return false; });
    CopyMessageButton button(QStringLiteral("text"), &clock);
    QVERIFY(testing_kit::showAt(&button, button.sizeHint()));
    testing_kit::click(&button);
    QVERIFY(!button.isCopied());
    QCOMPARE(clock.pendingTimerCount(), 0);
}

void MessageActionsTest::hoverRowKeepsItsPlaceAndShowsForPointerAndKeyboard()
{
    testing_kit::FakeMotion motion;
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* before = new QPushButton(QStringLiteral("before"));
    column->addWidget(before);
    auto* child = new QLabel(QStringLiteral("A message"));
    child->setFixedSize(200, 40);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* copy = new CopyMessageButton(QStringLiteral("A message"), &motion.clock());
    rowLayout->addWidget(copy);
    auto* hover = new MessageHoverActions(child, row, Qt::AlignRight);
    column->addWidget(hover);
    column->addStretch(1);
    QVERIFY(testing_kit::showAt(&host, QSize(400, 200)));

    const int heightHidden = hover->height();
    QCOMPARE(hover->actionsOpacity(), 0.0);
    QVERIFY(row->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(row->geometry().height() > 0); // keeps its place

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), hover->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(hover, &enter);
    motion.advance(60);
    QVERIFY(hover->actionsOpacity() > 0 && hover->actionsOpacity() < 1);
    motion.advance(80);
    QCOMPARE(hover->actionsOpacity(), 1.0);
    QVERIFY(!row->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(hover->height(), heightHidden);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(hover, &leave);
    motion.settle();
    QCOMPARE(hover->actionsOpacity(), 0.0);

    // Tab into the row shows it.
    host.activateWindow();
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(copy->hasFocus());
    motion.settle();
    QCOMPARE(hover->actionsOpacity(), 1.0);
}

namespace {

struct EditFixture {
    EditGate gate;
    QWidget host;
    QPointer<EditableUserMessageBubble> bubble;

    explicit EditFixture(const char* json = R"({"id":"m1","content":"Book the room","metadata":{"role":"user"}})")
    {
        auto* column = new QVBoxLayout(&host);
        bubble = new EditableUserMessageBubble(chat_rows_test::message(json), true, new QLabel(QStringLiteral("bubble")),
                                               QStringLiteral("3:07 PM"), gate.submit());
        column->addWidget(bubble);
    }
};

} // namespace

void MessageActionsTest::enterSendsTrimmedTextOnceAndClosesOnSuccess()
{
    EditFixture f;
    QVERIFY(testing_kit::showAt(&f.host, QSize(600, 300)));
    QVERIFY(testing_kit::clickChild(&f.host, QStringLiteral("editMessageButton")));
    QVERIFY(f.bubble->isEditing());
    QCOMPARE(f.bubble->editor()->toPlainText(), QStringLiteral("Book the room"));

    f.bubble->editor()->setPlainText(QStringLiteral("  Book the big room \n"));
    testing_kit::pressKey(f.bubble->editor(), Qt::Key_Return);
    testing_kit::pressKey(f.bubble->editor(), Qt::Key_Return);
    QCOMPARE(f.gate.calls.size(), 1);
    QCOMPARE(f.gate.calls[0].first, QStringLiteral("m1"));
    QCOMPARE(f.gate.calls[0].second, QStringLiteral("Book the big room"));
    QVERIFY(f.bubble->isSubmitting());
    QVERIFY(!f.bubble->editor()->isEnabled());

    f.gate.answer(true);
    QVERIFY(testing_kit::drainEvents());
    QVERIFY(!f.bubble->isEditing());
    QVERIFY(!f.bubble->isSubmitting());
}

void MessageActionsTest::shiftEnterBreaksTheLineAndEscapeCancels()
{
    EditFixture f;
    QVERIFY(testing_kit::showAt(&f.host, QSize(600, 300)));
    f.bubble->startEdit();
    f.bubble->editor()->moveCursor(QTextCursor::End);
    testing_kit::pressKey(f.bubble->editor(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(f.bubble->editor(), QStringLiteral("tomorrow"));
    QCOMPARE(f.bubble->editor()->toPlainText(), QStringLiteral("Book the room\ntomorrow"));
    // The keypad's Enter is left to the field.
    QTest::keyClick(f.bubble->editor(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(f.gate.calls.isEmpty());

    testing_kit::pressKey(f.bubble->editor(), Qt::Key_Escape);
    QVERIFY(!f.bubble->isEditing());
    QVERIFY(f.gate.calls.isEmpty());
    // The typed text is thrown away.
    f.bubble->startEdit();
    QCOMPARE(f.bubble->editor()->toPlainText(), QStringLiteral("Book the room"));
}

void MessageActionsTest::blankEditIsNotSentAndRefusalKeepsTheText()
{
    EditFixture f;
    QVERIFY(testing_kit::showAt(&f.host, QSize(600, 300)));
    f.bubble->startEdit();
    f.bubble->editor()->setPlainText(QStringLiteral("  \n \n"));
    f.bubble->submit();
    QVERIFY(f.gate.calls.isEmpty());
    QVERIFY(f.bubble->isEditing());

    f.bubble->editor()->setPlainText(QStringLiteral("New text"));
    QVERIFY(testing_kit::clickChild(&f.host, QStringLiteral("editSend")));
    QCOMPARE(f.gate.calls.size(), 1);
    f.gate.answer(false);
    QVERIFY(testing_kit::drainEvents());
    QVERIFY(f.bubble->isEditing());
    QVERIFY(!f.bubble->isSubmitting());
    QVERIFY(f.bubble->editor()->isEnabled());
    QCOMPARE(f.bubble->editor()->toPlainText(), QStringLiteral("New text"));
}

void MessageActionsTest::escapeIsSwallowedWhileSending()
{
    EditFixture f;
    QVERIFY(testing_kit::showAt(&f.host, QSize(600, 300)));
    f.bubble->startEdit();
    f.bubble->submit();
    QVERIFY(f.bubble->isSubmitting());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f.bubble->editor(), &escape);
    QVERIFY(escape.isAccepted());
    QVERIFY(f.bubble->isEditing());
    f.bubble->cancelEdit();
    QVERIFY(f.bubble->isEditing());
    f.gate.answer(true);
    QVERIFY(testing_kit::drainEvents());
    QVERIFY(!f.bubble->isEditing());
}

void MessageActionsTest::newContentFeedsTheNextEditButNotTheOpenOne()
{
    EditFixture f;
    QVERIFY(testing_kit::showAt(&f.host, QSize(600, 300)));
    f.bubble->setMessage(chat_rows_test::message(R"({"id":"m1","content":"Changed on the server","metadata":{"role":"user"}})"));
    f.bubble->startEdit();
    QCOMPARE(f.bubble->editor()->toPlainText(), QStringLiteral("Changed on the server"));
    f.bubble->editor()->setPlainText(QStringLiteral("mine"));
    f.bubble->setMessage(chat_rows_test::message(R"({"id":"m1","content":"Changed again","metadata":{"role":"user"}})"));
    QCOMPARE(f.bubble->editor()->toPlainText(), QStringLiteral("mine"));
}

void MessageActionsTest::removedViewIgnoresTheLateAnswer()
{
    auto fixture = std::make_unique<EditFixture>();
    QVERIFY(testing_kit::showAt(&fixture->host, QSize(600, 300)));
    fixture->bubble->startEdit();
    fixture->bubble->submit();
    EditGate* gate = &fixture->gate;
    delete fixture->bubble.data();
    QVERIFY(!fixture->bubble);
    gate->answer(true); // must not touch the deleted view
    QVERIFY(testing_kit::drainEvents());
}

void MessageActionsTest::blankMessageHasNoCopyAndEditFollowsTheFlag()
{
    EditFixture f(R"({"id":"m1","content":"   ","metadata":{"role":"user"}})");
    QVERIFY(testing_kit::showAt(&f.host, QSize(600, 300)));
    QVERIFY(f.host.findChildren<CopyMessageButton*>().isEmpty());
    QCOMPARE(f.host.findChildren<EditMessageButton*>().size(), 1);
    f.bubble->setCanEdit(false);
    QVERIFY(testing_kit::drainEvents());
    QVERIFY(f.host.findChildren<EditMessageButton*>().isEmpty());
    QCOMPARE(f.host.findChild<QLabel*>(QStringLiteral("userMessageTime"))->text(), QStringLiteral("3:07 PM"));
}

QUENBY_TEST(MessageActionsTest)

#include "message_actions_test.moc"
