#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/document_text_controller.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "state/outline_collapsed.h"
#include "widgets/artifact_formats/text/code_native_view.h"
#include "widgets/artifact_formats/text/document_outline_rail.h"
#include "widgets/artifact_formats/text/document_sheet.h"
#include "widgets/artifact_formats/text/markdown_view.h"
#include "widgets/artifact_formats/text/text_panel_bodies.h"
#include "widgets/artifact_panel/view_mode.h"
#include "widgets/markdown/unified_markdown_widget.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

QByteArray documentViewsWords(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += i ? " word" : "word";
    return text;
}

} // namespace

// The reading view, the editor and the sheet frames over real buffers.
class DocumentViewsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { outlineCollapsed().setValue(false); }

    void theReadingLineStartsAtTwoHundredWords_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("line");
        QTest::newRow("199") << 199 << QString();
        QTest::newRow("200") << 200 << QStringLiteral("≈ 2 min read · 200 words");
    }
    void theReadingLineStartsAtTwoHundredWords()
    {
        QFETCH(int, words);
        QFETCH(QString, line);
        MarkdownView view(MarkdownBuffer::fromBytes(documentViewsWords(words)));
        testing_kit::showAt(&view, QSize(900, 600));
        QVERIFY(view.renderer());
        QCOMPARE(view.host()->header() ? view.host()->header()->text() : QString(), line);
        QCOMPARE(view.renderer()->options().padding.top(), line.isEmpty() ? 48 : 0);
    }

    void sourceTextShowsAsCodeWithoutAReadingLine()
    {
        auto buffer = MarkdownBuffer::fromBytes(R"({"name":"Plan","count":3})", true, QStringLiteral("json"));
        MarkdownView view(buffer);
        testing_kit::showAt(&view, QSize(900, 600));
        QVERIFY(view.codeView());
        QVERIFY(!view.host());
        QCOMPARE(view.codeView()->lines()->toPlainText(), QStringLiteral("{\n  \"name\": \"Plan\",\n  \"count\": 3\n}"));
        QVERIFY(view.codeView()->isHighlighting());
        QVERIFY(!buffer->isDirty());
    }

    void theSheetIsTheViewportLessFortyEightWhenNarrow()
    {
        MarkdownEditorView editor(MarkdownBuffer::fromBytes("text"));
        testing_kit::showAt(&editor, QSize(600, 500));
        QCOMPARE(editor.sheet()->sheetRect().width(), editor.sheet()->viewport()->width() - 48);
        QVERIFY(editor.sheet()->sheetRect().height() >= editor.sheet()->viewport()->height() - 48);
        testing_kit::showAt(&editor, QSize(1200, 500));
        QCOMPARE(editor.sheet()->sheetRect().width(), 800);
    }

    void typingThenDeletingInTheEditorLeavesTheBufferClean()
    {
        auto buffer = MarkdownBuffer::fromBytes("# Plan\r\nline");
        MarkdownEditorView editor(buffer);
        testing_kit::showAt(&editor, QSize(900, 600));
        editor.editor()->setFocus();
        editor.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor.editor(), QStringLiteral("x"));
        QVERIFY(buffer->isDirty());
        QCOMPARE(buffer->text(), QStringLiteral("# Plan\r\nlinex")); // CR LF kept
        QTest::keyClick(editor.editor(), Qt::Key_Backspace);
        QVERIFY(!buffer->isDirty());
        // A change from elsewhere shows in the field.
        buffer->setText(QStringLiteral("other"));
        QCOMPARE(editor.editor()->toPlainText(), QStringLiteral("other"));
        buffer->revertToClean();
        QCOMPARE(editor.editor()->toPlainText(), QStringLiteral("# Plan\nline"));
    }

    void theInsetSlidesWithTheCollapseFlag()
    {
        testing_kit::FakeMotion motion;
        outlineCollapsed().setValue(false);
        OutlineInsetDriver driver(172, &outlineCollapsed(), nullptr);
        QCOMPARE(driver.value(), 172.0);
        outlineCollapsed().setValue(true);
        motion.advance(90);
        QVERIFY(driver.value() > 0 && driver.value() < 172);
        motion.settle();
        QCOMPARE(driver.value(), 0.0);
        OutlineInsetDriver never(172, nullptr, nullptr);
        QCOMPARE(never.value(), 172.0);
    }
};

