#include "chat_rows_support.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "theme/active_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "utils/operator_zone.h"
#include "widgets/chat/copy_message_button.h"
#include "widgets/chat/user_message_bubble.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// The user's bubble: when editing is offered, the time label, the attachment previews and how they open.
class UserBubbleTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editIsOfferedOnlyForStoredUserMessages_data();
    void editIsOfferedOnlyForStoredUserMessages();
    void timeLabelNamesOtherSenders_data();
    void timeLabelNamesOtherSenders();
    void attachmentLookByTypeAndExtension_data();
    void attachmentLookByTypeAndExtension();
    void emptyMessageShowsNothingButAttachmentsAloneShowABubble();
    void oneImageFitsTwoHundredAndSeveralAreThumbnailsOnTheRight();
    void imageWithoutItsLocalFileLoadsFromItsUrl();
    void previewOpensInPanelWhenWideElseOutsideForWebAddressesOnly();

private:
    QTemporaryDir dir_;
};

void UserBubbleTest::init()
{
    ActiveTheme::instance().setDark(false, false);
    OperatorZone::instance().applySession(QStringLiteral("UTC"), true);
}

void UserBubbleTest::cleanup()
{
    UrlLauncher::setHandler({});
    UserBubbleHooks::instance().openInPanel = {};
    resetToastQueue();
}

void UserBubbleTest::editIsOfferedOnlyForStoredUserMessages_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("expected");
    QTest::newRow("stored user message") << R"({"id":"m1","content":"Hi","metadata":{"role":"user"}})" << false << true;
    QTest::newRow("optimistic temp- id") << R"({"id":"temp-user-1","content":"Hi","metadata":{"role":"user"}})" << false << false;
    QTest::newRow("a turn is running") << R"({"id":"m1","content":"Hi","metadata":{"role":"user"}})" << true << false;
    QTest::newRow("blank text") << R"({"id":"m1","content":"  \n","metadata":{"role":"user"}})" << false << false;
    QTest::newRow("role only from direction") << R"({"id":"m1","content":"Hi","direction":"OUTBOUND"})" << false << false;
    QTest::newRow("assistant role") << R"({"id":"m1","content":"Hi","metadata":{"role":"assistant"}})" << false << false;
}

void UserBubbleTest::editIsOfferedOnlyForStoredUserMessages()
{
    QFETCH(QString, json);
    QFETCH(bool, busy);
    QFETCH(bool, expected);
    QCOMPARE(canEditUserMessage(chat_rows_test::message(json.toUtf8().constData()), busy), expected);
}

void UserBubbleTest::timeLabelNamesOtherSenders_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sent by me") << R"({"id":"m","createdAt":"2026-03-05T15:07:00Z","sentBy":"me","senderName":"Ann"})"
                                << "3:07 PM";
    QTest::newRow("another member") << R"({"id":"m","createdAt":"2026-03-05T09:05:00Z","sentBy":"u2","senderName":" Bo "})"
                                    << "Bo · 9:05 AM";
    QTest::newRow("another member with a blank name")
        << R"({"id":"m","createdAt":"2026-03-05T00:30:00Z","sentBy":"u2","senderName":"   "})" << "12:30 AM";
    QTest::newRow("no sender id") << R"({"id":"m","createdAt":"2026-03-05T12:00:00Z","senderName":"Cy"})" << "Cy · 12:00 PM";
}

void UserBubbleTest::timeLabelNamesOtherSenders()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    QCOMPARE(userTimeLabel(chat_rows_test::message(json.toUtf8().constData()), QStringLiteral("me")), expected);
}

