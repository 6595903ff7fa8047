// Reads a data file whole, refusing what is not a regular file (a directory, a FIFO, a device
// such as /dev/zero) before reading a byte, and anything over a size cap. A FIFO is opened
// without blocking, so a start never hangs on one.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct TextFile {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Status::Unreadable;
    std::string text;   // Ok: the whole file
    std::string error;  // otherwise: "PATH: why", one line (the path quoted and cut)

    explicit operator bool() const { return status == Status::Ok; }
};

TextFile ReadTextFile(const std::string& path, std::size_t maxBytes);

// `text` fit for one log line: quoted, control and non-ASCII bytes escaped (\n, \x1b), and cut
// to about `maxBytes` with the full length told, so outside text can neither forge a line nor
// drive the terminal.
std::string QuoteForLog(const std::string& text, std::size_t maxBytes = 120);

}  // namespace engine
