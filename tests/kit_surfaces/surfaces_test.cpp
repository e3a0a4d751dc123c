#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/primary_button.h"
#include "theme/shimmer_loader.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_empty_state.h"
#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"
#include "theme/ui/elegant/lists/elegant_row_skeleton.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/figures/loading_indicator.h"
#include "theme/ui/elegant/text/reading_body.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/widgets/context_utils.h"
#include "utils/operator_zone.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

std::unique_ptr<QWidget> surfacesWindow(QWidget* content, QSize size)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    layout->addStretch(1);
    testing_kit::showAt(window.get(), size);
    QApplication::processEvents();
    return window;
}

int surfacesGap(QWidget* upper, QWidget* lower)
{
    const QWidget* root = upper->window();
    return lower->mapTo(root, QPoint(0, 0)).y() - (upper->mapTo(root, QPoint(0, 0)).y() + upper->height());
}

QWidget* surfacesButton()
{
    PrimaryButtonParams params;
    params.text = QStringLiteral("Add one");
    params.onPressed = [] { };
    return new PrimaryButton(params);
}

} // namespace

class EmptyStateTest : public QObject {
    Q_OBJECT
private slots:
    void spacingFollowsWhatIsShown()
    {
        auto* titleOnly = new ElegantEmptyState({ QChar(0xE0F9), std::nullopt, QStringLiteral("Nothing here"), {}, nullptr });
        auto* withAction = new ElegantEmptyState({ {}, {}, QStringLiteral("No notes"), {}, surfacesButton() });
        auto* full = new ElegantEmptyState(
            { {}, {}, QStringLiteral("No notes"), QStringLiteral("Notes you keep show up here."), surfacesButton() });
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(titleOnly);
        layout->addWidget(withAction);
        layout->addWidget(full);
        auto window = surfacesWindow(column, QSize(700, 900));

        QCOMPARE(surfacesGap(titleOnly->glyph(), titleOnly->titleLabel()), 16);
        // Only a title: the card ends 24 under the title.
        QCOMPARE(titleOnly->card()->height() - 24,
                 titleOnly->titleLabel()->mapTo(titleOnly->card(), QPoint(0, titleOnly->titleLabel()->height())).y());
        QCOMPARE(surfacesGap(withAction->titleLabel(), withAction->action()), 16);
        QCOMPARE(surfacesGap(full->titleLabel(), full->messageLabel()), 8);
        QCOMPARE(surfacesGap(full->messageLabel(), full->action()), 16);
        QCOMPARE(full->card()->params().elevation, ElegantElevation::flat);
        QCOMPARE(full->card()->params().padding, QMargins(24, 24, 24, 24));
    }

    void bareOnlyOutsideCardsAndBands()
    {
        auto* bare = new ElegantEmptyState({ {}, {}, QStringLiteral("Bare"), {}, nullptr });
        auto* inCard = new ElegantEmptyState({ {}, {}, QStringLiteral("In a card"), {}, nullptr });
        auto* inClean = new ElegantEmptyState({ {}, {}, QStringLiteral("In a container"), {}, nullptr });
        auto* inBand = new ElegantEmptyState({ {}, {}, QStringLiteral("In a band"), {}, nullptr });
        auto* card = new ElegantCard();
        card->setChild(inCard);
        auto* clean = new CleanContainer();
        clean->setChild(inClean);
        auto* band = new QWidget;
        ContentBandScope::mark(band);
        (new QVBoxLayout(band))->addWidget(inBand);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : { static_cast<QWidget*>(bare), static_cast<QWidget*>(card), static_cast<QWidget*>(clean), band })
            layout->addWidget(w);
        auto window = surfacesWindow(column, QSize(1000, 900));

        QVERIFY(bare->isBanded());
        QCOMPARE(bare->card()->width(), 904);   // lined up with page content
        QVERIFY(!inCard->isBanded());
        QVERIFY(!inClean->isBanded());
        QVERIFY(!inBand->isBanded());
    }
};

class RowSkeletonTest : public QObject {
    Q_OBJECT
private slots:
    void threeLinesWithDefaultWidths()
    {
        const QList<QRect> rects = ElegantRowSkeleton::barRects(3, { 0.55, 0.85 }, 200);
        QCOMPARE(rects, QList<QRect>({ QRect(0, 0, 110, 14), QRect(0, 22, 170, 12), QRect(0, 40, 170, 12) }));
        QVERIFY(ElegantRowSkeleton::barRects(0, { 0.5 }, 200).isEmpty());
    }

