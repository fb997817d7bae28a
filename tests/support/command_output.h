#pragma once
// A command run through the shell as a developer runs it: its exit status and all it printed.
#include <stdio.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CommandOutput {
    int status = -1;     // the exit status; -1 when it did not exit by itself
    std::string output;  // standard output and standard error, interleaved as printed

    int count(const std::string& part) const {
        int n = 0;
        for (std::size_t at = output.find(part); at != std::string::npos; at = output.find(part, at + 1)) ++n;
        return n;
    }
};

inline CommandOutput runCommand(const std::string& command) {
    CommandOutput run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}
