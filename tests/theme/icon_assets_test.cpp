#include "test_registry.h"

#include "theme/app_icons.h"

#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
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

    // Every asset path written in the application's sources is bundled and paints something when tinted:
    // a row that names an icon never shows an empty slot.
    void everyAssetNamedInTheCodePaints()
    {
        const QString root = qEnvironmentVariable("QUENBY_TEST_SOURCE_DIR") + QStringLiteral("/app");
        const QRegularExpression literal(QStringLiteral(R"re("(assets/(icons|quenby)/[A-Za-z0-9_-]+\.svg)")re"));
        QSet<QString> named;
        QDirIterator it(root, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile source(it.next());
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(source.readAll());
            for (auto match = literal.globalMatch(text); match.hasNext();)
                named.insert(match.next().captured(1));
        }
        QVERIFY2(named.size() > 40, "the source walk found too few asset paths: is QUENBY_TEST_SOURCE_DIR set?");
        for (const QString& asset : std::as_const(named)) {
            QImage canvas(24, 24, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            {
                QPainter painter(&canvas);
                paintTintedAsset(painter, QRectF(0, 0, 24, 24), asset, QColor(200, 30, 30));
            }
            int inked = 0;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x)
                    inked += qAlpha(canvas.pixel(x, y)) > 64 ? 1 : 0;
            QVERIFY2(inked >= 10, qPrintable(asset));
        }
    }
};

QUENBY_TEST(IconAssetsTest)
#include "icon_assets_test.moc"
