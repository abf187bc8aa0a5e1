#pragma once
// Lines handed to a trace sink from any thread, kept in order; one store per Tag.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

template <typename Tag>
class LineCollector {
public:
    static std::vector<std::string> lines() {
        std::lock_guard<std::mutex> guard(mutex());
        return store();
    }
    static int count(const std::string& line) {
        auto all = lines();
        return int(std::count(all.begin(), all.end(), line));
    }
    static bool has(const std::string& line) { return count(line) > 0; }
    static void clear() {
        std::lock_guard<std::mutex> guard(mutex());
        store().clear();
    }
    // The sink: a plain function, as the trace hooks take it.
    static void add(const char* line) {
        std::lock_guard<std::mutex> guard(mutex());
        store().emplace_back(line);
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& store() {
        static std::vector<std::string> s;
        return s;
    }
};
