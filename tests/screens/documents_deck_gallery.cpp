#include "api_session_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/document.h"
#include "pages/documents/documents_page.h"
#include "theme/active_theme.h"
#include "toolkit/preferences.h"
#include "view_models/documents/documents_page_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The "Your Documents" page's decks in both themes: the library deck with drives connected, the bulk
// bar of a mixed selection, the drive deck, and a narrow library deck (written only when
// QUENBY_SHOTS_DIR is set).
class DocumentsDeckGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        Preferences::instance().useFile(QString());
    }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR not set");
        QTemporaryDir dir;
        Preferences::instance().useFile(dir.filePath(QStringLiteral("prefs.ini")));
        ActiveTheme::instance().setDark(dark, false);
        const QString theme = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        for (const QString& state : { QStringLiteral("library"), QStringLiteral("selection"), QStringLiteral("drive"), QStringLiteral("narrow") }) {
            ApiSessionFixture fx(false);
            fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
            fx.service.routeData("GET", "/documents/sources",
                                 QJsonObject { { "sources", QJsonArray { QJsonObject { { "id", "orlo" }, { "kind", "orlo" }, { "label", "Orlo" }, { "usable", true } },
                                                                         QJsonObject { { "id", "d1" }, { "kind", "google-drive" },
                                                                                       { "label", "Team Drive · ana@example.com" }, { "usable", true } } } } });
            fx.service.routeData("GET", "/sources/templates", QJsonObject { { "templates", QJsonArray {} }, { "mine", QJsonArray {} } });
            fx.service.routeData("GET", "/documents/folders",
                                 QJsonObject { { "folders", QJsonArray { QJsonObject { { "path", "/Brand" }, { "count", 4 } } } }, { "unfiled", 1 } });
            fx.service.routeData("GET", "/teams/members", QJsonObject { { "items", QJsonArray { QJsonObject { { "id", "1" }, { "userId", "u1" } },
                                                                                                QJsonObject { { "id", "2" }, { "userId", "u2" } } } } });
            fx.service.routeData("POST", "/teams/members/batch",
                                 QJsonArray { QJsonObject { { "userId", "u1" }, { "name", "Ana" }, { "permissions", QJsonObject { { "files_view", true } } } },
                                              QJsonObject { { "userId", "u2" }, { "name", "Bo" }, { "permissions", QJsonObject { { "files_view", true } } } } });
            DocumentsPage page(false, nullptr, nullptr, false);
            DocumentsPageModel* model = page.model();
            fx.run(model->loadPrefs());
            fx.run(model->loadSources());
            fx.run(model->loadFolders());
            fx.run(model->loadAccess());
            model->setCounts(DocumentCounts { 2, 1 });
            if (state == QLatin1String("selection")) {
                QList<Document> loaded;
                for (int i = 0; i < 3; ++i) {
                    QJsonObject json { { "id", QStringLiteral("doc%1").arg(i) }, { "fileName", QStringLiteral("file%1.pdf").arg(i) },
                                       { "createdAt", "2024-05-01T10:00:00Z" } };
                    if (i < 2)
                        json.insert("linked", QJsonObject { { "provider", "google" } });
                    loaded.append(*Document::fromJson(json));
                }
                model->setLoaded(loaded);
                model->setSelecting(true);
                for (int i = 0; i < 3; ++i)
                    model->selection().add(QStringLiteral("doc%1").arg(i));
            } else if (state == QLatin1String("drive")) {
                model->pickSource(model->sources()->at(1));
            }
            page.rebuild();
            const QSize size = state == QLatin1String("narrow") ? QSize(420, 760) : QSize(1200, 640);
            QVERIFY(testing_kit::showAt(&page, size));
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("documents_deck_") + state + theme);
        }
    }
};

QUENBY_TEST(DocumentsDeckGalleryTest)
#include "documents_deck_gallery.moc"
