/*
 * Gives a save test a scratch folder and the means to fill and inspect it. The constructor picks
 * the folder, File builds paths inside it, and Write, Read and Listing let a test compare exact
 * bytes and names.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything
// in it at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        std::error_code error;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path folder = temp / ("pukh-save-" + std::to_string(random()));
            // False for a folder that already exists, so a name in use is passed over and another
            // number is tried.
            if (std::filesystem::create_directory(folder, error)) {
                path_ = folder.generic_string();
            }
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return path_ + "/" + name; }

    static void Write(const std::string& path, const std::string& content) {
        // Binary mode keeps Windows from turning LF into CR LF, which the line end tests depend
        // on.
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Names of everything in the folder, or in one of its folders, sorted.
    std::string Listing(const std::string& inner = ".") const {
        std::set<std::string> sorted;
        for (const auto& entry : std::filesystem::directory_iterator(File(inner))) {
            sorted.insert(entry.path().filename().string());
        }
        std::string names;
        for (const std::string& name : sorted) {
            // The space follows the last name too: "file.ini plain ", and "" for an empty folder.
            names += name + " ";
        }
        return names;
    }

private:
    std::string path_;
};
