// A program whose start fails as the real one's would: an error escapes the
// making of its windows.
#include "platform/application.h"

#include <stdexcept>

int main(int, char **argv)
{
    platform::Application application(argv);
    return application.ExitCode(
        application.Run([] { throw std::runtime_error("finestra mancante"); }));
}
