#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/surfaces/deck_editorial_views.h"

#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

bool deckNear(qreal a, qreal b)
{
    return std::abs(a - b) < 1e-6;
}

} // namespace

class DeckEditorialTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    // of / isDeck outside a scope, in an ordinary one and in a deck one; the nearest scope decides.
    void scopeQueries()
    {
        QWidget outside;
        QCOMPARE(DeckEditorial::of(&outside), false);
        QCOMPARE(DeckEditorial::isDeck(&outside), false);

        auto* inner = new QWidget;
        DeckEditorial ordinary(false, inner);
        QCOMPARE(DeckEditorial::of(inner), true);
        QCOMPARE(DeckEditorial::isDeck(inner), false);

        auto* deepest = new QWidget;
        auto* deck = new DeckEditorial(true, deepest);
        inner->setLayout(new QVBoxLayout);
        inner->layout()->addWidget(deck);
        QCOMPARE(DeckEditorial::of(deepest), true);
        QCOMPARE(DeckEditorial::isDeck(deepest), true);
        QCOMPARE(DeckEditorial::nearest(deepest), deck);
    }

    // A dependant rebuilds when its scope takes the other flag, not when it is given the same one.
    void dependantsFollowOnlyAChangedFlag()
    {
        auto* view = new QWidget;
        DeckEditorial scope(false, view);
        int rebuilds = 0;
        QVERIFY(DeckEditorial::watch(view, [&] { ++rebuilds; }));
        scope.setDeck(false);
        QCOMPARE(rebuilds, 0);
        scope.setDeck(true);
        QCOMPARE(rebuilds, 1);
        QCOMPARE(DeckEditorial::isDeck(view), true);
        scope.setDeck(true);
        QCOMPARE(rebuilds, 1);

        QWidget loose;
        QVERIFY(!DeckEditorial::watch(&loose, [&] { ++rebuilds; }));
    }

    void styles_data()
    {
        QTest::addColumn<TextStyle>("style");
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<qreal>("opsz");   // 0: a sans style, which carries wght alone

        QWidget context;
        const QString serif = QStringLiteral("Fraunces");
        const QString sans = QStringLiteral("InstrumentSans");
        QTest::newRow("serif 30 with defaults is set at 27.9")
            << DeckEditorial::serifStyle(&context, 30) << serif << 27.9 << 0.3348 << 1.2 << 400 << false << 24.0;
        QTest::newRow("rowName 17 is drawn at 15.81")
            << DeckEditorial::rowName(&context) << serif << 15.81 << 0.18972 << 1.25 << 400 << false << 24.0;
        QTest::newRow("sectionName") << DeckEditorial::sectionName(&context) << serif << 15.81 << 0.18972 << 1.2 << 400 << false << 24.0;
        QTest::newRow("title") << DeckEditorial::title(&context) << serif << 27.9 << 0.3348 << 1.12 << 400 << false << 36.0;
        QTest::newRow("sectionOpen") << DeckEditorial::sectionOpen(&context) << serif << 17.67 << 0.21204 << 1.2 << 400
                                     << false << 24.0;
        QTest::newRow("smallTitle") << DeckEditorial::smallTitle(&context) << serif << 22.32 << 0.26784 << 1.15 << 400
                                    << false << 36.0;
        QTest::newRow("gridFigure") << DeckEditorial::gridFigure(&context) << serif << 27.9 << 0.3348 << 1.1 << 340
                                    << false << 36.0;
        QTest::newRow("figure") << DeckEditorial::figure(&context, Qt::red) << serif << 50.22 << 0.60264 << 1.0 << 340
                                << false << 40.0;
        QTest::newRow("headline") << DeckEditorial::headline(&context) << serif << 16.74 << 0.20088 << 1.38 << 350
                                  << false << 24.0;
        QTest::newRow("italic light serif")
            << DeckEditorial::serifStyle(&context, 27, { .height = 1.18, .italic = true, .weight = 300 }) << serif << 25.11
            << 0.30132 << 1.18 << 300 << true << 24.0;
        QTest::newRow("sans 11.5 keeps its size")
            << DeckEditorial::sansStyle(Qt::black, 11.5) << sans << 11.5 << 0.0 << 1.35 << 400 << false << 0.0;
        QTest::newRow("kicker") << DeckEditorial::kicker(Qt::black) << sans << 11.5 << 1.6 << 1.2 << 600 << false << 0.0;
        QTest::newRow("body without a size is 13") << DeckEditorial::body(&context) << sans << 13.0 << 0.0 << 1.4 << 400
                                                   << false << 0.0;
        QTest::newRow("body at 15") << DeckEditorial::body(&context, 15) << sans << 15.0 << 0.0 << 1.4 << 400 << false << 0.0;
    }

    void styles()
    {
        QFETCH(TextStyle, style);
        QFETCH(QString, family);
        QFETCH(qreal, size);
        QFETCH(qreal, spacing);
        QFETCH(qreal, height);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(qreal, opsz);
        QCOMPARE(style.family, family);
        QVERIFY2(deckNear(style.size, size), qPrintable(QString::number(style.size)));
        QVERIFY2(deckNear(style.letterSpacing.value_or(0), spacing), qPrintable(QString::number(*style.letterSpacing)));
        QVERIFY(deckNear(style.height.value_or(0), height));
        QCOMPARE(style.weightOr400(), weight);
        QCOMPARE(style.italic, italic);
        const QList<FontVariation> expected = opsz > 0
            ? QList<FontVariation> { { "wght", qreal(weight) }, { "opsz", opsz }, { "SOFT", 60 }, { "WONK", 0 } }
            : QList<FontVariation> { { "wght", qreal(weight) } };
        QCOMPARE(style.variations, expected);
    }

    // Both faces are bundled: the fonts drawn are the named families, not a fallback.
    void bundledFacesResolve()
    {
        QWidget context;
        QCOMPARE(QFontInfo(DeckEditorial::rowName(&context).font()).family(), QStringLiteral("Fraunces"));
        QCOMPARE(QFontInfo(DeckEditorial::kicker(Qt::black).font()).family(), QStringLiteral("Instrument Sans"));
        const QFont tagline = DeckEditorial::serifFont(&context, 27, { .italic = true, .weight = 300 });
        QCOMPARE(QFontInfo(tagline).italic(), true);
    }

    void palette_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QList<QRgb>>("colors");   // clay, mute, faint, calm, ochre, terra
        QTest::newRow("light") << false
                               << QList<QRgb> { 0xFFA85A32, 0xFF6B6358, 0xFF8B8378, 0xFFBDB4A6, 0xFF946B22, 0xFFB4432F };
        QTest::newRow("dark") << true
                              << QList<QRgb> { 0xFFE08A5C, 0xFFA69E92, 0xFF7E776C, 0xFF57524B, 0xFFD3A85C, 0xFFE08068 };
    }

    void palette()
    {
        QFETCH(bool, dark);
        QFETCH(QList<QRgb>, colors);
        ActiveTheme::instance().setDark(dark, false);
        QWidget context;
        const QList<QRgb> got { DeckEditorial::clay(&context).rgba(), DeckEditorial::mute(&context).rgba(),
            DeckEditorial::faint(&context).rgba(), DeckEditorial::calm(&context).rgba(), DeckEditorial::ochre(&context).rgba(),
            DeckEditorial::terra(&context).rgba() };
        QCOMPARE(got, colors);
        QCOMPARE(DeckEditorial::hair(&context).rgb(), AppTheme::txtPrimary(&context).rgb());
        QVERIFY(std::abs(DeckEditorial::hair(&context).alphaF() - 0.1) < 0.01);
        QCOMPARE(DeckEditorial::body(&context).color, std::optional<QColor>(DeckEditorial::mute(&context)));

        // A gerund without a colour paints spark and text in clay.
        DeckGerund gerund(QStringLiteral("Reading"));
        QVERIFY(testing_kit::showAt(&gerund, gerund.sizeHint()));
        QCOMPARE(gerund.shownColor().rgba(), colors[0]);
        QVERIFY(testing_kit::countPixels(&gerund, QColor::fromRgba(colors[0]), 8) > 0);
    }

    void namedLine_data()
    {
        QTest::addColumn<std::optional<QString>>("tail");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<bool>("dotted");
        QTest::newRow("no tail") << std::optional<QString>() << "Acme" << false;
        QTest::newRow("blank tail counts as none") << std::optional<QString>("   ") << "Acme" << false;
        QTest::newRow("tail trimmed") << std::optional<QString>("  3 waiting ") << "Acme, 3 waiting" << true;
    }

    void namedLine()
    {
        QFETCH(std::optional<QString>, tail);
        QFETCH(QString, spoken);
        QFETCH(bool, dotted);
        DeckNamedLine line({ .name = QStringLiteral("Acme"), .tail = tail, .size = 17, .tailColor = QColor(Qt::red) });
        QCOMPARE(line.spokenText(), spoken);
        QCOMPARE(line.accessibleName(), spoken);
        QCOMPARE(line.shownTail().has_value(), dotted);
        QVERIFY(testing_kit::showAt(&line, QSize(300, line.heightForWidth(300))));
        // The tail is drawn in its own colour.
        QCOMPARE(testing_kit::countPixels(&line, Qt::red, 40) > 0, dotted);
    }

    void namedLineDotAndCut()
    {
        QWidget context;
        const DeckDotSpan span = DeckNamedLine::dot(&context, 20, QColor(Qt::blue));
        QVERIFY(deckNear(span.diameter, 3.75));
        QVERIFY(deckNear(span.margin, 16));
        QVERIFY(deckNear(span.drop, 2));
        QCOMPARE(span.color, QColor(Qt::blue));
        QCOMPARE(DeckNamedLine::dot(&context, 17).color, DeckEditorial::faint(&context));

        // A long name in a narrow box keeps to its lines and ends with an ellipsis.
        DeckNamedLine line({ .name = QStringLiteral("A rather long name for a customer account"), .tail = QStringLiteral("overdue"),
            .size = 16, .maxLines = 2 });
        bool cut = false;
        QCOMPARE(line.lineCountAt(80, &cut), 2);
        QVERIFY(cut);
        QCOMPARE(line.lineCountAt(2000, &cut), 1);
        QVERIFY(!cut);
    }

    // A tagline taller than its space loses its first lines: its bottom stays 28 above the bottom edge.
    void taglineAnchorsToTheBottom()
    {
        DeckTaglineView view(QStringLiteral("Watching"), QStringLiteral("Three invoices are late and one client has gone quiet this week"),
            QColor(0xA8, 0x5A, 0x32));
        const int natural = view.heightForWidth(300);
        QVERIFY(testing_kit::showAt(&view, QSize(300, natural)));
        QCOMPARE(view.contentTop(), 0);
        QVERIFY(testing_kit::showAt(&view, QSize(300, natural - 60)));
        QCOMPARE(view.contentTop(), -60);
        const QImage shot = view.grab().toImage();
        // Ink in the band just above the bottom margin: the last line is still drawn.
        bool inked = false;
        const QColor background = shot.pixelColor(2, 2);
        for (int y = shot.height() - DeckTaglineView::kBottom - 20; y < shot.height() - DeckTaglineView::kBottom && !inked; ++y)
            for (int x = DeckTaglineView::kSide; x < shot.width() - DeckTaglineView::kSide && !inked; ++x)
                inked = shot.pixelColor(x, y) != background;
        QVERIFY(inked);
    }
};

QUENBY_TEST(DeckEditorialTest)
#include "deck_editorial_test.moc"
