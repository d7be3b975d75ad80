#include <windows.h>

#include "stage/text/DeviceFaceFiles.h"

namespace stage {

namespace {

// The system's fonts folder with a trailing "\": %WINDIR%\Fonts\.
std::string FontsFolder() {
    char windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return "C:\\Windows\\Fonts\\";
    }
    return std::string(windows, length) + "\\Fonts\\";
}

}  // namespace

// Windows' own Arial, Times New Roman and Courier New, whose metrics the
// Liberation faces share; those are tried second, for a system that has them.
std::vector<std::string> DeviceFaceFiles(DeviceFamily family, bool bold, bool italic) {
    const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
    static const char* const kWindowsFaces[3][4] = {
        {"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"},
        {"times.ttf", "timesbd.ttf", "timesi.ttf", "timesbi.ttf"},
        {"cour.ttf", "courbd.ttf", "couri.ttf", "courbi.ttf"}};
    static const char* const kLiberationFaces[3] = {"LiberationSans", "LiberationSerif",
                                                    "LiberationMono"};
    static const char* const kLiberationStyles[4] = {"-Regular.ttf", "-Bold.ttf", "-Italic.ttf",
                                                     "-BoldItalic.ttf"};
    const int face = family == DeviceFamily::Serif ? 1 : family == DeviceFamily::Mono ? 2 : 0;
    const std::string folder = FontsFolder();
    return {folder + kWindowsFaces[face][style],
            folder + kLiberationFaces[face] + kLiberationStyles[style]};
}

}  // namespace stage
