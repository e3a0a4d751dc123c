#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "seed_dashboard_config.h"
#include "stand_in_service.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "utils/dashboard_area_colors.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "widgets/dashboard/section_colour_button.h"
#include "widgets/dashboard/section_label.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>

using Reported = std::optional<std::optional<QString>>;

class SectionLabelTest : public QObject {
    Q_OBJECT
private slots:
    void commitResults_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("kind"); // 0 nothing, 1 back to standard, 2 new label
        QTest::addColumn<QString>("value");
        QTest::newRow("new label") << "  Floor  " << "Operations" << 2 << "Floor";
        QTest::newRow("unchanged") << "Guests" << "Guests" << 0 << "";
        QTest::newRow("cleared with own label") << "   " << "Guests" << 1 << "";
        QTest::newRow("cleared without own label") << "" << "Operations" << 0 << "";
        QTest::newRow("standard typed with own label") << "Operations" << "Guests" << 1 << "";
        QTest::newRow("standard typed without own label") << "Operations" << "Operations" << 0 << "";
    }
    void commitResults()
    {
        QFETCH(QString, typed);
        QFETCH(QString, label);
        QFETCH(int, kind);
        QFETCH(QString, value);
        const Reported result = EditableSectionLabel::commitResult(typed, label, QStringLiteral("Operations"));
        QCOMPARE(int(result ? (*result ? 2 : 1) : 0), kind);
        if (kind == 2)
            QCOMPARE(**result, value);
    }

    // Typing and Enter reports the text; the field starts with the label as it is, all selected.
    void editingInPlace()
    {
        QList<std::optional<QString>> reported;
        EditableSectionLabel label("Guests", "Customers", [&](std::optional<QString> value) { reported.append(value); });
        QVERIFY(testing_kit::showAt(&label, QSize(200, 40)));
        QCOMPARE(label.restText(), QStringLiteral("GUESTS"));
        QTest::mouseClick(label.face(), Qt::LeftButton);
        QVERIFY(label.isEditing());
        QCOMPARE(label.field()->text(), QStringLiteral("Guests"));
        QCOMPARE(label.field()->selectedText(), QStringLiteral("Guests"));
        QCOMPARE(label.field()->placeholderText(), QStringLiteral("Customers"));
        QTest::keyClicks(label.field(), "Regulars");
        QTest::keyClick(label.field(), Qt::Key_Return);
        QVERIFY(!label.isEditing());
        QCOMPARE(reported, (QList<std::optional<QString>> {QStringLiteral("Regulars")}));
    }

    // Escape leaves without a report; the next edit starts from the label again.
    void escapeReportsNothing()
    {
        int reports = 0;
        EditableSectionLabel label("Guests", "Customers", [&](std::optional<QString>) { ++reports; });
        QVERIFY(testing_kit::showAt(&label, QSize(200, 40)));
        label.startEditing();
        QTest::keyClicks(label.field(), "Other");
        QTest::keyClick(label.field(), Qt::Key_Escape);
        QVERIFY(!label.isEditing());
        QCOMPARE(reports, 0);
        QCOMPARE(label.restText(), QStringLiteral("GUESTS"));
        label.startEditing();
        QCOMPARE(label.field()->text(), QStringLiteral("Guests"));
    }

    // Losing the focus commits; a 41st character is refused.
    void focusLossCommitsAndLengthIsCapped()
    {
        QList<std::optional<QString>> reported;
        QWidget host;
        auto* other = new QLineEdit(&host);
        auto* label = new EditableSectionLabel("Guests", "Customers", [&](std::optional<QString> value) { reported.append(value); }, &host);
        label->move(0, 40);
        QVERIFY(testing_kit::showAt(&host, QSize(400, 100)));
        host.activateWindow();
        label->startEditing();
        QTRY_VERIFY(label->field()->hasFocus());
        QTest::keyClicks(label->field(), QString(41, QLatin1Char('x')));
        QCOMPARE(label->field()->text().size(), EditableSectionLabel::kMaxLength);
        other->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!label->isEditing());
        QCOMPARE(reported, (QList<std::optional<QString>> {QString(40, QLatin1Char('x'))}));
    }
};

class SectionColourTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        state_ = seed_dashboard_config::demo();
        state_->config.insert("sectionColors", QJsonObject {{"sales", "#4BA3C7"}});
        seed_dashboard_config::serve(fx_->service, state_);
        config_ = std::make_unique<DashboardConfigViewModel>();
        fx_->run(config_->load());
        QVERIFY(config_->isLoaded());
    }
    void cleanup()
    {
        config_.reset();
        DashboardSectionColors::setOwn({});
        fx_.reset();
    }

    // The standard swatches come first, in the registry's order, then "Others", then the six named ones.
    void swatchesInOrder()
    {
        const QList<SectionSwatch> swatches = sectionSwatches();
        QVERIFY(swatches.size() >= 7);
        QCOMPARE(swatches.first().name, QStringLiteral("The standard colour of Money"));
        QCOMPARE(swatches.at(swatches.size() - 7).name, QStringLiteral("The standard colour of Others"));
        QCOMPARE(swatches.at(swatches.size() - 7).color, QColor("#201C16"));
        QCOMPARE(swatches.last().name, QStringLiteral("Stone grey"));
        QCOMPARE(swatches.last().color, QColor::fromRgba(0xFF8C887F));
    }

    // The own area's standard swatch removes the own colour; another area's standard colour is stored as
    // the own colour; the colour already held sends nothing.
    void savingPaths()
    {
        SectionColorButton button("sales", "Sales", 28, config_.get());
        QVERIFY(testing_kit::showAt(&button, QSize(28, 28)));
        const int patches = patchCount();

        fx_->run(button.save(QColor("#4BA3C7")));
        QCOMPARE(patchCount(), patches);

        fx_->run(button.save(dashboardSectionStandardColor("money")));
        QCOMPARE(config_->sectionColorOverride("sales"), std::optional<QString>("#2E9E5B"));
        QCOMPARE(lastPatch().value("sectionColors").toObject().value("sales").toString(), QStringLiteral("#2E9E5B"));

        fx_->run(button.save(dashboardSectionStandardColor("sales")));
        QVERIFY(!config_->sectionColorOverride("sales"));
        QCOMPARE(patchCount(), patches + 2);
        fx_->run(button.save(std::nullopt));
        QCOMPARE(patchCount(), patches + 2);
    }

    // "Use the standard colour" is offered only with an own colour; a swatch click closes the popup and
    // saves; the current colour is marked.
    void popupOffersTheStandardColourOnlyWithAnOverride()
    {
        QWidget host;
        host.resize(500, 400);
        auto* own = new SectionColorButton("sales", "Sales", 28, config_.get(), &host);
        auto* plain = new SectionColorButton("ops", "Operations", 28, config_.get(), &host);
        plain->move(0, 40);
        QVERIFY(testing_kit::showAt(&host, QSize(500, 400)));
        plain->click();
        QTRY_VERIFY(plain->openGrid());
        QVERIFY(!plain->openGrid()->standardButton());
        plain->click();
        QTRY_VERIFY(!plain->isPopupOpen());

        own->click();
        QTRY_VERIFY(own->openGrid());
        SectionSwatchGrid* grid = own->openGrid();
        QVERIFY(grid->standardButton());
        int selected = 0;
        for (SectionSwatchButton* swatch : grid->swatchButtons())
            selected += swatch->isSelected() && swatch->swatch().name == QLatin1String("Sky blue");
        QCOMPARE(selected, 1);
        static_cast<PressableWidget*>(grid->standardButton())->click();
        QTRY_VERIFY(!own->isPopupOpen());
        QTRY_VERIFY(!config_->sectionColorOverride("sales"));
    }

    // The dot and swatches show the theme-adapted colour; the stored value stays the colour itself.
    void darkThemeAdaptsTheDotOnly()
    {
        ActiveTheme::instance().setDark(true, false);
        SectionColorButton button("sales", "Sales", 28, config_.get());
        QVERIFY(testing_kit::showAt(&button, QSize(28, 28)));
        QCOMPARE(button.dotColor(), AppTheme::accentAdapted(&button, QColor("#4BA3C7")));
        fx_->run(button.save(QColor::fromRgba(0xFF2B4C7E)));
        QCOMPARE(config_->sectionColorOverride("sales"), std::optional<QString>("#2B4C7E"));
        ActiveTheme::instance().setDark(false, false);
    }

private:
    int patchCount() const { return int(fx_->service.requestsTo("PATCH", "/dashboard/config").size()); }
    QJsonObject lastPatch() const { return fx_->service.lastRequest("PATCH", "/dashboard/config")->json().toObject(); }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::shared_ptr<seed_dashboard_config::State> state_;
    std::unique_ptr<DashboardConfigViewModel> config_;
};

QUENBY_TEST(SectionLabelTest)
QUENBY_TEST(SectionColourTest)

#include "section_controls_test.moc"
