#include "widgets/dashboard/widget_catalog_drawer.h"

#include "config/service_locator.h"
#include "services/dashboard/dashboard_config_service.h"
#include "services/dashboard/widget_orchestrator.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/overlay_host.h"
#include "utils/dashboard_area_colors.h"
#include "utils/home_widget_ordering.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "widgets/dashboard/section_colour_button.h"
#include "widgets/dashboard/section_label.h"
#include "widgets/dashboard/widget_catalog_drawer_parts.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString& catalogSystemKey()
{
    static const QString key = QString::fromLatin1(dashboard_areas::kSystemKey);
    return key;
}

std::optional<QString> catalogAreaOf(const CatalogEntry& entry)
{
    if (!entry.areaKey || entry.areaKey->isEmpty())
        return std::nullopt;
    return entry.areaKey;
}

// What the shared ordering rules read of the view model.
class CatalogConfigView : public DashboardConfigView {
public:
    explicit CatalogConfigView(DashboardConfigViewModel& model) : model_(model) { }
    bool isLoaded() const override { return model_.isLoaded(); }
    QList<VisibleShape> visibleCustomizations() const override
    {
        QList<VisibleShape> shapes;
        for (const WidgetCustomization& card : model_.visibleCustomizations())
            shapes.append({ card.shapeId, card.order });
        return shapes;
    }
    QStringList sectionOrder() const override { return model_.sectionOrder(); }
    bool isSticky(const QString& shapeId) const override { return model_.isSticky(shapeId); }
    QCoro::Task<bool> reorderVisible(QStringList shapeIds) override { return model_.reorderVisible(std::move(shapeIds)); }

private:
    DashboardConfigViewModel& model_;
};

TextStyle catalogRowTitleStyle(const QWidget*)
{
    return AppTheme::plainText(13, 400);
}

TextStyle catalogSmallStyle(const QWidget*)
{
    return AppTheme::plainText(11, 400);
}

QColor catalogFaded(QColor color, qreal factor)
{
    color.setAlphaF(color.alphaF() * factor);
    return color;
}

// One band's block: the section's colour at 6 % over the secondary background, corners of 16.
class CatalogBandBlock : public QWidget {
public:
    CatalogBandBlock(QString key, QWidget* parent = nullptr) : QWidget(parent), key_(std::move(key)) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
        QColor tint = dashboardSectionColor(key_);
        tint.setAlphaF(0.06);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }

private:
    QString key_;
};

// A switched-off row: a tap anywhere switches the widget on.
class CatalogOffRow : public PressableWidget {
public:
    CatalogOffRow(std::function<void()> onTap, QWidget* parent = nullptr) : PressableWidget(parent), onTap_(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        paintPressWash(painter, 8);
        PressableWidget::paintEvent(event);
    }

private:
    std::function<void()> onTap_;
};

