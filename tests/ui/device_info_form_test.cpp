// The settings dialog's form as the dialog builds it: widgets, cells, limits, styles and texts.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>
#include <memory>

#include "ui/DeviceInfo.h"

namespace {

const QString kButtonStyle = "background-color: rgb(100, 100, 100);\ncolor: rgb(255, 255, 255);";
const QString kFieldStyle = "background-color: rgb(100, 100, 100);\nborder: 1px solid rgb(100, 100, 100);\n";
const QString kAlertStyle =
    "color: #a94442;\nborder: 1px solid #ebccd1;\nbackground-color: rgb(242, 222, 222);\npadding-left:20px;";
const QString kInfoStyle = "color: #31708f;\nborder: 1px solid #bce8f1;\nbackground-color:#d9edf7;\npadding-left:20px;";

// The widget's own text: a label's or button's text, a combo box's items joined by '|'.
QString shownText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items.join('|');
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    return QString();
}

QStringList childNames(const QObject* parent) {
    QStringList names;
    for (const QObject* child : parent->children()) {
        if (child->isWidgetType() || qobject_cast<const QLayout*>(child)) names << child->objectName();
    }
    return names;
}

}  // namespace

class DeviceInfoFormTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void widgets_data();
    void widgets();
    void dialogProperties_data();
    void dialogProperties();
    void creationOrder();
    void focusOrder();
    void limitsCutLongerTexts();
    void givenObjectNameStays();
    void slotOrder();
    void valueSlots();

private:
    // A dialog built while the catalogue of language ("en" or "zh") is installed.
    std::unique_ptr<DeviceInfo> build(const QString& language);

    std::unique_ptr<QTranslator> m_translator;
};

std::unique_ptr<DeviceInfo> DeviceInfoFormTest::build(const QString& language) {
    m_translator.reset(new QTranslator);
    if (!m_translator->load(QStringLiteral(":/trans/scoutline_%1.qm").arg(language))) return nullptr;
    QCoreApplication::installTranslator(m_translator.get());
    return std::make_unique<DeviceInfo>(DeviceRecord());
}

void DeviceInfoFormTest::cleanup() { m_translator.reset(); }

void DeviceInfoFormTest::widgets_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("row");  // grid cell; -1: placed by geometry on the dialog
    QTest::addColumn<int>("column");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("maxLength");  // line edits only
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");

    const QRect none;
    const int dflt = 32767;
    auto caption = [&](const char* name, int row, const char* english, const QString& chinese) {
        QTest::newRow(name) << name << "QLabel" << row << 0 << none << 0 << "" << english << chinese;
    };
    auto edit = [&](const char* name, int row, int maxLength) {
        QTest::newRow(name) << name << "QLineEdit" << row << 1 << none << maxLength << kFieldStyle << ""
                            << "";
    };
    auto button = [&](const char* name, QRect geometry, const char* english, const QString& chinese) {
        QTest::newRow(name) << name << "QPushButton" << -1 << -1 << geometry << 0 << kButtonStyle << english << chinese;
    };
    caption("label", 0, "Assign", "配置方式");
    QTest::newRow("AssignCombo") << "AssignCombo"
                                 << "QComboBox" << 0 << 1 << none << 0 << ""
                                 << "Manual|DHCP"
                                 << "手动|DHCP";
    caption("label_2", 1, "IP Address", "IP地址");
    edit("IPAddress", 1, dflt);
    caption("label_3", 2, "Subnet Mask", "子网掩码");
    edit("SubnetMask", 2, dflt);
    caption("label_4", 3, "Gateway", "默认网关");
    edit("Gateway", 3, dflt);
    caption("label_5", 4, "Preferred DNS", "首选DNS");
    edit("DNS", 4, dflt);
    caption("label_6", 5, "Physical Address", "物理地址");
    edit("PhysicalAddress", 5, dflt);
    caption("label_7", 6, "Device Name", "设备名称");
    edit("DeviceName", 6, 30);
    caption("label_9", 7, "Serial Number", "序列号");
    edit("SerialNumber", 7, 16);
    caption("label_8", 8, "Device Firmware", "软件版本");
    QTest::newRow("DeviceFirmware") << "DeviceFirmware"
                                    << "QLabel" << 8 << 1 << none << 0 << ""
                                    << ""
                                    << "";
    caption("account_label", 9, "Account", "账号");
    edit("account", 9, 8);
    caption("label_11", 10, "Password", "密码");
    edit("password", 10, 8);
    button("Setting", QRect(36, 420, 131, 31), "Setting", "设置");
    button("Reset", QRect(193, 420, 130, 30), "Reset", "重置");
    button("parameter_export", QRect(350, 420, 130, 30), "Generate Profile", "生成配置文件");
    button("MAC_Reset", QRect(36, 460, 131, 30), "MAC Generation", "MAC生成");
    button("Factory_Reset", QRect(193, 460, 130, 30), "Factory Set", "出厂设置");
    button("Close", QRect(350, 460, 130, 30), "Close Page", "关闭页面");
    QTest::newRow("network_alert") << "network_alert"
                                   << "QLabel" << -1 << -1 << QRect(3, 20, 351, 51) << 0 << kAlertStyle << ""
                                   << "";
    QTest::newRow("network_info") << "network_info"
                                  << "QLabel" << -1 << -1 << QRect(3, 20, 521, 51) << 0 << kInfoStyle << ""
                                  << "";
}

