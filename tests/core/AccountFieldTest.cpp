// The two 8-byte fields of the account record: padding and the byte encoding.
#include <camwire/ProtocolRecords.h>

#include <QtTest>
#include <algorithm>
#include <iterator>

#include "core/AccountField.h"

class AccountFieldTest : public QObject {
    Q_OBJECT

private slots:
    void padded_data();
    void padded();
    void encode_data();
    void encode();
    void encodeWritesEightBytesOnly();
};

void AccountFieldTest::padded_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("padded");
    QTest::newRow("three letters") << "abc"
                                   << "abc     ";
    QTest::newRow("empty") << ""
                           << "        ";
    QTest::newRow("eight") << "abcdefgh"
                           << "abcdefgh";
    QTest::newRow("longer stays") << "abcdefghij"
                                  << "abcdefghij";
    QTest::newRow("blanks of its own kept") << " a "
                                            << " a      ";
}

void AccountFieldTest::padded() {
    QFETCH(QString, text);
    QFETCH(QString, padded);
    QCOMPARE(AccountField::padded(text), padded);
}

void AccountFieldTest::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    const QByteArray spaces(8, char(' ' - 1));
    QTest::newRow("padded name") << "abc     " << QByteArray("`ab") + spaces.left(5);
    QTest::newRow("eight characters") << "pw123456" << QByteArray("ov012345");
    QTest::newRow("only the first eight bytes") << "abcdefghij" << QByteArray("`abcdefg");
    QTest::newRow("ends at a NUL: spaces after it")
        << QString("ab") + QChar(0) + "cdefg" << QByteArray("`a") + spaces.left(6);
    QTest::newRow("unpadded text: spaces") << "ab" << QByteArray("`a") + spaces.left(6);
    QTest::newRow("byte 0x7f") << QString(QChar(0x7f)).repeated(8) << QByteArray(8, char(0x7e));
}

void AccountFieldTest::encode() {
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    unsigned char buffer[camwire::account::fieldSize] = {};
    AccountField::encode(text, buffer);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer), sizeof buffer).toHex(' '), field.toHex(' '));
}

// The name's field sits right before the password's: nothing beyond byte 7 is touched.
void AccountFieldTest::encodeWritesEightBytesOnly() {
    camwire::AccountRecord record;
    std::fill(std::begin(record), std::end(record), 0xEE);
    AccountField::encode("abcdefghijkl", record + camwire::account::name);
    QCOMPARE(record[7], static_cast<unsigned char>('h' - 1));
    for (int i = camwire::account::password; i < camwire::account::size; ++i)
        QCOMPARE(record[i], static_cast<unsigned char>(0xEE));
}

QTEST_GUILESS_MAIN(AccountFieldTest)
#include "AccountFieldTest.moc"
