// fattorita-cli NUMBER DIVISOR: the evaluation of the window program, for
// scripts and for numbers too long to type. The congruence lines go to
// standard output as they are found; with "-" as NUMBER the number is read
// from standard input.
//
// It runs at the speed of reading and writing: standard input is mapped
// when it is a file (else read into one growing buffer), the lines are
// written into one large buffer (cli_output.h), and the verdict sentence is
// written from its parts rather than built as a copy of the number.

#include "evaluation/evaluation.h"
#include "tools/cli_output.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

enum ExitStatus {
    kExitDivisible = 0,  // also a successful --help or --version
    kExitNotDivisible = 1,
    kExitInputError = 2,
    kExitUsage = 64,      // EX_USAGE
    kExitIoFailure = 74,  // EX_IOERR
};

constexpr std::string_view kUsage = "Uso: fattorita-cli NUMERO DIVISORE\n"
                                    "     fattorita-cli - DIVISORE\n"
                                    "     fattorita-cli --help | --version\n"
                                    "Verifica se NUMERO è divisibile per il numero primo DIVISORE e\n"
                                    "scrive le congruenze delle potenze di 10, poi SI o NO e la frase.\n"
                                    "Con - al posto di NUMERO il numero si legge dallo standard input.\n"
                                    "Stato di uscita: 0 SI, 1 NO, 2 dati non validi, 64 uso errato,\n"
                                    "74 errore di lettura o di scrittura.\n";

constexpr std::string_view kVersion = "fattorita-cli (Fattorità) " FATTORITA_VERSION "\n";

// The whole of standard input, from where it stands to its end: mapped when
// it is a regular file, else read into one buffer that grows (realloc moves
// large blocks by remapping pages, not by copying them), so the peak memory
// stays close to the input's size.
class StandardInput {
public:
    StandardInput() = default;
    StandardInput(const StandardInput &) = delete;
    StandardInput &operator=(const StandardInput &) = delete;
    ~StandardInput()
    {
        if (mapped_)
            ::munmap(mapped_, mapped_size_);
        std::free(buffer_);
    }

    bool Read()
    {
        struct stat info;
        if (::fstat(0, &info) != 0)
            return false;
        if (S_ISREG(info.st_mode) && Map(info))
            return true;
        return ReadAll();
    }

    std::string_view text() const { return {data_, size_}; }

private:
    bool Map(const struct stat &info)
    {
        const off_t position = ::lseek(0, 0, SEEK_CUR);
        if (position < 0 || position >= info.st_size)
            return false;
        const long page = ::sysconf(_SC_PAGESIZE);
        const off_t start = position / page * page;
        mapped_size_ = static_cast<std::size_t>(info.st_size - start);
        // Populated at once: every page is read anyway, and in one go it costs less.
        void *map = ::mmap(nullptr, mapped_size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, 0, start);
        if (map == MAP_FAILED)
            return false;
        mapped_ = map;
        data_ = static_cast<const char *>(map) + (position - start);
        size_ = static_cast<std::size_t>(info.st_size - position);
        return true;
    }

    bool ReadAll()
    {
        std::size_t capacity = 0;
        for (;;) {
            if (size_ == capacity) {
                capacity = capacity == 0 ? 1 << 16 : capacity * 2;
                auto *grown = static_cast<char *>(std::realloc(buffer_, capacity));
                if (!grown)
                    return false;
                buffer_ = grown;
            }
            const ssize_t got = ::read(0, buffer_ + size_, capacity - size_);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return false;
            if (got == 0)
                break;
            size_ += static_cast<std::size_t>(got);
        }
        data_ = buffer_;
        return true;
    }

    void *mapped_ = nullptr;
    std::size_t mapped_size_ = 0;
    char *buffer_ = nullptr;
    const char *data_ = nullptr;
    std::size_t size_ = 0;
};

// --help and --version answer on standard output.
int Answer(std::string_view text)
{
    cli::Output out(1);
    out.Put(text);
    return out.Flush() ? kExitDivisible : kExitIoFailure;
}

// Nothing more can be done if writing this fails.
void ToStandardError(std::string_view text)
{
    cli::Output err(2);
    err.Put(text);
    err.Flush();
}

int Fail(std::string_view message)
{
    ToStandardError(message);
    return kExitIoFailure;
}

}  // namespace

int main(int argc, char **argv)
{
    // A reader that goes away (| head) is an output failure like any other,
    // reported by the exit status, not a signal that kills the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc == 2 && argv[1] == std::string_view("--help"))
        return Answer(kUsage);
    if (argc == 2 && argv[1] == std::string_view("--version"))
        return Answer(kVersion);
    if (argc != 3) {
        ToStandardError(kUsage);
        return kExitUsage;
    }

    StandardInput input;
    std::string_view number = argv[1];
    const std::string_view divisor = argv[2];
    if (number == "-") {
        if (!input.Read())
            return Fail("Impossibile leggere il numero dallo standard input.\n");
        number = input.text();
        // One line ending, as a shell or an editor leaves it, is not part of the number.
        if (number.ends_with('\n'))
            number.remove_suffix(number.ends_with("\r\n") ? 2 : 1);
    }

    cli::Output out(1);
    cli::OutputListing listing(out);
    fattorita::Evaluation evaluation;
    const fattorita::Decision decision = evaluation.Decide(number, divisor, listing);

    int status = kExitInputError;
    if (const bool *divisible = std::get_if<bool>(&decision)) {
        out.Put(*divisible ? "SI\n" : "NO\n");
        out.Put(number);
        out.Put(fattorita::VerdictMiddle(*divisible));
        out.Put(divisor);
        out.Put("\n");
        status = *divisible ? kExitDivisible : kExitNotDivisible;
    }
    if (!out.Flush())
        return Fail("Impossibile scrivere il risultato.\n");
    if (const auto *error = std::get_if<fattorita::InputError>(&decision))
        ToStandardError(std::string(error->message) + '\n');
    return status;
}
