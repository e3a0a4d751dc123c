#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "theme/toast.h"
#include "toolkit/completer.h"
#include "widgets/artifact_panel/copy_button.h"
#include "widgets/artifact_panel/download_button.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// What the fake controller was asked, and what it answers.
struct DownloadTestController {
    QList<std::optional<DocumentFormat>> exports;
    QStringList conversions;
    std::optional<QString> path = QStringLiteral("/tmp/saved.md");
    std::exception_ptr failure;
    bool expired = false;
    bool converting = false;

    DownloadOps ops()
    {
        DownloadOps ops;
        ops.isConverting = [this] { return converting; };
        ops.exportAs = [this](std::optional<DocumentFormat> target) -> QCoro::Task<std::optional<QString>> {
            exports.append(target);
            if (failure)
                std::rethrow_exception(failure);
            co_return path;
        };
        ops.exportMarkdownConverted = [this](QString format) -> QCoro::Task<std::optional<QString>> {
            conversions.append(format);
            if (failure)
                std::rethrow_exception(failure);
            co_return path;
        };
        ops.isExpiredUrlError = [this](const std::exception_ptr&) { return expired; };
        return ops;
    }
};

QStringList downloadTestToasts()
{
    QStringList out;
    for (const auto& item : ToastQueue::instance().items())
        out << item->title + QStringLiteral(" | ") + item->message.value_or(QString());
    return out;
}

OpenArtifact downloadTestArtifact(std::optional<DocumentFormat> format, std::shared_ptr<Artifact> buffer)
{
    OpenArtifact artifact;
    artifact.id = QStringLiteral("panel-1");
    artifact.title = QStringLiteral("Plan.md");
    artifact.formatHint = format;
    artifact.artifact = std::move(buffer);
    return artifact;
}

} // namespace

class DownloadCopyTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ToastQueue::instance().reset();
        HeaderActionBusy::instance().reset();
    }

    void optionsByBuffer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("markdown") << int(DownloadBufferKind::markdown)
                                  << QStringList {"Markdown (.md)", "PDF (.pdf)", "Word (.docx)"};
        QTest::newRow("csv") << int(DownloadBufferKind::csv) << QStringList {"CSV (.csv)", "Markdown (.md)"};
        QTest::newRow("deck") << int(DownloadBufferKind::deck)
                              << QStringList {"Web page (.html)", "PowerPoint (.pptx)", "PDF (.pdf)", "Images (.png)"};
        QTest::newRow("magazine") << int(DownloadBufferKind::magazine) << QStringList {"Web page (.html)", "PDF (.pdf)"};
        QTest::newRow("other") << int(DownloadBufferKind::other) << QStringList {};
    }
    void optionsByBuffer()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, labels);
        QStringList seen;
        for (const DownloadOption& option : downloadOptionsFor(DownloadBufferKind(kind)))
            seen << option.label;
        QCOMPARE(seen, labels);
    }

    void bufferKinds()
    {
        const auto markdown = MarkdownBuffer::fromBytes("# Plan");
        QCOMPARE(downloadBufferKindOf(downloadTestArtifact(DocumentFormat::markdown, markdown)), DownloadBufferKind::markdown);
        // A markdown hint without an editable buffer, and the read-only formats, save at once.
        QCOMPARE(downloadBufferKindOf(downloadTestArtifact(DocumentFormat::markdown, nullptr)), DownloadBufferKind::other);
        for (DocumentFormat format : {DocumentFormat::pdf, DocumentFormat::docx, DocumentFormat::pptx, DocumentFormat::image,
                                      DocumentFormat::video, DocumentFormat::audio, DocumentFormat::xlsx})
            QCOMPARE(downloadBufferKindOf(downloadTestArtifact(format, nullptr)), DownloadBufferKind::other);
        QCOMPARE(downloadBufferKindOf(downloadTestArtifact(DocumentFormat::deck, nullptr)), DownloadBufferKind::deck);
        QCOMPARE(downloadBufferKindOf(downloadTestArtifact(std::nullopt, markdown)), DownloadBufferKind::other);
    }

    void withoutOptionsSavesAtOnce()
    {
        DownloadTestController controller;
        DownloadButton button(QStringLiteral("panel-1"), DownloadBufferKind::other, false, controller.ops());
        button.press();
        QTRY_COMPARE(controller.exports.size(), 1);
        QCOMPARE(controller.exports.first(), std::optional<DocumentFormat>());
        QTRY_COMPARE(downloadTestToasts(), QStringList {"Saved | "});
        // A cancelled dialog says nothing.
        controller.path.reset();
        button.press();
        QTRY_COMPARE(controller.exports.size(), 2);
        testing_kit::drainEvents();
        QCOMPARE(downloadTestToasts().size(), 1);
    }

    void failuresAreWorded_data()
    {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("toast");
        QTest::newRow("expired link") << true << "This link timed out | Close it and open it again, then download.";
        QTest::newRow("other") << false << "Couldn't download this | The file is too large.";
    }
    void failuresAreWorded()
    {
        QFETCH(bool, expired);
        QFETCH(QString, toast);
        DownloadTestController controller;
        controller.failure = std::make_exception_ptr(ArtifactIOError(QStringLiteral("The file is too large.")));
        controller.expired = expired;
        DownloadButton button(QStringLiteral("panel-1"), DownloadBufferKind::other, false, controller.ops());
        button.press();
        QTRY_COMPARE(downloadTestToasts(), QStringList {toast});
        QVERIFY(!button.isBusyShown());
    }

    void conversionFailureNamesTheFormat()
    {
        DownloadTestController controller;
        controller.failure = std::make_exception_ptr(std::runtime_error("HTTP 500"));
        DownloadButton button(QStringLiteral("panel-1"), DownloadBufferKind::markdown, false, controller.ops());
        const QList<DownloadOption> options = downloadOptionsFor(DownloadBufferKind::markdown);
        button.start(options.at(1));
        QTRY_COMPARE(downloadTestToasts(), QStringList {"Couldn't prepare the PDF just now | "});
        button.start(options.at(2));
        QTRY_COMPARE(downloadTestToasts().last(), QStringLiteral("Couldn't prepare the Word file just now | "));
        QCOMPARE(controller.conversions, (QStringList {"pdf", "docx"}));
    }

    void secondPressClosesTheMenu()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        DownloadTestController controller;
        auto* button = new DownloadButton(QStringLiteral("panel-1"), DownloadBufferKind::markdown, false, controller.ops());
        layout->addWidget(button, 0, Qt::AlignTop | Qt::AlignRight);
        QVERIFY(testing_kit::showAt(&window, QSize(600, 400)));
        button->press();
        QVERIFY(button->popupOpen());
        button->press();
        QVERIFY(!button->popupOpen());
        QVERIFY(controller.exports.isEmpty());
    }

    void oneDownloadPerArtifactAndBusyFollowsTheArtifact()
    {
        DownloadTestController controller;
        auto gate = std::make_shared<Completer<bool>>();
        DownloadOps ops = controller.ops();
        int started = 0;
        ops.exportAs = [gate, &started](std::optional<DocumentFormat>) -> QCoro::Task<std::optional<QString>> {
            ++started;
            co_await gate->wait();
            co_return QStringLiteral("/tmp/x");
        };
        auto first = std::make_unique<DownloadButton>(QStringLiteral("a"), DownloadBufferKind::other, false, ops);
        first->press();
        QVERIFY(first->isBusyShown());
        first->press();
        QCOMPARE(started, 1);
        // The header rebuilt for another artifact: idle there; back on the first: busy again.
        first.reset();
        DownloadButton other(QStringLiteral("b"), DownloadBufferKind::other, false, ops);
        QVERIFY(!other.isBusyShown());
        DownloadButton again(QStringLiteral("a"), DownloadBufferKind::other, false, ops);
        QVERIFY(again.isBusyShown());
        gate->complete(true);
        QTRY_VERIFY(!again.isBusyShown());
        // Without a root navigator the report context was the first control itself, which is gone.
        QVERIFY(downloadTestToasts().isEmpty());
    }

    void conversionMakesItBusy()
    {
        DownloadTestController controller;
        controller.converting = true;
        DownloadButton button(QStringLiteral("panel-1"), DownloadBufferKind::markdown, false, controller.ops());
        QVERIFY(button.isBusyShown());
    }

    void savingDisablesTheButton()
    {
        DownloadTestController controller;
        DownloadButton button(QStringLiteral("panel-1"), DownloadBufferKind::other, true, controller.ops());
        QVERIFY(!button.button()->isEnabledButton());
        QCOMPARE(button.button()->params().tooltip, QStringLiteral("Download"));
    }

    void copyTakesPendingEdits()
    {
        auto buffer = MarkdownBuffer::fromBytes("first");
        buffer->setText(QStringLiteral("first, edited"));
        CopyButton copy(buffer);
        QCOMPARE(copy.button()->params().tooltip, QStringLiteral("Copy"));
        copy.press();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("first, edited"));
        QTRY_COMPARE(downloadTestToasts(), QStringList {"Copied | "});
        // Nothing to copy from a buffer that is not editable.
        QCOMPARE(artifactCopyText(nullptr), std::optional<QString>());
    }
};

QUENBY_TEST(DownloadCopyTest)
#include "download_copy_test.moc"
