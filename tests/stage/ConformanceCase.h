#pragma once

#include <QImage>
#include <QString>
#include <vector>

// One conformance case folder: test.swf, NAME.expected.png pictures and test.toml settings.

struct PixelCheck {
    int tolerance = 0;    // largest channel difference allowed
    int maxOutliers = 0;  // pixels allowed beyond it
};

struct ImageComparison {
    QString name;
    int frame = 1;  // 1-based frame after which the stage is compared
    std::vector<PixelCheck> checks;
};

struct ConformanceCase {
    QString folder;
    QString name;
    bool lowQuality = false;
    std::vector<ImageComparison> comparisons;
};

// Reads the case's test.toml (the small subset these cases use).
ConformanceCase ReadConformanceCase(const QString& folder);

struct ImageDifference {
    bool sameSize = false;
    double shareWithin16 = 0;   // pixels whose every channel is within 16, 0..1
    std::vector<int> outliers;  // per check: pixels beyond its tolerance
};

ImageDifference CompareImages(const QImage& actual, const QImage& expected,
                              const std::vector<PixelCheck>& checks);
