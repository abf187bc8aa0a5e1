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

    bool ok() const { return ok_; }  // false when the file could not be written
    const std::string& folder() const { return folder_; }
    const std::string& path() const { return path_; }
    const Bytes& bytes() const { return bytes_; }

private:
    std::string folder_;
    std::string path_;
    Bytes bytes_;
    bool ok_ = false;
};

}  // namespace sim
