#include "widgets/artifact_panel/panel_header.h"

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
