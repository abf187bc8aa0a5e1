#include "OnvifTool.h"

#include <QByteArray>
#include <QThread>

#include "ClientId.h"
#include "CommandReply.h"
#include "DeviceText.h"
#include "QuietWindow.h"

// clang-format off
#define WSA_NS "xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\""
#define PROBE(prefix, ns, uuid, types)                                                              \
    "<?xml version=\"1.0\" encoding=\"utf - 8\"?>"                                                  \
    "<Envelope xmlns:" prefix "=\"" ns "\" xmlns=\"http://www.w3.org/2003/05/soap-envelope\">"      \
    "<Header>"                                                                                      \
    "<wsa:MessageID " WSA_NS ">uuid:" uuid "</wsa:MessageID>"                                       \
    "<wsa:To " WSA_NS ">urn:schemas-xmlsoap-org:ws:2005:04:discovery</wsa:To>"                      \
    "<wsa:Action " WSA_NS ">http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</wsa:Action>"     \
    "</Header><Body>"                                                                               \
    "<Probe xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "                               \
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "                                               \
    "xmlns=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\">"                                    \
    "<Types>" types "</Types><Scopes /></Probe></Body></Envelope>"
// clang-format on

const char OnvifTool::kProbeDevice[] =
    PROBE("tds", "http://www.onvif.org/ver10/device/wsdl", "b2d3105d-34a2-40cd-b23c-dd70f34b44ca", "tds:Device");
const char OnvifTool::kProbeNetwork[] = PROBE("dn", "http://www.onvif.org/ver10/network/wsdl",
                                              "de75a192-aadd-4caf-ab8f-99a3f08939d1", "dn:NetworkVideoTransmitter");

#undef PROBE
#undef WSA_NS

OnvifTool::OnvifTool(const QString& localAddress) : m_localAddress(localAddress), m_expectedType(-1) {
    m_socket.setMode(0);
    m_socket.setGroup(QStringLiteral("239.255.255.250"), 3702);
    m_socket.setLocalAddress(m_localAddress);
    m_clientId = makeClientId();
}

OnvifTool::~OnvifTool() = default;

bool OnvifTool::search() {
    m_resultList.clear();
    m_socket.send(QByteArray(kProbeDevice));
    m_socket.send(QByteArray(kProbeNetwork));
    m_rawText.clear();
    QuietWindow::read(m_socket, [this](const QByteArray& datagram) { handleDatagram(datagram); });
    return !m_resultList.isEmpty();
}

void OnvifTool::handleDatagram(const QByteArray& datagram) {
    const QString text = QString::fromLocal8Bit(datagram.constData());  // up to the first zero byte
    m_rawText += text;
    if (!text.contains(QLatin1String("<d:XAddrs>"))) return;
    // A search that is being stopped asks no more devices.
    if (QThread::currentThread()->isInterruptionRequested()) return;
    const QString service =
        extractBetween(text, QStringLiteral("<d:XAddrs>"), QStringLiteral("/onvif/device_service</d:XAddrs>"));
    const QString host = extractBetween(service, QStringLiteral("http://"), QStringLiteral(":"));
    const QString info = getDeviceInfo(host);
    if (!info.isEmpty() && !listsAddress(m_resultList, host)) m_resultList.append(info);
}

QString OnvifTool::getDeviceInfo(const QString& ip) {
    QString result;
    if (m_session.ConnectRemoteServer(ip.toLatin1().constData(), camwire::kDevicePort) == 0) {
        camwire::DeviceInfoBlock block = {};
        // No status test: a refused read lists the camera without a name (camwire copies data only on status 1).
        if (m_session.SendAndRecvProtocolPacket(CmdGetDeviceInfo, nullptr, 0, reinterpret_cast<char*>(block),
                                                sizeof block) > 0) {
            const char* name = reinterpret_cast<const char*>(block + camwire::devinfo::name);
            result = makeDeviceText(ip, QString::fromUtf8(name, static_cast<int>(qstrnlen(name, sizeof block))));
        }
    }
    m_session.CleanConnect();
    return result;
}

QString OnvifTool::extractBetween(const QString& text, const QString& begin, const QString& end) {
    const int first = text.indexOf(begin);
    if (first < 0) return QString();
    const int start = first + begin.size();
    const int last = text.lastIndexOf(end);
    if (last >= start) return text.mid(start, last - start);
    return text.mid(start);
}

void OnvifTool::readyRead() {
    CommandReply::readAll(m_socket, m_rawText, m_lastState, m_expectedType, [this] { emit finish(); });
}

int OnvifTool::getResultType(const QByteArray& data) { return CommandReply::type(data); }

int OnvifTool::getResultState(const QByteArray& data) { return CommandReply::state(data); }
