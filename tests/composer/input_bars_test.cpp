#include "test_registry.h"

#include "composer_fixture.h"
#include "event_helpers.h"
#include "widget_helpers.h"

#include "services/attachments/attachment_staging_controller.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "toolkit/error_hooks.h"
#include "widgets/composer/composer_action_button.h"
#include "widgets/composer/composer_text_field.h"
#include "widgets/composer/desktop_input_bar.h"
#include "widgets/composer/duplicate_upload_prompt.h"
#include "widgets/composer/home_style_input_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

namespace {

Attachment inputBarsStaged(const QString& name, UploadStatus status)
{
    Attachment a = Attachment::fromLocalFile(name, name, QStringLiteral("/tmp/") + name, QStringLiteral("application/pdf"), 3);
    a.uploadStatus = status;
    if (status == UploadStatus::success)
        a.url = QStringLiteral("https://f/") + name;
    if (status == UploadStatus::error)
        a.errorMessage = QStringLiteral("Storage is unavailable");
    return a;
}

struct InputBarsSent {
    int calls = 0;
    QString text;
    int attachments = -1; // -1: none given
    bool accept = true;
};

} // namespace

class InputBarsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ComposerFixture>();
        window_ = std::make_unique<QWidget>();
        new QVBoxLayout(window_.get());
        staging_ = new AttachmentStagingController(window_.get());
        sent_ = InputBarsSent {};
    }
    void cleanup()
    {
        window_.reset();
        fx_.reset();
    }

    // Enter sends only when the chat can take it, and nothing is cleared unless the send was taken.
    void desktopEnter_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("sending");
        QTest::addColumn<bool>("streaming");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<int>("stagedAfter");
        QTest::newRow("sent and cleared") << true << false << false << true << 1 << "" << 0;
        QTest::newRow("refused send keeps text and files") << true << false << false << false << 1 << "hello" << 1;
        QTest::newRow("while streaming: nothing") << true << false << true << true << 0 << "hello" << 1;
        QTest::newRow("while disabled: nothing") << false << false << false << true << 0 << "hello" << 1;
        QTest::newRow("while sending: nothing") << true << true << false << true << 0 << "hello" << 1;
    }
    void desktopEnter()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, sending);
        QFETCH(bool, streaming);
        QFETCH(bool, accept);
        QFETCH(int, calls);
        QFETCH(QString, textAfter);
        QFETCH(int, stagedAfter);
        sent_.accept = accept;
        ComposerInputBarParams params = baseParams();
        params.enabled = enabled;
        params.isSending = sending;
        params.isStreaming = streaming;
        staging_->add(inputBarsStaged(QStringLiteral("a.pdf"), UploadStatus::success));
        auto* bar = new DesktopInputBar(params);
        show(bar);
        bar->controller()->setText(QStringLiteral("  hello "));
        bar->controller()->setText(QStringLiteral("hello"));
        QTest::keyClick(bar->field(), Qt::Key_Return);
        QCOMPARE(sent_.calls, calls);
        if (calls) {
            QCOMPARE(sent_.text, QStringLiteral("hello"));
            QCOMPARE(sent_.attachments, 1);
        }
        QCOMPARE(bar->controller()->text(), textAfter);
        QCOMPARE(staging_->count(), stagedAfter);
    }

    void shiftEnterBreaksTheLineAndEmptyEnterInsertsNothing()
    {
        auto* bar = new DesktopInputBar(baseParams());
        show(bar);
        QTest::keyClick(bar->field(), Qt::Key_Return);
        QCOMPARE(bar->controller()->text(), QString());
        QCOMPARE(sent_.calls, 0);
        bar->controller()->setText(QStringLiteral("a"));
        QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(bar->controller()->text(), QStringLiteral("a\n"));
        QCOMPARE(sent_.calls, 0);
    }

    void failedUploadsBlockTheSend()
    {
        staging_->add(inputBarsStaged(QStringLiteral("a.pdf"), UploadStatus::error));
        auto* bar = new HomeStyleInputBar(baseParams());
        show(bar);
        bar->controller()->setText(QStringLiteral("see attached"));
        testing_kit::click(bar->actionButton());
        QCOMPARE(sent_.calls, 0);
        QCOMPARE(ComposerFixture::toasts(), QStringList {"1 file(s) failed to upload|Remove them and try again."});
        QCOMPARE(bar->controller()->text(), QStringLiteral("see attached"));
        staging_->remove(QStringLiteral("a.pdf"));
        testing_kit::click(bar->actionButton());
        QCOMPARE(sent_.calls, 1);
    }

    // A failed upload from the stand-in: the tile fails and the send tells how many.
    void failedFileFromTheServer()
    {
        auto* bar = new DesktopInputBar(baseParams());
        show(bar);
        QList<AttachmentIntakeFile> files {AttachmentIntakeFile::fromPath(fx_->file(QStringLiteral("fail-a.pdf")))};
        ErrorHooks::guardDetached(bar->addLocalFiles(files));
        QTRY_VERIFY(staging_->count() == 1 && staging_->attachments().first().uploadStatus == UploadStatus::error);
        bar->controller()->setText(QStringLiteral("x"));
        bar->handleSend();
        QVERIFY(ComposerFixture::toasts().contains(QStringLiteral("1 file(s) failed to upload|Remove them and try again.")));
        QCOMPARE(sent_.calls, 0);
    }

    void ctrlVWithAnImageStagesAPng()
    {
        QGuiApplication::clipboard()->setImage(QImage(8, 8, QImage::Format_RGB32));
        auto* bar = new HomeStyleInputBar(baseParams());
        show(bar);
        bar->controller()->setText(QStringLiteral("keep"));
        QTest::keyClick(bar->field(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(staging_->count(), 1);
        const Attachment staged = staging_->attachments().first();
        QVERIFY(staged.fileName.startsWith(QLatin1String("pasted-image-")));
        QVERIFY(staged.fileName.endsWith(QLatin1String(".png")));
        QCOMPARE(staged.fileType, AttachmentFileType::IMAGE);
        QCOMPARE(bar->controller()->text(), QStringLiteral("keep"));
        QTRY_COMPARE(staging_->attachments().first().uploadStatus, UploadStatus::success);
        QVERIFY(fx_->session.service.lastRequest("POST", "/upload/multiple"));
    }

    void ctrlVWithTextReplacesTheSelection()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("world"));
        auto* bar = new DesktopInputBar(baseParams());
        show(bar);
        bar->controller()->setValue({QStringLiteral("hello you"), 6, 9});
        QTest::keyClick(bar->field(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(bar->controller()->text(), QStringLiteral("hello world"));
        QCOMPARE(staging_->count(), 0);
    }

    void ctrlVWithTenStagedWarnsAndPastesText()
    {
        for (int i = 0; i < 10; ++i)
            staging_->add(inputBarsStaged(QStringLiteral("f%1.pdf").arg(i), UploadStatus::success));
        QGuiApplication::clipboard()->setText(QStringLiteral("text"));
        auto* bar = new HomeStyleInputBar(baseParams());
        show(bar);
        QTest::keyClick(bar->field(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ComposerFixture::toasts(), QStringList {"Maximum 10 files allowed"});
        QCOMPARE(bar->controller()->text(), QStringLiteral("text"));
        QCOMPARE(staging_->count(), 10);
    }

    // A file the library already holds opens the prompt; "Use the one I have" makes no request and
    // leaves a sendable attachment pointing at the library document.
    void duplicateOpensThePromptAndUseExistingSendsNothing()
    {
        auto* bar = new DesktopInputBar(baseParams());
        show(bar);
        QList<AttachmentIntakeFile> files {AttachmentIntakeFile::fromPath(fx_->file(QStringLiteral("dup-plan.pdf")))};
        ErrorHooks::guardDetached(bar->addLocalFiles(files));
        DuplicateUploadCard* card = nullptr;
        QTRY_VERIFY((card = window_->window()->findChild<DuplicateUploadCard*>()) != nullptr);
        QCOMPARE(staging_->attachments().first().uploadStatus, UploadStatus::duplicate);
        QCOMPARE(composerCanSend([&] { auto s = bar->inputState(); s.text = QStringLiteral("x"); return s; }()), false);
        const int requests = int(fx_->session.service.requests().size());
        QCOMPARE(card->choice(), DuplicateResolutionChoice::useExisting);
        testing_kit::click(card->confirmButton());
        QTRY_COMPARE(staging_->attachments().first().uploadStatus, UploadStatus::success);
        QCOMPARE(int(fx_->session.service.requests().size()), requests);
        const Attachment resolved = staging_->attachments().first();
        QCOMPARE(resolved.id, QStringLiteral("doc-dup-1"));
        QCOMPARE(resolved.fileName, QStringLiteral("Quarterly plan.pdf"));
        QVERIFY(resolved.url.value_or(QString()).endsWith(QLatin1String("/documents/doc-dup-1/content")));
    }

private:
    ComposerInputBarParams baseParams()
    {
        ComposerInputBarParams params;
        params.hintText = QStringLiteral("Ask Orlo");
        params.staging = staging_;
        params.onSubmit = [this](const QString& text, const std::optional<QList<Attachment>>& attachments) {
            ++sent_.calls;
            sent_.text = text;
            sent_.attachments = attachments ? int(attachments->size()) : -1;
            return sent_.accept;
        };
        return params;
    }

    void show(QWidget* bar)
    {
        window_->layout()->addWidget(bar);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(900, 600)));
        testing_kit::drainEvents();
    }

    std::unique_ptr<ComposerFixture> fx_;
    std::unique_ptr<QWidget> window_;
    AttachmentStagingController* staging_ = nullptr;
    InputBarsSent sent_;
};

QUENBY_TEST(InputBarsTest)

#include "input_bars_test.moc"
