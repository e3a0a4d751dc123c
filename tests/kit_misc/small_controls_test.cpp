#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/text/copyable_code_block.h"
#include "theme/ui/elegant/surfaces/elegant_accordion.h"
#include "theme/ui/elegant/media/elegant_avatar.h"
#include "theme/ui/elegant/figures/progress_ring.h"
#include "toolkit/fake_clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <limits>

class SmallControlsTest : public QObject {
    Q_OBJECT
private slots:
    void accordionUncontrolled()
    {
        QList<bool> told;
        ElegantAccordionParams params;
        params.onToggle = [&](bool open) { told << open; };
        auto* field = new QLineEdit;
        ElegantAccordion accordion(new QWidget, field, params);
        QVERIFY(!accordion.isExpanded());
        QVERIFY(testing_kit::showAt(&accordion, QSize(400, 300)));
        QVERIFY(!accordion.bodyPart()->isVisible());
        testing_kit::click(accordion.headerRow());
        QVERIFY(accordion.isExpanded());
        accordion.finishAnimation();
        QCOMPARE(accordion.chevronTurns(), 0.5);
        QVERIFY(field->isVisible());
        testing_kit::click(accordion.headerRow());
        QVERIFY(!accordion.isExpanded());
        QCOMPARE(told, (QList<bool> { true, false }));
        accordion.finishAnimation();
        QVERIFY(!field->isVisible()); // folded: the field cannot take the focus
        QCOMPARE(accordion.chevronTurns(), 0.0);
    }

    // Controlled: taps only ask; the host's new value decides; a change to none keeps the state.
    void accordionControlled()
    {
        QList<bool> told;
        ElegantAccordionParams params;
        params.expanded = true;
        params.initiallyExpanded = false;
        params.onToggle = [&](bool open) { told << open; };
        ElegantAccordion accordion(new QWidget, new QWidget, params);
        QVERIFY(accordion.isExpanded());
        accordion.toggle();
        accordion.toggle();
        QVERIFY(accordion.isExpanded());
        QCOMPARE(told, (QList<bool> { false, false }));
        accordion.setExpanded(false);
        QVERIFY(!accordion.isExpanded());
        accordion.setExpanded(std::nullopt);
        QVERIFY(!accordion.isExpanded());
        accordion.toggle(); // uncontrolled again: flips itself
        QVERIFY(accordion.isExpanded());
    }

    void avatarInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("empty") << QString() << QStringLiteral("?");
        QTest::newRow("blank") << QStringLiteral("   \t ") << QStringLiteral("?");
        QTest::newRow("one word in spaces") << QStringLiteral("  maya  ") << QStringLiteral("M");
        QTest::newRow("two") << QStringLiteral("ada lovelace") << QStringLiteral("AL");
        QTest::newRow("three: first and last") << QStringLiteral("Jean  paul  sartre") << QStringLiteral("JS");
        QTest::newRow("accented") << QStringLiteral("émile zola") << QStringLiteral("ÉZ");
        QTest::newRow("combining mark kept whole") << QStringLiteral("e\u0301lan") << QStringLiteral("E\u0301");
        QTest::newRow("emoji kept whole") << QStringLiteral("\U0001F600 smile") << QStringLiteral("\U0001F600S");
    }
    void avatarInitials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(ElegantAvatar::initials(name), initials);
    }

    void avatarFontAndPicture()
    {
        QCOMPARE(ElegantAvatar::fontSizeFor(20), 11.0);
        QCOMPARE(ElegantAvatar::fontSizeFor(80), 22.0);
        QCOMPARE(ElegantAvatar::fontSizeFor(40), 0.36 * 40);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("face.png"));
        QImage image(64, 32, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(file));
        ElegantAvatar loaded(QStringLiteral("Ada"), QUrl::fromLocalFile(file).toString(), 40);
        QSignalSpy settled(&loaded, &ElegantAvatar::pictureSettled);
        QVERIFY(settled.wait(5000));
        QCOMPARE(settled.first().first().toBool(), true);
        QVERIFY(loaded.hasPicture());

        ElegantAvatar missing(QStringLiteral("Ada"), QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.png"))).toString(), 40);
        QSignalSpy failed(&missing, &ElegantAvatar::pictureSettled);
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().first().toBool(), false);
        QVERIFY(!missing.hasPicture());
    }

    void ringRepaintRuleAndEnds()
    {
        const QColor a(Qt::red), b(Qt::blue);
        const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
        QVERIFY(!ElegantRingPainter::shouldRepaint(0.5, a, b, 0.5, a, b));
        QVERIFY(ElegantRingPainter::shouldRepaint(0.5, a, b, 0.6, a, b));
        QVERIFY(ElegantRingPainter::shouldRepaint(nan, a, b, nan, a, b));
        QVERIFY(ElegantRingPainter::shouldRepaint(0.5, a, b, 0.5, b, b));
        QVERIFY(ElegantRingPainter::shouldRepaint(0.5, a, b, 0.5, a, a));

        // Progress 0 paints only the track; 1 paints the arc all round over it.
        auto paintRing = [](qreal progress) {
            QImage img(40, 40, QImage::Format_ARGB32);
            img.fill(Qt::transparent);
            QPainter p(&img);
            ElegantRingPainter::paint(p, QRectF(0, 0, 40, 40), progress, Qt::red, Qt::blue);
            return img;
        };
        const QImage empty = paintRing(0);
        const QImage full = paintRing(1);
        const QPoint top(20, 2), bottom(20, 37);
        QCOMPARE(QColor(empty.pixel(top)).blue() > 200, true);
        QCOMPARE(QColor(full.pixel(top)).red() > 200, true);
        QCOMPARE(QColor(full.pixel(bottom)).red() > 200, true);
    }

    // Copy twice within 2 s: the first press's timer ends the copied state 2 s after it.
    void codeBlockCopy()
    {
        FakeClock clock;
        CopyableCodeBlock::setClock(&clock);
        CopyableCodeBlock block(QStringLiteral("export KEY=value"), QStringLiteral("Add this to your settings"));
        QCOMPARE(block.buttonText(), QStringLiteral("Copy"));
        testing_kit::click(block.button());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("export KEY=value"));
        QVERIFY(block.isCopied());
        QCOMPARE(block.buttonText(), QStringLiteral("Copied"));
        clock.advance(1500);
        block.copy();
        clock.advance(500);
        QVERIFY(!block.isCopied());
        block.copy(); // at 2000; the press at 1500 still clears at 3500
        clock.advance(1499);
        QVERIFY(block.isCopied());
        clock.advance(1);
        QVERIFY(!block.isCopied());
        CopyableCodeBlock::setClock(nullptr);
    }

    void codeBlockHeightCap()
    {
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines << QStringLiteral("line %1").arg(i);
        CopyableCodeBlock tall(lines.join('\n'), QStringLiteral("Config"));
        QCOMPARE(tall.codeArea()->height(), CopyableCodeBlock::kMaxCodeHeight);
        CopyableCodeBlock small(QStringLiteral("one line"), QStringLiteral("Config"));
        QVERIFY(small.codeArea()->height() < CopyableCodeBlock::kMaxCodeHeight);
    }
};

QUENBY_TEST(SmallControlsTest)
#include "small_controls_test.moc"