// The side drawer's panel: heading, close button and the body.
class CatalogSidePanel : public QWidget {
public:
    CatalogSidePanel(QWidget* body, std::function<void()> onClose, QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* heading = new QWidget;
        auto* row = new QHBoxLayout(heading);
        row->setContentsMargins(20, 18, 12, 10);
        row->addWidget(new ThemedLabel(QStringLiteral("Customize dashboard"), AppTheme::headingMediumOf, AppTheme::txtPrimary), 1);
        ElegantIconButtonParams close;
        close.icon = char16_t(0xE1B2);
        close.tooltip = QStringLiteral("Close");
        close.size = 18;
        close.filled = false;
        close.compact = true;
        close.onPressed = std::move(onClose);
        row->addWidget(new ElegantIconButton(close));
        column->addWidget(heading);
        auto* scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->viewport()->setAutoFillBackground(false);
        scroller->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        scroller->setWidget(body);
        column->addWidget(scroller, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

} // namespace

QList<CatalogEntry> usableCatalogEntries(const QList<CatalogEntry>& catalog, const QSet<QString>& providerModules)
{
    QList<CatalogEntry> usable;
    for (const CatalogEntry& entry : catalog) {
        if (entry.moduleId && providerModules.contains(*entry.moduleId))
            usable.append(entry);
    }
    return usable;
}

QList<CatalogBand> catalogBands(const QList<CatalogEntry>& catalog, const DashboardConfigViewModel& config)
{
    QList<CatalogEntry> on;
    QSet<QString> visible;
    for (const WidgetCustomization& card : config.visibleCustomizations()) {
        visible.insert(card.shapeId);
        const auto entry = std::find_if(catalog.begin(), catalog.end(),
                                        [&](const CatalogEntry& e) { return e.shapeId == card.shapeId; });
        if (entry != catalog.end())
            on.append(*entry);
    }
    QList<CatalogEntry> combined = on;
    for (const CatalogEntry& entry : catalog) {
        if (!visible.contains(entry.shapeId))
            combined.append(entry);
    }
    CatalogConfigView view(const_cast<DashboardConfigViewModel&>(config));
    const QStringList order = dashboardSectionOrder(view);
    QList<CatalogBand> bands;
    for (const DashboardSection<CatalogEntry>& section :
         groupItemsByArea<CatalogEntry>(combined, catalogAreaOf, order)) {
        CatalogBand band;
        band.key = section.areaKey.value_or(catalogSystemKey());
        for (const CatalogEntry& entry : section.items)
            (visible.contains(entry.shapeId) ? band.on : band.off).append(entry);
        std::stable_sort(band.off.begin(), band.off.end(), [](const CatalogEntry& a, const CatalogEntry& b) {
            if (a.group != b.group)
                return int(a.group) < int(b.group);
            return a.title < b.title;
        });
        band.standardLabel = standardSectionLabel(section.areaKey);
        for (const CatalogEntry& entry : band.on + band.off) {
            if (entry.areaLabel && !entry.areaLabel->isEmpty()) {
                band.standardLabel = *entry.areaLabel;
                break;
            }
        }
        const std::optional<QString> own = config.sectionLabelOverride(band.key);
        band.label = own && !own->isEmpty() ? *own : band.standardLabel;
        bands.append(std::move(band));
    }
    return bands;
}

std::optional<QStringList> movedSectionOrder(const QStringList& savedOrder, const QStringList& bandKeys, int from, int to)
{
    if (to > from)
        --to;
    if (from == to || from < 0 || from >= bandKeys.size() || to < 0 || to >= bandKeys.size())
        return std::nullopt;
    QStringList moved = bandKeys;
    moved.move(from, to);
    QStringList full = savedOrder;
    for (const QString& key : bandKeys) {
        if (!full.contains(key))
            full.append(key);
    }
    return spliceBandOrder(full, QSet<QString>(bandKeys.begin(), bandKeys.end()), moved);
}

QCoro::Task<> showWidgetCatalogDrawer(QWidget* context, std::function<void()> onChanged)
{
    if (!context)
        co_return;
    auto drawer = std::make_shared<QPointer<WidgetCatalogDrawer>>();
    if (ResponsiveUtils::isWindowExpanded(context)) {
        auto* body = new WidgetCatalogDrawer(context, CatalogPresentation::SideDrawer, std::move(onChanged));
        *drawer = body;
        auto stage = std::make_shared<QPointer<CatalogSideStage>>();
        auto* panel = new CatalogSidePanel(body, [stage] {
            if (*stage)
                (*stage)->close();
        });
        *stage = new CatalogSideStage(panel);
        (*stage)->setAccessibleName(QStringLiteral("Customize dashboard"));
        const DialogOptions dialog;
        const QColor barrier(0, 0, 0, 64);
        co_await OverlayHost::of(context)->showDialog(*stage, dialog, 0, barrier);
    } else {
        ElegantDraggableSheetOptions options;
        options.subtitle = QStringLiteral("Switch widgets on or off. Drag a handle to reorder. Tap a section name to "
                                          "rename it, or its dot to change its colour.");
        options.initialSize = 0.75;
        options.minSize = 0.4;
        QPointer<QWidget> opener = context;
        // Built as locals: temporaries inside a co_await expression are not safe with this compiler.
        ElegantSheetBodyBuilder builder = [drawer, opener, onChanged](QScrollArea* scroller) -> QWidget* {
            auto* body = new WidgetCatalogDrawer(opener, CatalogPresentation::BottomSheet, onChanged);
            *drawer = body;
            scroller->setWidget(body);
            scroller->setWidgetResizable(true);
            return scroller;
        };
        const QString title = QStringLiteral("Customize dashboard");
        co_await showElegantDraggableSheet(std::move(builder), context, title, options);
    }
    if (*drawer)
        (*drawer)->markClosed();
}

WidgetCatalogDrawer::WidgetCatalogDrawer(QWidget* opener, CatalogPresentation presentation,
                                         std::function<void()> onChanged, DashboardConfigViewModel* config,
                                         HttpClient* http, QWidget* parent)
    : QWidget(parent)
    , opener_(opener)
    , presentation_(presentation)
    , onChanged_(std::move(onChanged))
    , configObject_(config ? config : sectionConfigModel(opener))
    , config_(static_cast<DashboardConfigViewModel*>(configObject_.data()))
    , service_(std::make_unique<DashboardConfigService>(http))
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    if (config_)
        connect(config_, &ChangeNotifier::changed, this, [this] {
            // Several changes in one turn redraw once.
            if (rebuildQueued_)
                return;
            rebuildQueued_ = true;
            QMetaObject::invokeMethod(this, [this] {
                rebuildQueued_ = false;
                rebuild();
            }, Qt::QueuedConnection);
        });
    rebuild();
    load();
}

WidgetCatalogDrawer::~WidgetCatalogDrawer() = default;

DashboardConfigViewModel* WidgetCatalogDrawer::config() const
{
    return configObject_ ? config_ : nullptr;
}

QCoro::Task<> WidgetCatalogDrawer::load()
{
    QPointer<WidgetCatalogDrawer> self = this;
    loading_ = true;
    error_.reset();
    try {
        const QList<CatalogEntry> catalog = co_await service_->getWidgetCatalog();
        if (!self)
            co_return;
        auto* orchestrator = qobject_cast<WidgetOrchestrator*>(ServiceLocator::instance().widgetOrchestrator());
        if (!orchestrator)
            throw std::runtime_error("WidgetOrchestrator not initialized. Call AppModules.initialize() first.");
        entries_ = usableCatalogEntries(catalog, orchestrator->registeredProviderModuleIds());
        if (QPointer<DashboardConfigViewModel> model = config())
            co_await model->load();
        if (!self)
            co_return;
    } catch (const std::exception& failure) {
        if (!self)
            co_return;
        qCWarning(lcDashboard).noquote() << "[WidgetCatalog] load failed:" << failure.what();
        error_ = QString::fromUtf8(failure.what());
    }
    loading_ = false;
    rebuild();
}

QList<CatalogBand> WidgetCatalogDrawer::bands() const
{
    if (!entries_ || !config())
        return {};
    return catalogBands(*entries_, *config());
}

QString WidgetCatalogDrawer::stateName() const
{
    if (loading_)
        return QStringLiteral("loading");
    if (error_ || !config())
        return QStringLiteral("error");
    if (!entries_ || entries_->isEmpty())
        return QStringLiteral("empty");
    return QStringLiteral("bands");
}

void WidgetCatalogDrawer::rebuild()
{
    if (body_)
        delete body_.data();
    auto* body = new QWidget;
    body_ = body;
    layout_->addWidget(body);
    const QString state = stateName();
    auto* column = new QVBoxLayout(body);
    const auto message = [&](const QString& text) {
        auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::plainText(16, 400); }, AppTheme::txtSecondary);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        column->addStretch(1);
        column->addWidget(label);
        column->addStretch(1);
    };
    if (state == QLatin1String("loading")) {
        auto* spinner = new CircularLoader;
        spinner->setFixedSize(22, 22);
        column->addStretch(1);
        column->addWidget(spinner, 0, Qt::AlignCenter);
        column->addStretch(1);
        return;
    }
    if (state == QLatin1String("error")) {
        message(QStringLiteral("Couldn't load the catalog right now."));
        return;
    }
    if (state == QLatin1String("empty")) {
        message(QStringLiteral("Nothing to set up — there's no widget available for this account yet."));
        return;
    }
    const int side = presentation_ == CatalogPresentation::BottomSheet ? 12 : 16;
    column->setContentsMargins(side, 4, side, 24);
    column->setSpacing(0);
    auto* bandsColumn = new CatalogReorderColumn(12, std::function<QColor(const QWidget*)>(AppTheme::bgCard));
    const QList<CatalogBand> shown = bands();
    QPointer<WidgetCatalogDrawer> self = this;
    for (int i = 0; i < shown.size(); ++i) {
        QWidget* band = buildBand(shown[i], i, int(shown.size()));
        bandsColumn->addRow(band, band->findChild<CatalogDragHandle*>(QStringLiteral("move-section-") + shown[i].key));
    }
    connect(bandsColumn, &CatalogReorderColumn::reordered, this, [self](int from, int to) {
        if (self)
            self->reorderSections(from, to);
    });
    column->addWidget(bandsColumn);
    column->addStretch(1);
}

