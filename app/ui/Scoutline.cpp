#include "Scoutline.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QThread>
#include <QTranslator>
#include <QUrl>

#include "DeviceDelegate.h"
#include "DeviceInfo.h"
#include "DeviceModel.h"
#include "DeviceText.h"
#include "PasswordDialog.h"
#include "UiLog.h"

namespace {

const QString kEnglishCatalogue = QStringLiteral(":/trans/scoutline_en.qm");
const QString kChineseCatalogue = QStringLiteral(":/trans/scoutline_zh.qm");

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
    // The table and the label still point at these until the base class deletes them.
    ui.tableView->setItemDelegateForColumn(3, nullptr);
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
    view->setItemDelegateForColumn(3, deviceDelegate);
    const int widths[] = {30, 180, 180, 40};
    for (int column = 0; column < 4; ++column) view->setColumnWidth(column, widths[column]);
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
    qCDebug(lcUi) << deviceTexts;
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

// Batch jobs, the settings dialog and the firmware backup follow.
void Scoutline::on_updateButton_clicked() {}
void Scoutline::on_update_action_clicked() {}
void Scoutline::on_importButton_clicked() {}
void Scoutline::FinishUpload(int, int) {}
void Scoutline::on_backupButton_clicked() {}
void Scoutline::on_backup_action_clicked() {}

// Opens the settings of a row; the dialog and its session end before the slot returns.
void Scoutline::getSystemClick(int index) {
    qDebug() << "index:" << index;
    const QString ip = deviceModel->data(deviceModel->index(index, 1)).toString();
    const DeviceRecord record = parseDeviceText(index);
    DeviceAccount account;
    if (!deviceAccount(&account)) return;
    DeviceInfo dialog(record);
    if (dialog.connectDevice(ip, account)) {
        dialog.exec();
    } else {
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
