/*
 * Holds the program's one page output in a function-local static shared pointer; installing
 * another moves the former out and returns it to the caller.
 */
#include "report/PageOutput.h"

namespace report {

namespace {
std::shared_ptr<PageOutput>& installed() {
    static std::shared_ptr<PageOutput> output;
    return output;
}
}  // namespace

PageOutput* installedPageOutput() { return installed().get(); }

std::shared_ptr<PageOutput> installPageOutput(std::shared_ptr<PageOutput> output) {
    std::shared_ptr<PageOutput> previous = std::move(installed());
    installed() = std::move(output);
    return previous;
}

}  // namespace report
