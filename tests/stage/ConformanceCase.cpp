/*
 * Reads a case's settings and measures how far a drawn picture is from the expected one.
 * ReadConformanceCase walks test.toml line by line, with current pointing at the comparison the
 * latest section header named, and settles the frame numbers once the whole file is read.
 * CompareImages counts, for each PixelCheck, the pixels beyond its tolerance; holding the counts
 * against maxOutliers is left to the caller.
 */
#include "tests/stage/ConformanceCase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>

namespace {

// Takes what follows the first equals sign: "tolerance = 5" gives 5. Text that is no plain integer
// gives 0.
int IntValue(const QString& line) {
    return line.section('=', 1).trimmed().toInt();
}

}  // namespace

ConformanceCase ReadConformanceCase(const QString& folder) {
    ConformanceCase result;
    result.folder = folder;
    result.name = QDir(folder).dirName();
    QFile file(folder + "/test.toml");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return result;
    }
    const QRegularExpression section(R"(^\[\[?image_comparisons\.([A-Za-z0-9_]+)(\.checks)?\]\]?)");
    int frames = 1;
    ImageComparison* current = nullptr;
    std::vector<int> triggers;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const auto match = section.match(line);
        if (match.hasMatch()) {
            const QString name = match.captured(1);
            auto found = std::find_if(result.comparisons.begin(), result.comparisons.end(),
                                      [&](const ImageComparison& c) { return c.name == name; });
            if (found == result.comparisons.end()) {
                // Frame 0 marks a comparison without a trigger until the loop after the reading
                // replaces it.
                result.comparisons.push_back(ImageComparison{name, 0, {}});
                triggers.push_back(0);
                // push_back may move the elements, so the iterator is taken anew.
                found = std::prev(result.comparisons.end());
            }
            current = &*found;
            // A checks header opens a further check each time, a plain one only when there is none
            // yet, so checks.back() below has an element to write to.
            if (match.captured(2) == ".checks" || current->checks.empty()) {
                current->checks.push_back(PixelCheck{});
            }
            continue;
        }
        if (line.startsWith('[')) {
            // Keeps the keys of other sections from changing the last comparison.
            current = nullptr;
        }
        if (line.startsWith("num_frames") || line.startsWith("num_ticks")) {
            frames = IntValue(line);
        } else if (current != nullptr && line.startsWith("tolerance")) {
            current->checks.back().tolerance = IntValue(line);
        } else if (current != nullptr && line.startsWith("max_outliers")) {
            current->checks.back().maxOutliers = IntValue(line);
        } else if (current != nullptr && line.startsWith("trigger")) {
            current->frame = IntValue(line);
        } else if (line.contains("quality = \"low\"")) {
            result.lowQuality = true;
        }
    }
    for (ImageComparison& comparison : result.comparisons) {
        if (comparison.frame == 0) {
            // Done only now because num_frames may stand after the sections. A trigger in quotes
            // also reads as 0 and gets this count.
            comparison.frame = frames;
        }
    }
    return result;
}

ImageDifference CompareImages(const QImage& actualImage, const QImage& expectedImage,
                              const std::vector<PixelCheck>& checks) {
    ImageDifference difference;
    difference.outliers.assign(checks.size(), 0);
    // Two null images have equal sizes, so isNull is needed to keep the division at the end from
    // being by zero.
    if (actualImage.size() != expectedImage.size() || actualImage.isNull()) {
        for (std::size_t i = 0; i < checks.size(); ++i) {
            // At least 1, so that a check allowing no outliers fails even when the expected
            // picture is null.
            difference.outliers[i] = std::max(1, expectedImage.width() * expectedImage.height());
        }
        return difference;
    }
    difference.sameSize = true;
    const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32);
    const QImage expected = expectedImage.convertToFormat(QImage::Format_ARGB32);
    long within = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            // The worst channel decides: a pixel off by 20 in green alone is an outlier at
            // tolerance 19 but not at 20.
            const int diff = std::max(
                {std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                 std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            within += diff <= 16 ? 1 : 0;
            for (std::size_t i = 0; i < checks.size(); ++i) {
                difference.outliers[i] += diff > checks[i].tolerance ? 1 : 0;
            }
        }
    }
    difference.shareWithin16 = double(within) / (double(actual.width()) * actual.height());
    return difference;
}
