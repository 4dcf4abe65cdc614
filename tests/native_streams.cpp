/*
 * Gives tests scratch files, pipes and a terminal as raw stream handles, through Win32 calls or
 * POSIX ones as _WIN32 decides. A stream from OpenToRead or OpenToWrite belongs to the caller
 * until Close, while the ends that PipeWriter and TerminalReader hand out stay theirs. Where these
 * two run a thread, it closes the end it works on; the object closes the other end first, which
 * makes the thread finish, and only then joins it.
 */
#include "tests/native_streams.h"

#include <filesystem>
#include <random>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace native {

TempDir::TempDir()
{
    std::random_device random;
    // generic_string() gives forward slashes on Windows too, matching the "/" that operator/ adds.
    path_
        = (std::filesystem::temp_directory_path() / ("fattorita-test-" + std::to_string(random())))
              .generic_string();
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    // With an error code remove_all reports failure instead of throwing; an exception leaving a
    // destructor would end the test program.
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
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(position);
    ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
    // INVALID_HANDLE_VALUE becomes -1 here, the same failure value that open() gives on POSIX.
    return Native(file);
}

sys::Stream::Native OpenToWrite(const std::string &path)
{
    return Native(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void Close(sys::Stream::Native stream) { ::CloseHandle(Handle(stream)); }

std::string NullDevice() { return "NUL"; }

PipeWriter::PipeWriter(std::string text)
{
    HANDLE reading = nullptr, writing = nullptr;
    // Without a pipe reading_ stays -1 and no thread starts, hence the joinable() test in the
    // destructor.
    if (!::CreatePipe(&reading, &writing, nullptr, 0))
        return;
    reading_ = Native(reading);
    writer_ = std::thread([writing, text = std::move(text)] {
        for (std::size_t done = 0; done < text.size();) {
            DWORD wrote = 0;
            // WriteFile waits while the pipe is full and may be ended by the reader's leaving;
            // closing the handle after the loop is what shows the reader the end of the text.
            if (!::WriteFile(writing, text.data() + done, static_cast<DWORD>(text.size() - done),
                    &wrote, nullptr))
                break;
            done += wrote;
        }
        ::CloseHandle(writing);
    });
}

PipeWriter::~PipeWriter()
{
    ::CloseHandle(Handle(reading_));  // a writer still writing fails and ends
    if (writer_.joinable())
        writer_.join();
}

// writing_ stays -1 here, so available() is false and Shown() returns an empty text.
TerminalReader::TerminalReader() = default;
TerminalReader::~TerminalReader() = default;
std::string TerminalReader::Shown() { return shown_; }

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

std::string NullDevice() { return "/dev/null"; }

PipeWriter::PipeWriter(std::string text)
{
    std::signal(SIGPIPE, SIG_IGN);  // a reader that leaves fails the write instead
    int ends[2];
    // O_CLOEXEC keeps both ends out of programs a test starts; an inherited writing end would hide
    // the end of the text from the reader.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    reading_ = ends[0];
    writer_ = std::thread([writing = ends[1], text = std::move(text)] {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t wrote = ::write(writing, text.data() + done, text.size() - done);
            if (wrote <= 0)
                break;
            // A write may take fewer bytes than asked, so the next one starts where it stopped.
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

TerminalReader::TerminalReader()
{
    const int screen = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (screen < 0)
        return;
    // The terminal's end can be opened only after grantpt and unlockpt have succeeded.
    const char *name
        = ::grantpt(screen) == 0 && ::unlockpt(screen) == 0 ? ::ptsname(screen) : nullptr;
    const int terminal = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    termios mode;
    if (terminal < 0 || ::tcgetattr(terminal, &mode) != 0) {
        if (terminal >= 0)
            ::close(terminal);
        ::close(screen);
        // writing_ is still -1 on the failure paths, which is how available() tells the caller.
        return;
    }
    ::cfmakeraw(&mode);  // the bytes as written, no line ending made "\r\n"
    ::tcsetattr(terminal, TCSANOW, &mode);
    writing_ = terminal;
    // The screen's end reads until the terminal is closed (then it fails).
    reader_ = std::thread([this, screen] {
        char piece[65536];
        for (;;) {
            const ssize_t got = ::read(screen, piece, sizeof piece);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            // No lock guards shown_: the thread alone touches it until Shown() has joined it.
            shown_.append(piece, static_cast<std::size_t>(got));
        }
        ::close(screen);
    });
}

TerminalReader::~TerminalReader() { Shown(); }

// The close must precede the join, since the thread reads until the terminal is gone. A second
// call skips both and returns the same text, so the destructor can call it after a test has.
std::string TerminalReader::Shown()
{
    if (writing_ != -1) {
        ::close(static_cast<int>(writing_));
        writing_ = -1;
    }
    if (reader_.joinable())
        reader_.join();
    return shown_;
}

#endif

}  // namespace native
