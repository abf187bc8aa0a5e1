#include "Scoutline.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QTextCodec>
#include <QTextStream>
#include <QThread>
#include <QTranslator>
#include <QUrl>

#include "DeviceDelegate.h"
#include "DeviceInfo.h"
#include "DeviceModel.h"
#include "PasswordDialog.h"
#include "RowColourDelegate.h"
#include "UiLog.h"
#include "core/BinaryText.h"
#include "core/StreamAddress.h"
#include "discovery/DeviceText.h"
#include "jobs/BackupFireware.h"
#include "jobs/FinishState.h"
#include "jobs/ImportParams.h"
#include "jobs/UpgradeThread.h"

namespace {

const QString kEnglishCatalogue = QStringLiteral(":/trans/scoutline_en.qm");
const QString kChineseCatalogue = QStringLiteral(":/trans/scoutline_zh.qm");

// The whole file in the local 8-bit encoding, every run of white space made one blank.
bool readParams(const QString& path, QString* text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream stream(&file);
    stream.setCodec(QTextCodec::codecForLocale());
    stream.skipWhiteSpace();
    *text = stream.readAll().simplified();
    return true;
}

// A batch result's box: modal, without parent, one OK button. Its plain text is not selectable, as in
// the toolkit's Windows style: a selectable label builds, lays out and draws a rich-text document in
// every box. The flags come before the text, so that no document is made.
void showResultBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, QString(), QMessageBox::Ok);
    box.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    box.setText(text);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

}  // namespace

void showError(QString text) {
    QMessageBox::critical(nullptr, QStringLiteral("error"), text, QMessageBox::Ok, QMessageBox::NoButton);
}

Scoutline::Scoutline(QWidget* parent) : QMainWindow(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    title = QStringLiteral("Scoutline(Production version)");
    initWindow(QStringLiteral("(v1.0.11)"));
    ui.setupUi(this);
    backupJob = nullptr;
    setFixedSize(size());
    init();
    translator = new QTranslator(this);
    movie = new QMovie(QStringLiteral(":/icon/Resources/loading.gif"));
    ui.loading->setMovie(movie);
    ui.version->setText(QStringLiteral("v1.0.10"));
    ui.ProtocolSel->hide();
    languageChange(0);
    languageChange(QLocale::system().language() == QLocale::Chinese ? 1 : 0);
}

Scoutline::~Scoutline() {
    stopSearchThread();
    delete backupJob;  // waits for a backup still running
    // The table and the label still point at these until the base class deletes them.
    ui.tableView->setItemDelegateForColumn(DeviceModel::SettingColumn, nullptr);
    ui.tableView->setModel(nullptr);
    ui.loading->clear();
    delete deviceDelegate;
    delete deviceModel;
    delete movie;
}

// A search still running is asked to stop at its next poll and waited for, so that it never
// outlives the coordinator. The thread object is the window's child: it goes after the coordinator.
void Scoutline::stopSearchThread() {
    searchThread->requestInterruption();
    searchThread->quit();
    searchThread->wait();
}

void Scoutline::initWindow(const QString& suffix) {
    setWindowTitle(title + suffix);
    deviceModel = new DeviceModel(nullptr);
    deviceDelegate = new DeviceDelegate;
}

void Scoutline::init() {
    // The window's style sheet reaches the central widget too, which would fill the corners
    // outside the rounded rectangle of paintEvent; that rectangle is its background.
    ui.centralWidget->setAttribute(Qt::WA_NoSystemBackground);
    ui.upgrateAlert->hide();
    ui.update_action->hide();
    utils.fillLocalAddresses(ui.IPSel);
    searchThread = new QThread(this);
    utils.moveToThread(searchThread);
    connect(this, &Scoutline::search, &utils, &SearchUtils::Search);
    connect(&utils, &SearchUtils::done, this, &Scoutline::setTabelToShowList);
    searchThread->start();

    QTableView* view = ui.tableView;
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->setVisible(false);
    view->setAlternatingRowColors(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setModel(deviceModel);
    view->setItemDelegate(new RowColourDelegate(view));
    view->setItemDelegateForColumn(DeviceModel::SettingColumn, deviceDelegate);
    const int widths[DeviceModel::ColumnCount] = {30, 180, 180, 40};
    for (int column = 0; column < DeviceModel::ColumnCount; ++column) view->setColumnWidth(column, widths[column]);
    view->horizontalHeader()->setFixedHeight(35);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setMouseTracking(true);
    connect(deviceDelegate, &DeviceDelegate::systemBtnClick, this, &Scoutline::getSystemClick);
}

bool Scoutline::deviceAccount(DeviceAccount* account) {
    QString password;
    if (!PasswordDialog::obtain(m_settings, Settings::DevicePassword, this, &password)) return false;
    account->user = m_settings.deviceUser();
    account->password = password;
    return true;
}

void Scoutline::languageChange(int language) {
    QCoreApplication::removeTranslator(translator);
    if (language == 0) {
        translator->load(kEnglishCatalogue);
    } else if (language == 1) {
        translator->load(kChineseCatalogue);
    }
    QCoreApplication::installTranslator(translator);
    retranslate();
}

// The form's texts again; the protocol selector is refilled, so its first item is current.
void Scoutline::retranslate() {
    ui.retranslateUi(this);
    ui.ProtocolSel->clear();
    ui.ProtocolSel->insertItems(0, {QCoreApplication::translate("ScoutlineClass", "Protocol"),
                                    QCoreApplication::translate("ScoutlineClass", "Onvif")});
    showChosenPaths();
}

// The retranslation empties the path labels; the choices are kept here.
void Scoutline::showChosenPaths() {
    ui.update_file_name->setText(m_updateFilePath);
    ui.backup_file_name->setText(m_backupFilePath);
}

void Scoutline::on_enBtn_clicked() { languageChange(0); }

void Scoutline::on_zhBtn_clicked() { languageChange(1); }

void Scoutline::on_btn_min_clicked() { setWindowState(Qt::WindowMinimized); }

void Scoutline::on_btn_close_clicked() { QCoreApplication::quit(); }

void Scoutline::on_btn_logo_clicked() {
    const QString address = m_settings.logoUrl();
    if (address.isEmpty()) return;
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void Scoutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(QColor(61, 61, 61, 255)));
    painter.drawRoundedRect(rect(), 10, 10, Qt::AbsoluteSize);
}

