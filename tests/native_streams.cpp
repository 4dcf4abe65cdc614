/*
 * Gives the tests real system streams: a scratch folder, files opened at a chosen position, and a
 * pipe fed by a background thread. The Windows and the POSIX halves define the same functions,
 * over handles and over file descriptors, both carried as one number type. An opened file is the
 * caller's to end with Close, while the pipe's reading end belongs to PipeWriter, whose destructor
 * closes it.
 */
#include "tests/native_streams.h"

#include <filesystem>
#include <random>

#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace native {

TempDir::TempDir()
{
    std::random_device random;
    // The random suffix keeps test processes running side by side apart. The generic form uses
    // forward slashes on Windows too, matching the one that operator/ adds.
    path_ = (std::filesystem::temp_directory_path() / ("fattorita-test-" + std::to_string(random()))).generic_string();
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    // With an error code remove_all reports failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

#if defined(_WIN32)

namespace {

HANDLE Handle(sys::Stream::Native stream) { return reinterpret_cast<HANDLE>(stream); }
sys::Stream::Native Native(HANDLE handle) { return reinterpret_cast<sys::Stream::Native>(handle); }

}  // namespace

sys::Stream::Native OpenToRead(const std::string &path, std::uint64_t position)
{
    // Sharing for writing lets this open succeed while a handle from OpenToWrite is still open;
    // that one in turn shares for reading.
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(position);
    ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
    return Native(file);
}

sys::Stream::Native OpenToWrite(const std::string &path)
{
    return Native(::CreateFileA(
        path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void Close(sys::Stream::Native stream) { ::CloseHandle(Handle(stream)); }

PipeWriter::PipeWriter(std::string text)
{
    HANDLE reading = nullptr, writing = nullptr;
    // On failure reading_ stays -1 and no thread is started, which the joinable test in the
    // destructor allows for.
    if (!::CreatePipe(&reading, &writing, nullptr, 0))
        return;
    reading_ = Native(reading);
    // The thread owns the writing end and its own copy of the text. Closing that end is what tells
    // the reader that the data is over.
    writer_ = std::thread([writing, text = std::move(text)] {
        for (std::size_t done = 0; done < text.size();) {
            DWORD wrote = 0;
            if (!::WriteFile(writing, text.data() + done, static_cast<DWORD>(text.size() - done), &wrote, nullptr))
                break;
            done += wrote;
        }
        ::CloseHandle(writing);
    });
}

// The reading end must be closed before the join: a writer blocked on a full pipe would otherwise
// never return, and the join would wait forever.
PipeWriter::~PipeWriter()
{
    ::CloseHandle(Handle(reading_));  // a writer still writing fails and ends
    if (writer_.joinable())
        writer_.join();
}

#else

sys::Stream::Native OpenToRead(const std::string &path, std::uint64_t position)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ::lseek(fd, static_cast<off_t>(position), SEEK_SET);
    return fd;
}

sys::Stream::Native OpenToWrite(const std::string &path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

void Close(sys::Stream::Native stream) { ::close(static_cast<int>(stream)); }

PipeWriter::PipeWriter(std::string text)
{
    // The setting holds for the whole process and outlasts this object; by default the signal
    // would end the test program.
    std::signal(SIGPIPE, SIG_IGN);  // a reader that leaves fails the write instead
    int ends[2];
    // Close-on-exec keeps both ends out of programs started meanwhile. An inherited writing end
    // would hold the pipe open, and the reader would not see its end.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    reading_ = ends[0];
    writer_ = std::thread([writing = ends[1], text = std::move(text)] {
        for (std::size_t done = 0; done < text.size();) {
            // A write may take only part of the text, so the loop goes on from what was accepted.
            const ssize_t wrote = ::write(writing, text.data() + done, text.size() - done);
            if (wrote <= 0)
                break;
            done += static_cast<std::size_t>(wrote);
        }
        ::close(writing);
    });
}

PipeWriter::~PipeWriter()
{
    ::close(static_cast<int>(reading_));  // a writer still writing fails and ends
    if (writer_.joinable())
        writer_.join();
}

#endif

}  // namespace native
