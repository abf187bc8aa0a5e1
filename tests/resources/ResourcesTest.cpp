#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QRawFont>
#include <QResource>
#include <QTranslator>
#include <QVector>
#include <QtTest>

namespace {

const char kEnglishCatalogue[] = ":/trans/scoutline_en.qm";
const char kChineseCatalogue[] = ":/trans/scoutline_zh.qm";
const char kLoadingAnimation[] = ":/icon/Resources/loading.gif";

// One entry of the Chinese catalogue; chinese is null where the entry has no translation.
struct Entry {
    const char* context;
    const char* source;
    const char* chinese;
};

const Entry kChineseEntries[] = {
    {"ScoutlineClass", "Scoutline", "Scoutline"},
    {"ScoutlineClass", "Devices", "设备列表"},
    {"ScoutlineClass", "Protocol", "协议"},
    {"ScoutlineClass", "Onvif", nullptr},
    {"ScoutlineClass", "Search", "搜索"},
    {"ScoutlineClass", "Upgrade", "升级"},
    {"ScoutlineClass", "Start", "确认"},
    {"ScoutlineClass", "0", nullptr},
    {"ScoutlineClass", "Success:", "成功："},
    {"ScoutlineClass", "Fail:", "失败："},
    {"ScoutlineClass", "Import Profile", "导入配置文件"},
    {"ScoutlineClass", "Language", "语言"},
    {"ScoutlineClass", "...", nullptr},
    {"ScoutlineClass", "backup", "备份"},
    {"ScoutlineClass", "v1.0.15", "v1.0.15"},
    {"ScoutlineClass", "(Product Version)", "(生产版本)"},
    {"Scoutline", "Upgrate Device", "升级设备"},
    {"Scoutline", "Import Device", "导入配置文件"},
    {"Scoutline", "Please select one device ", nullptr},
    {"Scoutline", "information", "提示"},
    {"Scoutline", "Update success ", "升级成功"},
    {"Scoutline", "Update success but reboot failed ", "升级成功但重启失败，请手动重启"},
    {"Scoutline", "Update failed !!!", "升级失败！！！"},
    {"Scoutline", "error", "错误"},
    {"Scoutline", "open file error", "打开文件失败"},
    {"Scoutline", "save Fireware", "备份固件"},
    {"Scoutline", "Fireware Files (*.bin)", "固件(*.bin)"},
    {"Scoutline", "Failed to connect to camera", "连接摄像机失败"},
    {"Scoutline", "address error", "地址错误"},
    {"Scoutline", "ip port error", "ip端口错误"},
    {"Scoutline", "you need pick one", "需要选择一个设备"},
    {"DeviceInfo", "DeviceInfo", "设备信息"},
    {"DeviceInfo", "Assign", "配置方式"},
    {"DeviceInfo", "Manual", "手动"},
    {"DeviceInfo", "DHCP", nullptr},
    {"DeviceInfo", "IP Address", "IP地址"},
    {"DeviceInfo", "Subnet Mask", "子网掩码"},
    {"DeviceInfo", "Gateway", "默认网关"},
    {"DeviceInfo", "Preferred DNS", "首选DNS"},
    {"DeviceInfo", "Physical Address", "物理地址"},
    {"DeviceInfo", "Device Name", "设备名称"},
    {"DeviceInfo", "Serial Number", "序列号"},
    {"DeviceInfo", "Device Firmware", "软件版本"},
    {"DeviceInfo", "Account", "账号"},
    {"DeviceInfo", "Password", "密码"},
    {"DeviceInfo", "Setting", "设置"},
    {"DeviceInfo", "Reset", "重置"},
    {"DeviceInfo", "MAC Generation", "MAC生成"},
    {"DeviceInfo", "Factory Set", "出厂设置"},
    {"DeviceInfo", "Generate Profile", "生成配置文件"},
    {"DeviceInfo", "Close Page", "关闭页面"},
    {"DeviceInfo", "Error: IP address is not correct", "错误：IP地址格式不正确"},
    {"DeviceInfo", "Error: Default gateway is not correct", "错误：默认网关格式不正确"},
    {"DeviceInfo", "Setting success, please re-search", "设置成功，请重新搜索"},
    {"DeviceInfo", "Setting failed", "设置失败"},
    {"DeviceInfo", "Factory Reset success", "恢复出厂设置成功"},
    {"DeviceInfo", "Factory Reset failed", "恢复出厂设置失败"},
    {"DeviceInfo", "save parameter", "保存参数"},
    {"DeviceInfo", "Parameter Files (*.txt)", "参数文件"},
    {"DeviceInfo", "Save", "提示"},
    {"DeviceInfo", "Save succes", "保存成功"},
    {"DeviceInfo", "Error", "错误"},
    {"DeviceInfo", "Save error", "保存错误"},
    {"DeviceModel", "IP", nullptr},
    {"DeviceModel", "Type", "类型"},
    {"DeviceModel", "Setting", "设置"},
    {"BaseAPI", "Choose File", "选择升级文件"},
    {"BaseAPI", "Open Config", nullptr},
    // The password dialog and the reasons it shows.
    {"PasswordDialog", "Password", "密码"},
    {"PasswordDialog", "The camera refused the last password.", "摄像机拒绝了上一次的密码。"},
    {"PasswordDialog", "Remember it in the keyring", "在密钥环中记住密码"},
    {"PasswordDialog", "Password of the camera account \"%1\":", "摄像机账号“%1”的密码："},
    {"PasswordDialog", "Password of the ONVIF account \"%1\":", "ONVIF 账号“%1”的密码："},
    {"PasswordDialog", "OK", "确定"},
    {"PasswordDialog", "Cancel", "取消"},
    {"Settings", "the environment variable %1", "环境变量 %1"},
    {"Settings", "the keyring", "密钥环"},
    {"Settings", "%1 It was not used (taken from %2).", "%1该密码未被使用（取自%2）。"},
    {"Settings", "No keyring is available.", "没有可用的密钥环。"},
    {"Settings", "The device password is too long: at most %1 characters are allowed.",
     "设备密码过长：最多允许 %1 个字符。"},
    {"Settings", "The ONVIF password is too long: at most %1 characters are allowed.",
     "ONVIF 密码过长：最多允许 %1 个字符。"},
    {"DesktopKeyring", "No keyring is available.", "没有可用的密钥环。"},
};

// Loads one catalogue and installs it for the lifetime of the object.
class InstalledCatalogue {
public:
    explicit InstalledCatalogue(const QString& path) : m_loaded(m_translator.load(path)) {
        if (m_loaded) QCoreApplication::installTranslator(&m_translator);
    }
    ~InstalledCatalogue() { QCoreApplication::removeTranslator(&m_translator); }
    bool loaded() const { return m_loaded; }
    const QTranslator& translator() const { return m_translator; }

private:
    QTranslator m_translator;
    bool m_loaded;
};

// The tags of a compiled catalogue's blocks: after the 16-byte magic number, each block is a tag
// byte and a 32-bit big-endian length followed by that many bytes. Empty when the layout is broken.
QVector<quint8> blockTags(const QByteArray& qm) {
    constexpr int kMagicBytes = 16;
    QVector<quint8> tags;
    QDataStream stream(qm);
    if (stream.skipRawData(kMagicBytes) != kMagicBytes) return {};
    while (!stream.atEnd()) {
        quint8 tag = 0;
        quint32 length = 0;
        stream >> tag >> length;
        if (stream.status() != QDataStream::Ok || stream.skipRawData(int(length)) != int(length)) return {};
        tags << tag;
    }
    return tags;
}

QString translated(const char* context, const char* source) { return QCoreApplication::translate(context, source); }

// Every fully opaque pixel of the image has the given colour.
bool opaquePixelsAre(const QImage& image, const QColor& ink) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255 && c.rgb() != ink.rgb()) return false;
        }
    return true;
}

