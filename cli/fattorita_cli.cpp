// fattorita-cli NUMBER DIVISOR: the evaluation of the window program, for
// scripts and for numbers too long to type. The congruence lines go to
// standard output as they are found; with "-" as NUMBER the number is read
// from standard input.
//
// It runs at the speed of reading and writing: the number is folded as it
// is read, in pieces that stay in the processor's cache (cli_input.h), the
// lines are written into one large buffer (cli_output.h), and the verdict
// sentence is written from its parts, the number copied from where it lies.

#include "evaluation/evaluation.h"
#include "system/streams.h"
#include "cli/cli_input.h"
#include "cli/cli_output.h"

#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum ExitStatus {
    kExitDivisible = 0,  // also a successful --help or --version
    kExitNotDivisible = 1,
    kExitInputError = 2,
    kExitUsage = 64,        // EX_USAGE
    kExitOutOfMemory = 71,  // EX_OSERR: the system gave no more memory
    kExitIoFailure = 74,    // EX_IOERR
};

constexpr std::string_view kUsage
    = "Uso: fattorita-cli NUMERO DIVISORE\n"
      "     fattorita-cli - DIVISORE\n"
      "     fattorita-cli --help | --version\n"
      "Verifica se NUMERO è divisibile per il numero primo DIVISORE e\n"
      "scrive le congruenze delle potenze di 10, poi SI o NO e la frase.\n"
      "Con - al posto di NUMERO il numero si legge dallo standard input.\n"
      "Stato di uscita: 0 SI, 1 NO, 2 dati non validi, 64 uso errato,\n"
      "71 memoria insufficiente, 74 errore di lettura o di scrittura.\n";

constexpr std::string_view kVersion = "fattorita-cli (Fattorità) " FATTORITA_VERSION "\n";
constexpr std::string_view kCannotRead = "Impossibile leggere il numero dallo standard input.\n";
constexpr std::string_view kCannotWrite = "Impossibile scrivere il risultato.\n";
constexpr std::string_view kOutOfMemory = "Memoria insufficiente.\n";

// Nothing more can be done if writing this fails.
void ToStandardError(std::string_view text)
{
    cli::Output err(sys::Stream::StandardError());
    err.Put(text);
    err.Flush();
}

int Fail(std::string_view message)
{
    ToStandardError(message);
    return kExitIoFailure;
}

// --help and --version answer on standard output.
int Answer(std::string_view text)
{
    cli::Output out(sys::Stream::StandardOutput());
    out.Put(text);
    return out.Flush() ? kExitDivisible : Fail(kCannotWrite);
}

// An option by the usual convention: "--" and a word, or "-" and a letter.
// "-" alone (standard input) and a sign before digits ("-7", "+7") are not:
// they are a number's or a divisor's own forms and errors.
bool LooksLikeOption(std::string_view arg)
{
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return (arg.size() > 2 && arg.starts_with("--"))
        || (arg.size() >= 2 && arg[0] == '-' && letter(arg[1]));
}

int Run(const std::vector<std::string> &args);

}  // namespace

int main(int argc, char **argv)
{
    // A reader that goes away (| head) is an output failure like any other,
    // reported by the exit status, not a signal that kills the process.
    sys::PrepareProcess();
    try {
        return Run(sys::Arguments(argc, argv));
    } catch (const std::bad_alloc &) {
        // Said as what it is, whatever step ran out of it.
        ToStandardError(kOutOfMemory);
        return kExitOutOfMemory;
    }
}

namespace {

int Run(const std::vector<std::string> &args)
{
    // The options (--help and --version, each alone), then the number and the
    // divisor; whatever follows "--" is the number and the divisor.
    std::vector<std::string_view> options, operands;
    bool only_operands = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!only_operands && args[i] == "--")
            only_operands = true;
        else if (!only_operands && LooksLikeOption(args[i]))
            options.push_back(args[i]);
        else
            operands.push_back(args[i]);
    }
    if (options.size() == 1 && operands.empty() && !only_operands
        && (options[0] == "--help" || options[0] == "--version"))
        return Answer(options[0] == "--help" ? kUsage : kVersion);
    if (!options.empty() || operands.size() != 2) {
        ToStandardError(kUsage);
        return kExitUsage;
    }

    const std::string_view number = operands[0];
    const std::string_view divisor = operands[1];
    std::unique_ptr<cli::NumberInput> input;
    if (number == "-" && !(input = cli::NumberInput::Open(sys::Stream::StandardInput())))
        return Fail(kCannotRead);

    // The number is read only once the divisor has been accepted.
    bool unreadable = false;
    const auto fold_number = [&](fattorita::Integer k) {
        if (!input)
            return fattorita::FoldDecimal(number, k);
        std::optional<fattorita::DecimalFold> fold = input->Fold(k);
        unreadable = !fold;
        return fold ? *fold : fattorita::DecimalFold(k);
    };
    cli::Output out(sys::Stream::StandardOutput());
    cli::OutputListing listing(out);
    fattorita::Evaluation evaluation;
    const fattorita::Decision decision = evaluation.Decide(fold_number, divisor, listing);
    if (unreadable)
        return Fail(kCannotRead);

    int status = kExitInputError;
    if (const bool *divisible = std::get_if<bool>(&decision)) {
        out.Put(fattorita::VerdictText(*divisible));
        out.Put("\n");
        if (!input)
            out.Put(number);
        else if (!input->WriteTo(out))
            return Fail(kCannotRead);  // the file was cut short since it was read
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

}  // namespace
