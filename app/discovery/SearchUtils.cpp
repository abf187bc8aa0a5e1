#include "SearchUtils.h"

#include <QComboBox>
#include <QDebug>
#include <QThread>

#include "DeviceText.h"
#include "LocalAddresses.h"
#include "OnvifTool.h"
#include "QzSearch.h"

namespace {

// A search object belongs to the search thread: deleted there, or at once when that thread runs
// no more (or is this one).
void release(QObject* object) {
    if (!object) return;
    if (object->thread() == QThread::currentThread() || !object->thread()->isRunning()) {
        delete object;
    } else {
        object->deleteLater();
    }
}

}  // namespace

SearchUtils::SearchUtils(QObject* parent) : QObject(parent) {}

SearchUtils::~SearchUtils() {
    release(m_onvif);
    release(m_textSearch);
}

void SearchUtils::fillLocalAddresses(QComboBox* combo) {
    localAddresses.clear();
    for (const QString& address : LocalAddresses::list()) {
        localAddresses.append(address);
        combo->addItem(address);
    }
}

QStringList SearchUtils::resultList() const {
    const std::lock_guard<std::mutex> lock(m_resultMutex);
    return m_resultList;
}

QString SearchUtils::textSearchRawText() const { return m_textSearch ? m_textSearch->rawText() : QString(); }

void SearchUtils::Search(QString ip, int) {
    const bool changed = ip != m_currentAddress;
    if (!m_onvif || changed) {
        delete m_onvif;
        m_onvif = new OnvifTool(ip);
    }
    m_onvif->search();
    QStringList merged = m_onvif->resultList();
    // A search that is being stopped (the program ends) skips the text search and reports nothing.
    if (QThread::currentThread()->isInterruptionRequested()) return;
    if (!m_textSearch || changed) {
        delete m_textSearch;
        m_textSearch = new QzSearch(ip);
    }
    m_textSearch->search();
    const QStringList replies = m_textSearch->resultList();
    m_currentAddress = ip;
    for (const QString& reply : replies) {
        const QString address = valueOf(reply, QStringLiteral("IP=")).toString();
        // Each address once: an empty one, or one already listed by either search, adds nothing.
        if (address.isEmpty() || listsAddress(merged, address)) continue;
        merged.append(makeDeviceText(address, valueOf(reply, QStringLiteral("Platform-Message=")).toString()));
    }
    qDebug() << merged;
    {
        const std::lock_guard<std::mutex> lock(m_resultMutex);
        m_resultList = merged;
    }
    emit done();
}
