#include "card_gallery.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"

#include "config/service_locator.h"
#include "pages/dashboard/layout_detail_page.h"
#include "services/dashboard/providers/generic_list_widget_provider.h"
#include "services/dashboard/widget_orchestrator.h"
#include "theme/active_theme.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "widgets/dashboard/section_colour_button.h"
#include "widgets/dashboard/section_label.h"
#include "widgets/dashboard/widget_catalog_drawer.h"
#include "widgets/dashboard/widget_catalog_drawer_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class HomeDrillGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

} // namespace

// The layout drill-down page, the widget catalogue drawer (side drawer and sheet) and the section label
// and colour controls, in both themes.
class HomeDrillGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        seedLocalService(fx_->service, LocalHost::General);
        orchestrator_ = std::make_unique<WidgetOrchestrator>();
        for (const char* module : {"tasks", "calendar", "inbox_queue", "reviews_queue", "vendor_health", "analytics",
                                   "leads", "cash_position", "conversations"})
            orchestrator_->registerProvider(std::make_shared<GenericListWidgetProvider>(module, module, 1, 0, "items"));
        ServiceLocator::instance().setWidgetOrchestrator(orchestrator_.get());
    }
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        orchestrator_.reset();
        fx_.reset();
    }

    void drillDownPage()
    {
        struct PageShot {
            QString name;
            QString layoutId;
            std::optional<QString> subject;
        };
        for (const PageShot& shot : {PageShot {"home_drill_page_flow", "area.ops", std::nullopt},
                                     PageShot {"home_drill_page_accordions", "customer", QStringLiteral("c-7")}}) {
            for (const bool dark : {false, true}) {
                ActiveTheme::instance().setDark(dark, false);
                LayoutDetailPage page(shot.layoutId, shot.subject, std::nullopt,
                                      LayoutDetailPage::Options {.clock = &fx_->clock});
                QVERIFY(testing_kit::showAt(&page, QSize(1100, 1000)));
                QTRY_VERIFY(!page.isLoading());
                testing_kit::drainEvents();
                testing_kit::settleAnimations();
                testing_kit::saveShot(&page, shot.name + (dark ? "_dark" : "_light"));
            }
        }
    }

    void catalogueDrawer()
    {
        for (const int width : {1100, 600}) {
            for (const bool dark : {false, true}) {
                ActiveTheme::instance().setDark(dark, false);
                DashboardConfigViewModel config;
                HomeDrillGalleryPage window;
                QVERIFY(testing_kit::showAt(&window, QSize(width, 860)));
                auto shown = showWidgetCatalogDrawer(&window, [] { });
                QTRY_VERIFY(window.findChild<WidgetCatalogDrawer*>());
                auto* drawer = window.findChild<WidgetCatalogDrawer*>();
                QTRY_COMPARE(drawer->stateName(), QStringLiteral("bands"));
                testing_kit::drainEvents();
                testing_kit::settleAnimations();
                testing_kit::saveShot(&window, QStringLiteral("home_drill_catalogue_%1_%2")
                                                   .arg(width >= 840 ? "drawer" : "sheet", dark ? "dark" : "light"));
                if (auto* stage = window.findChild<CatalogSideStage*>())
                    stage->close();
                else
                    QTest::keyClick(drawer, Qt::Key_Escape);
                QTRY_VERIFY(!window.findChild<WidgetCatalogDrawer*>());
            }
        }
    }

    void labelAndSwatches()
    {
        const QList<card_gallery::Shot> shots {
            {QStringLiteral("home_drill_section_label"), 200, [] {
                 auto* box = new QWidget;
                 auto* column = new QVBoxLayout(box);
                 column->addWidget(new EditableSectionLabel("Guests", "Customers", [](std::optional<QString>) { }), 0, Qt::AlignLeft);
                 auto* editing = new EditableSectionLabel("Guests", "Customers", [](std::optional<QString>) { });
                 column->addWidget(editing, 0, Qt::AlignLeft);
                 QMetaObject::invokeMethod(editing, [editing] { editing->startEditing(); }, Qt::QueuedConnection);
                 auto* row = new QHBoxLayout;
                 row->addWidget(new SectionColorButton("sales", "Sales", 40));
                 row->addWidget(new SectionColorButton("system", "Others", 28));
                 row->addStretch(1);
                 column->addLayout(row);
                 return box;
             }},
            {QStringLiteral("home_drill_swatch_grid"), 260, [] {
                 return new SectionSwatchGrid(QColor::fromRgba(0xFF2B4C7E), true, [](std::optional<QColor>) { });
             }},
        };
        for (const card_gallery::Shot& shot : shots)
            card_gallery::saveInBothThemes(shot);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<WidgetOrchestrator> orchestrator_;
};

QUENBY_TEST(HomeDrillGalleryTest)

#include "home_drill_gallery.moc"
