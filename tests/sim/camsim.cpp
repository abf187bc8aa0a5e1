// Starts N simulated cameras on 127.0.0.2 and up, found by both searches, and serves them until interrupted.
// With --onvif each camera also carries an ONVIF device (WS-Discovery and SOAP on port 8080).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SimCamera.h"
#include "SimDiscoveryResponder.h"
#include "SimNetwork.h"
#include "SimOnvifCamera.h"
#include "SimTextSearchResponder.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

void usage() { std::fprintf(stderr, "usage: camsim [count] [--user NAME] [--password TEXT] [--onvif]\n"); }

}  // namespace

int main(int argc, char** argv) {
    int count = 1;
    std::string user = "admin", password = "sim1234";
    bool onvif = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--onvif")) {
            onvif = true;
        } else if (!std::strcmp(argv[i], "--user") && i + 1 < argc) {
            user = argv[++i];
        } else if (!std::strcmp(argv[i], "--password") && i + 1 < argc) {
            password = argv[++i];
        } else if (argv[i][0] != '-' && std::atoi(argv[i]) > 0) {
            count = std::atoi(argv[i]);
        } else {
            usage();
            return 2;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::vector<std::unique_ptr<sim::SimCamera>> cameras;
    std::vector<std::unique_ptr<sim::SimOnvifCamera>> onvifCameras;
    std::vector<std::unique_ptr<sim::SimMulticastResponder>> responders;  // both searches, per camera
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<sim::SimCamera> own;
        sim::SimCamera* camera = nullptr;
        if (onvif) {
            onvifCameras.push_back(std::make_unique<sim::SimOnvifCamera>(sim::cameraAddress(i)));
            camera = &onvifCameras.back()->camera;
        } else {
            own = std::make_unique<sim::SimCamera>(sim::cameraAddress(i));
            camera = own.get();
        }
        camera->setAccount(user, password);
        if (onvif ? !onvifCameras.back()->start() : !camera->start()) {
            std::fprintf(stderr, "camsim: cannot listen on %s\n", camera->address().c_str());
            return 1;
        }
        auto discovery = std::make_unique<sim::SimDiscoveryResponder>(camera->address());
        auto textSearch =
            std::make_unique<sim::SimTextSearchResponder>(camera->address(), camera->snapshot().deviceName);
        if (!discovery->start() || !textSearch->start()) {
            std::fprintf(stderr, "camsim: cannot answer searches on %s\n", camera->address().c_str());
            return 1;
        }
        responders.push_back(std::move(discovery));
        responders.push_back(std::move(textSearch));
        std::printf("%s\n", camera->address().c_str());
        if (own) cameras.push_back(std::move(own));
    }
    std::fflush(stdout);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