void DeviceInfoFormTest::widgets() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QRect, geometry);
    QFETCH(int, maxLength);
    QFETCH(QString, style);
    QFETCH(QString, english);
    QFETCH(QString, chinese);

    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh")}) {
        auto dialog = build(language);
        QVERIFY(dialog);
        auto* widget = dialog->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->metaObject()->className(), qPrintable(className));
        QCOMPARE(shownText(widget), language == "en" ? english : chinese);
        QCOMPARE(widget->styleSheet(), style);
        QCOMPARE(widget->font().family(), QString("Calibri"));
        QCOMPARE(widget->font().pointSize(), 11);

        auto* grid = dialog->findChild<QGridLayout*>("gridLayout");
        QVERIFY(grid);
        if (row < 0) {
            QCOMPARE(widget->parentWidget(), dialog.get());
            QCOMPARE(widget->geometry(), geometry);
        } else {
            QCOMPARE(widget->parentWidget()->objectName(), QString("layoutWidget"));
            int r = -1, c = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(widget), &r, &c, &rowSpan, &columnSpan);
            QCOMPARE(QPoint(r, c), QPoint(row, column));
            QCOMPARE(QPoint(rowSpan, columnSpan), QPoint(1, 1));
            QCOMPARE(grid->itemAt(grid->indexOf(widget))->alignment(), Qt::Alignment());
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && column == 0)
            QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            QCOMPARE(edit->maxLength(), maxLength);
            QCOMPARE(edit->echoMode(), name == "password" ? QLineEdit::Password : QLineEdit::Normal);
            QVERIFY(!edit->isReadOnly());
            QVERIFY(edit->inputMask().isEmpty());
            QVERIFY(!edit->validator());
        }
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget))
            QCOMPARE(widget->minimumSize(), QSize(0, 30));
        if (auto* combo = qobject_cast<QComboBox*>(widget)) QCOMPARE(combo->currentIndex(), 0);
        // The dialog hides both message lines once the form is built.
        if (name.startsWith("network_")) QVERIFY(widget->isHidden());
    }
}

void DeviceInfoFormTest::dialogProperties_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("en") << "en"
                        << "DeviceInfo";
    QTest::newRow("zh") << "zh"
                        << "设备信息";
}

void DeviceInfoFormTest::dialogProperties() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    auto dialog = build(language);
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QString("DeviceInfo"));
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->size(), QSize(526, 500));
    QCOMPARE(dialog->maximumSize(), QSize(540, 500));
    QCOMPARE(dialog->minimumSize(), QSize(0, 0));
    QCOMPARE(dialog->styleSheet(), QString("background-color: rgb(61, 61, 61);\ncolor: rgb(255, 255, 255);\n\n\n"));
    QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!dialog->parentWidget());

    auto* layoutWidget = dialog->findChild<QWidget*>("layoutWidget");
    QVERIFY(layoutWidget);
    QCOMPARE(layoutWidget->geometry(), QRect(13, 20, 501, 388));
    QCOMPARE(layoutWidget->font().family(), QString("Calibri"));
    QVERIFY(layoutWidget->styleSheet().isEmpty());
    auto* grid = dialog->findChild<QGridLayout*>("gridLayout");
    QCOMPARE(grid->parentWidget(), layoutWidget);
    QCOMPARE(grid->horizontalSpacing(), 30);
    QCOMPARE(grid->verticalSpacing(), 6);
    QCOMPARE(grid->contentsMargins(), QMargins(20, 0, 20, 0));
}