QWidget* WidgetCatalogDrawer::buildBand(const CatalogBand& band, int, int)
{
    const bool sheet = presentation_ == CatalogPresentation::BottomSheet;
    const int holdMs = sheet ? 220 : 0;
    QPointer<WidgetCatalogDrawer> self = this;
    auto* block = new CatalogBandBlock(band.key);
    block->setObjectName(QStringLiteral("band-") + band.key);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(8, 8, 12, 10);
    column->setSpacing(0);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(4);
    auto* move = new CatalogDragHandle(18, [](const QWidget* w) { return catalogFaded(AppTheme::txtSecondary(w), 0.7); },
                                       QStringLiteral("Move ") + band.label, QStringLiteral("Drag to move this section"), holdMs);
    move->setObjectName(QStringLiteral("move-section-") + band.key);
    heading->addWidget(move);
    const QString key = band.key;
    heading->addWidget(new EditableSectionLabel(band.label, band.standardLabel, [self, key](std::optional<QString> label) {
        if (self)
            self->renameSection(key, label);
    }));
    heading->addStretch(1);
    heading->addWidget(new SectionColorButton(band.key, band.label, sheet ? 40 : 28, config()));
    column->addLayout(heading);

    if (!band.on.isEmpty()) {
        auto* rows = new CatalogReorderColumn(0, std::nullopt);
        rows->setObjectName(QStringLiteral("on-rows-") + band.key);
        for (const CatalogEntry& entry : band.on) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("on-") + entry.shapeId);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 2, 0, 2);
            line->setSpacing(6);
            auto* grip = new CatalogDragHandle(16, [](const QWidget* w) { return catalogFaded(AppTheme::txtTertiary(w), 0.7); },
                                               QStringLiteral("Move ") + entry.title, QString(), holdMs);
            line->addWidget(grip);
            auto* title = new ThemedLabel(entry.title, catalogRowTitleStyle, AppTheme::txtPrimary);
            title->setWordWrap(true);
            line->addWidget(title, 1);
            const QString shapeId = entry.shapeId;
            line->addWidget(new CatalogPinToggle(config() && config()->isSticky(shapeId), [self, shapeId] {
                if (self)
                    self->togglePin(shapeId);
            }));
            ElegantSwitchParams toggle;
            toggle.value = true;
            toggle.onChanged = [self, shapeId](bool value) {
                if (self)
                    self->toggle(shapeId, value);
            };
            auto* onSwitch = new ElegantSwitch(toggle);
            onSwitch->setAccessibleName(entry.title);
            line->addWidget(onSwitch);
            rows->addRow(row, grip);
        }
        connect(rows, &CatalogReorderColumn::reordered, this, [self, key](int from, int to) {
            if (self)
                self->reorderWithinBand(key, from, to);
        });
        column->addWidget(rows);
    }

    for (const CatalogEntry& entry : band.off) {
        const QString shapeId = entry.shapeId;
        auto* row = new CatalogOffRow([self, shapeId] {
            if (self)
                self->toggle(shapeId, true);
        });
        row->setObjectName(QStringLiteral("off-") + shapeId);
        row->setAccessibleName(QStringLiteral("Switch on ") + entry.title);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(30, 4, 0, 4);
        line->setSpacing(6);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new ThemedLabel(entry.title, catalogRowTitleStyle, AppTheme::txtPrimary);
        title->setWordWrap(true);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(title);
        if (!entry.hasDataNow) {
            auto* later = new ThemedLabel(QStringLiteral("shows up when there's something"), catalogSmallStyle,
                                          [](const QWidget* w) { return catalogFaded(AppTheme::txtTertiary(w), 0.7); });
            later->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(later);
        }
        if (!entry.matches.isEmpty()) {
            auto* matches = new ThemedLabel(entry.matches.join(QStringLiteral(" · ")), catalogSmallStyle,
                                            [](const QWidget* w) { return catalogFaded(AppTheme::txtSecondary(w), 0.7); });
            matches->setWordWrap(true);
            matches->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(matches);
        }
        line->addLayout(texts, 1);
        ElegantSwitchParams toggle;
        toggle.value = false;
        toggle.onChanged = [self, shapeId](bool value) {
            if (self)
                self->toggle(shapeId, value);
        };
        auto* offSwitch = new ElegantSwitch(toggle);
        offSwitch->setAccessibleName(entry.title);
        line->addWidget(offSwitch);
        column->addWidget(row);
    }
    return block;
}

