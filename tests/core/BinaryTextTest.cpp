// Binary digit texts to hexadecimal digits, decimal numbers to binary digit texts.
#include <QtTest>

#include "core/BinaryText.h"

class BinaryTextTest : public QObject {
    Q_OBJECT

private slots:
    void hexDigit_data();
    void hexDigit();
    void hexPair_data();
    void hexPair();
    void fromDecimal_data();
    void fromDecimal();
    void field_data();
    void field();
};

void BinaryTextTest::hexDigit_data() {
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("digit");
    QTest::newRow("1010") << "1010"
                          << "a";
    QTest::newRow("1111") << "1111"
                          << "f";
    QTest::newRow("0000") << "0000"
                          << "0";
    QTest::newRow("weights 8 4 2 1") << "0001"
                                     << "1";
    QTest::newRow("characters after the fourth ignored") << "0111xx"
                                                         << "7";
    QTest::newRow("any other character a clear bit") << "1x1x"
                                                     << "a";
    QTest::newRow("short text: missing bits clear") << "1"
                                                    << "8";
    QTest::newRow("empty") << ""
                           << "0";
}

void BinaryTextTest::hexDigit() {
    QFETCH(QString, bits);
    QFETCH(QString, digit);
    QCOMPARE(BinaryText::hexDigit(bits), digit);
}

void BinaryTextTest::hexPair_data() {
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("pair");
    QTest::newRow("11110001") << "11110001"
                              << "f1";
    QTest::newRow("00000000") << "00000000"
                              << "00";
    QTest::newRow("seven digits: the eighth reads as 0") << "0001100"
                                                         << "18";
    QTest::newRow("four digits") << "1100"
                                 << "c0";
}

void BinaryTextTest::hexPair() {
    QFETCH(QString, bits);
    QFETCH(QString, pair);
    QCOMPARE(BinaryText::hexPair(bits), pair);
}

void BinaryTextTest::fromDecimal_data() {
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("bits");
    QTest::newRow("0") << "0"
                       << "0000";
    QTest::newRow("5") << "5"
                       << "0101";
    QTest::newRow("16") << "16"
                        << "00010000";
    QTest::newRow("255") << "255"
                         << "11111111";
    QTest::newRow("4095") << "4095"
                          << "111111111111";
    QTest::newRow("64-bit") << "18446744073709551615" << QString(64, '1');
}

void BinaryTextTest::fromDecimal() {
    QFETCH(QString, decimal);
    QFETCH(QString, bits);
    QCOMPARE(BinaryText::fromDecimal(decimal), bits);
}

void BinaryTextTest::field_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("bits");
    QTest::newRow("filled on the left") << 5 << 6 << "000101";
    QTest::newRow("exact width") << 15 << 4 << "1111";
    QTest::newRow("wider number keeps every digit") << 16 << 4 << "10000";
    QTest::newRow("zero") << 0 << 4 << "0000";
}

void BinaryTextTest::field() {
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(QString, bits);
    QCOMPARE(BinaryText::field(value, width), bits);
}

QTEST_GUILESS_MAIN(BinaryTextTest)
#include "BinaryTextTest.moc"
