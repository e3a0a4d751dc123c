// Prints how long finding the inline data visuals of an assistant answer takes: the scan every markdown
// view of the transcript runs, for a long answer without visuals and for one with six of them.
#include "widgets/chat/viz_block.h"

#include <QElapsedTimer>

#include <cstdio>

int main()
{
    constexpr int kRounds = 200;
    QString plain;
    for (int i = 0; i < 200; ++i)
        plain += QStringLiteral("Paragraph %1 of the weekly summary, with **bold** words and a [link](https://x.test/%1).\n\n").arg(i);
    QString rich = plain;
    rich += QStringLiteral("```viz:stats\n[{\"label\":\"Leads\",\"value\":42},{\"label\":\"Calls\",\"value\":12.0}]\n```\n");
    rich += QStringLiteral("```viz:trend\n{\"points\":[1,2,3,4,5,6,7,8,9,10,11,12],\"label\":\"Visits\",\"latest\":\"12\"}\n```\n");
    rich += QStringLiteral("```viz:bars\n[{\"label\":\"Web\",\"value\":1200},{\"label\":\"Phone\",\"value\":640}]\n```\n");
    rich += QStringLiteral("```viz:meter\n{\"label\":\"Budget\",\"value\":45,\"max\":60}\n```\n");
    rich += QStringLiteral("```viz:sources\n[{\"title\":\"A\",\"source\":\"Wire\",\"date\":\"2026-03-05\"}]\n```\n");
    rich += QStringLiteral("```viz:images\n[{\"title\":\"A\",\"image\":\"https://img.test/a.png\"}]\n```\n");

    QElapsedTimer timer;
    qsizetype found = 0;
    timer.start();
    for (int round = 0; round < kRounds; ++round)
        found += hasVizBlocks(plain) ? 1 : 0;
    const double plainUs = timer.nsecsElapsed() / 1e3 / kRounds;

    timer.restart();
    for (int round = 0; round < kRounds; ++round)
        found += vizMarkdownSegments(rich).size();
    const double richUs = timer.nsecsElapsed() / 1e3 / kRounds;

    std::printf("answer of %lld characters without visuals: %.1f us per scan\n", static_cast<long long>(plain.size()), plainUs);
    std::printf("answer of %lld characters with 6 visuals: %.1f us per scan and read\n", static_cast<long long>(rich.size()), richUs);
    std::printf("(%lld found)\n", static_cast<long long>(found));
    return 0;
}
