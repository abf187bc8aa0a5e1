#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "DeviceRecord.h"
#include "core/DeviceAccount.h"
#include "core/Settings.h"
#include "discovery/SearchUtils.h"
#include "jobs/UpgradeTiming.h"
#include "ui_Scoutline.h"

class BackupFireware;
class DeviceDelegate;
class DeviceJob;
class DeviceModel;
class Keyring;
class QMovie;
class QThread;
class QTranslator;

// The modal critical box of the window's flows, titled "error".
void showError(QString text);

// The frameless main window: device search and table, batch jobs, language switch.
class Scoutline : public QMainWindow {
    Q_OBJECT

public:
    explicit Scoutline(QWidget* parent = nullptr);
    ~Scoutline() override;

    // The account the dialog and the jobs log in with; asks for the password when no setting holds
    // it: once per run, and again after a camera refused it. False when the user cancels.
    bool deviceAccount(DeviceAccount* account);

    // Test hook: the pauses and probes the batch jobs are given.
    void setJobTiming(const UpgradeTiming& timing);

    // Helpers for stream addresses and bit texts; nothing in the window calls them.
    static bool checkStreamAddress(QString address, QString* error);
    QString bitsToHexDigit(QString bits);
    QString bitsToHexPair(QString bits);
    static QString decimalToBits(QString decimal);

    // Test hook: the keyring the window's settings read instead of the desktop's; it stays the caller's.
    void setKeyring(Keyring* keyring);

signals:
    void search(QString ip, int type);

private slots:
    // Declared in meta-object order; the public languageChange stands among them.
    void on_all_action_stateChanged(int arg1);
    void on_updateButton_clicked();
    void on_update_action_clicked();
    void on_importButton_clicked();
    void FinishUpload(int index, int state);
    void getSystemClick(int index);
    void on_backupButton_clicked();
    void on_backup_action_clicked();

public slots:
    // 0 English, 1 Chinese; any other value reinstalls the current catalogue.
    void languageChange(int language);

private slots:
    void on_enBtn_clicked();
    void on_zhBtn_clicked();
    void on_btn_min_clicked();
    void on_btn_close_clicked();
    void on_btn_logo_clicked();
    void on_SearchBtn_clicked();
    void setTabelToShowList();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void initWindow(const QString& suffix);
    void init();
    void stopSearchThread();
    QMap<int, QString> checkedDevices();
    void startUpgrade(int row, QString filePath);
    bool beginBatch();
    void endBatch();
    void showNoSelection();
    bool takeJobAccount();
    void startJob(DeviceJob* job, int row);
    QString rowIp(int row) const;
    void showChosenPaths();
    void retranslate();
    // The record of the device text of a table row; row is an index of deviceTexts.
    DeviceRecord parseDeviceText(int row);

    QTranslator* translator = nullptr;
    Ui::ScoutlineClass ui;
    QString title;
    DeviceModel* deviceModel = nullptr;
    DeviceDelegate* deviceDelegate = nullptr;
    QMap<int, QString> checkedRows;
    BackupFireware* backupJob = nullptr;
    SearchUtils utils;
    QStringList deviceTexts;
    QThread* searchThread = nullptr;
    QMovie* movie = nullptr;
    QPoint dragOffset;
    int pendingJobs = 0;
    int successCount = 0;
    int failCount = 0;
    Settings m_settings;
    UpgradeTiming m_jobTiming;
    DeviceAccount m_jobAccount;  // held only while a batch starts its jobs
    // The chosen files; the form's retranslation empties their labels.
    QString m_updateFilePath;
    QString m_backupFilePath;
};
