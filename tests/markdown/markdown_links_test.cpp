#include "event_helpers.h"
#include "log_capture.h"
#include "routed_app_window.h"
#include "test_registry.h"

#include "platform/url_launcher.h"
#include "shell/artifact_panel_calls.h"
#include "theme/toast.h"
#include "widgets/markdown/markdown_links.h"

#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <stdexcept>

namespace {

// What one tap did: a route push, a panel opening (with its title), a connected-drive file, or a launch.
struct TapWorld {
    QWidget window;
    Router* router = nullptr;
    QList<QUrl> launched;
    QList<std::pair<QString, QString>> panelOpens; // url, title
    QList<std::pair<SourceFileLink, bool>> files;
    bool expanded = true;
    bool panelFails = false;
    QList<int> closedOnGeneration;

    TapWorld()
    {
        RouterConfig config;
        config.initialLocation = QStringLiteral("/start");
        config.routes = locationPages({"/start", "/tasks/:id", "/conversation/:id"});
        router = showRoutes(window, std::move(config), QSize(900, 600));
        UrlLauncher::setHandler([this](const QUrl& url) { launched << url; return true; });
        MarkdownLinkHooks::reset();
        MarkdownLinkHooks& hooks = MarkdownLinkHooks::instance();
        hooks.isExpanded = [this](const QWidget*) { return expanded; };
        hooks.openSourceFile = [this](QWidget*, const SourceFileLink& link, bool inViewer) { files.append({link, inViewer}); };
        hooks.closeIfStillOnGeneration = [this](int generation) { closedOnGeneration << generation; };
        ArtifactPanelCalls::reset();
        ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
        calls.loadGeneration = [] { return 7; };
        calls.openFromUrl = [this](QString url, QString title, std::optional<QString>, std::optional<QString>,
                                   std::optional<QString>) -> QCoro::Task<> {
            panelOpens.append({url, title});
            if (panelFails)
                throw std::runtime_error("The file could not be read.");
            co_return;
        };
    }
    ~TapWorld()
    {
        UrlLauncher::setHandler({});
        MarkdownLinkHooks::reset();
        ArtifactPanelCalls::reset();
    }
    QString location() const { return router->location().value(); }
};

} // namespace

