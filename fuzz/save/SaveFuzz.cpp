// Loads arbitrary bytes as file.ini, saves the pet over it, and checks that
// the saved values load back, that no line other than the pet's own keys was
// lost or changed, that line ends are kept, and that a leading byte-order
// mark stays in front. Then checks that the same file made read-only, or
// larger than the limit, is left as it is by a save that fails.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "save/SaveFile.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::array<int, 10> kDefaults = {70, 90, 30, 90, 100, 100, 15, 0, 0, 150};

// A folder of its own under TMPDIR, removed when the fuzzer exits. The name
// is never freed, so the exit handler can still read it.
const std::string& Folder() {
    static const std::string* folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pukh-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return new std::string(pattern);
    }();
    return *folder;
}

std::array<int, 10> Saved(const PetState& pet) {
    return {pet.Mood,    pet.Health, pet.Satiety, pet.Company,  pet.Rest,
            pet.Hygiene, pet.Relief, pet.Age,     pet.AgeTicks, pet.Life};
}

// A line of the file and its line end: CR, LF or CR LF, or none for a last
// line without one.
struct Line {
    std::string_view text;
    std::string_view ending;
};

std::vector<Line> Lines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        std::size_t length = end < text.size() ? 1 : 0;
        if (text.substr(end).starts_with("\r\n")) {
            length = 2;
        }
        lines.push_back({text.substr(0, end), text.substr(end, length)});
        text.remove_prefix(end + length);
    }
    return lines;
}

// The one line end all lines that have one use, or "" when they differ or none has one.
std::string_view CommonLineEnd(const std::vector<Line>& lines) {
    std::string_view common;
    for (const Line& line : lines) {
        if (line.ending.empty()) {
            continue;
        }
        if (!common.empty() && line.ending != common) {
            return {};
        }
        common = line.ending;
    }
    return common;
}

// Whether the line might be one of the pet's keys, which a save may rewrite.
bool MayBePetKey(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    std::string key;
    for (char c : line.substr(0, equals)) {
        if (c != ' ' && c != '\t') {
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    for (std::string_view petKey :
         {"nastr", "med", "eat", "friend", "night", "gig", "tual", "g", "g2", "z"}) {
        if (key == petKey) {
            return true;
        }
    }
    return false;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

bool SaveSucceeds(const PetState& pet, const std::string& path) {
    try {
        SavePet(pet, path);
    } catch (const std::exception& error) {
        if (error.what() != "Unable to write to " + path) {
            std::abort();
        }
        return false;
    }
    return true;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        std::abort();
    }
    return info;
}

bool Untouched(const struct stat& before, const std::string& path) {
    const struct stat now = StatOf(path);
    return now.st_ino == before.st_ino && now.st_size == before.st_size &&
           now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string ini = Folder() + "/file.ini";
    const std::string input(reinterpret_cast<const char*>(data), size);
    WriteFile(ini, input);

    PetState pet;
    LoadPet(pet, ini);
    const std::array<int, 10> loaded = Saved(pet);
    pet.Mood = -pet.Mood / 2;
    pet.Life = pet.Life / 3 + 1;
    SavePet(pet, ini);

    PetState reloaded;
    LoadPet(reloaded, ini);
    if (Saved(reloaded) != Saved(pet)) {
        std::abort();
    }

    // A leading byte-order mark is kept in front and belongs to no line.
    std::string_view before = input;
    const std::string output = ReadAll(ini);
    std::string_view after = output;
    if (before.starts_with(kByteOrderMark) != after.starts_with(kByteOrderMark)) {
        std::abort();
    }
    if (before.starts_with(kByteOrderMark)) {
        before.remove_prefix(kByteOrderMark.size());
        after.remove_prefix(kByteOrderMark.size());
    }
    // Every other line is still there, in order, with its line end; a file
    // with one kind of line end keeps only that kind.
    const std::vector<Line> read = Lines(before);
    const std::vector<Line> written = Lines(after);
    std::size_t next = 0;
    for (const Line& line : read) {
        if (MayBePetKey(line.text)) {
            continue;
        }
        const auto kept = [&line](const Line& out) {
            return out.text == line.text && (line.ending.empty() || out.ending == line.ending);
        };
        while (next < written.size() && !kept(written[next])) {
            ++next;
        }
        if (next == written.size()) {
            std::abort();
        }
        ++next;
    }
    const std::string_view common = CommonLineEnd(read);
    if (!common.empty() && CommonLineEnd(written) != common) {
        std::abort();
    }

    // A file its owner made read-only loads as before but is never replaced.
    WriteFile(ini, input);
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read);
    PetState readOnly;
    LoadPet(readOnly, ini);
    if (Saved(readOnly) != loaded || SaveSucceeds(pet, ini) || ReadAll(ini) != input) {
        std::abort();
    }
    std::filesystem::permissions(ini, std::filesystem::perms::owner_all);

    // The same text made larger than the limit (sparsely, so it costs no
    // time) is neither read nor written: the file keeps its inode, size and
    // modification time.
    std::filesystem::resize_file(ini, kMaxSaveFileSize + 1);
    const struct stat large = StatOf(ini);
    PetState tooLarge;
    LoadPet(tooLarge, ini);
    if (Saved(tooLarge) != kDefaults || SaveSucceeds(pet, ini) || !Untouched(large, ini)) {
        std::abort();
    }
    return 0;
}