void WidgetCatalogDrawer::afterChange(bool saved, const QString& fallback, bool useModelError)
{
    if (!open_)
        return;
    if (saved) {
        if (onChanged_)
            onChanged_();
        return;
    }
    QString message = fallback;
    if (useModelError && config() && config()->error() && !config()->error()->isEmpty())
        message = *config()->error();
    if (opener_ && opener_->isVisible())
        showError(opener_, message);
}

QCoro::Task<> WidgetCatalogDrawer::toggle(QString shapeId, bool on)
{
    QPointer<WidgetCatalogDrawer> self = this;
    QPointer<DashboardConfigViewModel> config = this->config();
    if (!config)
        co_return;
    bool saved = false;
    if (on)
        saved = co_await config->add(shapeId);
    else
        saved = co_await config->hide(shapeId);
    if (self)
        afterChange(saved, QStringLiteral("Couldn't update dashboard"), true);
}

QCoro::Task<> WidgetCatalogDrawer::togglePin(QString shapeId)
{
    QPointer<WidgetCatalogDrawer> self = this;
    QPointer<DashboardConfigViewModel> config = this->config();
    if (!config)
        co_return;
    const bool saved = co_await config->setSticky(shapeId, !config->isSticky(shapeId));
    if (self)
        afterChange(saved, QStringLiteral("Couldn't pin widget"), true);
}

