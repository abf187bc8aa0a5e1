#include "SimFirmwareFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sim {

SimFirmwareFile::SimFirmwareFile(size_t size, const std::string& name, uint32_t seed) : bytes_(size) {
    for (auto& b : bytes_) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "camsim-fw-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    folder_ = pattern;
    fs::path file = fs::path(folder_) / name;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    path_ = file.string();
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes_.data()), std::streamsize(bytes_.size()));
    ok_ = bool(out.flush());
}

SimFirmwareFile::~SimFirmwareFile() {
    std::error_code error;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
}

}  // namespace sim
