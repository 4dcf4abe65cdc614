/* walltime RUNS INPUT COMMAND [ARGS...]: runs the command RUNS times with
 * INPUT as its standard input and standard output thrown away, and prints
 * the best wall time in milliseconds, from just before the process is
 * spawned to just after it has been waited for. The shell's own cost of
 * starting a process stays out of the figure. Used by bench/cli_scale.sh. */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

extern char **environ;

int main(int argc, char **argv)
{
    if (argc < 4)
        return 64;
    const int runs = atoi(argv[1]);
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, argv[2], O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        struct timespec start, end;
        clock_gettime(CLOCK_MONOTONIC, &start);
        pid_t pid;
        if (posix_spawn(&pid, argv[3], &actions, NULL, argv + 3, environ) != 0)
            return 1;
        int status;
        waitpid(pid, &status, 0);
        clock_gettime(CLOCK_MONOTONIC, &end);
        posix_spawn_file_actions_destroy(&actions);
        const double ms = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
        if (best < 0 || ms < best)
            best = ms;
    }
    printf("%.1f\n", best);
    return 0;
}