    void barsAreShimmersInACard()
    {
        auto* skeleton = new ElegantRowSkeleton(2, { 0.5 }, QMargins(4, 4, 4, 4));
        auto window = surfacesWindow(skeleton, QSize(424, 200));
        QCOMPARE(skeleton->bars().size(), 2);
        QCOMPARE(skeleton->card()->params().padding, QMargins(12, 12, 12, 12));
        QTRY_COMPARE(skeleton->bars()[1]->width(), (424 - 8 - 24) / 2);
        QCOMPARE(skeleton->bars()[0]->params().radius, 4.0);
        QCOMPARE(skeleton->card()->geometry().topLeft(), QPoint(4, 4));
    }
};

class ToneMarksTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void dotLabels_data()
    {
        QTest::addColumn<ElegantTone>("tone");
        QTest::addColumn<QString>("label");
        QTest::newRow("critical") << ElegantTone::critical << QStringLiteral("Negative");
        QTest::newRow("warning") << ElegantTone::warning << QStringLiteral("Needs a look");
        QTest::newRow("success") << ElegantTone::success << QStringLiteral("Positive");
        QTest::newRow("info") << ElegantTone::info << QStringLiteral("Neutral");
        QTest::newRow("action") << ElegantTone::action << QStringLiteral("Neutral");
        QTest::newRow("neutral") << ElegantTone::neutral << QStringLiteral("Neutral");
    }
    void dotLabels()
    {
        QFETCH(ElegantTone, tone);
        QFETCH(QString, label);
        ElegantToneDot dot(tone);
        QCOMPARE(dot.accessibleName(), label);
        QCOMPARE(dot.size(), QSize(6, 6));
        const QColor expected = tone == ElegantTone::neutral ? AppTheme::txtSecondary(&dot)
                                                             : ElegantToneColors::resolve(&dot, tone);
        QCOMPARE(dot.color(), expected);
    }

    void chipColours_data()
    {
        testing_kit::addThemeRows();
    }
    void chipColours()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        ElegantToneChip solidWarning(QStringLiteral("Late"), ElegantTone::warning, true);
        QCOMPARE(solidWarning.fillColor(), AppTheme::warningClr(&solidWarning));
        QCOMPARE(solidWarning.textColor(), AppTheme::bgCard(&solidWarning));
        ElegantToneChip solidCritical(QStringLiteral("Error"), ElegantTone::critical, true);
        QCOMPARE(solidCritical.fillColor(), QColor::fromRgba(0xFFD9534F));
        QCOMPARE(solidCritical.textColor(), QColor(Qt::white));
        ElegantToneChip tinted(QStringLiteral("Act"), ElegantTone::action);
        QCOMPARE(tinted.fillColor(), ColorMath::withAlpha(QColor::fromRgba(0xFFD97548), 0.12));
        QCOMPARE(tinted.textColor(), AppTheme::actionTextClr(&tinted));
        ElegantToneChip tintedCritical(QStringLiteral("Bad"), ElegantTone::critical);
        QCOMPARE(tintedCritical.textColor(), AppTheme::errorTextClr(&tintedCritical));
    }

    void chipsCutLongTextWithAnEllipsis()
    {
        ElegantToneChip chip(QStringLiteral("A label far too long for the little box it is given"), ElegantTone::info);
        chip.resize(60, chip.sizeHint().height());
        QVERIFY(chip.shownText().endsWith(QChar(0x2026)));
        ElegantTagChip tag(QStringLiteral("marketing-and-outreach-notes"));
        tag.resize(50, tag.sizeHint().height());
        QVERIFY(tag.shownText().endsWith(QChar(0x2026)));
        tag.resize(tag.sizeHint());
        QCOMPARE(tag.shownText(), tag.text());
        QCOMPARE(tag.sizeHint().height(), int(std::ceil(ElegantTagChip::textStyle().lineHeight())) + 6);
    }

    void advisoryCard()
    {
        ElegantAdvisoryCard card(QStringLiteral("Error"), QStringLiteral("The sync stopped."), ElegantTone::critical);
        QCOMPARE(card.card()->params().toneColor, QColor::fromRgba(0xFFD9534F));
        QCOMPARE(card.card()->params().padding, QMargins(12, 12, 12, 12));
        QVERIFY(card.chip()->isSolid());
        QCOMPARE(card.chip()->tone(), ElegantTone::critical);
    }
};

class SurfacePiecesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void dividerLine()
    {
        ElegantDivider plain;
        plain.resize(300, plain.sizeHint().height());
        QCOMPARE(plain.height(), 1);
        QCOMPARE(plain.lineRect(), QRect(0, 0, 300, 1));
        ElegantDivider inset(QMargins(10, 4, 20, 6), 0.1);
        inset.resize(300, inset.sizeHint().height());
        QCOMPARE(inset.height(), 11);
        QCOMPARE(inset.lineRect(), QRect(10, 4, 270, 1));
    }

    void sectionLabelStyles()
    {
        ActiveTheme::instance().setDark(true, false);
        ElegantSectionLabel normal(QStringLiteral("Sources"));
        ElegantSectionLabel muted(QStringLiteral("Sources"), true);
        const TextStyle n = ElegantSectionLabel::styleFor(&normal, false);
        QCOMPARE(n.size, 13.5);
        QCOMPARE(n.letterSpacing.value_or(0), 0.2);
        QCOMPARE(n.weightOr400(), AppTheme::darkWeight(&normal, 500));
        QCOMPARE(ElegantSectionLabel::styleFor(&muted, true).letterSpacing.value_or(0), 0.3);
        QCOMPARE(muted.palette().color(QPalette::WindowText), AppTheme::txtSecondary(&muted));
        QCOMPARE(normal.palette().color(QPalette::WindowText), AppTheme::txtPrimary(&normal));
    }

    void bulletRowDotSitsAtTheTop()
    {
        auto* row = new ElegantBulletRow(QStringLiteral("A line long enough to wrap over more than one line in a narrow box"));
        auto window = surfacesWindow(row, QSize(200, 200));
        QCOMPARE(row->dot()->geometry(), QRect(0, 7, 5, 5));
        QCOMPARE(row->textLabel()->x(), 13);
        QVERIFY(row->textLabel()->height() > 30);
    }

    void hitlCardFrame()
    {
        auto* inner = new QWidget;
        inner->setMinimumHeight(20);
        auto* card = new ElegantHitlCard(inner, QMargins(14, 10, 14, 10));
        auto window = surfacesWindow(card, QSize(300, 200));
        QCOMPARE(inner->geometry().topLeft(), QPoint(14, 10));
        QCOMPARE(card->borderColor(), ColorMath::withAlpha(QColor::fromRgba(0xFFD97548), 0.40));
        QCOMPARE(ElegantHitlCard::shadows().size(), 2);
    }

    void loadingIndicators()
    {
        PaginationLoadingIndicator row;
        const CircularLoaderParams& p = row.indicator()->params();
        QCOMPARE(p.size, 32);
        QCOMPARE(p.strokeWidth, 3.0);
        QCOMPARE(p.color, QColor::fromRgba(0xFF8C887F));
        QCOMPARE(p.trackColor.value(), ColorMath::withAlpha(QColor::fromRgba(0xFFE0E0E0), 0.1));
        QCOMPARE(row.sizeHint(), QSize(64, 64));
    }
};

class ReadingBodyTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { OperatorZone::instance().reset(); }

    void compileLineWaitsForTheZone()
    {
        OperatorZone::instance().reset();
        ReadingBodyParams params;
        params.lines = { QStringLiteral("Three tasks are overdue"), QStringLiteral("One invoice is unpaid") };
        params.compiledAt = QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC);
        auto* body = new ReadingBody(params);
        auto window = surfacesWindow(body, QSize(500, 400));
        QVERIFY(body->compiledLine()->isHidden());
        OperatorZone::instance().applySession(QStringLiteral("UTC"), true);
        QTRY_VERIFY(!body->compiledLine()->isHidden());
        QVERIFY(body->compiledLine()->text().startsWith(QStringLiteral("Compiled at ")));
        QCOMPARE(body->card()->params().toneColor, QColor::fromRgba(0xFFD97548));
    }

    void bareHasNoCardNorHeading()
    {
        ReadingBodyParams params;
        params.lines = { QStringLiteral("A line") };
        params.bare = true;
        params.nextActions = { new QWidget };
        ReadingBody body(params);
        QVERIFY(!body.card());
        QVERIFY(!body.compiledLine());
        QStringList labels;
        for (auto* label : body.findChildren<ElegantSectionLabel*>())
            labels << label->text();
        QCOMPARE(labels, QStringList({ QStringLiteral("What I would do next") }));
    }
};

QUENBY_TEST(EmptyStateTest)
QUENBY_TEST(RowSkeletonTest)
QUENBY_TEST(ToneMarksTest)
QUENBY_TEST(SurfacePiecesTest)
QUENBY_TEST(ReadingBodyTest)

#include "surfaces_test.moc"
