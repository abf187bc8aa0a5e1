#include "SimFirmwareFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sim {

SimFirmwareFile::SimFirmwareFile(size_t size, const std::string& name, uint32_t seed) : m_bytes(size) {
    for (auto& b : m_bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "camsim-fw-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    m_folder = pattern;
    fs::path file = fs::path(m_folder) / name;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    m_path = file.string();
    std::ofstream out(m_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(m_bytes.data()), std::streamsize(m_bytes.size()));
    m_ok = bool(out.flush());
}

SimFirmwareFile::~SimFirmwareFile() {
    std::error_code error;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, error);
}

}  // namespace sim
