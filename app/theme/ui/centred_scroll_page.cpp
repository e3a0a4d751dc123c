#include "theme/ui/centred_scroll_page.h"

#include "theme/themed_scroll_bars.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

QVBoxLayout* addCentredScrollPage(QWidget* host, int margin)
{
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(host);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    ThemedScrollBars::follow(scroll);
    outer->addWidget(scroll);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* centring = new QVBoxLayout(page);
    centring->setContentsMargins(margin, margin, margin, margin);
    scroll->setWidget(page);
    return centring;
}
