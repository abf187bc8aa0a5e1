#pragma once

// Pauses and probes of a firmware upgrade.
struct UpgradeTiming {
    int startPauseMs = 500;
    int rebootWaitMs = 5000;  // after the upload, before the first probe
    int probes = 30;
    int probeWaitMs = 800;    // connect wait of one probe
    int probePauseMs = 1000;  // after each failed probe
};