void Scoutline::mousePressEvent(QMouseEvent* event) { dragOffset = event->globalPos() - pos(); }

void Scoutline::mouseMoveEvent(QMouseEvent* event) { move(event->globalPos() - dragOffset); }

void Scoutline::on_SearchBtn_clicked() {
    ui.loading->show();
    ui.SearchBtn->setEnabled(false);
    movie->start();
    deviceModel->clear();
    emit search(ui.IPSel->currentText(), ui.ProtocolSel->currentIndex());
}

void Scoutline::setTabelToShowList() {
    deviceTexts = utils.resultList();
    qDebug() << deviceTexts;
    for (const QString& text : qAsConst(deviceTexts)) {
        DeviceRow row;
        row.checked = false;
        row.ip = valueOf(text, QStringLiteral("IP=")).toString();
        row.type = valueOf(text, QStringLiteral("Platform-Message=")).toString();
        row.state = RowNone;
        deviceModel->addDevice(row);
    }
    deviceModel->refresh();
    movie->stop();
    ui.loading->hide();
    ui.SearchBtn->setEnabled(true);
}

void Scoutline::on_all_action_stateChanged(int arg1) {
    if (arg1 == Qt::Checked) {
        deviceModel->checkAll();
    } else if (arg1 == Qt::Unchecked) {
        deviceModel->uncheckAll();
    }
}

void Scoutline::setJobTiming(const UpgradeTiming& timing) { m_jobTiming = timing; }

void Scoutline::setKeyring(Keyring* keyring) { m_settings.setKeyring(keyring); }

QString Scoutline::rowIp(int row) const {
    return deviceModel->data(deviceModel->index(row, DeviceModel::IpColumn)).toString();
}

QMap<int, QString> Scoutline::checkedDevices() {
    QMap<int, QString> rows;
    for (int row = 0; row < deviceModel->deviceList.size(); ++row) {
        if (deviceModel->deviceList.at(row).checked) rows.insert(row, rowIp(row));
    }
    return rows;
}

// Collects the checked rows and shows the panel; false when no row is checked.
bool Scoutline::beginBatch() {
    pendingJobs = 0;
    successCount = 0;
    failCount = 0;
    checkedRows = checkedDevices();
    if (checkedRows.isEmpty()) return false;
    pendingJobs = checkedRows.size();
    ui.upgrateDevicesNum->setNum(pendingJobs);
    ui.upgrateAlert->show();
    return true;
}

void Scoutline::endBatch() {
    ui.centralWidget->setEnabled(true);
    ui.upgrateAlert->hide();
}

void Scoutline::showNoSelection() {
    QMessageBox::about(nullptr, tr("information"), tr("Please select one device "));
    endBatch();
}

// The account every job of the batch logs in with; a cancelled password dialog starts no job.
bool Scoutline::takeJobAccount() {
    if (deviceAccount(&m_jobAccount)) return true;
    pendingJobs = 0;
    endBatch();
    return false;
}

void Scoutline::startJob(DeviceJob* job, int row) {
    job->setIndex(row);
    connect(job, &DeviceJob::loginRefused, this, [this, password = m_jobAccount.password] {
        m_settings.passwordRefused(Settings::DevicePassword, password);
    });
    connect(job, &DeviceJob::updateFinishByIndex, this, &Scoutline::FinishUpload);
    connect(job, &QThread::finished, job, &QObject::deleteLater);
    job->start();
}

void Scoutline::startUpgrade(int row, QString filePath) {
    startJob(new UpgradeThread(rowIp(row), filePath, m_jobAccount, m_jobTiming), row);
}

void Scoutline::on_updateButton_clicked() {
    m_updateFilePath = QFileDialog::getOpenFileName(this, tr("Upgrate Device"), QString(), QStringLiteral("File(*.*)"));
    ui.update_file_name->setText(m_updateFilePath);
    ui.update_action->setVisible(!m_updateFilePath.isEmpty());
}

