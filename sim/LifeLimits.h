#pragma once

// Thresholds of a life that the life clock acts on and the windows report.
inline constexpr int kFinalAge = 20;         // the age at which a life ends
inline constexpr int kNeglectThreshold = 5;  // a life stat below it costs life points
inline constexpr int kNeedThreshold = 20;    // a stat below it is a need
