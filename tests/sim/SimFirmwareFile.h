#pragma once
// A firmware image of pseudo-random bytes in a fresh temporary folder, removed with the object.

#include <cstddef>
#include <cstdint>
#include <string>

#include "SimPacket.h"

namespace sim {

class SimFirmwareFile {
public:
    // name may hold folders ("a/b/fw.bin"); they are created inside the temporary folder.
    explicit SimFirmwareFile(size_t size, const std::string& name = "firmware.bin", uint32_t seed = 1);
    ~SimFirmwareFile();
    SimFirmwareFile(const SimFirmwareFile&) = delete;
    SimFirmwareFile& operator=(const SimFirmwareFile&) = delete;

    bool ok() const { return m_ok; }  // false when the file could not be written
    const std::string& folder() const { return m_folder; }
    const std::string& path() const { return m_path; }
    const Bytes& bytes() const { return m_bytes; }

private:
    std::string m_folder;
    std::string m_path;
    Bytes m_bytes;
    bool m_ok = false;
};

}  // namespace sim
