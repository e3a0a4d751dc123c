// One orchestrator update of the desktop home's briefing: the page hands the view a fresh copy of its
// cards, and the view re-lays every band (rows, need lines, goals band). Timed for a 10-card and a 40-card
// briefing in alternating rounds so that both sizes see the same machine state; prints the median time per
// card of each size and their ratio, which should stay at most 1.3.
#include "utils/home_widget_ordering.h"
#include "widgets/dashboard/briefing_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char* const kBriefingBenchAreas[] = { "operations", "customers", "money", "" };

QList<HomeWidget> briefingBenchCards(int count, int generation)
{
    QList<HomeWidget> cards;
    for (int i = 0; i < count; ++i) {
        QJsonArray items;
        for (int r = 0; r < 3; ++r)
            items.append(QJsonObject { { "id", QStringLiteral("c%1-r%2").arg(i).arg(r) },
                                       { "title", QStringLiteral("Item %1 of card %2 (%3)").arg(r).arg(i).arg(generation) } });
        QJsonObject meta { { "previewItems", items }, { "shapeId", QStringLiteral("owner.card-%1").arg(i) } };
        if (*kBriefingBenchAreas[i % 4])
            meta.insert("areaKey", QString::fromLatin1(kBriefingBenchAreas[i % 4]));
        if (i % 5 == 0)
            meta.insert("suggestedActions", QJsonArray { QJsonObject { { "title", QStringLiteral("Answer card %1").arg(i) },
                                                                       { "tone", "warning" }, { "route", "/act" } } });
        cards.append(HomeWidget { .id = QStringLiteral("card-%1").arg(i), .title = QStringLiteral("Card %1").arg(i),
                                  .icon = 0xE10F, .color = QColor("#2E9E5B"), .metadata = meta });
    }
    return cards;
}

DashboardBriefingViewParams briefingBenchParams(QList<HomeWidget> cards)
{
    DashboardBriefingViewParams params;
    params.widgets = std::move(cards);
    params.tileBuilder = [](const HomeWidget& card) { return new QLabel(card.title); };
    return params;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Nanoseconds per card of `updates` updates of a shown briefing of `count` cards, each laid out in full.
double nsPerCard(DashboardBriefingView& view, int count, int updates, int& generation)
{
    std::vector<QList<HomeWidget>> batches;
    for (int u = 0; u < updates; ++u)
        batches.push_back(briefingBenchCards(count, ++generation));
    QElapsedTimer timer;
    timer.start();
    for (QList<HomeWidget>& cards : batches) {
        view.setParams(briefingBenchParams(std::move(cards)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return double(timer.nsecsElapsed()) / (double(updates) * count);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setModuleShapeIdLookup([](const QString&) { return std::nullopt; });

    int generation = 0;
    DashboardBriefingView small(briefingBenchParams(briefingBenchCards(10, generation)));
    DashboardBriefingView large(briefingBenchParams(briefingBenchCards(40, generation)));
    for (DashboardBriefingView* view : { &small, &large }) {
        view->resize(960, 900);
        view->show();
        view->toggleExpanded(QStringLiteral("card-1"));
    }
    QCoreApplication::processEvents();
    nsPerCard(small, 10, 8, generation);
    nsPerCard(large, 40, 2, generation);
    std::vector<double> smallNs, largeNs;
    for (int round = 0; round < 15; ++round) {
        smallNs.push_back(nsPerCard(small, 10, 8, generation));
        largeNs.push_back(nsPerCard(large, 40, 2, generation));
    }
    const double s = median(smallNs), l = median(largeNs);
    const double ratio = l / s;
    std::printf("briefing_bench: one update re-lays the briefing, median per card: 10 cards %.0f us, 40 cards %.0f us, "
                "ratio %.2f (%s 1.3)\n",
                s / 1000, l / 1000, ratio, ratio <= 1.3 ? "within" : "above");
    return 0;
}