// Teal: every visible pixel is a shade of one blue-green hue.
bool visiblePixelsAreTeal(const QImage& frame) {
    bool any = false;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            if (c.alpha() == 0) continue;
            if (c.hslHue() < 165 || c.hslHue() > 185) return false;
            any = true;
        }
    return any;
}

}  // namespace

class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void bundleHoldsExactlyItsFiles();
    void storedUncompressed_data();
    void storedUncompressed();
    void images_data();
    void images();
    void loadingAnimation();
    void cataloguesLoad_data();
    void cataloguesLoad();
    void chineseCatalogue_data();
    void chineseCatalogue();
    void englishCatalogueTranslatesNothing_data();
    void englishCatalogueTranslatesNothing();
    void chineseTextsHaveGlyphs();
};

void ResourcesTest::bundleHoldsExactlyItsFiles() {
    QStringList images = QDir(":/icon/Resources").entryList(QDir::Files);
    images.sort();
    const QStringList expected{"CLOSE.png",         "camera.png",     "en.png",     "loading.gif",
                               "m_logo.png",        "mainwin.png",    "min.png",    "setting.png",
                               "setting_hover.png", "settingwin.png", "upload.png", "zh.png"};
    QCOMPARE(images, expected);
    QCOMPARE(QDir(":/trans").entryList(QDir::Files), QStringList({"scoutline_en.qm", "scoutline_zh.qm"}));
}

