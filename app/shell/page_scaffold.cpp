#include "shell/page_scaffold.h"

#include <QVBoxLayout>

PageScaffold::PageScaffold(QWidget* child, PageChrome chrome, QWidget* parent)
    : QWidget(parent)
    , chrome_(std::move(chrome))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

PageScaffold::~PageScaffold()
{
    if (handle_)
        PageChromeRegistry::pop(handle_);
}

void PageScaffold::setChrome(const PageChrome& chrome)
{
    if (chrome == chrome_)
        return;
    chrome_ = chrome;
    if (handle_)
        PageChromeRegistry::replace(handle_, chrome_);
}

void PageScaffold::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!handle_)
        handle_ = PageChromeRegistry::push(chrome_);
}
