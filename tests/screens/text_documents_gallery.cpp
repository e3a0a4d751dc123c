#include "event_helpers.h"
#include "shots_theme.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/markdown_buffer.h"
#include "state/outline_collapsed.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/artifact_formats/text/code_native_view.h"
#include "widgets/artifact_formats/text/document_outline_rail.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class TextDocumentsGalleryGround : public QWidget {
public:
    explicit TextDocumentsGalleryGround(QWidget* child)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bgSecondary(this));
    }
};

QByteArray textDocumentsGalleryManuscript()
{
    QByteArray text = "# The Harbour Kitchen\n\n";
    const char* chapters[] = {"Chapter 1: Opening Night (0:00)", "Chapter 2: The Supplier", "Chapter 3: Winter Menu"};
    for (const char* chapter : chapters) {
        text += QByteArray("## ") + chapter + "\n\n";
        for (int p = 0; p < 3; ++p)
            text += "The dining room filled slowly, then all at once. Plates went out warm and came back clean, and the "
                    "line cooks found the rhythm they had been chasing all week through rehearsals and tastings.\n\n";
        text += "### Notes\n\nKeep the bread course.\n\n";
    }
    return text;
}

} // namespace

// Shots of the paper sheet with its contents rail and of the code view in both themes (only when
// QUENBY_SHOTS_DIR is set).
class TextDocumentsGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QUENBY_SHOTS_THEME(theme);
        outlineCollapsed().setValue(false);
        {
            auto buffer = MarkdownBuffer::fromBytes(textDocumentsGalleryManuscript());
            buffer->markManuscript(true);
            auto* rail = new DocumentOutlineRail(buffer, false);
            TextDocumentsGalleryGround page(rail);
            QVERIFY(testing_kit::showAt(&page, QSize(1100, 760)));
            rail->navigateTo(1);
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("text_sheet_rail_") + theme);
        }
        {
            auto buffer = MarkdownBuffer::fromBytes(textDocumentsGalleryManuscript());
            auto* rail = new DocumentOutlineRail(buffer, true);
            TextDocumentsGalleryGround page(rail);
            QVERIFY(testing_kit::showAt(&page, QSize(1100, 760)));
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("text_editor_rail_") + theme);
        }
        {
            auto buffer = MarkdownBuffer::fromBytes(
                R"({"menu":"Spring","price":24.5,"open":true,"courses":[{"name":"Asparagus","vegetarian":true},{"name":"Lamb","supplier":null}]})",
                true, QStringLiteral("json"));
            TextDocumentsGalleryGround page(new CodeNativeView(buffer));
            QVERIFY(testing_kit::showAt(&page, QSize(900, 560)));
            testing_kit::saveShot(&page, QStringLiteral("text_code_json_") + theme);
        }
        {
            auto buffer = MarkdownBuffer::fromBytes("# Kitchen settings\n---\nname: Harbour Kitchen\nseats: 48\nopen: yes\n"
                                                    "suppliers:\n  - name: 'Green Farm'\n    days: [mon, thu]\n  - name: Dockside Fish # weekly\n"
                                                    "notes: |\n  Keep the walk-in below 4 degrees.\n",
                                                    false, QStringLiteral("yaml"));
            TextDocumentsGalleryGround page(new CodeNativeView(buffer));
            QVERIFY(testing_kit::showAt(&page, QSize(900, 560)));
            testing_kit::saveShot(&page, QStringLiteral("text_code_yaml_") + theme);
        }
    }
};

QUENBY_TEST(TextDocumentsGalleryTest)
#include "text_documents_gallery.moc"
