#include "root_view.h"

#include <QLabel>
#include <QVBoxLayout>

RootView::RootView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("RootView");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("quenby"), this), 0, Qt::AlignCenter);
}
