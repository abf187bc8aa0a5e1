// WS-Discovery replies: the first record is one datagram as the search reads it; the camera at
// 127.0.0.2 answers the information request with the second record. The other records exercise
// the text extraction on their own.

#include <camwire/ProtocolRecords.h>

#include <QByteArray>
#include <QString>

#include "CameraPeer.h"
#include "FuzzGuard.h"
#include "FuzzRecords.h"
#include "QtFuzzApp.h"
#include "discovery/OnvifTool.h"

namespace {

void answerOnce(int fd, const std::vector<char>& answer) {
    char request[camwire::kHeaderSize];
    if (CameraPeer::readExactly(fd, request, sizeof request)) CameraPeer::writeAll(fd, answer);
}

QString textOf(const std::vector<FuzzRecord>& records, size_t i) {
    return i < records.size() ? QString::fromLocal8Bit(records[i].data.data(), int(records[i].data.size())) : QString();
}

}  // namespace

SCOUTLINE_FUZZ_QT_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CameraPeer camera("127.0.0.2", camwire::kDevicePort);
    OnvifTool tool(QStringLiteral("127.0.0.1"));  // one per input: the texts it collects grow
    const std::vector<FuzzRecord> records = FuzzRecords::parse(data, size);
    if (records.empty()) return 0;
    const std::vector<char> answer = records.size() > 1 ? records[1].data : std::vector<char>();
    camera.begin([&answer](int fd) { answerOnce(fd, answer); });
    const QByteArray datagram(records[0].data.data(), int(records[0].data.size()));
    tool.handleDatagram(datagram);
    camera.end();
    tool.getResultType(datagram);
    tool.getResultState(datagram);
    OnvifTool::extractBetween(textOf(records, 2), textOf(records, 3), textOf(records, 4));
    return 0;
}