void Scoutline::on_update_action_clicked() {
    ui.centralWidget->setEnabled(false);
    if (!beginBatch()) {
        qDebug() << "empty column";
        showNoSelection();
        return;
    }
    const QString path = m_updateFilePath;
    if (!takeJobAccount()) return;
    for (auto it = checkedRows.cbegin(); it != checkedRows.cend(); ++it) {
        qDebug() << it.key();
        startUpgrade(it.key(), path);
    }
    m_jobAccount = DeviceAccount();
}

void Scoutline::on_importButton_clicked() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Import Device"), QString(), QStringLiteral("File(*.txt)"));
    if (path.isEmpty()) return;
    ui.centralWidget->setEnabled(false);
    if (!beginBatch()) {
        showNoSelection();
        return;
    }
    QString params;
    if (!readParams(path, &params)) {
        showError(tr("open file error"));
        pendingJobs = 0;
        endBatch();
        return;
    }
    if (!takeJobAccount()) return;
    for (auto it = checkedRows.cbegin(); it != checkedRows.cend(); ++it)
        startJob(new ImportParams(rowIp(it.key()), params, m_jobAccount, m_jobTiming.startPauseMs), it.key());
    m_jobAccount = DeviceAccount();
}

// Each result's box is modal: results that arrive while it is open are handled inside it, and this
// one is counted down when its own box is closed.
void Scoutline::FinishUpload(int index, int state) {
    switch (state) {
        case FinishSuccess:
            deviceModel->setState(index, RowSuccess);
            ++successCount;
            showResultBox(QMessageBox::Information, tr("information"), tr("Update success "));
            break;
        case FinishRebootFailed:
            deviceModel->setState(index, RowSuccess);
            ++successCount;
            showResultBox(QMessageBox::Information, tr("information"), tr("Update success but reboot failed "));
            break;
        case FinishFailed:
            deviceModel->setState(index, RowFailed);
            ++failCount;
            showResultBox(QMessageBox::Critical, tr("error"), tr("Update failed !!!"));
            break;
        default:
            break;
    }
    --pendingJobs;
    ui.successNum->setNum(successCount);
    ui.failNum->setNum(failCount);
    if (pendingJobs == 0) endBatch();
}

// Opens the settings of a row; the dialog and its session end before the slot returns.
void Scoutline::getSystemClick(int index) {
    qDebug() << "index:" << index;
    const QString ip = rowIp(index);
    const DeviceRecord record = parseDeviceText(index);
    DeviceAccount account;
    if (!deviceAccount(&account)) return;
    DeviceInfo dialog(record);
    if (dialog.connectDevice(ip, account)) {
        dialog.exec();
    } else {
        if (dialog.loginRefused()) m_settings.passwordRefused(Settings::DevicePassword, account.password);
        showError(tr("Failed to connect to camera"));
    }
}

// The search leaves mask, gateway, firmware and MAC empty; the dialog reads the camera's own.
DeviceRecord Scoutline::parseDeviceText(int row) {
    const QString text = deviceTexts.at(row);
    DeviceRecord record;
    record.ip = valueOf(text, QStringLiteral("IP=")).toString();
    record.mask = valueOf(text, QStringLiteral("MASK=")).toString();
    record.gateway = valueOf(text, QStringLiteral("Gateway=")).toString();
    record.dns = QStringLiteral("192.168.1.1");
    record.mac = valueOf(text, QStringLiteral("MAC=")).toString();
    record.platform = valueOf(text, QStringLiteral("Platform-Message=")).toString();
    record.sysVer = valueOf(text, QStringLiteral("SYS_VER=")).toString();
    return record;
}

void Scoutline::on_backupButton_clicked() {
    const QString name = QFileDialog::getSaveFileName(this, tr("save Fireware"), QStringLiteral("hi_3519"),
                                                      tr("Fireware Files (*.bin)"));
    if (name.isEmpty()) return;
    m_backupFilePath = name;
    ui.backup_file_name->setText(name);
}

// A start while the previous backup still runs is refused: a running job is never destroyed.
void Scoutline::on_backup_action_clicked() {
    if (backupJob && backupJob->isRunning()) {
        qCDebug(lcUi) << "backup still running, start refused";
        return;
    }
    const QString ip = rowIp(0);
    const QString path = m_backupFilePath;
    delete backupJob;
    backupJob = new BackupFireware(0, ip, path);
    backupJob->start();
}

bool Scoutline::checkStreamAddress(QString address, QString* error) {
    switch (StreamAddress::check(address)) {
        case StreamAddress::Valid:
            return true;
        case StreamAddress::PortError:
            *error = tr("ip port error");
            return false;
        case StreamAddress::AddressError:
            break;
    }
    *error = tr("address error");
    return false;
}

QString Scoutline::bitsToHexDigit(QString bits) { return BinaryText::hexDigit(bits); }

QString Scoutline::bitsToHexPair(QString bits) { return BinaryText::hexPair(bits); }

QString Scoutline::decimalToBits(QString decimal) { return BinaryText::fromDecimal(decimal); }
