#include "widgets/home_v2/mobile_deck_card.h"

BoxDecoration mobileDeckCardDecoration(const QWidget*) { return {}; }
MobileDeckContentCard::MobileDeckContentCard(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {}
QRect MobileDeckContentCard::cardRect() const { return rect(); }
QSize MobileDeckContentCard::sizeHint() const { return {}; }
void MobileDeckContentCard::paintEvent(QPaintEvent*) {}
void MobileDeckContentCard::resizeEvent(QResizeEvent*) {}
bool MobileDeckContentCard::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
void MobileDeckContentCard::layOut() {}
void MobileDeckContentCard::updateFades() {}