void UserBubbleTest::attachmentLookByTypeAndExtension_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("glyph");
    QTest::addColumn<int>("token"); // -1: warm muted text
    QTest::newRow("image") << "IMAGE" << "a.png" << 0xE0F6 << int(OrloColor::fileTypeBlue);
    QTest::newRow("video") << "VIDEO" << "a.mp4" << 0xE1A5 << int(OrloColor::fileTypePurple);
    QTest::newRow("audio") << "AUDIO" << "a.mp3" << 0xE122 << int(OrloColor::fileTypeAmber);
    QTest::newRow("pdf") << "DOCUMENT" << "Plan.PDF" << 0xE0CC << int(OrloColor::fileTypeRed);
    QTest::newRow("docx") << "DOCUMENT" << "a.docx" << 0xE0CC << int(OrloColor::fileTypeBlue);
    QTest::newRow("xls") << "DOCUMENT" << "a.xls" << 0xE326 << int(OrloColor::fileTypeGreen);
    QTest::newRow("pptx") << "DOCUMENT" << "a.pptx" << 0xE4AE << int(OrloColor::fileTypeAmber);
    QTest::newRow("no dot") << "DOCUMENT" << "README" << 0xE0C0 << -1;
}

void UserBubbleTest::attachmentLookByTypeAndExtension()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(int, glyph);
    QFETCH(int, token);
    Attachment attachment;
    attachment.fileName = name;
    attachment.fileType = *fromWire<AttachmentFileType>(type);
    const AttachmentLook look = attachmentLook(attachment);
    QCOMPARE(int(look.glyph.unicode()), glyph);
    QCOMPARE(look.token.has_value(), token >= 0);
    if (token >= 0)
        QCOMPARE(int(*look.token), token);
}

namespace {

QString userBubblePng(const QTemporaryDir& dir, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

Message userBubbleMessage(const QString& content, const QList<Attachment>& attachments)
{
    Message m = chat_rows_test::message(R"({"id":"m1","metadata":{"role":"user"},"createdAt":"2026-03-05T15:07:00Z"})");
    m.content = content;
    if (!attachments.isEmpty())
        m.attachments = attachments;
    return m;
}

Attachment userBubbleFile(const QString& name, AttachmentFileType type, const std::optional<QString>& url,
                          const std::optional<QString>& localPath = std::nullopt)
{
    Attachment a;
    a.id = name;
    a.fileName = name;
    a.fileType = type;
    a.url = url;
    a.localPath = localPath;
    a.size = 2048;
    return a;
}

} // namespace

void UserBubbleTest::emptyMessageShowsNothingButAttachmentsAloneShowABubble()
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* empty = new UserMessageRow(userBubbleMessage(QString(), {}), {});
    column->addWidget(empty);
    QVERIFY(testing_kit::showAt(&host, QSize(500, 200)));
    QCOMPARE(empty->height(), 0);
    QVERIFY(!empty->editable());

    UserMessageRow withFile(userBubbleMessage(QString(), { userBubbleFile("notes.txt", AttachmentFileType::DOCUMENT, "https://files.example/n.txt") }), {});
    QVERIFY(testing_kit::showAt(&withFile, QSize(500, 200)));
    QVERIFY(withFile.editable());
    QCOMPARE(withFile.findChildren<AttachmentPreview*>().size(), 1);
    // Blank text: no copy control, no edit control.
    QVERIFY(withFile.findChildren<CopyMessageButton*>().isEmpty());
    QVERIFY(!withFile.editable()->canEdit());
}

void UserBubbleTest::oneImageFitsTwoHundredAndSeveralAreThumbnailsOnTheRight()
{
    const QString wide = userBubblePng(dir_, QStringLiteral("wide.png"), QSize(400, 300));
    UserMessageRow one(userBubbleMessage(QStringLiteral("Look"), { userBubbleFile("wide.png", AttachmentFileType::IMAGE, std::nullopt, wide) }), {});
    QVERIFY(testing_kit::showAt(&one, QSize(600, 400)));
    auto* preview = one.findChild<AttachmentPreview*>();
    QVERIFY(preview);
    QVERIFY(preview->showsPicture());
    QCOMPARE(preview->size(), QSize(200, 150));

    UserMessageRow three(userBubbleMessage(QStringLiteral("Files"),
                                           { userBubbleFile("wide.png", AttachmentFileType::IMAGE, std::nullopt, wide),
                                             userBubbleFile("plan.pdf", AttachmentFileType::DOCUMENT, "https://f.example/p.pdf"),
                                             userBubbleFile("README", AttachmentFileType::DOCUMENT, std::nullopt) }),
                         {});
    QVERIFY(testing_kit::showAt(&three, QSize(600, 400)));
    const QList<AttachmentPreview*> thumbs = three.findChildren<AttachmentPreview*>();
    QCOMPARE(thumbs.size(), 3);
    for (AttachmentPreview* thumb : thumbs)
        QCOMPARE(thumb->size(), QSize(80, 80));
    QWidget* wrap = three.findChild<QWidget*>(QStringLiteral("attachmentWrap"));
    QCOMPARE(thumbs.last()->geometry().right(), wrap->rect().right());
    // The bubble itself sits on the right of the row.
    QWidget* bubble = three.findChild<QWidget*>(QStringLiteral("userMessageBubble"));
    QCOMPARE(bubble->mapTo(&three, QPoint(bubble->width(), 0)).x(), three.width());
}

