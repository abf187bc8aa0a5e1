#pragma once
// How well a search result names the simulated cameras that answered it.

#include <QString>
#include <QStringList>
#include <map>
#include <string>

#include "BenchCameras.h"
#include "discovery/DeviceText.h"

// How many of the cameras the device texts name exactly once.
inline int listedOnce(const QStringList& found, const SearchCameras& cameras) {
    std::map<std::string, int> times;
    for (const QString& text : found) ++times[valueOf(text, "IP=").toString().toStdString()];
    int n = 0;
    for (const auto& camera : cameras) {
        const auto at = times.find(camera->camera.address());
        n += int(at != times.end() && at->second == 1);
    }
    return n;
}
