#include "widgets/artifact_panel/panel_header.h"

#include "services/artifact_panel/document_format.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>

QString prettifyPanelFileName(const QString& name)
{
    static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z][A-Za-z0-9]{0,7}$"));
    static const QRegularExpression dashes(QStringLiteral("[-_]+"));
    static const QRegularExpression capital(QStringLiteral("[A-Z]"));
    QString text = name;
    text.remove(extension);
    text.replace(dashes, QStringLiteral(" "));
    text = text.simplified();
    if (text.isEmpty())
        return name;
    if (text.contains(capital))
        return text;
    text[0] = text[0].toUpper();
    return text;
}

QSet<PanelAction> toolbarFor(std::optional<DocumentFormat> format)
{
    using A = PanelAction;
    if (!format)
        return {};
    QSet<PanelAction> offered;
    bool publishes = true;
    switch (*format) {
    case DocumentFormat::markdown:
        offered = { A::viewMode, A::copySource, A::versionHistory, A::save, A::share, A::download, A::openEditor,
                    A::convert, A::renderVideo, A::addToConversation, A::saveAsNew, A::discardChanges };
        break;
    case DocumentFormat::csv:
        offered = { A::copySource, A::versionHistory, A::save, A::download, A::addToConversation, A::saveAsNew,
                    A::discardChanges };
        publishes = false;
        break;
    case DocumentFormat::xlsx:
        offered = { A::versionHistory, A::save, A::download, A::addToConversation, A::saveAsNew, A::exportSheetAsCsv,
                    A::discardChanges };
        publishes = false;
        break;
    case DocumentFormat::image:
    case DocumentFormat::video:
    case DocumentFormat::audio:
        offered = { A::versionHistory, A::save, A::download, A::openEditor, A::addToConversation, A::saveAsNew,
                    A::discardChanges };
        publishes = *format != DocumentFormat::audio;
        break;
    case DocumentFormat::pdf:
    case DocumentFormat::docx:
    case DocumentFormat::pptx:
        offered = { A::versionHistory, A::download };
        break;
    case DocumentFormat::deck:
        offered = { A::versionHistory, A::download, A::openEditor };
        break;
    case DocumentFormat::magazine:
        offered = { A::download, A::openEditor };
        break;
    }
    if (publishes)
        offered.insert(A::publish);
    offered.insert(A::openConversation);
    return offered;
}

ArtifactPanelHeader::ArtifactPanelHeader(ArtifactViewModeController* mode, QWidget* parent)
    : QWidget(parent)
    , mode_(mode)
{
    setObjectName(QStringLiteral("ArtifactPanelHeader"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(10, 0, 4, 0);
    row_->setSpacing(0);
    setFixedHeight(0);
}

void ArtifactPanelHeader::rebuild(ArtifactPanelController*) { }
QWidget* ArtifactPanelHeader::control(PanelAction action) const { return controls_.value(int(action)); }
QString ArtifactPanelHeader::titleText() const { return {}; }
void ArtifactPanelHeader::paintEvent(QPaintEvent*) { }
