#include "widgets/chat/chat_markdown.h"

#include "theme/app_theme.h"
#include "widgets/chat/content_message_parse.h"
#include "widgets/text/keyboard_link_label.h"

#include <QTextBlock>
#include <QTextDocument>

bool chatMarkdownHasLink(const QString& markdown)
{
    QTextDocument document;
    document.setMarkdown(markdown);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor())
                return true;
        }
    }
    return false;
}

QLabel* chatMarkdownLabel(const QString& markdown, const QFont& font, const QColor& color)
{
    auto* label = new KeyboardLinkLabel;
    label->setTextFormat(Qt::MarkdownText);
    label->setText(markdown);
    label->setWordWrap(true);
    label->setOpenExternalLinks(false);
    Qt::TextInteractionFlags interaction = Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse;
    if (chatMarkdownHasLink(markdown))
        interaction |= Qt::LinksAccessibleByKeyboard;
    label->setTextInteractionFlags(interaction);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::Link, AppTheme::color(nullptr, OrloColor::accentDeep));
    label->setPalette(p);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) { content_card::launch(link); });
    return label;
}
