#include "test_registry.h"

#include <QDirIterator>
#include <QFile>
#include <QSvgRenderer>
#include <QTest>

// Every drawing bundled under :/assets opens as a valid SVG with a size, and each icon the pages
// name is bundled once in the one resource file.
class IconAssetsTest : public QObject {
    Q_OBJECT
private slots:
    void everyBundledSvgLoads()
    {
        QStringList seen;
        QDirIterator it(QStringLiteral(":/assets"), { QStringLiteral("*.svg") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            seen.append(path);
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            QSvgRenderer renderer(file.readAll());
            QVERIFY2(renderer.isValid(), qPrintable(path));
            QVERIFY2(!renderer.defaultSize().isEmpty(), qPrintable(path));
        }
        const QStringList icons = {
            "arrow_back", "calendar", "ccc", "conversation", "facebook", "google", "help", "instagram",
            "microsoft", "newspaper", "notification", "personal", "reddit", "settings", "setup", "target",
            "terminal", "version", "whatsapp", "x", "youtube",
        };
        for (const QString& icon : icons)
            QVERIFY2(seen.contains(QStringLiteral(":/assets/icons/%1.svg").arg(icon)), qPrintable(icon));
        QVERIFY(seen.contains(QStringLiteral(":/assets/patterns/signal-meadow.svg")));
        QVERIFY(seen.contains(QStringLiteral(":/assets/quenby/monogram.svg")));
    }
};

QUENBY_TEST(IconAssetsTest)
#include "icon_assets_test.moc"
