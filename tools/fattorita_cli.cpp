// fattorita-cli NUMBER DIVISOR: the evaluation of the window program, for
// scripts and for numbers too long to type. The congruence lines go to
// standard output as they are found; with "-" as NUMBER the number is read
// from standard input.
//
// Exit status: 0 divisible, 1 not divisible, 2 input error (message on
// standard error), 64 wrong arguments, 74 output or input failure.

#include "evaluation/evaluation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// Lines are written as the run finds them; stdio's buffer keeps this cheap.
class StdoutListing final : public fattorita::Listing {
public:
    void Clear() override {}
    void Append(std::string_view line) override
    {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
};

struct FreeDeleter {
    void operator()(char *p) const { std::free(p); }
};

// The whole of standard input. The buffer grows with realloc, which for
// large blocks remaps pages instead of copying them, so the peak memory stays
// close to the size of the input.
bool ReadStandardInput(std::unique_ptr<char, FreeDeleter> &buffer, std::size_t &size)
{
    std::size_t capacity = 1 << 16;
    buffer.reset(static_cast<char *>(std::malloc(capacity)));
    size = 0;
    while (buffer) {
        size += std::fread(buffer.get() + size, 1, capacity - size, stdin);
        if (size < capacity)
            return !std::ferror(stdin);
        capacity *= 2;
        char *grown = static_cast<char *>(std::realloc(buffer.get(), capacity));
        if (!grown)
            return false;
        buffer.release();
        buffer.reset(grown);
    }
    return false;
}

void WriteLine(std::FILE *stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

}  // namespace

// --help and --version answer on standard output.
int Answer(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitDivisible : kExitIoFailure;
}

int main(int argc, char **argv)
{
    if (argc == 2 && argv[1] == std::string_view("--help"))
        return Answer(kUsage);
    if (argc == 2 && argv[1] == std::string_view("--version"))
        return Answer(kVersion);
    if (argc != 3) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
        return kExitUsage;
    }

    std::unique_ptr<char, FreeDeleter> input;
    std::string_view number = argv[1];
    if (number == "-") {
        std::size_t size = 0;
        if (!ReadStandardInput(input, size)) {
            std::fputs("Impossibile leggere il numero dallo standard input.\n", stderr);
            return kExitIoFailure;
        }
        number = std::string_view(input.get(), size);
        // One line ending, as a shell or an editor leaves it, is not part of the number.
        if (number.ends_with('\n'))
            number.remove_suffix(number.ends_with("\r\n") ? 2 : 1);
    }

    static char out_buffer[1 << 16];
    std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);

    StdoutListing listing;
    fattorita::Evaluation evaluation;
    const fattorita::Outcome outcome = evaluation.Run(number, argv[2], listing);

    int status = kExitInputError;
    if (const auto *verdict = std::get_if<fattorita::Verdict>(&outcome)) {
        WriteLine(stdout, verdict->text());
        WriteLine(stdout, verdict->sentence);
        status = verdict->divisible ? kExitDivisible : kExitNotDivisible;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("Impossibile scrivere il risultato.\n", stderr);
        return kExitIoFailure;
    }
    if (const auto *error = std::get_if<fattorita::InputError>(&outcome))
        WriteLine(stderr, error->message);
    return status;
}
