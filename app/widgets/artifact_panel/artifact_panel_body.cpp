#include "widgets/artifact_panel/artifact_panel_body.h"

#include "services/artifact_panel/markdown_buffer.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/artifact_panel/panel_chrome.h"
#include "widgets/artifact_panel/view_mode.h"
#include "widgets/markdown/unified_markdown_widget.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

class PanelWarningGlyph : public QWidget {
public:
    explicit PanelWarningGlyph(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(PanelGlyphs::kWarning), 24, AppTheme::warningClr(this));
    }
};

QWidget* panelBodyDefaultPreview(const QString& markdown, QWidget* parent)
{
    UnifiedMarkdownOptions options;
    options.padding = QMargins(20, 16, 20, 16);
    options.outline = true;
    auto* view = new UnifiedMarkdownWidget(markdown, options, parent);
    view->setObjectName(QStringLiteral("PanelMarkdownPreview"));
    return view;
}

} // namespace

PanelLoadingPlaceholder::PanelLoadingPlaceholder(const QString& label, QWidget* parent)
    : QWidget(parent)
    , text_(QStringLiteral("Loading ") + label + QChar(0x2026))
{
    setObjectName(QStringLiteral("PanelLoadingPlaceholder"));
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    CircularLoaderParams params;
    params.size = 18;
    params.strokeWidth = 1.5;
    params.color = AppTheme::txtSecondary(this);
    auto* spinner = new CircularLoader(params, this);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    auto* caption = new ThemedLabel(text_, [](const QWidget*) { return AppTheme::bodySmall(); },
                                   [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

PanelErrorPlaceholder::PanelErrorPlaceholder(const QString& message, QWidget* parent)
    : QWidget(parent)
    , message_(message)
{
    setObjectName(QStringLiteral("PanelErrorPlaceholder"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 0);
    column->addStretch(1);
    column->addWidget(new PanelWarningGlyph(this), 0, Qt::AlignHCenter);
    column->addSpacing(10);
    auto* label = new ThemedLabel(message_, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                  [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addStretch(1);
}

PanelMarkdownBody::PreviewFactory& PanelMarkdownBody::previewFactory()
{
    static PreviewFactory factory = panelBodyDefaultPreview;
    return factory;
}

PanelMarkdownBody::PanelMarkdownBody(std::shared_ptr<MarkdownBuffer> buffer, ArtifactViewModeController* mode,
                                     QWidget* parent)
    : QWidget(parent)
    , buffer_(std::move(buffer))
    , mode_(mode)
    , column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("PanelMarkdownBody"));
    column_->setContentsMargins(0, 0, 0, 0);
    if (mode)
        connect(mode, &ChangeNotifier::changed, this, &PanelMarkdownBody::rebuild);
    rebuild();
}

void PanelMarkdownBody::rebuild()
{
    const bool editing = mode_ && mode_->mode() == ArtifactViewMode::edit;
    if (editor_) {
        editor_->deleteLater();
        editor_ = nullptr;
    }
    if (preview_) {
        preview_->deleteLater();
        preview_ = nullptr;
    }
    if (editing) {
        editor_ = new QPlainTextEdit(this);
        editor_->setObjectName(QStringLiteral("PanelMarkdownEditor"));
        editor_->setFrameShape(QFrame::NoFrame);
        editor_->setFont(AppTheme::bodyMedium().withSize(15).font());
        editor_->setPlainText(buffer_->text());
        editor_->document()->setDocumentMargin(20);
        editor_->setPlaceholderText(QStringLiteral("Start writing…"));
        std::weak_ptr<MarkdownBuffer> weak = buffer_;
        QPlainTextEdit* editor = editor_;
        connect(editor_, &QPlainTextEdit::textChanged, this, [weak, editor] {
            if (auto live = weak.lock())
                live->setText(editor->toPlainText());
        });
        column_->addWidget(editor_);
    } else {
        preview_ = previewFactory() ? previewFactory()(buffer_->text(), this) : nullptr;
        if (preview_)
            column_->addWidget(preview_);
    }
}
