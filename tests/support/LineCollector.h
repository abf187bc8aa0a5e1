#pragma once
// Lines handed to a sink from any thread, kept in order; one store per Tag. Line is std::string
// for the plain-function hooks of the libraries, QString for Qt's message handler.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

template <typename Tag, typename Line = std::string>
class LineCollector {
public:
    static std::vector<Line> lines() {
        std::lock_guard<std::mutex> guard(mutex());
        return store();
    }
    static int count(const Line& line) {
        auto all = lines();
        return int(std::count(all.begin(), all.end(), line));
    }
    static bool has(const Line& line) { return count(line) > 0; }
    static void clear() {
        std::lock_guard<std::mutex> guard(mutex());
        store().clear();
    }
    static void note(const Line& line) {
        std::lock_guard<std::mutex> guard(mutex());
        store().push_back(line);
    }
    // The sink: a plain function, as the trace hooks take it.
    static void add(const char* line) { note(Line(line)); }

private:
    // A standard mutex, so that the thread sanitizer sees the locking.
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<Line>& store() {
        static std::vector<Line> s;
        return s;
    }
};
