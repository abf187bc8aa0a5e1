#include "FuzzRecords.h"

std::vector<FuzzRecord> FuzzRecords::parse(const uint8_t* data, size_t size) {
    std::vector<FuzzRecord> records;
    size_t at = 0;
    while (at < size) {
        FuzzRecord record;
        record.tag = data[at++];
        size_t length = 0;
        if (at < size) length = data[at++];
        if (at < size) length |= size_t(data[at++]) << 8;
        if (length > size - at) length = size - at;
        record.data.assign(data + at, data + at + length);
        at += length;
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<char> FuzzRecords::encode(const std::vector<FuzzRecord>& records) {
    std::vector<char> out;
    for (const FuzzRecord& record : records) {
        const size_t length = record.data.size() > 0xFFFF ? 0xFFFF : record.data.size();
        out.push_back(static_cast<char>(record.tag));
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>(length >> 8));
        out.insert(out.end(), record.data.begin(), record.data.begin() + long(length));
    }
    return out;
}
