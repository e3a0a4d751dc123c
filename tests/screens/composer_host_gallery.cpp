#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/attachments/attachment_staging_controller.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_session.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/chat/floating_composer_host.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class ComposerHostGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bgSecondary(this));
    }
};

Attachment composerHostGalleryFile(const QString& name, UploadStatus status, int progress)
{
    Attachment a = Attachment::fromLocalFile(name, name, QStringLiteral("/nowhere/") + name, QStringLiteral("application/pdf"), 10);
    a.uploadStatus = status;
    a.uploadProgress = progress;
    if (status == UploadStatus::success)
        a.url = QStringLiteral("https://f/") + name;
    return a;
}

} // namespace

// The floating composer as the shell mounts it: over a page, with the assistant, with a reply thread's
// addressee and notice, with files uploading and while the assistant drafts, wide and compact, both themes
// (written only when QUENBY_SHOTS_DIR is set).
class ComposerHostGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }

    void shots()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        ActiveTheme::instance().setDark(dark, false);
        const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

        struct Shot {
            const char* name;
            int width;
            int binding; // 0: none, 1: WhatsApp thread
            ComposerMode mode;
            bool files;
            const char* text;
        };
        const Shot shots[] = {
            { "composer_host_orlo", 1000, 0, ComposerMode::youPlusAiRefine, false, "" },
            { "composer_host_reply", 1000, 1, ComposerMode::you, false, "See you at five" },
            { "composer_host_guidance_uploading", 1000, 1, ComposerMode::youPlusAiRefine, true, "Mention the new menu" },
            { "composer_host_ai_drafting", 1000, 1, ComposerMode::aiRegen, false, "" },
            { "composer_host_compact_reply", 640, 1, ComposerMode::you, false, "" },
        };
        for (const Shot& shot : shots) {
            ComposerHostGalleryPage page;
            auto* session = new FloatingComposerSession(&page);
            auto* staging = new AttachmentStagingController(&page);
            FloatingComposerMetrics metrics;
            if (shot.binding) {
                auto caps = std::make_shared<ComposerCapabilities>();
                caps->literalBinding = LiteralSendBinding::whatsappDm(QStringLiteral("+1 555 0142"), QStringLiteral("Dana Whitfield"));
                session->declareCapabilities(caps, std::nullopt);
                session->setMode(shot.mode);
            }
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(0, 0, 0, 0);
            auto* body = new QLabel(QStringLiteral("Thread with Dana Whitfield"));
            body->setAlignment(Qt::AlignCenter);
            column->addWidget(body, 1);
            FloatingComposerHostParams params;
            params.session = session;
            params.staging = staging;
            params.metrics = &metrics;
            auto* host = new FloatingComposerHost(params, &page);
            column->addWidget(host);
            QVERIFY(testing_kit::showAt(&page, QSize(shot.width, 420)));
            testing_kit::drainEvents();
            host->controller()->setText(QString::fromUtf8(shot.text));
            if (shot.files) {
                staging->add(composerHostGalleryFile(QStringLiteral("menu.pdf"), UploadStatus::uploading, 40));
                staging->add(composerHostGalleryFile(QStringLiteral("prices.pdf"), UploadStatus::success, 100));
            }
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QString::fromLatin1(shot.name) + suffix);
        }
    }
};

QUENBY_TEST(ComposerHostGalleryTest)
#include "composer_host_gallery.moc"
