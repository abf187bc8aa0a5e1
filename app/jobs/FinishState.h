#pragma once

// The result a batch job reports for its table row.
enum FinishState {
    FinishSuccess = 1,
    FinishRebootFailed = 2,  // firmware uploaded, but the camera was not seen again
    FinishFailed = -1,
};
