/*
 * Puts new content in place of a file on Windows by writing it to a temporary file in the same
 * folder and giving that file the target's name only once it is complete. Writing, flushing and
 * closing must all succeed before the target is touched. A failure after the temporary file was
 * created deletes it and returns false.
 */
#include <windows.h>

#include <algorithm>

#include "save/LeftoverTemporaries.h"
#include "save/ReplaceFile.h"

namespace {

constexpr int kNameAttempts = 100;

std::wstring Wide(const std::string& utf8) {
    // This call only measures. The byte count is passed explicitly, so no terminator is counted,
    // and an empty string gives length 0 and an empty result.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

// Opens a new file named after path in the same folder.
HANDLE CreateTemporary(const std::string& path, std::wstring& tempPath) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        tempPath = Wide(TemporaryPath(path, attempt));
        HANDLE file = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a taken name leads to another attempt; a different error, such as a missing folder,
        // ends the loop at once.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::string_view content) {
    while (!content.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1 << 20));
        DWORD written = 0;
        // Zero bytes written counts as failure, since the loop would otherwise make no progress.
        if (!WriteFile(file, content.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        content.remove_prefix(written);
    }
    return true;
}

// ReplaceFileW keeps the old file's attributes and security; it refuses a
// read-only file, as the profile writer does. A file that is not there yet
// is moved into place, through to the disk.
bool PutInPlace(const std::wstring& tempPath, const std::wstring& target) {
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return ReplaceFileW(target.c_str(), tempPath.c_str(), nullptr,
                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    }
    // Without a replace flag the move fails if a target has appeared since the check.
    return MoveFileExW(tempPath.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

const std::string_view kSystemLineEnd = "\r\n";

bool ReplaceFileContent(const std::string& path, std::string_view content) {
    RemoveLeftoverTemporaries(path);
    std::wstring tempPath;
    HANDLE file = CreateTemporary(path, tempPath);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool written = WriteAll(file, content) && FlushFileBuffers(file);
    // Closes even after a failed write, and before the move, because the handle was opened without
    // sharing.
    const bool closed = CloseHandle(file) != 0;
    if (!written || !closed || !PutInPlace(tempPath, Wide(path))) {
        DeleteFileW(tempPath.c_str());
        return false;
    }
    return true;
}
