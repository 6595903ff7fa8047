// coachway: the game's entry point.
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "app/Program.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A fixed threshold: blocks of 128 KiB and more (the GL driver's buffer and texture copies,
    // its per-frame bins) are mapped and given back when freed. Left to itself, glibc raises the
    // threshold after the first such free and the heap then keeps their high-water mark.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitNow) {
        std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return app::Program(std::move(parsed.options)).Run();
}