QCoro::Task<> WidgetCatalogDrawer::reorderWithinBand(QString bandKey, int oldIndex, int newIndex)
{
    QPointer<WidgetCatalogDrawer> self = this;
    QPointer<DashboardConfigViewModel> config = this->config();
    if (!config)
        co_return;
    if (newIndex > oldIndex)
        --newIndex;
    QStringList ids;
    for (const CatalogBand& band : bands()) {
        if (band.key != bandKey)
            continue;
        for (const CatalogEntry& entry : band.on)
            ids.append(entry.shapeId);
    }
    if (oldIndex < 0 || oldIndex >= ids.size() || newIndex < 0 || newIndex >= ids.size() || oldIndex == newIndex)
        co_return;
    ids.move(oldIndex, newIndex);
    CatalogConfigView view(*config);
    const bool saved = co_await reorderWithinSection(view, ids);
    if (self)
        afterChange(saved, QStringLiteral("Couldn't reorder widgets"), true);
}

QCoro::Task<> WidgetCatalogDrawer::reorderSections(int oldIndex, int newIndex)
{
    QPointer<WidgetCatalogDrawer> self = this;
    QPointer<DashboardConfigViewModel> config = this->config();
    if (!config)
        co_return;
    QStringList keys;
    for (const CatalogBand& band : bands())
        keys.append(band.key);
    CatalogConfigView view(*config);
    const std::optional<QStringList> order = movedSectionOrder(dashboardSectionOrder(view), keys, oldIndex, newIndex);
    if (!order)
        co_return;
    const bool saved = co_await config->reorderSections(*order);
    if (self)
        afterChange(saved, QStringLiteral("I couldn't move that section. Please try again."), false);
}

QCoro::Task<> WidgetCatalogDrawer::renameSection(QString bandKey, std::optional<QString> label)
{
    QPointer<WidgetCatalogDrawer> self = this;
    QPointer<DashboardConfigViewModel> config = this->config();
    if (!config)
        co_return;
    if (label && label->trimmed().isEmpty())
        label.reset();
    const bool saved = co_await config->renameSection(bandKey, label);
    if (self)
        afterChange(saved, QStringLiteral("I couldn't rename that section. Please try again."), false);
}
