#include "test_registry.h"

#include "api_session_fixture.h"
#include "widget_helpers.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "theme/primary_button.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "theme/ui/elegant/lists/paged_list_view.h"

#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// The list's fetcher as a repository would write it: GET /items with page and limit, the envelope read
// through the paging contract, failures thrown.
QCoro::Task<PaginatedResponse<QString>> pagedListFetchItems(PaginationParams params)
{
    HttpRequestOptions options;
    options.query = { { QStringLiteral("page"), QString::number(params.page) },
                      { QStringLiteral("limit"), QString::number(params.limit) } };
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/items")), options);
    HttpFailure::throwIfFailed(answer);
    QString error;
    const std::optional<PaginatedResponse<QString>> page = PaginatedResponse<QString>::fromJson(
        PaginatedResponse<QString>::extractData(answer.data()),
        [](const QJsonValue& value) -> std::optional<QString> {
            if (!value.isString())
                return std::nullopt;
            return value.toString();
        },
        &error);
    if (!page)
        throw std::runtime_error(error.toStdString());
    PaginatedResponse<QString> result = *page;
    co_return result;
}

} // namespace

// The server's list: `total` items, `answerLimit` (when set) in place of the asked-for limit, `failPages`
// answered 500 once each, `slowMs` of delay.
struct PagedListServer {
    int total = 45;
    std::optional<int> answerLimit;
    QList<int> failPages;
    bool failAll = false;
    int slowMs = 0;
};

class PagedListTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        server_ = PagedListServer {};
        fx_->service.route("GET", "/items", [this](const StandInRequest& request, StandInReply& reply) {
            const int page = request.queryItem("page").toInt();
            const int limit = server_.answerLimit.value_or(request.queryItem("limit").toInt());
            if (server_.failAll || server_.failPages.removeOne(page)) {
                reply.sendError(500, QStringLiteral("down"));
                return;
            }
            QJsonArray items;
            for (int i = (page - 1) * limit; i < std::min(server_.total, page * limit); ++i)
                items.append(QStringLiteral("Item %1").arg(i + 1));
            const QJsonObject data { { "items", items },
                                     { "pagination", QJsonObject { { "page", page }, { "limit", limit }, { "total", server_.total },
                                                                   { "hasNext", page * limit < server_.total } } } };
            if (server_.slowMs > 0)
                reply.sendLater(server_.slowMs, [data](StandInReply& later) { later.sendData(data); });
            else
                reply.sendData(data);
        });
    }
    void cleanup() { fx_.reset(); }

    void appendsThePageTheServerSized()
    {
        server_.answerLimit = 25;
        QList<int> loadedCounts;
        auto window = showList(QSize(600, 400), [&](const QList<QString>& items) { loadedCounts.append(int(items.size())); });
        QTRY_COMPARE(list_->state(), PaginationState::loaded);
        QCOMPARE(list_->itemCount(), 25);
        QCOMPARE(loadedCounts, QList<int> { 25 });
        // Only what is near the view is built.
        QVERIFY(list_->builtItems().size() < 25);

        server_.slowMs = 150;
        QScrollBar* bar = list_->scrollArea()->verticalScrollBar();
        bar->setValue(int(std::ceil(bar->maximum() * 0.8)));
        QVERIFY(list_->isLoadingMore());
        QVERIFY(list_->loadingRow());
        bar->setValue(bar->maximum()); // further while it loads: nothing more
        QVERIFY(fx_->service.waitForRequestCount(2));
        QTRY_VERIFY(!list_->isLoadingMore());
        QCOMPARE(fx_->service.requestsTo("GET", "/items").size(), 2);
        const auto second = fx_->service.lastRequest("GET", "/items");
        QCOMPARE(second->queryItem("page"), QStringLiteral("2"));
        QCOMPARE(second->queryItem("limit"), QStringLiteral("25")); // the server's limit, not the page size
        QCOMPARE(list_->itemCount(), 45);
        QCOMPARE(loadedCounts, (QList<int> { 25, 45 }));
        QVERIFY(list_->hasReachedEnd());
        QVERIFY(!list_->loadingRow());

        bar->setValue(bar->maximum()); // at the end: nothing more is asked for
        QCoreApplication::processEvents();
        QVERIFY(!list_->isLoadingMore());
        QCOMPARE(fx_->service.requestsTo("GET", "/items").size(), 2);
        QCOMPARE(list_->items().last(), QStringLiteral("Item 45"));
    }

    void firstPageWithoutMoreAsksForNothing()
    {
        server_.total = 20;
        auto window = showList(QSize(600, 400));
        QTRY_COMPARE(list_->state(), PaginationState::loaded);
        QVERIFY(list_->hasReachedEnd());
        QScrollBar* bar = list_->scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QVERIFY(!list_->isLoadingMore());
        QCOMPARE(fx_->service.requestsTo("GET", "/items").size(), 1);
        QCOMPARE(list_->builtItems().size(), 20); // scrolled to the end: all built
    }

    void failedNextPageKeepsTheItemsAndIsAskedAgain()
    {
        server_.failPages = { 2 };
        auto window = showList(QSize(600, 400));
        QTRY_COMPARE(list_->state(), PaginationState::loaded);
        QScrollBar* bar = list_->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(list_->isLoadingMore());
        QTRY_VERIFY(!list_->isLoadingMore());
        QVERIFY(!list_->loadingRow());
        QCOMPARE(list_->itemCount(), 20);
        QCOMPARE(list_->state(), PaginationState::loaded);
        QVERIFY(ContentBandScope::isMarked(list_->currentView())); // still the list, no error view

        bar->setValue(bar->maximum() - 1);
        QTRY_COMPARE(list_->itemCount(), 40);
        const auto requests = fx_->service.requestsTo("GET", "/items");
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[1].queryItem("page"), QStringLiteral("2"));
        QCOMPARE(requests[2].queryItem("page"), QStringLiteral("2"));
    }

    void failedRefreshShowsTheErrorAndRetryLoadsAgain()
    {
        auto window = showList(QSize(600, 400));
        QTRY_COMPARE(list_->state(), PaginationState::loaded);

        server_.failAll = true;
        QCoro::connect(list_->refresh(), list_, [] { });
        QCOMPARE(list_->state(), PaginationState::loading);
        QVERIFY(list_->currentView()->findChild<QWidget*>("PaginatedListSkeleton"));
        QTRY_COMPARE(list_->state(), PaginationState::error);
        auto* errorView = qobject_cast<FriendlyErrorView*>(list_->currentView());
        QVERIFY(errorView);
        QCOMPARE(list_->itemCount(), 20); // the old items are kept behind the error
        QVERIFY(errorView->actionButton());
        QCOMPARE(errorView->actionButton()->params().text, QStringLiteral("Try again"));

        server_.failAll = false;
        server_.slowMs = 50;
        testing_kit::click(errorView->actionButton());
        QCOMPARE(list_->state(), PaginationState::loading);
        QVERIFY(list_->currentView()->findChild<QWidget*>("PaginatedListSkeleton"));
        QCOMPARE(list_->currentView()->findChild<QWidget*>("PaginatedListSkeleton")->findChildren<QLabel*>("Skeleton").size(), 4);
        QTRY_COMPARE(list_->state(), PaginationState::loaded);
        QVERIFY(list_->scrollArea());
    }

    void refreshWhilePageOneLoadsDoesNothing()
    {
        server_.slowMs = 200;
        auto window = showList(QSize(600, 400));
        QCOMPARE(list_->state(), PaginationState::loading);
        QCoro::Task<> again = list_->refresh();
        QVERIFY(again.isReady());
        QTRY_COMPARE(list_->state(), PaginationState::loaded);
        QCOMPARE(fx_->service.requestsTo("GET", "/items").size(), 1);
    }

    void emptyFirstPageShowsTheEmptyView()
    {
        server_.total = 0;
        std::optional<qsizetype> told;
        auto window = showList(QSize(600, 400), [&](const QList<QString>& items) { told = items.size(); });
        QTRY_COMPARE(list_->state(), PaginationState::loaded);
        QCOMPARE(list_->currentView()->objectName(), QStringLiteral("EmptyView"));
        QCOMPARE(told, std::optional<qsizetype>(0));
    }

    void centresItemsInTheBandOnDesktop()
    {
        auto window = showList(QSize(1200, 600));
        QTRY_COMPARE(list_->state(), PaginationState::loaded);
        QWidget* first = list_->builtItems().value(0);
        QVERIFY(first);
        QCOMPARE(first->width(), 1104);
        QCOMPARE(first->geometry().left(), 48);

        // Inside a band the items take the full width.
        QWidget outer;
        auto* column = new QVBoxLayout(&outer);
        column->setContentsMargins(0, 0, 0, 0);
        auto* inner = makeList();
        auto* band = new QWidget;
        (new QVBoxLayout(band))->addWidget(inner);
        ContentBandScope::mark(band);
        column->addWidget(band);
        QVERIFY(testing_kit::showAt(&outer, QSize(1200, 600)));
        QTRY_COMPARE(inner->state(), PaginationState::loaded);
        QCOMPARE(inner->builtItems().value(0)->width(), inner->scrollArea()->viewport()->width());
    }

