#include "system/streams.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <limits>

namespace sys {

namespace {

HANDLE Handle(Stream::Native native) { return reinterpret_cast<HANDLE>(native); }

Stream Standard(DWORD which)
{
    return Stream(reinterpret_cast<Stream::Native>(::GetStdHandle(which)));
}

bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    // The call succeeds only for a console. The file type would not do, since the NUL device is a
    // character device too.
    return ::GetConsoleMode(handle, &mode) != 0;
}

// The length of the longest start of text that ends on a whole UTF-8 sequence.
std::size_t WholeSequences(const char *text, std::size_t size)
{
    std::size_t back = 0;
    while (back < size && back < 3
        && (static_cast<unsigned char>(text[size - 1 - back]) & 0xC0) == 0x80)
        ++back;
    if (back == size)
        return size;  // only continuation bytes: nothing to wait for
    const auto lead = static_cast<unsigned char>(text[size - 1 - back]);
    const std::size_t needs = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return needs > back + 1 ? size - 1 - back : size;
}

bool WriteBytes(HANDLE handle, const char *data, std::size_t size)
{
    while (size > 0) {
        DWORD written = 0;
        const auto part = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
        // A success that wrote nothing is treated as a failure, so the loop cannot go on without
        // progress.
        if (!::WriteFile(handle, data, part, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool WriteUtf16(HANDLE handle, const char *data, std::size_t size)
{
    while (size > 0) {
        const std::size_t part = size <= (1 << 16) ? size : WholeSequences(data, 1 << 16);
        std::wstring wide(part, L'\0');
        const int length = ::MultiByteToWideChar(
            CP_UTF8, 0, data, static_cast<int>(part), wide.data(), static_cast<int>(part));
        if (length <= 0)
            return false;
        for (const wchar_t *text = wide.data(), *end = text + length; text < end;) {
            DWORD written = 0;
            if (!::WriteConsoleW(handle, text, static_cast<DWORD>(end - text), &written, nullptr)
                || written == 0)
                return false;
            text += written;
        }
        data += part;
        size -= part;
    }
    return true;
}

}  // namespace

Stream Stream::StandardInput() { return Standard(STD_INPUT_HANDLE); }
Stream Stream::StandardOutput() { return Standard(STD_OUTPUT_HANDLE); }
Stream Stream::StandardError() { return Standard(STD_ERROR_HANDLE); }

Stream::Kind Stream::WhatItIs() const
{
    const HANDLE handle = Handle(native_);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return Kind::kNone;
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK: {
        FILE_STANDARD_INFO info;
        if (!::GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info))
            return Kind::kNone;
        return info.Directory ? Kind::kOther : Kind::kFile;
    }
    case FILE_TYPE_PIPE:
        return Kind::kPipe;
    case FILE_TYPE_CHAR:
        return Kind::kOther;
    default:
        return ::GetLastError() == NO_ERROR ? Kind::kOther : Kind::kNone;
    }
}

std::optional<Stream::Extent> Stream::FileExtent() const
{
    if (WhatItIs() != Kind::kFile)
        return std::nullopt;
    LARGE_INTEGER position = {}, end = {};
    if (!::SetFilePointerEx(Handle(native_), LARGE_INTEGER{}, &position, FILE_CURRENT)
        || !::GetFileSizeEx(Handle(native_), &end))
        return std::nullopt;
    return Extent{static_cast<std::uint64_t>(position.QuadPart),
        static_cast<std::uint64_t>(std::max(position.QuadPart, end.QuadPart))};
}

void Stream::WidenPipe(std::size_t) const {}  // a pipe's size is its creator's to choose

std::optional<std::size_t> Stream::ReadAt(char *into, std::size_t size, std::uint64_t offset) const
{
    // The offset goes with the call, so two threads may read one handle.
    OVERLAPPED at = {};
    // The 64-bit offset is split in two halves: 4294967301, which is 2^32 + 5, becomes OffsetHigh
    // 1 and Offset 5.
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const auto part = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
    // A read that starts at or past the end fails with ERROR_HANDLE_EOF, which is turned into the
    // 0 that means the end.
    if (!::ReadFile(Handle(native_), into, part, &got, &at))
        return ::GetLastError() == ERROR_HANDLE_EOF ? std::optional<std::size_t>(0) : std::nullopt;
    return got;
}

std::optional<std::size_t> Stream::Read(char *into, std::size_t size) const
{
    DWORD got = 0;
    const auto part = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
    if (!::ReadFile(Handle(native_), into, part, &got, nullptr))
        // A pipe whose writer has gone has ended.
        return ::GetLastError() == ERROR_BROKEN_PIPE ? std::optional<std::size_t>(0) : std::nullopt;
    return got;
}

bool Stream::Write(const char *data, std::size_t size)
{
    const HANDLE handle = Handle(native_);
    if (!IsConsole(handle))
        return WriteBytes(handle, data, size);
    // A sequence cut by the last write is finished by this one.
    while (pending_size_ > 0 && size > 0 && pending_size_ < 4) {
        // Bytes are added one at a time until the kept sequence is whole. If "è" (C3 A8) was split
        // between two calls, C3 was kept, and A8 completes it here before the rest of the text is
        // written.
        pending_[pending_size_++] = *data++;
        --size;
        if (WholeSequences(pending_, pending_size_) == pending_size_) {
            const std::size_t whole = pending_size_;
            pending_size_ = 0;
            if (!WriteUtf16(handle, pending_, whole))
                return false;
        }
    }
    // The bytes from whole onwards are the start of a sequence. They are kept and count as written
    // in the result.
    const std::size_t whole = WholeSequences(data, size);
    std::copy(data + whole, data + size, pending_ + pending_size_);
    pending_size_ += size - whole;
    return WriteUtf16(handle, data, whole);
}

// A device that is no console (NUL) is written from a view of the file,
// which a device that keeps nothing never reads: a script that wants only
// the exit status pays nothing for the sentence. A file with a view cannot
// be cut short; one cut short before has no view of that size, and is read
// and written instead, which says so.
Stream::Copy Stream::CopyFrom(const Stream &file, std::uint64_t offset, std::uint64_t size)
{
    const HANDLE out = Handle(native_);
    if (::GetFileType(out) != FILE_TYPE_CHAR || IsConsole(out))
        return Copy::kNotHere;
    const HANDLE mapping
        = ::CreateFileMappingW(Handle(file.native_), nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping)
        return Copy::kNotHere;
    SYSTEM_INFO system;
    ::GetSystemInfo(&system);
    const std::uint64_t skip = offset % system.dwAllocationGranularity, from = offset - skip;
    void *const view = ::MapViewOfFile(mapping, FILE_MAP_READ, static_cast<DWORD>(from >> 32),
        static_cast<DWORD>(from), static_cast<SIZE_T>(skip + size));
    ::CloseHandle(mapping);  // the view keeps it
    if (!view)
        return Copy::kNotHere;
    const bool written = WriteBytes(out, static_cast<const char *>(view) + skip, size);
    ::UnmapViewOfFile(view);
    return written ? Copy::kDone : Copy::kFailed;
}

void PrepareProcess() {}

std::vector<std::string> Arguments(int, char **)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t **const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return arguments;
    for (int i = 0; i < count; ++i) {
        const int length
            = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(std::max(length, 1)) - 1, '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), length, nullptr, nullptr);
        arguments.push_back(std::move(argument));
    }
    ::LocalFree(wide);
    return arguments;
}

}  // namespace sys
