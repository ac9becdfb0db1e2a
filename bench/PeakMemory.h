#pragma once
// The most memory a benchmark held, printed beside its ratios.

#include <sys/resource.h>

#include <cstdio>

// Prints the peak resident memory of this process and, when it ran any,
// of the largest of its finished child processes.
inline void printPeakMemory()
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    // ru_maxrss is in kibibytes on Linux
    if (children.ru_maxrss > 0)
        std::printf("peak memory: %.1f MiB resident (its largest child process: %.1f MiB)\n", double(self.ru_maxrss) / 1024,
                    double(children.ru_maxrss) / 1024);
    else
        std::printf("peak memory: %.1f MiB resident\n", double(self.ru_maxrss) / 1024);
    std::fflush(stdout);
}
