/*
 * Builds the candidate paths of a Liberation face from a folder, a family name and a style ending.
 * Nothing here checks that a file exists; the caller gets one path per folder, in the folders'
 * order.
 */
#include <array>

#include "stage/text/DeviceFaceFiles.h"

namespace stage {

namespace {

// Where Debian's fonts-liberation2 and fonts-liberation put the faces.
constexpr std::array kFontFolders = {"/usr/share/fonts/truetype/liberation2/",
                                     "/usr/share/fonts/truetype/liberation/"};

}  // namespace

std::vector<std::string> DeviceFaceFiles(DeviceFamily family, bool bold, bool italic) {
    const char* name = family == DeviceFamily::Serif  ? "LiberationSerif"
                       : family == DeviceFamily::Mono ? "LiberationMono"
                                                      : "LiberationSans";
    // Serif with italic alone gives "LiberationSerif-Italic.ttf" in both folders.
    const char* style = bold ? (italic ? "-BoldItalic.ttf" : "-Bold.ttf")
                             : (italic ? "-Italic.ttf" : "-Regular.ttf");
    std::vector<std::string> files;
    for (const char* folder : kFontFolders) {
        files.push_back(std::string(folder) + name + style);
    }
    return files;
}

}  // namespace stage