class MarkdownLinksTest : public QObject {
    Q_OBJECT
private slots:
    // Where a tap lands, across layout widths and schemes.
    void dispatch_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("outcome"); // route:<path> | panel:<title> | file:<viewer|browser> | launch:<url> | nothing
        QTest::newRow("task route") << "/tasks/42" << true << "route:/tasks/42";
        QTest::newRow("conversation route narrow") << "/conversation/c1" << false << "route:/conversation/c1";
        QTest::newRow("drive file wide") << "/documents?source=gdrive&open=f1&name=Plan" << true << "file:viewer";
        QTest::newRow("drive file narrow") << "/documents?source=gdrive&open=f1" << false << "file:browser";
        QTest::newRow("pdf wide") << "https://files.example.com/q3/report.pdf" << true << "panel:report.pdf";
        QTest::newRow("pdf narrow") << "https://files.example.com/q3/report.pdf" << false
                                    << "launch:https://files.example.com/q3/report.pdf";
        QTest::newRow("signed export") << "https://files.example.com/exports/abc/pdf?sig=1" << true << "panel:PDF document";
        QTest::newRow("google docs") << "https://docs.google.com/document/d/1/export.pdf" << true
                                     << "launch:https://docs.google.com/document/d/1/export.pdf";
        QTest::newRow("sharepoint") << "https://acme.sharepoint.com/sites/x/report.docx" << true
                                    << "launch:https://acme.sharepoint.com/sites/x/report.docx";
        QTest::newRow("web page") << "https://example.com/blog" << true << "launch:https://example.com/blog?utm_source=";
        QTest::newRow("mail") << "mailto:ops@example.com" << true << "launch:mailto:ops@example.com";
        QTest::newRow("file scheme never launched") << "file:///etc/passwd" << true << "nothing";
        QTest::newRow("javascript never launched") << "javascript:alert(1)" << true << "nothing";
        QTest::newRow("custom handler never launched") << "ms-settings:privacy" << true << "nothing";
    }
    void dispatch()
    {
        QFETCH(QString, url);
        QFETCH(bool, expanded);
        QFETCH(QString, outcome);
        TapWorld world;
        world.expanded = expanded;
        handleMarkdownLinkTap(&world.window, url);
        QVERIFY(testing_kit::drainEvents());
        if (outcome.startsWith(QLatin1String("route:"))) {
            QTRY_COMPARE(world.location(), outcome.mid(6));
        } else {
            QCOMPARE(world.location(), QStringLiteral("/start"));
        }
        if (outcome.startsWith(QLatin1String("panel:"))) {
            QCOMPARE(world.panelOpens.size(), 1);
            QCOMPARE(world.panelOpens[0].first, url);
            QCOMPARE(world.panelOpens[0].second, outcome.mid(6));
        } else {
            QVERIFY(world.panelOpens.isEmpty());
        }
        if (outcome.startsWith(QLatin1String("file:"))) {
            QCOMPARE(world.files.size(), 1);
            QCOMPARE(world.files[0].first.sourceId, QStringLiteral("gdrive"));
            QCOMPARE(world.files[0].first.itemId, QStringLiteral("f1"));
            QCOMPARE(world.files[0].second, outcome == QLatin1String("file:viewer"));
        } else {
            QVERIFY(world.files.isEmpty());
        }
        if (outcome.startsWith(QLatin1String("launch:"))) {
            QCOMPARE(world.launched.size(), 1);
            QVERIFY2(world.launched[0].toString().startsWith(outcome.mid(7)), qPrintable(world.launched[0].toString()));
        } else {
            QVERIFY(world.launched.isEmpty());
        }
    }

    void interceptorEndsTheTap()
    {
        TapWorld world;
        QStringList asked;
        handleMarkdownLinkTap(&world.window, QStringLiteral("/tasks/1"), [&](const QString& url) {
            asked << url;
            return true;
        });
        handleMarkdownLinkTap(&world.window, QStringLiteral("/tasks/2"), [&](const QString& url) {
            asked << url;
            return false;
        });
        QCOMPARE(asked, (QStringList{QStringLiteral("/tasks/1"), QStringLiteral("/tasks/2")}));
        QTRY_COMPARE(world.location(), QStringLiteral("/tasks/2"));
    }

    void failedPushIsOnlyLogged()
    {
        TapWorld world;
        LogCapture log(QStringLiteral("quenby.markdown"));
        QWidget orphan; // no router above it
        handleMarkdownLinkTap(&orphan, QStringLiteral("/tasks/9"));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(world.location(), QStringLiteral("/start"));
        QVERIFY(world.launched.isEmpty());
        QVERIFY(log.texts().join(QLatin1Char('\n')).contains(QStringLiteral("[MarkdownLink] in-app push failed for /tasks/9")));
    }

    // A failed opening closes the panel only on the generation noted before it started, and says so once.
    void failedPanelOpening()
    {
        TapWorld world;
        world.panelFails = true;
        ToastQueue::instance().reset();
        handleMarkdownLinkTap(&world.window, QStringLiteral("https://files.example.com/a/deck.pdf"));
        QTRY_COMPARE(world.closedOnGeneration, QList<int>{7});
        QTRY_COMPARE(ToastQueue::instance().items().size(), 1);
        QCOMPARE(ToastQueue::instance().items()[0]->title, QStringLiteral("Could not open document"));
        QVERIFY(world.launched.isEmpty());
    }

    void noPanelYetGoesToTheBrowser()
    {
        TapWorld world;
        ArtifactPanelCalls::reset();
        handleMarkdownLinkTap(&world.window, QStringLiteral("https://files.example.com/a/sheet.xlsx"));
        QCOMPARE(world.launched.size(), 1);
    }

    void titles()
    {
        QCOMPARE(markdownLinkTitle(QUrl(QStringLiteral("https://a.io/x/Plan%20Q3.docx"))), std::optional<QString>(QStringLiteral("Plan Q3.docx")));
        QCOMPARE(markdownLinkTitle(QUrl(QStringLiteral("https://a.io/e/PDF/"))), std::optional<QString>(QStringLiteral("PDF document")));
        QCOMPARE(markdownLinkTitle(QUrl(QStringLiteral("https://a.io/"))), std::nullopt);
    }

    void linkedTextPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("sentence end") << "Read https://example.com/a." << "https://example.com/a";
        QTest::newRow("question") << "Seen https://example.com/a?q=1?" << "https://example.com/a?q=1";
        QTest::newRow("in parentheses") << "the site (https://example.com/a) today" << "https://example.com/a";
        QTest::newRow("upper case scheme") << "HTTPS://EXAMPLE.COM/x" << "HTTPS://EXAMPLE.COM/x";
        QTest::newRow("none") << "ftp://example.com" << "";
    }
    void linkedTextPattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        const QRegularExpressionMatch match = linkedTextUrlPattern().match(text);
        const QString found = !match.hasMatch() ? QString() : match.capturedLength(1) > 0 ? match.captured(1) : match.captured(0);
        QCOMPARE(found, address);
    }
};

QUENBY_TEST(MarkdownLinksTest)
#include "markdown_links_test.moc"