void ResourcesTest::storedUncompressed_data() {
    QTest::addColumn<QString>("path");
    for (const QString& name : QDir(":/icon/Resources").entryList(QDir::Files))
        QTest::newRow(qPrintable(name)) << ":/icon/Resources/" + name;
    QTest::newRow("en catalogue") << kEnglishCatalogue;
    QTest::newRow("zh catalogue") << kChineseCatalogue;
}

void ResourcesTest::storedUncompressed() {
    QFETCH(QString, path);
    const QResource resource(path);
    QVERIFY(resource.isValid());
    QVERIFY(resource.size() > 0);
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
}

void ResourcesTest::images_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparentCorner");
    QTest::addColumn<QColor>("ink");  // invalid: several colours

    const QColor many;
    QTest::newRow("loading") << "loading.gif" << QByteArray("gif") << QSize(21, 19) << true << many;
    QTest::newRow("gear") << "setting.png" << QByteArray("png") << QSize(20, 20) << true << QColor(Qt::black);
    QTest::newRow("gear hover") << "setting_hover.png" << QByteArray("png") << QSize(20, 20) << true
                                << QColor(33, 150, 243);
    QTest::newRow("minimise") << "min.png" << QByteArray("png") << QSize(20, 10) << true << QColor(Qt::white);
    QTest::newRow("close") << "CLOSE.png" << QByteArray("png") << QSize(20, 10) << true << QColor(Qt::white);
    QTest::newRow("logo") << "m_logo.png" << QByteArray("png") << QSize(75, 46) << true << QColor(Qt::white);
    QTest::newRow("en flag") << "en.png" << QByteArray("png") << QSize(64, 64) << true << many;
    QTest::newRow("zh flag") << "zh.png" << QByteArray("png") << QSize(64, 64) << true << many;
    QTest::newRow("camera") << "camera.png" << QByteArray("png") << QSize(32, 32) << true << many;
    QTest::newRow("upload") << "upload.png" << QByteArray("png") << QSize(60, 32) << true << many;
    QTest::newRow("main texture") << "mainwin.png" << QByteArray("png") << QSize(491, 417) << false << many;
    QTest::newRow("dialog texture") << "settingwin.png" << QByteArray("png") << QSize(350, 510) << false << many;
}

void ResourcesTest::images() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(bool, transparentCorner);
    QFETCH(QColor, ink);

    QImageReader reader(":/icon/Resources/" + name);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), size);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(image.pixelColor(0, 0).alpha(), transparentCorner ? 0 : 255);
    if (ink.isValid()) QVERIFY(opaquePixelsAre(image, ink));
}

void ResourcesTest::loadingAnimation() {
    QImageReader reader(kLoadingAnimation);
    QVERIFY(reader.supportsAnimation());
    QCOMPARE(reader.imageCount(), 6);
    QImage previous;
    for (int i = 0; i < 6; ++i) {
        const QImage frame = reader.read();
        QVERIFY2(!frame.isNull(), qPrintable(QString("frame %1: %2").arg(i).arg(reader.errorString())));
        QCOMPARE(reader.nextImageDelay(), 70);
        QCOMPARE(frame.pixelColor(0, 0).alpha(), 0);
        QVERIFY2(visiblePixelsAreTeal(frame), qPrintable(QString("frame %1").arg(i)));
        QVERIFY2(frame != previous, qPrintable(QString("frame %1 repeats the one before").arg(i)));
        previous = frame;
    }
    QVERIFY(!reader.canRead());

    QMovie movie(kLoadingAnimation);
    QVERIFY(movie.isValid());
    QCOMPARE(movie.frameCount(), 6);
    QCOMPARE(movie.loopCount(), -1);  // for ever
}

