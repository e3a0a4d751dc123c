#include "test_registry.h"

#include "toolkit/method_codec.h"
#include "toolkit/standard_message_codec.h"

#include <QDateTime>
#include <QTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(MethodResult)

namespace {

// QVariant's == treats 3 and 3.0 alike; the codec must keep the types apart, so compare strictly.
bool codecTestSameValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!codecTestSameValue(left[i], right[i]))
                return false;
        }
        return true;
    }
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        if (left.keys() != right.keys())
            return false;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            if (!codecTestSameValue(it.value(), right.value(it.key())))
                return false;
        }
        return true;
    }
    if (a.typeId() == QMetaType::Double) // bit-exact: keeps -0.0 apart from 0.0
        return std::signbit(a.toDouble()) == std::signbit(b.toDouble())
            && (a.toDouble() == b.toDouble() || (std::isnan(a.toDouble()) && std::isnan(b.toDouble())));
    return a == b;
}

QVariant codecTestNested()
{
    QVariantMap inner;
    inner.insert(QStringLiteral("ids"), QVariantList {1, qlonglong(1) << 40, 2.0});
    inner.insert(QStringLiteral("blob"), QByteArray("\0\x01\xff", 3));
    inner.insert(QStringLiteral("none"), QVariant());
    QVariantMap outer;
    outer.insert(QStringLiteral("inner"), inner);
    outer.insert(QStringLiteral("ünï 🙂"), QVariantList {QVariantList {}, QVariantMap {}, QStringLiteral("x")});
    outer.insert(QStringLiteral("ok"), true);
    return outer;
}

QVariant codecTestNestedLists(int depth)
{
    QVariant value = 1;
    for (int i = 0; i < depth; ++i)
        value = QVariantList {value};
    return value;
}

} // namespace

class StandardMessageCodecTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsValueAndType_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("null") << QVariant();
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("int zero") << QVariant(0);
        QTest::newRow("int minimum") << QVariant(std::numeric_limits<int>::min());
        QTest::newRow("int maximum") << QVariant(std::numeric_limits<int>::max());
        QTest::newRow("64-bit int beyond 32 bits") << QVariant(qlonglong(1) << 53);
        QTest::newRow("64-bit int minimum") << QVariant(std::numeric_limits<qlonglong>::min());
        QTest::newRow("64-bit int maximum") << QVariant(std::numeric_limits<qlonglong>::max());
        QTest::newRow("small 64-bit int stays 64-bit") << QVariant(qlonglong(5));
        QTest::newRow("double that looks whole") << QVariant(3.0);
        QTest::newRow("negative zero") << QVariant(-0.0);
        QTest::newRow("tiny double") << QVariant(1e-7);
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity());
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("empty string") << QVariant(QString(""));
        QTest::newRow("unicode string") << QVariant(QStringLiteral("héllo 世界 🙂"));
        QTest::newRow("string starting with a byte-order mark") << QVariant(QStringLiteral("\uFEFFabc"));
        QTest::newRow("bytes with zeros") << QVariant(QByteArray("\0a\0\0b\0", 6));
        QTest::newRow("empty bytes") << QVariant(QByteArray());
        QTest::newRow("empty list") << QVariant(QVariantList {});
        QTest::newRow("empty map") << QVariant(QVariantMap {});
        QTest::newRow("nested maps and lists") << codecTestNested();
        QTest::newRow("nesting at the depth limit") << codecTestNestedLists(StandardMessageCodec::kMaxDepth);
    }

    void roundTripKeepsValueAndType()
    {
        QFETCH(QVariant, value);
        QString error;
        const auto bytes = StandardMessageCodec::encode(value, &error);
        QVERIFY2(bytes, qPrintable(error));
        const auto decoded = StandardMessageCodec::decode(*bytes, &error);
        QVERIFY2(decoded, qPrintable(error));
        QVERIFY2(codecTestSameValue(*decoded, value),
                 qPrintable(QStringLiteral("decoded %1").arg(QDebug::toString(*decoded))));
    }

    void otherTypesDecodeAsTheirChannelType_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("nullptr is null") << QVariant::fromValue(nullptr) << QVariant();
        QTest::newRow("small unsigned is int") << QVariant(7u) << QVariant(7);
        QTest::newRow("unsigned above int32 is int64") << QVariant(4000000000u) << QVariant(qlonglong(4000000000LL));
        QTest::newRow("float is double") << QVariant(0.5f) << QVariant(0.5);
        QTest::newRow("string list is a list")
            << QVariant(QStringList {QStringLiteral("a"), QStringLiteral("b")})
            << QVariant(QVariantList {QStringLiteral("a"), QStringLiteral("b")});
        QTest::newRow("hash is a map") << QVariant(QVariantHash {{QStringLiteral("k"), 1}})
                                       << QVariant(QVariantMap {{QStringLiteral("k"), 1}});
    }

    void otherTypesDecodeAsTheirChannelType()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const auto decoded = StandardMessageCodec::decode(StandardMessageCodec::encode(value).value());
        QVERIFY(decoded);
        QVERIFY(codecTestSameValue(*decoded, expected));
    }

    // Pins the documented byte layout.
    void encodesTheDocumentedBytes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("null") << QVariant() << QByteArray("00");
        QTest::newRow("int32 little-endian") << QVariant(0x01020304) << QByteArray("0304030201");
        QTest::newRow("int64 little-endian") << QVariant(qlonglong(-2)) << QByteArray("04feffffffffffffff");
        QTest::newRow("double") << QVariant(1.0) << QByteArray("05000000000000f03f");
        QTest::newRow("string as UTF-8") << QVariant(QStringLiteral("é")) << QByteArray("0602c3a9");
        QTest::newRow("size of 200 takes two varint bytes")
            << QVariant(QByteArray(200, 'x')) << QByteArray("07c801") + QByteArray("78").repeated(200);
        QTest::newRow("map keys sorted") << QVariant(QVariantHash {{QStringLiteral("b"), false}, {QStringLiteral("a"), true}})
                                         << QByteArray("0902016101016202");
    }

    void encodesTheDocumentedBytes()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, hex);
        QCOMPARE(StandardMessageCodec::encode(value).value().toHex(), hex);
    }

    void refusesWhatItCannotCarry_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("date-time") << QVariant(QDateTime::currentDateTimeUtc());
        QTest::newRow("date-time inside a map") << QVariant(QVariantMap {{QStringLiteral("at"), QDateTime()}});
        QTest::newRow("unsigned beyond int64") << QVariant(std::numeric_limits<qulonglong>::max());
        QTest::newRow("nesting past the depth limit") << codecTestNestedLists(StandardMessageCodec::kMaxDepth + 1);
    }

    void refusesWhatItCannotCarry()
    {
        QFETCH(QVariant, value);
        QString error;
        QVERIFY(!StandardMessageCodec::encode(value, &error));
        QVERIFY(!error.isEmpty());
    }

    void malformedBytesAreAnError_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("empty message") << QByteArray("");
        QTest::newRow("unknown tag") << QByteArray("0a");
        QTest::newRow("truncated int32") << QByteArray("03010203");
        QTest::newRow("truncated int64") << QByteArray("0401020304050607");
        QTest::newRow("truncated double") << QByteArray("05000000");
        QTest::newRow("string size past the end") << QByteArray("060561");
        QTest::newRow("bytes size near 2^63") << QByteArray("07ffffffffffffffff7f");
        QTest::newRow("size varint of 11 bytes") << QByteArray("078080808080808080808000");
        QTest::newRow("size cut inside its varint") << QByteArray("0780");
        QTest::newRow("list count beyond the bytes left") << QByteArray("08ffffffff0f00");
        QTest::newRow("list missing its last item") << QByteArray("080200");
        QTest::newRow("map count beyond the bytes left") << QByteArray("0905016100");
        QTest::newRow("map value missing") << QByteArray("09010161");
        QTest::newRow("duplicate map key") << QByteArray("0902016100016100");
        QTest::newRow("invalid UTF-8 string") << QByteArray("0602c328");
        QTest::newRow("invalid UTF-8 map key") << QByteArray("090101ff00");
        QTest::newRow("trailing bytes") << QByteArray("0000");
        QTest::newRow("nesting past the depth limit") << QByteArray("0801").repeated(200) + "00";
    }

    void malformedBytesAreAnError()
    {
        QFETCH(QByteArray, hex);
        QString error;
        QVERIFY(!StandardMessageCodec::decode(QByteArray::fromHex(hex), &error));
        QVERIFY(!error.isEmpty());
    }

    void everyTruncationAndByteChangeIsHandled()
    {
        const QByteArray whole = StandardMessageCodec::encode(codecTestNested()).value();
        for (qsizetype length = 0; length < whole.size(); ++length)
            QVERIFY2(!StandardMessageCodec::decode(whole.left(length)), qPrintable(QString::number(length)));
        // A changed byte may still decode to some value; it must never crash or hang.
        for (qsizetype at = 0; at < whole.size(); ++at) {
            for (const char replacement : {'\x00', '\x7f', '\x80', '\xff', '\x08', '\x09'}) {
                QByteArray changed = whole;
                changed[at] = replacement;
                (void)StandardMessageCodec::decode(changed);
            }
        }
    }
};

