#include "widgets/home_v2/expansion_body.h"

ExpansionBody::ExpansionBody(QList<WidgetDetailBlock>, QColor, QWidget* parent) : QWidget(parent) {}
void ExpansionBody::paintEvent(QPaintEvent*) {}
