#include "event_helpers.h"
#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/dialogs/elegant_dialog.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/dialogs/never_send_sheet.h"
#include "toolkit/widgets/overlay_host.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

// A page with some text for the dialogs and sheets to open over.
class KitDialogsGalleryPage : public QWidget {
public:
    KitDialogsGalleryPage()
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(40, 40, 40, 40);
        for (int i = 0; i < 6; ++i) {
            auto* line = new QLabel(QStringLiteral("A page line behind the overlay, number %1").arg(i + 1), this);
            QFont font = line->font();
            font.setPixelSize(22);
            line->setFont(font);
            column->addWidget(line);
        }
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

// With QUENBY_SHOTS_DIR set, saves every kit dialog and sheet in both themes.
class KitDialogsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        for (const char* name : { "confirm", "confirm_destructive", "info", "unsaved_changes", "loading", "sheet_centered",
                                  "sheet_bottom", "sheet_full", "sheet_draggable", "never_send_sheet" }) {
            const bool narrow = QByteArray(name) == "sheet_bottom" || QByteArray(name) == "sheet_full"
                || QByteArray(name) == "sheet_draggable" || QByteArray(name) == "never_send_sheet";
            QTest::newRow(name) << QString::fromLatin1(name) << (narrow ? 640 : 1000);
        }
    }
    void shots()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            KitDialogsGalleryPage page;
            QVERIFY(testing_kit::showAt(&page, QSize(width, 720)));
            ElegantLoadingController loading(&page, QStringLiteral("Building your report…"));
            open(name, &page, loading);
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
            while (OverlayHost::of(&page)->dismissTop()) { }
            loading.dismiss();
            QCoreApplication::processEvents();
        }
    }

private:
    static void open(const QString& name, QWidget* page, ElegantLoadingController& loading)
    {
        ElegantConfirmOptions confirm;
        confirm.body = QStringLiteral("The note and its history are removed for everyone on the team.");
        if (name == "confirm") {
            showElegantConfirm(QStringLiteral("Archive"), page, QStringLiteral("Archive this note?"), confirm);
        } else if (name == "confirm_destructive") {
            confirm.destructive = true;
            showElegantConfirm(QStringLiteral("Delete"), page, QStringLiteral("Delete this note?"), confirm);
        } else if (name == "info") {
            showElegantInfoDialog(QStringLiteral("Your export is on its way; we will mail you a link."), page,
                                  QStringLiteral("Export started"));
        } else if (name == "unsaved_changes") {
            showElegantUnsavedChanges(QStringLiteral("You changed the rule's wording. Save before leaving?"), page);
        } else if (name == "loading") {
            loading.show();
        } else if (name == "sheet_centered" || name == "sheet_bottom") {
            ElegantSheetOptions options;
            options.subtitle = QStringLiteral("Only people on this team are listed");
            options.onSearch = [](const QString&) {};
            options.footer = new ElegantSheetActions({ QStringLiteral("Add"), [] {}, QStringLiteral("Remove all"), [] {}, true });
            auto* body = new QLabel(QStringLiteral("Ada Lovelace\nGrace Hopper\nKatherine Johnson"));
            showElegantSheet(body, page, QStringLiteral("Add people"), options);
        } else if (name == "sheet_full") {
            showElegantFullSheet(new QLabel(QStringLiteral("  A full-height sheet body")), page);
        } else if (name == "sheet_draggable") {
            ElegantDraggableSheetOptions options;
            options.subtitle = QStringLiteral("Drag the handle to resize");
            showElegantDraggableSheet(
                [](QScrollArea* scroller) {
                    auto* list = new QLabel(QStringLiteral("  One\n  Two\n  Three\n  Four\n  Five\n  Six"));
                    scroller->setWidget(list);
                    return static_cast<QWidget*>(scroller);
                },
                page, QStringLiteral("Pick a workspace"), options);
        } else if (name == "never_send_sheet") {
            showNeverSendSheet(page);
        }
    }
};

QUENBY_TEST(KitDialogsGalleryTest)

#include "kit_dialogs_gallery.moc"