QUENBY_TEST(StandardMessageCodecTest)

class MethodCodecTest : public QObject {
    Q_OBJECT
private slots:
    void envelopesRoundTrip_data()
    {
        QTest::addColumn<MethodResult>("result");
        QTest::newRow("success with a value") << MethodResult::success(codecTestNested());
        QTest::newRow("success without a value") << MethodResult::success();
        QTest::newRow("error with details")
            << MethodResult::failure(QStringLiteral("denied"), QStringLiteral("Not allowed"),
                                     QVariantMap {{QStringLiteral("retry"), false}});
        QTest::newRow("error without a message") << MethodResult::failure(QStringLiteral("x"), QString());
        QTest::newRow("not implemented") << MethodResult::notImplemented();
    }

    void envelopesRoundTrip()
    {
        QFETCH(MethodResult, result);
        const MethodResult back = MethodCodec::decodeEnvelope(MethodCodec::encodeEnvelope(result));
        QCOMPARE(back.kind, result.kind);
        QVERIFY(codecTestSameValue(back.value, result.value));
        QCOMPARE(back.error.code, result.error.code);
        QCOMPARE(back.error.message, result.error.message);
        QVERIFY(codecTestSameValue(back.error.details, result.error.details));
    }

    void malformedEnvelopesReadAsCodecErrors_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("garbage bytes") << QByteArray("\xff\x01", 2);
        QTest::newRow("a plain string") << StandardMessageCodec::encode(QStringLiteral("ok")).value();
        QTest::newRow("unknown status") << StandardMessageCodec::encode(QVariantList {7, 1}).value();
        QTest::newRow("success with extra items") << StandardMessageCodec::encode(QVariantList {0, 1, 2}).value();
        QTest::newRow("error with a number as code")
            << StandardMessageCodec::encode(QVariantList {1, 5, QStringLiteral("m"), QVariant()}).value();
    }

    void malformedEnvelopesReadAsCodecErrors()
    {
        QFETCH(QByteArray, message);
        const MethodResult result = MethodCodec::decodeEnvelope(message);
        QVERIFY(result.isError());
        QCOMPARE(result.error.code, QString(MethodCodec::kCodecErrorCode));
    }

    void unencodableResultIsSentAsCodecError()
    {
        const MethodResult result = MethodCodec::decodeEnvelope(
            MethodCodec::encodeEnvelope(MethodResult::success(QVariant(QDateTime::currentDateTimeUtc()))));
        QVERIFY(result.isError());
        QCOMPARE(result.error.code, QString(MethodCodec::kCodecErrorCode));
    }

    void methodCallsRoundTripAndMalformedOnesFail()
    {
        const MethodCall call {QStringLiteral("window.resize"), QVariantMap {{QStringLiteral("width"), 640}}};
        const auto decoded = MethodCodec::decodeMethodCall(MethodCodec::encodeMethodCall(call).value());
        QVERIFY(decoded);
        QCOMPARE(decoded->method, call.method);
        QVERIFY(codecTestSameValue(decoded->arguments, call.arguments));

        QString error;
        QVERIFY(!MethodCodec::decodeMethodCall(StandardMessageCodec::encode(QVariantList {1, 2}).value(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!MethodCodec::decodeMethodCall(QByteArray("\x08", 1)));
    }
};

QUENBY_TEST(MethodCodecTest)

#include "message_codec_test.moc"
