/** @file child_run.h
 * Plays part of a test in a child process, so that every run starts from the
 * same program state, in a directory of its own with the game's data linked
 * in, and brings back what the child saw as a plain struct.
 */
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

/// Makes dir, enters it in a forked child with `dat` linked to the built data
/// set, and runs body(&result) there; body returns the child's exit status
/// (0 when it filled the result). True when the child ended with 0 and the
/// whole result came back.
template <typename Result, typename Body>
bool run_in_child(const std::string& dir, Result* result, Body body) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        mkdir(dir.c_str(), 0755);
        if (chdir(dir.c_str()) != 0) _exit(3);
        if (symlink(TOLVARN_DAT_DIR, "dat") != 0) _exit(4);
        Result seen{};
        const int status = body(&seen);
        if (status != 0) _exit(status);
        _exit(write(fds[1], &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen) ? 0 : 6);
    }
    close(fds[1]);
    const ssize_t n = read(fds[0], result, sizeof *result);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return n == static_cast<ssize_t>(sizeof *result) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
