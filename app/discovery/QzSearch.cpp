#include "QzSearch.h"

#include <QDebug>
#include <QTextCodec>
#include <cstdio>
#include <cstring>

#include "ClientId.h"
#include "CommandReply.h"
#include "QuietWindow.h"

namespace {

const char kStatusLine[] = "IMAGE+/1.0  200 OK";

}  // namespace

int extractField(char* dst, const char* key, const char* text, int keepKey, int size) {
    const char* at = std::strstr(text, key);
    if (!at) return -1;
    const char* from = at + (keepKey ? 0 : std::strlen(key));
    int n = 0;
    while (n < size - 1 && from[n] != '\0' && from[n] != '\r' && from[n] != '\n') {
        dst[n] = from[n];
        ++n;
    }
    if (size > 0) dst[n] = '\0';
    return 0;
}

void invertBytes(char* buffer, int length) {
    for (int i = 0; i < length; ++i) buffer[i] = static_cast<char>(~static_cast<unsigned char>(buffer[i]));
}

QzSearch::QzSearch(const QString& localAddress) : m_localAddress(localAddress), m_expectedType(-1) {
    m_socket.setMode(1);
    m_socket.setLocalAddress(m_localAddress);
    m_clientId = makeClientId();
}

QzSearch::~QzSearch() = default;

QByteArray QzSearch::requestText(int sequence, const QString& clientId) {
    return "SEARCH * IMAGE+/1.0\r\nCSeq:" + QByteArray::number(sequence) + "\r\nClient-ID:" + clientId.toLatin1() +
           "\r\nAccept-Type:text/IMAGE+\r\nContent-Length:0\r\n";
}

bool QzSearch::search() {
    m_resultList.clear();
    ++m_sequence;
    QByteArray request = requestText(m_sequence, m_clientId);
    invertBytes(request.data(), request.size());
    m_socket.send(request);
    m_rawText.clear();
    QuietWindow::read(m_socket, [this](const QByteArray& datagram) { handleDatagram(datagram); });
    return !m_resultList.isEmpty();
}

void QzSearch::handleDatagram(const QByteArray& datagram) {
    QByteArray bytes = datagram;
    invertBytes(bytes.data(), bytes.size());
    qDebug() << bytes;
    const char* text = bytes.constData();  // checked up to the first zero byte
    m_rawText += QString::fromLocal8Bit(text);
    if (!checkReply(text)) return;
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    m_resultList.append(gbk ? gbk->toUnicode(bytes) : QString::fromLatin1(bytes));
    qDebug() << m_resultList;
}

bool QzSearch::checkReply(const char* reply) {
    char cseq[kReplyFieldSize] = {};
    char client[kReplyFieldSize] = {};
    char expected[kReplyFieldSize] = {};
    extractField(cseq, "CSeq:", reply, 0, sizeof cseq);
    extractField(client, "Client-ID:", reply, 0, sizeof client);
    std::snprintf(expected, sizeof expected, "%d", m_sequence);
    if (m_clientId.toLatin1() != client) return false;
    if (std::strcmp(cseq, expected) != 0) return false;
    return std::strncmp(reply, kStatusLine, sizeof kStatusLine - 1) == 0;
}

void QzSearch::readyRead() {
    CommandReply::readAll(m_socket, m_rawText, m_lastState, m_expectedType, [this] { emit finish(); });
}

int QzSearch::getResultType(const QByteArray& data) { return CommandReply::type(data); }

int QzSearch::getResultState(const QByteArray& data) { return CommandReply::state(data); }
