// MAC generation from the current first octet and a given local date and time.
#include <QtTest>

#include "core/MacGenerator.h"

class MacGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void generate_data();
    void generate();
    void sameBlockOfMillisecondsSameMac();
    void hexDigitValue_data();
    void hexDigitValue();
};

void MacGeneratorTest::generate_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("generated");
    const QDateTime june6(QDate(2023, 6, 6), QTime(12, 34, 56, 789));
    const QDateTime jan1(QDate(2024, 1, 1), QTime(0, 0, 0, 0));
    QTest::newRow("47 digits, last one missing") << "aa:bb:cc:dd:ee:ff" << june6 << "aa:1e:d9:99:17:18";
    QTest::newRow("48 digits from day 16")
        << "00:11:22:33:44:55" << QDateTime(QDate(2023, 6, 16), june6.time()) << "00:1e:da:0c:8b:8c";
    QTest::newRow("end of 2024") << "3c:11:22:33:44:55" << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999))
                                 << "3c:1f:33:f7:ef:bf";
    QTest::newRow("upper-case letter reads as 0") << "3C:11:22:33:44:55" << jan1 << "30:1f:04:40:00:00";
    QTest::newRow("ff") << "ff:00:00:00:00:00" << jan1 << "ff:1f:04:40:00:00";
    QTest::newRow("one character") << "a" << jan1 << "a0:1f:04:40:00:00";
    QTest::newRow("empty") << "" << jan1 << "00:1f:04:40:00:00";
    QTest::newRow("no colon: the first two characters") << "b7zz" << jan1 << "b7:1f:04:40:00:00";
}

void MacGeneratorTest::generate() {
    QFETCH(QString, current);
    QFETCH(QDateTime, now);
    QFETCH(QString, generated);
    QCOMPARE(MacGenerator::generate(current, now), generated);
}

void MacGeneratorTest::sameBlockOfMillisecondsSameMac() {
    const QDate day(2023, 6, 6);
    const QString mac = "aa:bb:cc:dd:ee:ff";
    const QString at64 = MacGenerator::generate(mac, QDateTime(day, QTime(12, 34, 56, 64)));
    QCOMPARE(MacGenerator::generate(mac, QDateTime(day, QTime(12, 34, 56, 127))), at64);
    QVERIFY(MacGenerator::generate(mac, QDateTime(day, QTime(12, 34, 56, 128))) != at64);
    QVERIFY(MacGenerator::generate(mac, QDateTime(day, QTime(12, 34, 56, 63))) != at64);
}

void MacGeneratorTest::hexDigitValue_data() {
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("value");
    QTest::newRow("digit") << "7"
                           << "7";
    QTest::newRow("9") << "9"
                       << "9";
    QTest::newRow("0") << "0"
                       << "0";
    QTest::newRow("a") << "a"
                       << "10";
    QTest::newRow("f") << "f"
                       << "15";
    QTest::newRow("upper case stays") << "C"
                                      << "C";
    QTest::newRow("not hexadecimal stays") << "g"
                                           << "g";
    QTest::newRow("NUL stays") << QString(QChar(0)) << QString(QChar(0));
    QTest::newRow("empty") << ""
                           << "";
}

void MacGeneratorTest::hexDigitValue() {
    QFETCH(QString, digit);
    QFETCH(QString, value);
    QCOMPARE(MacGenerator::hexDigitValue(digit), value);
}

QTEST_GUILESS_MAIN(MacGeneratorTest)
#include "MacGeneratorTest.moc"