void ResourcesTest::cataloguesLoad_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("pluralRule");
    QTest::newRow("en") << QString(kEnglishCatalogue) << true;
    QTest::newRow("zh") << QString(kChineseCatalogue) << false;
}

// Neither catalogue names its language; only the English one carries a plural rule.
void ResourcesTest::cataloguesLoad() {
    QFETCH(QString, path);
    QFETCH(bool, pluralRule);
    constexpr quint8 kLanguageTag = 0xa7;
    constexpr quint8 kPluralRuleTag = 0x88;
    QTranslator translator;
    QVERIFY(translator.load(path));
    QVERIFY(!translator.isEmpty());
    QCOMPARE(translator.language(), QString());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QVector<quint8> tags = blockTags(file.readAll());
    QVERIFY(!tags.isEmpty());
    QVERIFY(!tags.contains(kLanguageTag));
    QCOMPARE(tags.contains(kPluralRuleTag), pluralRule);
}

void ResourcesTest::chineseCatalogue_data() {
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("expected");
    for (const Entry& e : kChineseEntries)
        QTest::addRow("%s/%s", e.context, e.source)
            << QByteArray(e.context) << QByteArray(e.source)
            << (e.chinese ? QString::fromUtf8(e.chinese) : QString::fromUtf8(e.source));
    // Lookups match context and source exactly.
    QTest::newRow("no trailing space") << QByteArray("Scoutline") << QByteArray("Update success") << "Update success";
    QTest::newRow("context without the entry") << QByteArray("ScoutlineClass") << QByteArray("Setting") << "Setting";
    QTest::newRow("context case") << QByteArray("scoutlineclass") << QByteArray("Search") << "Search";
    QTest::newRow("source case") << QByteArray("ScoutlineClass") << QByteArray("search") << "search";
}

void ResourcesTest::chineseCatalogue() {
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(QString, expected);
    const InstalledCatalogue zh(kChineseCatalogue);
    QVERIFY(zh.loaded());
    QCOMPARE(translated(context.constData(), source.constData()), expected);
}

void ResourcesTest::englishCatalogueTranslatesNothing_data() {
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    for (const Entry& e : kChineseEntries)
        QTest::addRow("%s/%s", e.context, e.source) << QByteArray(e.context) << QByteArray(e.source);
}

void ResourcesTest::englishCatalogueTranslatesNothing() {
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    const InstalledCatalogue en(kEnglishCatalogue);
    QVERIFY(en.loaded());
    QVERIFY(en.translator().translate(context.constData(), source.constData()).isNull());
    QCOMPARE(translated(context.constData(), source.constData()), QString::fromUtf8(source));
}

// The forms ask for "Calibri"; for Chinese text the font matching falls back to a CJK face.
void ResourcesTest::chineseTextsHaveGlyphs() {
    const QRawFont font = QRawFont::fromFont(QFont("Calibri", 11), QFontDatabase::SimplifiedChinese);
    QVERIFY2(font.isValid(), "no installed font for Simplified Chinese");
    for (const Entry& e : kChineseEntries) {
        if (!e.chinese) continue;
        for (const uint c : QString::fromUtf8(e.chinese).toUcs4())
            QVERIFY2(font.supportsCharacter(c), qPrintable(QString("%1 has no glyph for U+%2 of \"%3\"")
                                                               .arg(font.familyName())
                                                               .arg(c, 4, 16, QChar('0'))
                                                               .arg(QString::fromUtf8(e.chinese))));
    }
    qInfo("Chinese texts are drawn with %s", qPrintable(font.familyName()));
}

QTEST_MAIN(ResourcesTest)
#include "ResourcesTest.moc"
