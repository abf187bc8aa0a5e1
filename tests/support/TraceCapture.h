#pragma once
// Collects camwire's trace lines for the duration of a test.

#include <camwire/Hooks.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

class TraceCapture {
public:
    TraceCapture() {
        clear();
        camwire::setTraceSink(&TraceCapture::sink);
    }
    ~TraceCapture() { camwire::setTraceSink(nullptr); }

    static std::vector<std::string> lines() {
        std::lock_guard<std::mutex> guard(mutex());
        return store();
    }
    static int count(const std::string& line) {
        auto all = lines();
        return int(std::count(all.begin(), all.end(), line));
    }
    static void clear() {
        std::lock_guard<std::mutex> guard(mutex());
        store().clear();
    }

private:
    static void sink(const char* line) {
        std::lock_guard<std::mutex> guard(mutex());
        store().emplace_back(line);
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& store() {
        static std::vector<std::string> s;
        return s;
    }
};
