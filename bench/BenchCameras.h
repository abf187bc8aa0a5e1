#pragma once
// Simulated cameras that both searches find, started for a benchmark run.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SimNetwork.h"
#include "SimSearchCamera.h"

using SearchCameras = std::vector<std::unique_ptr<sim::SimSearchCamera>>;

// count cameras on 127.0.0.2 and up, recording nothing; false (with a message naming the run)
// when one cannot start.
inline bool startSearchCameras(int count, const char* run, SearchCameras* cameras) {
    for (int i = 0; i < count; ++i) {
        const std::string address = sim::cameraAddress(i);
        cameras->push_back(std::make_unique<sim::SimSearchCamera>(address, "Cam" + std::to_string(i), "Text"));
        cameras->back()->camera.setRecording(false);
        if (!cameras->back()->start()) {
            std::printf("%s_%d_cameras: failed to start camera %s\n", run, count, address.c_str());
            return false;
        }
    }
    return true;
}
