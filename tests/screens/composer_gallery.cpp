#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/attachments/attachment_staging_controller.h"
#include "services/dictation/transcription_service.h"
#include "state/drop_claims.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/composer/attachment_drop_region.h"
#include "widgets/composer/desktop_input_bar.h"
#include "widgets/composer/duplicate_upload_prompt.h"
#include "widgets/composer/home_style_input_bar.h"
#include "widgets/composer/voice_dictation_waveform.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

class ComposerGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

Attachment composerGalleryAttachment(const QString& name, const QString& mime, UploadStatus status, int progress,
                                     const QString& path = QString())
{
    Attachment a = Attachment::fromLocalFile(name, name, path.isEmpty() ? QStringLiteral("/nowhere/") + name : path, mime, 10);
    a.uploadStatus = status;
    a.uploadProgress = progress;
    if (status == UploadStatus::duplicate)
        a.duplicateOf = ExistingDocumentMatch {QStringLiteral("d1"), QStringLiteral("Quarterly plan.pdf"), QStringLiteral("https://f/d1"),
                                               QStringLiteral("failed")};
    return a;
}

QLabel* composerGalleryCaption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setContentsMargins(0, 12, 0, 4);
    return label;
}

} // namespace

// Screens of the input bars, the drop overlays and the duplicate prompt in both themes (written only when
// QUENBY_SHOTS_DIR is set).
class ComposerGalleryTest : public QObject {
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
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("photo.png"));
        QImage image(96, 96, QImage::Format_RGB32);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                image.setPixelColor(x, y, QColor(220 - x, 140 + y / 2, 90));
        image.save(photo);

        // The bars: idle, with attachments being uploaded, and the dictation waveform.
        {
            ComposerGalleryGround page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 16, 24, 16);
            auto* idleStaging = new AttachmentStagingController(&page);
            auto* busyStaging = new AttachmentStagingController(&page);
            busyStaging->add(composerGalleryAttachment(QStringLiteral("photo.png"), QStringLiteral("image/png"), UploadStatus::uploading, 40, photo));
            busyStaging->add(composerGalleryAttachment(QStringLiteral("report.pdf"), QStringLiteral("application/pdf"), UploadStatus::success, 100));
            busyStaging->add(composerGalleryAttachment(QStringLiteral("broken.docx"), QStringLiteral("application/msword"), UploadStatus::error, 0));
            busyStaging->add(composerGalleryAttachment(QStringLiteral("plan.pdf"), QStringLiteral("application/pdf"), UploadStatus::duplicate, 100));

            ComposerInputBarParams home;
            home.hintText = QStringLiteral("Ask Orlo anything");
            home.staging = idleStaging;
            home.showNotice = true;
            home.noticeText = QStringLiteral("Orlo can make mistakes. Check important details.");
            column->addWidget(composerGalleryCaption(QStringLiteral("Home-style bar, idle")));
            column->addWidget(new HomeStyleInputBar(home));
            home.staging = busyStaging;
            home.showNotice = false;
            auto* homeBusy = new HomeStyleInputBar(home);
            homeBusy->controller()->setText(QStringLiteral("Here are the files for the review"));
            column->addWidget(composerGalleryCaption(QStringLiteral("Home-style bar, uploading")));
            column->addWidget(homeBusy);

            ComposerInputBarParams desktop;
            desktop.hintText = QStringLiteral("Ask Orlo anything");
            desktop.staging = idleStaging;
            desktop.horizontalPadding = 8;
            column->addWidget(composerGalleryCaption(QStringLiteral("Desktop bar, idle")));
            column->addWidget(new DesktopInputBar(desktop));
            desktop.staging = busyStaging;
            auto* desktopBusy = new DesktopInputBar(desktop);
            desktopBusy->controller()->setText(QStringLiteral("Here are the files for the review"));
            column->addWidget(composerGalleryCaption(QStringLiteral("Desktop bar, uploading")));
            column->addWidget(desktopBusy);

            QList<double> levels;
            for (int i = 0; i < 32; ++i)
                levels << 0.04 * (1 + std::sin(i / 2.5));
            TranscriptionService::instance().levels().setValue(levels);
            column->addWidget(composerGalleryCaption(QStringLiteral("Dictation waveform (28 px)")));
            column->addWidget(new VoiceDictationWaveform(28));
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(760, 860)));
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("composer_bars") + suffix);
            TranscriptionService::instance().levels().setValue({});
        }

        // The drop overlays: the full-pane card, and the split view with a claim.
        {
            auto* staging = new AttachmentStagingController();
            ComposerGalleryGround ground;
            auto* content = new QLabel(QStringLiteral("A page of the library"));
            content->setAlignment(Qt::AlignTop | Qt::AlignLeft);
            content->setContentsMargins(24, 24, 24, 24);
            AttachmentDropRegion region(content, staging);
            QVERIFY(testing_kit::showAt(&region, QSize(720, 480)));
            region.hoverAt(QPointF(360, 240));
            testing_kit::settleAnimations();
            testing_kit::saveShot(&region, QStringLiteral("composer_drop_overlay") + suffix);

            auto claim = std::make_shared<DropClaim>();
            claim->label = [] { return QStringLiteral("Documents › Invoices"); };
            claim->area = [&region] { return std::optional<QRect>(QRect(region.mapTo(region.window(), QPoint(0, 0)), QSize(720, 480))); };
            claim->accepts = [](const QPoint&) { return true; };
            DropClaims::instance().add(claim);
            region.leave();
            region.hoverAt(QPointF(360, 160));
            testing_kit::settleAnimations();
            testing_kit::saveShot(&region, QStringLiteral("composer_drop_split") + suffix);
            DropClaims::instance().remove(claim);
            testing_kit::drainEvents();
            delete staging;
        }

        // The duplicate prompt's card.
        {
            ComposerGalleryGround page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            auto* staging = new AttachmentStagingController(&page);
            column->addWidget(new DuplicateUploadCard(
                composerGalleryAttachment(QStringLiteral("plan.pdf"), QStringLiteral("application/pdf"), UploadStatus::duplicate, 100), staging));
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(480, 340)));
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("composer_duplicate_prompt") + suffix);
        }
    }
};

QUENBY_TEST(ComposerGalleryTest)
#include "composer_gallery.moc"
