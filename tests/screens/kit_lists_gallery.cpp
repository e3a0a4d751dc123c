#include "event_helpers.h"
#include "shots_theme.h"
#include "test_registry.h"

#include "kit_lists_fixtures.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/shimmer_list_item.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "theme/ui/elegant/surfaces/page_footer.h"
#include "theme/ui/elegant/lists/paged_list_view.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/fields/search_field.h"
#include "theme/ui/elegant/dialogs/popup_menu_context.h"
#include "toolkit/widgets/overlay_host.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// A page ground painted with the theme's background.
class KitListsGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

// Shots of the list kit in both themes (only when QUENBY_SHOTS_DIR is set).
class KitListsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }
    void shots()
    {
        QUENBY_SHOTS_THEME(theme);

        {
            KitListsGround page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new FriendlyErrorView(kitListsTimeoutError(), QStringLiteral("your projects"), [] { }));
            column->addWidget(new FriendlyErrorView(kitListsAnswerError(401)));
            column->addWidget(new FriendlyErrorView(kitListsAnswerError(403)));
            QVERIFY(testing_kit::showAt(&page, QSize(900, 520)));
            testing_kit::saveShot(&page, QStringLiteral("friendly_error_view_") + theme);
        }
        {
            KitListsGround page;
            auto* anchor = new QPushButton(QStringLiteral("Sort"), &page);
            anchor->setGeometry(40, 30, 90, 32);
            QVERIFY(testing_kit::showAt(&page, QSize(760, 520)));
            QList<ElegantPopupItem<QString>> items {
                { .value = "new", .label = "Newest first", .icon = QChar(0xE087), .selected = true },
                { .value = "old", .label = "Oldest first", .icon = QChar(0xE087), .trailing = "⌘O" },
                { .value = "az", .label = "Name", .subtitle = "A to Z", .sectionLabel = "By name" },
                { .value = "off", .label = "Archived", .enabled = false, .dividerAbove = true },
                { .value = "del", .label = "Delete all", .icon = QChar(0xE18E), .destructive = true },
            };
            ElegantPopupHandle handle = showElegantPopup<QString>(anchor, &page, items, [](const QString&) { },
                                                                  { .searchable = true });
            QTRY_VERIFY(handle.menu() && handle.menu()->entryProgress() >= 1);
            auto* other = new QPushButton(QStringLiteral("Filter"), &page);
            other->setGeometry(560, 440, 90, 32);
            other->show();
            ElegantPopupHandle second = showElegantPopup<QString>(other, &page, items, [](const QString&) { },
                                                                  { .align = PopupAlign::end, .multiSelect = true });
            QTRY_VERIFY(second.menu() && second.menu()->entryProgress() >= 1);
            testing_kit::saveShot(&page, QStringLiteral("popup_menu_") + theme);
            second.dismiss();
            handle.dismiss();

            bool done = false;
            const QList<CustomPopupItem<QString>> entries {
                { .value = "delete", .label = "Delete", .icon = QChar(0xE18E), .iconColor = AppTheme::danger(),
                  .textColor = AppTheme::errorTextClr(&page) }
            };
            auto run = [&]() -> QCoro::Task<> {
                const std::optional<QString> chosen = co_await CustomPopupMenu::show<QString>(&page, entries, QPointF(300, 200));
                Q_UNUSED(chosen);
                done = true;
            };
            QCoro::connect(run(), &page, [] { });
            QTRY_VERIFY(page.findChild<CustomPopupMenuPanel*>());
            testing_kit::saveShot(&page, QStringLiteral("context_menu_") + theme);
            OverlayHost::of(&page)->dismissTop();
            QTRY_VERIFY(done);
        }
        {
            KitListsGround page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            column->setSpacing(16);
            ValueNotifier<QString> empty;
            ValueNotifier<QString> filled(QStringLiteral("quarterly"));
            column->addWidget(new PageSearchField({ .controller = &empty, .hintText = QStringLiteral("Search conversations") }));
            column->addWidget(new PageSearchField({ .controller = &filled, .hintText = QStringLiteral("Search"), .compact = true }));
            column->addWidget(new PaginationFooter(5, 10, [](int) { }));
            column->addWidget(new PaginationFooter(1, 4, [](int) { }));
            QList<int> pages;
            PaginatedListView<QString>::Params params;
            params.fetchPage = [](PaginationParams p) -> QCoro::Task<PaginatedResponse<QString>> {
                PaginatedResponse<QString> page;
                for (int i = 0; i < p.limit; ++i)
                    page.items.append(QStringLiteral("Conversation %1").arg((p.page - 1) * p.limit + i + 1));
                page.pagination = PaginationMeta { p.page, p.limit, 40, 2, p.page < 2, p.page > 1 };
                co_return page;
            };
            params.itemBuilder = [](QWidget*, const QString& item, int) {
                auto* label = new QLabel(item);
                label->setContentsMargins(16, 12, 16, 12);
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, AppTheme::txtPrimary(nullptr));
                label->setPalette(palette);
                return label;
            };
            params.loadingItemBuilder = [] { return new ShimmerListItem(2, nullptr, 88, 16); };
            params.pageSize = 20;
            auto* list = new PaginatedListView<QString>(params);
            list->setMinimumHeight(200);
            column->addWidget(list, 1);
            QVERIFY(testing_kit::showAt(&page, QSize(700, 640)));
            QTRY_COMPARE(list->state(), PaginationState::loaded);
            testing_kit::saveShot(&page, QStringLiteral("paged_list_search_footer_") + theme);
        }
    }
};

QUENBY_TEST(KitListsGalleryTest)
#include "kit_lists_gallery.moc"