// The code view's lines and colouring.
class CodeViewTest : public QObject {
    Q_OBJECT
private slots:
    void linesAndColouring_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("coloured");
        QTest::newRow("log never") << "log" << 10 << false;
        QTest::newRow("json at the limit") << "json" << 300000 << true;
        QTest::newRow("json past the limit") << "json" << 300001 << false;
    }
    void linesAndColouring()
    {
        QFETCH(QString, language);
        QFETCH(int, length);
        QFETCH(bool, coloured);
        QString text = QStringLiteral("\"");
        text += QString(length - 2, u'a');
        text += u'"';
        CodeNativeView view(MarkdownBuffer::fromBytes(text.toUtf8(), false, language));
        QCOMPARE(view.isHighlighting(), coloured);
    }

    void emptyAndTrailingLines()
    {
        CodeNativeView empty(MarkdownBuffer::fromBytes("", false, QStringLiteral("yaml")));
        QCOMPARE(empty.lines()->document()->blockCount(), 1);
        CodeNativeView trailing(MarkdownBuffer::fromBytes("a: 1\nb: 2\n", false, QStringLiteral("yaml")));
        QCOMPARE(trailing.lines()->document()->blockCount(), 3);
    }
};

// The contents rail beside a document.
class DocumentOutlineRailTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { outlineCollapsed().setValue(false); }

    void twoHeadingsGiveARailFromSevenEightyWide()
    {
        auto buffer = MarkdownBuffer::fromBytes("# Doc\n\n## One\ntext\n```\n## Fenced\n```\n## Two\n");
        DocumentOutlineRail rail(buffer, false);
        testing_kit::showAt(&rail, QSize(780, 600));
        QCOMPARE(rail.entries().size(), 3);
        QVERIFY(rail.isRailShown());
        testing_kit::showAt(&rail, QSize(779, 600));
        QVERIFY(!rail.isRailShown());

        auto twoH2 = MarkdownBuffer::fromBytes("## One\ntext\n```\n## Fenced\n```\n## Two\n");
        DocumentOutlineRail second(twoH2, false);
        testing_kit::showAt(&second, QSize(800, 600));
        QVERIFY(second.isRailShown());
        QCOMPARE(second.rows().size(), 2);

        auto single = MarkdownBuffer::fromBytes("## Only\ntext");
        DocumentOutlineRail none(single, false);
        testing_kit::showAt(&none, QSize(1000, 600));
        QVERIFY(!none.isRailShown());
    }

    void theCursorMovesTheHighlightAndShrinkingPullsItBack()
    {
        auto buffer = MarkdownBuffer::fromBytes("## One\na\n## Two\nb\n## Three\nc");
        DocumentOutlineRail rail(buffer, true);
        testing_kit::showAt(&rail, QSize(1000, 700));
        QVERIFY(rail.isRailShown());
        const int third = int(buffer->text().indexOf(QStringLiteral("## Three")));
        buffer->textController()->setSelection(third + 2, third + 2);
        QCOMPARE(rail.activeIndex(), std::optional<int>(2));
        buffer->textController()->setSelection(0, 0);
        QCOMPARE(rail.activeIndex(), std::optional<int>(0));
        rail.navigateTo(2);
        QCOMPARE(buffer->textController()->selectionBase(), third);
        buffer->setText(QStringLiteral("## One\na\n## Two\nb"));
        rail.recompute();
        QCOMPARE(rail.activeIndex(), std::optional<int>(1));
        buffer->setText(QStringLiteral("plain"));
        rail.recompute();
        QCOMPARE(rail.activeIndex(), std::nullopt);
        QVERIFY(!rail.isRailShown());
    }

    void thePanelBodyFollowsTheViewMode()
    {
        ArtifactViewModeController mode;
        auto buffer = MarkdownBuffer::fromBytes(R"([1,2])", true, QStringLiteral("json"));
        TextArtifactBody body(buffer, &mode);
        testing_kit::showAt(&body, QSize(900, 600));
        QVERIFY(body.rail()->readingView()->codeView());
        QVERIFY(!body.rail()->isRailShown());
        mode.setMode(ArtifactViewMode::edit);
        QVERIFY(body.rail()->editorView());
        QCOMPARE(body.rail()->editorView()->editor()->toPlainText(), QStringLiteral("[\n  1,\n  2\n]"));
        QVERIFY(!buffer->isDirty());
    }

    void hidingTheContentsHidesThemEverywhere()
    {
        auto buffer = MarkdownBuffer::fromBytes("## One\na\n## Two\nb");
        DocumentOutlineRail first(buffer, false);
        DocumentOutlineRail second(MarkdownBuffer::fromBytes("## A\n## B"), true);
        testing_kit::showAt(&first, QSize(1000, 600));
        testing_kit::showAt(&second, QSize(1000, 600));
        QVERIFY(testing_kit::clickChild(&first, QStringLiteral("OutlineToggleButton")));
        QVERIFY(outlineCollapsed().value());
        QVERIFY(first.rows().isEmpty());
        QVERIFY(second.rows().isEmpty());
        QVERIFY(second.railBox()->findChild<QWidget*>(QStringLiteral("OutlineToggleButton")));
    }
};

QUENBY_TEST(DocumentViewsTest)
QUENBY_TEST(CodeViewTest)
QUENBY_TEST(DocumentOutlineRailTest)
#include "document_views_test.moc"