void UserBubbleTest::imageWithoutItsLocalFileLoadsFromItsUrl()
{
    const QString gone = dir_.filePath(QStringLiteral("deleted.png"));
    AttachmentPreview fromUrl(userBubbleFile("deleted.png", AttachmentFileType::IMAGE, "https://img.example/x.png", gone), true, {});
    auto* picture = fromUrl.findChild<NetworkPicture*>();
    QVERIFY(picture);
    QCOMPARE(picture->url(), QStringLiteral("https://img.example/x.png"));

    AttachmentPreview nothing(userBubbleFile("deleted.png", AttachmentFileType::IMAGE, std::nullopt, gone), true, {});
    QVERIFY(!nothing.showsPicture());
    QCOMPARE(nothing.size(), QSize(80, 80));
}

void UserBubbleTest::previewOpensInPanelWhenWideElseOutsideForWebAddressesOnly()
{
    QList<QUrl> launched;
    UrlLauncher::setHandler([&launched](const QUrl& url) {
        launched << url;
        return true;
    });
    QStringList panel;
    UserBubbleHooks::instance().openInPanel = [&panel](const Attachment& a, const std::optional<QString>& conversation, QWidget*) {
        panel << a.fileName + QLatin1Char('@') + conversation.value_or(QString());
        return true;
    };
    const Attachment pdf = userBubbleFile("plan.pdf", AttachmentFileType::DOCUMENT, "https://f.example/p.pdf");

    QWidget narrow;
    auto* narrowPreview = new AttachmentPreview(pdf, true, QStringLiteral("c1"), &narrow);
    QVERIFY(testing_kit::showAt(&narrow, QSize(500, 300)));
    testing_kit::pressKey(narrowPreview, Qt::Key_Return);
    QCOMPARE(panel.size(), 0);
    QCOMPARE(launched.size(), 1);
    QCOMPARE(launched[0].host(), QStringLiteral("f.example"));

    QWidget wide;
    auto* widePreview = new AttachmentPreview(pdf, true, QStringLiteral("c1"), &wide);
    QVERIFY(testing_kit::showAt(&wide, QSize(1500, 900)));
    testing_kit::click(widePreview);
    QCOMPARE(panel, QStringList { QStringLiteral("plan.pdf@c1") });

    // A panel that fails to open it: the failure is told, nothing opens outside.
    UserBubbleHooks::instance().openInPanel = [](const Attachment&, const std::optional<QString>&, QWidget*) -> bool {
        throw std::runtime_error("no viewer for this file");
    };
    testing_kit::click(widePreview);
    QCOMPARE(launched.size(), 1);

    // Addresses that are not web pages or mail never leave the application.
    launched.clear();
    UserBubbleHooks::instance().openInPanel = {};
    for (const char* address : { "file:///etc/passwd", "javascript:alert(1)", "smb://host/share/x.pdf" }) {
        AttachmentPreview local(userBubbleFile("x.pdf", AttachmentFileType::DOCUMENT, QString::fromLatin1(address)), true, {});
        testing_kit::click(&local);
    }
    QVERIFY(launched.isEmpty());
    AttachmentPreview none(userBubbleFile("x.pdf", AttachmentFileType::DOCUMENT, std::nullopt), true, {});
    testing_kit::click(&none);
    QVERIFY(launched.isEmpty());
}

QUENBY_TEST(UserBubbleTest)

#include "user_bubble_test.moc"
