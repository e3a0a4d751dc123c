#include "widgets/chat/viz_markdown.h"

#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/exception_text.h"
#include "widgets/chat/content_message_parse.h"

#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QCoro::Task<> vizMarkdownPush(QPointer<QWidget> context, QString route)
{
    try {
        Router* router = context ? Router::of(context) : nullptr;
        if (!router)
            throw std::runtime_error("no router");
        QCoro::Task<QVariant> pushed = router->push(route);
        co_await std::move(pushed);
    } catch (...) {
        qCDebug(lcChat).noquote() << QStringLiteral("[MarkdownLink] in-app push failed for ") + route
                + QStringLiteral(": ") + exceptionText(std::current_exception());
    }
}

} // namespace

VizNavigate vizLinkHandler(QWidget* context)
{
    QPointer<QWidget> guard(context);
    return [guard](const QString& route) {
        if (route.startsWith(QLatin1Char('/'))) {
            vizMarkdownPush(guard, route);
            return;
        }
        content_card::launch(route);
    };
}

QWidget* buildVizMarkdown(const QString& markdown, const VizPlainMarkdown& plain, const VizNavigate& navigate)
{
    if (!hasVizBlocks(markdown))
        return plain(markdown);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("vizMarkdown"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const VizMarkdownSegment& segment : vizMarkdownSegments(markdown)) {
        if (segment.block) {
            layout->addWidget(new VizBlockView(*segment.block, navigate, column));
        } else if (!segment.markdown.trimmed().isEmpty()) {
            layout->addWidget(plain(segment.markdown));
        }
    }
    return column;
}
