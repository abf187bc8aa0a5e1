#include "platform/Alert.h"

#include <atomic>
#include <cstdio>

namespace camwire {
namespace {

void stderrAlert(const char* text) { std::fprintf(stderr, "%s\n", text); }

std::atomic<AlertHandler>& currentHandler() {
    static std::atomic<AlertHandler> handler{stderrAlert};
    return handler;
}

}  // namespace

void setAlertHandler(AlertHandler handler) { currentHandler().store(handler ? handler : stderrAlert); }

void showAlert(const char* text) { currentHandler().load()(text); }

}  // namespace camwire
