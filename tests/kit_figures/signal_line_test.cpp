#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/signal_line.h"
#include "theme/ui/elegant/figures/tone_mix.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

using Kind = SignalLine::ElementKind;

QList<Kind> signalElementKinds(const QList<SignalLine::Element>& elements)
{
    QList<Kind> kinds;
    for (const auto& element : elements)
        kinds << element.kind;
    return kinds;
}

SignalLineParams signalTone(int score, const QString& word = QStringLiteral("Warm"))
{
    SignalLineParams params;
    params.toneScore = score;
    params.toneWord = word;
    return params;
}

} // namespace

// The signal line's elements, track geometry, wording and compact switch, and the tone mix bar.
class SignalLineTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void emptyLineTakesNoSpace()
    {
        SignalLine line;
        QVERIFY(line.isEmpty());
        QVERIFY(line.isHidden());
        QCOMPARE(line.sizeHint(), QSize(0, 0));
        QVERIFY(line.elements().isEmpty());
        line.setParams(signalTone(1));
        QVERIFY(!line.isHidden());
    }

    void toneStopsAndKnob_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QList<qreal>>("stops");
        QTest::newRow("regular") << 148.0 << QList<qreal> { 7, 40.5, 74, 107.5, 141 };
        QTest::newRow("compact") << 104.0 << QList<qreal> { 7, 29.5, 52, 74.5, 97 };
    }
    void toneStopsAndKnob()
    {
        QFETCH(qreal, width);
        QFETCH(QList<qreal>, stops);
        for (int k = 0; k < 5; ++k)
            QCOMPARE(SignalTrackGeometry::toneStopX(k, width), stops[k]);
        QCOMPARE(SignalTrackGeometry::toneKnobX(0, width), stops[2]);
        QCOMPARE(SignalTrackGeometry::toneKnobX(2, width), stops[4]);
        QCOMPARE(SignalTrackGeometry::toneKnobX(-1, width), stops[1]);
        // Beyond the ends the knob stays on the end stops.
        QCOMPARE(SignalTrackGeometry::toneKnobX(5, width), stops[4]);
        QCOMPARE(SignalTrackGeometry::toneKnobX(-9, width), stops[0]);
    }

    void toneColourFollowsTheSign_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("side");
        QTest::newRow("zero") << 0 << int(ToneSide::neutral);
        QTest::newRow("two") << 2 << int(ToneSide::forward);
        QTest::newRow("minus one") << -1 << int(ToneSide::against);
        QTest::newRow("seven") << 7 << int(ToneSide::forward);
        QTest::newRow("minus four") << -4 << int(ToneSide::against);
    }
    void toneColourFollowsTheSign()
    {
        QFETCH(int, score);
        QFETCH(int, side);
        for (bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            SignalLine line(signalTone(score));
            const auto elements = line.layOut(600);
            QCOMPARE(elements[0].kind, Kind::toneTrack);
            QCOMPARE(elements[0].value, qBound(-2, score, 2));
            const QColor expected = toneSideColor(&line, ToneSide(side));
            QCOMPARE(elements[0].color, expected);
            QCOMPARE(elements[1].color, expected);
        }
        QCOMPARE(toneSideColor(nullptr, ToneSide::forward), AppTheme::healthUp(nullptr));
        QCOMPARE(toneSideColor(nullptr, ToneSide::neutral), AppTheme::txtSecondary(nullptr));
        QCOMPARE(toneSideColor(nullptr, ToneSide::against), AppTheme::errorTextClr(nullptr));
    }

    void scopeWords_data()
    {
        QTest::addColumn<QString>("forYou");
        QTest::addColumn<QString>("toward");
        QTest::addColumn<QString>("words");
        QTest::newRow("none") << QString() << QString() << QString();
        QTest::newRow("empty toward") << QString() << QStringLiteral("") << QString();
        QTest::newRow("odd forYou") << QStringLiteral("great") << QString() << QString();
        QTest::newRow("toward") << QString() << QStringLiteral("pricing") << QStringLiteral("toward pricing");
        QTest::newRow("both") << QStringLiteral("good") << QStringLiteral("pricing")
                              << QStringLiteral("toward pricing \u00B7 good for you");
        QTest::newRow("bad") << QStringLiteral("bad") << QString() << QStringLiteral("bad for you");
    }
    void scopeWords()
    {
        QFETCH(QString, forYou);
        QFETCH(QString, toward);
        QFETCH(QString, words);
        const auto got = signalScopeWords(forYou.isNull() ? std::nullopt : std::optional(forYou),
                                          toward.isNull() ? std::nullopt : std::optional(toward));
        QCOMPARE(got.value_or(QString()), words);

        SignalLineParams params = signalTone(1, QStringLiteral("Upbeat"));
        params.forYou = forYou.isNull() ? std::nullopt : std::optional(forYou);
        params.toward = toward.isNull() ? std::nullopt : std::optional(toward);
        SignalLine line(params);
        const auto elements = line.layOut(2000);
        if (words.isEmpty()) {
            QCOMPARE(signalElementKinds(elements), (QList<Kind> { Kind::toneTrack, Kind::word }));
            QCOMPARE(line.accessibleName(), QStringLiteral("Upbeat"));
        } else {
            QCOMPARE(elements.last().text, QStringLiteral("\u00B7 ") + words);
            QCOMPARE(line.accessibleName(), QStringLiteral("Upbeat, ") + words);
        }
    }

    void bothHalvesInOrder()
    {
        SignalLineParams params = signalTone(-2, QStringLiteral("Tense"));
        params.toward = QStringLiteral("the refund");
        params.forYou = QStringLiteral("bad");
        params.relevanceScore = 7;
        params.relevanceWord = QStringLiteral("Pressing");
        SignalLine line(params);
        const auto elements = line.layOut(5000);
        QCOMPARE(signalElementKinds(elements), (QList<Kind> { Kind::toneTrack, Kind::word, Kind::muted, Kind::muted,
                                                     Kind::relevancePip, Kind::word }));
        QCOMPARE(elements[1].text, QStringLiteral("Tense"));
        QCOMPARE(elements[2].text, QStringLiteral("\u00B7 toward the refund \u00B7 bad for you"));
        QCOMPARE(elements[3].text, QStringLiteral("\u00B7"));
        QCOMPARE(elements[4].value, 7);
        QCOMPARE(elements[4].rect.size(), QSizeF(48, 10));
        QCOMPARE(elements[5].text, QStringLiteral("Pressing"));
        QCOMPARE(elements[5].color, AppTheme::txtPrimary(&line));
        QCOMPARE(line.accessibleName(), QStringLiteral("Tense, toward the refund \u00B7 bad for you, Pressing"));
        // One line: 12 apart, each element centred on the 16-high track's middle.
        for (int i = 1; i < elements.size(); ++i) {
            QCOMPARE(elements[i].rect.left(), elements[i - 1].rect.right() + 12);
            QCOMPARE(elements[i].rect.center().y(), elements[0].rect.center().y());
        }
        // The pip's ten bars: 3 wide, 2 apart.
        QCOMPARE(SignalTrackGeometry::pipBar(0), QRectF(0, 0, 3, 10));
        QCOMPARE(SignalTrackGeometry::pipBar(9).right(), 48.0);
    }

    void relevanceOnly_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<qreal>("fill");
        QTest::newRow("zero") << 0 << 0.0;
        QTest::newRow("seven") << 7 << 103.6;
        QTest::newRow("twelve draws as ten") << 12 << 148.0;
    }
    void relevanceOnly()
    {
        QFETCH(int, score);
        QFETCH(qreal, fill);
        SignalLineParams params;
        params.relevanceScore = score;
        params.relevanceWord = QStringLiteral("Worth a look");
        SignalLine line(params);
        const auto elements = line.layOut(600);
        QCOMPARE(signalElementKinds(elements), (QList<Kind> { Kind::relevanceTrack, Kind::word }));
        QCOMPARE(elements[0].rect.size(), QSizeF(148, 16));
        QVERIFY(qAbs(SignalTrackGeometry::relevanceFill(elements[0].value, 148).width() - fill) < 1e-9);
        for (int i = 1; i <= 9; ++i)
            QCOMPARE(SignalTrackGeometry::relevanceDividerX(i, 148), i * 14.8);
        QCOMPARE(line.accessibleName(), QStringLiteral("Worth a look"));
    }

    void elementsWrapWhenNarrow()
    {
        SignalLineParams params = signalTone(1, QStringLiteral("Encouraging"));
        params.relevanceScore = 4;
        params.relevanceWord = QStringLiteral("Moderately relevant");
        params.compact = true;
        SignalLine line(params);
        qreal wide = 0;
        line.layOut(2000, &wide);
        qreal narrow = 0;
        const auto elements = line.layOut(160, &narrow);
        QVERIFY(narrow > wide);
        QCOMPARE(elements[0].rect.topLeft(), QPointF(0, 0));
        // A element that opens a new line starts at the left, 4 under the line above.
        bool wrapped = false;
        for (int i = 1; i < elements.size(); ++i) {
            if (elements[i].rect.left() == 0) {
                wrapped = true;
                QVERIFY(elements[i].rect.top() >= elements[i - 1].rect.bottom());
            } else {
                QCOMPARE(elements[i].rect.left(), elements[i - 1].rect.right() + 8);
            }
        }
        QVERIFY(wrapped);
        QCOMPARE(line.heightForWidth(160), qCeil(narrow));
    }

    void lineForPicksCompactByWidth()
    {
        WidgetSignal signal;
        signal.tone = WidgetSignalTone { 1, QStringLiteral("Hopeful"), QStringLiteral("launch"), QStringLiteral("good") };
        signal.relevance = WidgetSignalRelevance { 6, QStringLiteral("Relevant") };
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* lineFor = new SignalLineFor(signal);
        layout->addWidget(lineFor);
        layout->addStretch();
        QVERIFY(testing_kit::showAt(&host, QSize(339, 120)));
        QCOMPARE(lineFor->width(), 339);
        QVERIFY(lineFor->line()->params().compact);
        QCOMPARE(lineFor->line()->trackWidth(), 104.0);
        QCOMPARE(lineFor->line()->wordSize(), 13.0);
        QCOMPARE(lineFor->line()->params().toward, std::optional<QString>(QStringLiteral("launch")));
        QCOMPARE(lineFor->line()->params().relevanceScore, std::optional<int>(6));
        host.resize(340, 120);
        QTRY_COMPARE(lineFor->width(), 340);
        QVERIFY(!lineFor->line()->params().compact);
        QCOMPARE(lineFor->line()->trackWidth(), 148.0);
        QCOMPARE(lineFor->accessibleName(), QStringLiteral("Hopeful, toward launch \u00B7 good for you, Relevant"));

        lineFor->setSignal(WidgetSignal {});
        QVERIFY(lineFor->isHidden());
    }

    void toneMixBar()
    {
        ToneMixBar none({ { ToneSide::forward, 0, QStringLiteral("Liked") }, { ToneSide::against, 0, QStringLiteral("Criticised") } });
        QVERIFY(none.isHidden());
        QCOMPARE(none.sizeHint(), QSize(0, 0));
        QCOMPARE(none.heightForWidth(300), 0);

        ToneMixBar single({ { ToneSide::neutral, 0, QStringLiteral("Shrugged") }, { ToneSide::forward, 9, QStringLiteral("9 liked") } });
        QVERIFY(!single.isHidden());
        QCOMPARE(single.segments(500), (QList<QRectF> { QRectF(0, 0, 360, 7) }));
        QCOMPARE(single.legend(500).size(), 1);
        QCOMPARE(single.accessibleName(), QStringLiteral("9 liked"));

        ToneMixBar mix({ { ToneSide::forward, 6, QStringLiteral("6 liked") },
                         { ToneSide::neutral, 0, QStringLiteral("none shrugged") },
                         { ToneSide::neutral, 3, QStringLiteral("3 shrugged") },
                         { ToneSide::against, 1, QStringLiteral("1 criticised") } });
        QCOMPARE(mix.accessibleName(), QStringLiteral("6 liked, 3 shrugged, 1 criticised"));
        const auto segs = mix.segments(204); // narrower than 360: the bar takes the width; 200 left after gaps
        QCOMPARE(segs.size(), 3);
        QCOMPARE(segs[0], QRectF(0, 0, 120, 7));
        QCOMPARE(segs[1], QRectF(122, 0, 60, 7));
        QCOMPARE(segs[2], QRectF(184, 0, 20, 7));
        // Legend: 6 under the bar, dots of 8, entries 12 apart, wrapping with 4 between lines.
        qreal height = 0;
        const auto legend = mix.legend(2000, &height);
        QCOMPARE(legend.size(), 3);
        QCOMPARE(legend[0].dot.size(), QSizeF(8, 8));
        QCOMPARE(legend[0].dot.left(), 0.0);
        QCOMPARE(legend[0].label.left(), 14.0);
        QCOMPARE(legend[0].label.top(), 13.0);
        QCOMPARE(legend[1].dot.left(), legend[0].label.right() + 12);
        const auto narrow = mix.legend(120);
        QCOMPARE(narrow[1].dot.left(), 0.0);
        QCOMPARE(narrow[1].label.top(), narrow[0].label.bottom() + 4);
    }
};

QUENBY_TEST(SignalLineTest)
#include "signal_line_test.moc"
