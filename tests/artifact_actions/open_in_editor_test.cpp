#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "services/studio/format_editor_registry.h"
#include "widgets/artifact_panel/convert_action.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/open_in_studio_action.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QJsonObject>
#include <QTest>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(std::optional<QJsonObject>)

namespace {

// The library as the manuscript stamp reads it.
struct StudioTestLibrary {
    std::optional<QJsonObject> document;
    QStringList reads;
    QList<QPair<QString, std::any>> pushes;

    void install()
    {
        ArtifactActionHooks::reset();
        ArtifactActionHooks::instance().readDocument = [this](QString id) -> QCoro::Task<std::optional<QJsonObject>> {
            reads.append(id);
            co_return document;
        };
        ArtifactActionHooks::instance().push = [this](QWidget*, const QString& location, std::any extra) {
            pushes.append({location, extra});
        };
    }
};

QJsonObject studioTestMetadata(const QJsonValue& manuscript)
{
    QJsonObject metadata;
    if (!manuscript.isUndefined())
        metadata.insert(QStringLiteral("manuscript"), manuscript);
    return QJsonObject {{QStringLiteral("id"), QStringLiteral("doc 1")}, {QStringLiteral("metadata"), metadata}};
}

} // namespace

class OpenInEditorTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ArtifactActionHooks::reset(); }

    void manuscriptStamp_data()
    {
        QTest::addColumn<std::optional<QJsonObject>>("document");
        QTest::addColumn<bool>("shown");
        QTest::newRow("true") << std::optional(studioTestMetadata(true)) << true;
        QTest::newRow("text true") << std::optional(studioTestMetadata(QStringLiteral("true"))) << false;
        QTest::newRow("false") << std::optional(studioTestMetadata(false)) << false;
        QTest::newRow("missing key") << std::optional(studioTestMetadata(QJsonValue())) << false;
        QTest::newRow("unreadable") << std::optional<QJsonObject>() << false;
    }
    void manuscriptStamp()
    {
        QFETCH(std::optional<QJsonObject>, document);
        QFETCH(bool, shown);
        StudioTestLibrary library;
        library.document = document;
        library.install();
        auto buffer = MarkdownBuffer::fromBytes("# Book");
        OpenStudioAction action(nullptr, buffer, QStringLiteral("doc 1"));
        QTRY_VERIFY(buffer->isManuscript().has_value());
        QCOMPARE(*buffer->isManuscript(), shown);
        QCOMPARE(action.isButtonShown(), shown);
        // A header rebuilt for the same buffer does not ask again.
        OpenStudioAction again(nullptr, buffer, QStringLiteral("doc 1"));
        testing_kit::drainEvents();
        QCOMPARE(library.reads, QStringList {"doc 1"});
        if (shown) {
            again.open();
            QCOMPARE(library.pushes.size(), 1);
            QCOMPARE(library.pushes.first().first, QStringLiteral("/documents/manuscript/doc%201/editor"));
            QVERIFY(std::any_cast<ManuscriptOpenPayload>(&library.pushes.first().second));
        }
    }

    void notInLibraryNeverAsks()
    {
        StudioTestLibrary library;
        library.document = studioTestMetadata(true);
        library.install();
        auto buffer = MarkdownBuffer::fromBytes("# Book");
        OpenStudioAction action(nullptr, buffer, std::nullopt);
        testing_kit::drainEvents();
        QVERIFY(library.reads.isEmpty());
        QVERIFY(!action.isButtonShown());
        QVERIFY(!buffer->isManuscript());
    }

    void convertSendsTheChosenForm()
    {
        QList<PanelInstruction> sent;
        ArtifactActionHooks::instance().sendInstruction = [&sent](PanelInstruction request, QWidget*) -> QCoro::Task<bool> {
            sent.append(request);
            co_return true;
        };
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QString text = QStringLiteral("# Book\n## Launch plan\n```\n## Not a chapter\n```\n## Budget");
        auto* action = new ConvertHeaderAction({QStringLiteral("panel-1"), QStringLiteral("doc-1"), QStringLiteral("conv-1"),
                                                [&text] { return text; }, [] { return QStringLiteral("fp"); }, 18});
        layout->addWidget(action, 0, Qt::AlignTop);
        QVERIFY(testing_kit::showAt(&window, QSize(1000, 700)));
        QCOMPARE(action->button()->params().tooltip, QStringLiteral("Convert to\u2026"));
        action->button()->activate();
        ConvertSheetBody* body = nullptr;
        QTRY_VERIFY((body = window.findChild<ConvertSheetBody*>()));
        QVERIFY(body->showsScope());
        QCOMPARE(body->scopeText(), QStringLiteral("Whole document"));
        body->chooseTarget(ConvertTarget::slides);
        body->chooseChapter(QStringLiteral("Launch plan"));
        body->create();
        QTRY_COMPARE(sent.size(), 1);
        QCOMPARE(sent.first().instruction, QStringLiteral("Turn the chapter \"Launch plan\" of this document into a slide deck."));
        QCOMPARE(sent.first().sentNote, QString::fromLatin1(ConvertHeaderAction::kSentNote));
        QVERIFY(!sent.first().attachedArtifactIds);
        QVERIFY(!sent.first().instructionOffScreen);
        QTRY_VERIFY(!action->isBusyShown());
    }

    void convertWithoutChaptersConvertsTheWhole()
    {
        ConvertSheetBody body({});
        QVERIFY(!body.showsScope());
        std::optional<ConvertSubmission> result;
        body.setCloser([&result](std::optional<ConvertSubmission> submission) { result = submission; });
        body.create();
        QVERIFY(result);
        QCOMPARE(composeConvertInstruction(result->target, result->chapter), QStringLiteral("Create an illustration for this document."));
    }
};

QUENBY_TEST(OpenInEditorTest)
#include "open_in_editor_test.moc"