private:
    PaginatedListView<QString>* makeList(std::function<void(const QList<QString>&)> onItemsLoaded = {})
    {
        PaginatedListView<QString>::Params params;
        params.fetchPage = pagedListFetchItems;
        params.itemBuilder = [](QWidget*, const QString& item, int) {
            auto* label = new QLabel(item);
            label->setObjectName(QStringLiteral("Row"));
            label->setFixedHeight(50);
            return label;
        };
        params.emptyView = [] {
            auto* empty = new QLabel(QStringLiteral("No conversations yet"));
            empty->setObjectName(QStringLiteral("EmptyView"));
            return empty;
        };
        params.loadingItemBuilder = [] {
            auto* row = new QLabel(QStringLiteral("…"));
            row->setObjectName(QStringLiteral("Skeleton"));
            row->setFixedHeight(50);
            return row;
        };
        params.skeletonCount = 4;
        params.padding = QMargins(0, 8, 0, 8);
        params.loadMoreThreshold = 0.8;
        params.pageSize = 20;
        params.onItemsLoaded = std::move(onItemsLoaded);
        return new PaginatedListView<QString>(std::move(params));
    }

    std::unique_ptr<QWidget> showList(QSize size, std::function<void(const QList<QString>&)> onItemsLoaded = {})
    {
        auto window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        list_ = makeList(std::move(onItemsLoaded));
        column->addWidget(list_);
        testing_kit::showAt(window.get(), size);
        return window;
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    PagedListServer server_;
    PaginatedListView<QString>* list_ = nullptr;
};

QUENBY_TEST(PagedListTest)
#include "paged_list_test.moc"
