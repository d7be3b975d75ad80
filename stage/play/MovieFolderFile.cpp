/*
 * Turns a URL from a movie's script into the bytes of a file below the movie's folder.
 * RelativePath first refuses by the text alone; ReadMovieFolderFile then resolves folder and file
 * on disk and compares the resolved paths before it opens the file.
 */
#include "stage/play/MovieFolderFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace stage {

namespace {

namespace fs = std::filesystem;

// A relative path of plain names; a query or fragment ends it.
std::optional<fs::path> RelativePath(std::string_view url) {
    const std::size_t end = url.find_first_of("?#");
    url = url.substr(0, end);
    if (url.empty() || url.find(':') != std::string_view::npos || url.front() == '/' ||
        url.front() == '\\' || url.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    fs::path path;
    std::size_t start = 0;
    // Runs up to and including the end, so the last part is taken too; "a/./b?x" has lost its
    // query by now and gives a/b.
    while (start <= url.size()) {
        const std::size_t slash = std::min(url.find_first_of("/\\", start), url.size());
        const std::string_view part = url.substr(start, slash - start);
        if (part == "..") {
            return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            path /= std::string(part);
        }
        start = slash + 1;
    }
    if (path.empty()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<std::string> ReadMovieFolderFile(const std::string& folder, std::string_view url,
                                               std::size_t maxBytes) {
    if (folder.empty()) {
        return std::nullopt;
    }
    const std::optional<fs::path> relative = RelativePath(url);
    if (!relative) {
        return std::nullopt;
    }
    std::error_code error;
    const fs::path base = fs::canonical(folder, error);
    if (error) {
        return std::nullopt;
    }
    // This fails for a path that does not exist, so a missing file ends here.
    const fs::path file = fs::canonical(base / *relative, error);
    if (error) {
        return std::nullopt;
    }
    // Links are followed first, so a link that leads out of the folder is refused here.
    const auto [baseEnd, fileAt] =
        std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    // The paths are compared part by part, not as text: with base /m/a, the file /m/ab/x differs
    // at the second name and is refused.
    if (baseEnd != base.end() || !fs::is_regular_file(file, error) || error) {
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(file, error);
    // Tested before the buffer is made, so a huge file costs no memory.
    if (error || size > maxBytes) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::size_t(size), '\0');
    // Fails too when the file did not open or has become shorter than measured; an empty file
    // gives an empty string.
    if (!in.read(bytes.data(), std::streamsize(size))) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace stage
