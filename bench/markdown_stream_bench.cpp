// Prints what one streamed token costs the markdown view: a 12,000-character answer arrives in 4-character
// tokens, each one given to the shown view (with its layout and paint), and the cost per token around
// 1,000 characters is compared with the cost at the end. The goal is at most twice as much at the end.
#include "widgets/markdown/unified_markdown_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QString streamBenchAnswer(qsizetype size)
{
    QString text = QStringLiteral("# Weekly summary\n\n");
    for (int i = 0; text.size() < size; ++i) {
        switch (i % 4) {
        case 0:
            text += QStringLiteral("Paragraph %1 of the summary: sales rose **12%** on the spring menu, see the "
                                   "[report](https://x.test/r/%1) and `export --csv` for the numbers.\n\n").arg(i);
            break;
        case 1:
            text += QStringLiteral("- first point of part %1\n- second point with *emphasis*\n- third point\n\n").arg(i);
            break;
        case 2:
            text += QStringLiteral("```python\ndef part_%1(orders):\n    return sum(o.amount for o in orders)\n```\n\n").arg(i);
            break;
        default:
            text += QStringLiteral("## Section %1\n\n| Channel | Orders |\n|---|--:|\n| Web | %1 |\n| Shop | 7 |\n\n").arg(i);
            break;
        }
    }
    return text.left(size);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype size = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 12000;
    const QString answer = streamBenchAnswer(qMax<qsizetype>(size, 2000));
    // As in the transcript: the answer inside a scrolling column, which grows with it.
    QScrollArea window;
    window.setWidgetResizable(true);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* view = new UnifiedMarkdownWidget(QString(), UnifiedMarkdownOptions{.variant = MarkdownWidgetVariant::conversation});
    layout->addWidget(view);
    layout->addStretch(1);
    window.setWidget(column);
    window.resize(640, 800);
    window.show();
    QApplication::processEvents();

    constexpr int kToken = 4;
    constexpr int kWindow = 50; // tokens measured at each point
    double updateUs = 0;
    auto measure = [&](qsizetype from) {
        QElapsedTimer timer;
        QElapsedTimer update;
        qint64 updateNs = 0;
        timer.start();
        for (int t = 0; t < kWindow; ++t) {
            update.start();
            view->setContent(answer.left(from + qsizetype(t + 1) * kToken));
            updateNs += update.nsecsElapsed();
            QApplication::processEvents();
        }
        updateUs = updateNs / 1e3 / kWindow;
        return timer.nsecsElapsed() / 1e3 / kWindow;
    };

    // Stream up to the first point, then measure around it.
    for (qsizetype at = kToken; at < 1000 - kWindow * kToken / 2; at += kToken) {
        view->setContent(answer.left(at));
        QApplication::processEvents();
    }
    const qsizetype early = 1000 - kWindow * kToken / 2;
    const double earlyUs = measure(early);
    const double earlyUpdateUs = updateUs;
    for (qsizetype at = 1000 + kWindow * kToken / 2; at < answer.size() - kWindow * kToken; at += kToken) {
        view->setContent(answer.left(at));
        QApplication::processEvents();
    }
    const double lateUs = measure(answer.size() - kWindow * kToken);

    std::printf("answer of %lld characters in %d-character tokens\n", static_cast<long long>(answer.size()), kToken);
    std::printf("per token at 1,000 characters: %.1f us (%.1f us of it taking the text in)\n", earlyUs, earlyUpdateUs);
    std::printf("per token at the end:          %.1f us (%.1f us of it taking the text in; %.2fx, goal at most 2x)\n",
                lateUs, updateUs, lateUs / earlyUs);
    return 0;
}