// Creation order is also the stacking order: a later sibling lies above an earlier one.
void DeviceInfoFormTest::creationOrder() {
    auto dialog = build("en");
    QVERIFY(dialog);
    const QStringList dialogChildren = {"Setting",       "layoutWidget",     "Reset",
                                        "network_alert", "network_info",     "MAC_Reset",
                                        "Factory_Reset", "parameter_export", "Close"};
    QCOMPARE(childNames(dialog.get()), dialogChildren);
    const QStringList gridChildren = {
        "gridLayout",   "label_8",       "PhysicalAddress", "label_6",        "label_2",    "AssignCombo",
        "label_3",      "IPAddress",     "label",           "label_5",        "Gateway",    "DNS",
        "label_4",      "SubnetMask",    "label_7",         "DeviceFirmware", "DeviceName", "label_9",
        "SerialNumber", "account_label", "account",         "label_11",       "password"};
    QCOMPARE(childNames(dialog->findChild<QWidget*>("layoutWidget")), gridChildren);
}

void DeviceInfoFormTest::focusOrder() {
    auto dialog = build("en");
    QVERIFY(dialog);
    const QStringList expected = {"Setting",    "PhysicalAddress", "AssignCombo",      "IPAddress", "Gateway",  "DNS",
                                  "SubnetMask", "DeviceName",      "SerialNumber",     "account",   "password", "Reset",
                                  "MAC_Reset",  "Factory_Reset",   "parameter_export", "Close"};
    QStringList chain;
    QWidget* widget = dialog->findChild<QWidget*>("Setting");
    while (widget && chain.size() < 40) {
        if (widget->focusPolicy() & Qt::TabFocus) chain << widget->objectName();
        widget = widget->nextInFocusChain();
        if (widget == dialog->findChild<QWidget*>("Setting")) break;
    }
    QCOMPARE(chain, expected);
}

void DeviceInfoFormTest::limitsCutLongerTexts() {
    auto dialog = build("en");
    QVERIFY(dialog);
    auto* name = dialog->findChild<QLineEdit*>("DeviceName");
    name->setText(QString(40, 'n'));
    QCOMPARE(name->text(), QString(30, 'n'));
    auto* password = dialog->findChild<QLineEdit*>("password");
    QTest::keyClicks(password, "secret1234");
    QCOMPARE(password->text(), QString("secret12"));
    QVERIFY(password->displayText() != password->text());
}

void DeviceInfoFormTest::givenObjectNameStays() {
    QTranslator translator;
    QVERIFY(translator.load(":/trans/scoutline_zh.qm"));
    QCoreApplication::installTranslator(&translator);
    Ui::DeviceInfo form;
    QDialog dialog;
    dialog.setObjectName("named");
    form.setupUi(&dialog);
    QCOMPARE(dialog.objectName(), QString("named"));
    QCOMPARE(dialog.windowTitle(), QString("设备信息"));
}

void DeviceInfoFormTest::slotOrder() {
    const QMetaObject& meta = DeviceInfo::staticMetaObject;
    const QStringList expected = {"on_Setting_clicked()",       "setAccount(QString,QString)",
                                  "add_blank(QString)",         "account_encode(QString,unsigned char*)",
                                  "on_Reset_clicked()",         "hideAlert()",
                                  "on_MAC_Reset_clicked()",     "on_parameter_export_clicked()",
                                  "generateMAC(QString)",       "convertInt(QString)",
                                  "convertDouble(QString)",     "convert(QString)",
                                  "on_Factory_Reset_clicked()", "on_Close_clicked()"};
    QStringList actual;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
        actual << QString::fromLatin1(method.methodSignature());
    }
    QCOMPARE(actual, expected);
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
}

// The slots that compute values, called as the dialog's own code calls them.
void DeviceInfoFormTest::valueSlots() {
    DeviceInfo dialog{DeviceRecord()};
    auto call = [&](const char* slot, const QString& argument) {
        QString result = QStringLiteral("<not called>");
        QMetaObject::invokeMethod(&dialog, slot, Q_RETURN_ARG(QString, result), Q_ARG(QString, argument));
        return result;
    };
    QCOMPARE(call("add_blank", "abc"), QString("abc     "));
    QCOMPARE(call("convertInt", "b"), QString("11"));
    QCOMPARE(call("convert", "1010"), QString("a"));
    QCOMPARE(call("convertDouble", "11110001"), QString("f1"));
    QVERIFY(QRegExp("3c(:[0-9a-f]{2}){5}").exactMatch(call("generateMAC", "3c:11:22:33:44:55")));

    unsigned char field[8] = {};
    QString encoded = "x";
    QVERIFY(QMetaObject::invokeMethod(&dialog, "account_encode", Q_RETURN_ARG(QString, encoded),
                                      Q_ARG(QString, "abc     "), Q_ARG(unsigned char*, field)));
    QCOMPARE(encoded, QString());
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(field), 8), QByteArray("`ab\x1f\x1f\x1f\x1f\x1f"));
}

QTEST_MAIN(DeviceInfoFormTest)
#include "device_info_form_test.moc"
