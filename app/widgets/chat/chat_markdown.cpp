#include "widgets/chat/chat_markdown.h"

UnifiedMarkdownWidget* chatMarkdownView(const QString& markdown, MarkdownWidgetVariant variant, QSet<QString> suppressedCardUrls)
{
    UnifiedMarkdownOptions options;
    options.variant = variant;
    options.suppressedCardUrls = std::move(suppressedCardUrls);
    return new UnifiedMarkdownWidget(markdown, std::move(options));
}
