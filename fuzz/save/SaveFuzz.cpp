// Loads arbitrary bytes as file.ini, saves the pet over it, and checks that
// the saved values load back, that no line other than the pet's own keys was
// lost or changed, and that a leading byte-order mark stays in front.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "save/SaveFile.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

// The file's lines without their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t newline = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, newline);
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(std::min(newline + 1, text.size()));
    }
    return lines;
}

// Whether the line might be one of the pet's keys, which a save may rewrite.
bool MayBePetKey(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    std::string key;
    for (char c : line.substr(0, equals)) {
        if (c != ' ' && c != '\t' && c != '\r') {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string ini = Folder() + "/file.ini";
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << input;

    PetState pet;
    LoadPet(pet, ini);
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
    const std::vector<std::string_view> written = Lines(after);
    std::size_t next = 0;
    for (std::string_view line : Lines(before)) {
        if (MayBePetKey(line)) {
            continue;
        }
        while (next < written.size() && written[next] != line) {
            ++next;
        }
        if (next == written.size()) {
            std::abort();
        }
        ++next;
    }
    return 0;
}
