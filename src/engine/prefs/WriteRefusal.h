// Why the store's file would not take a write, in the words the player is told.
#pragma once

#include <string_view>

namespace engine {

enum class WriteRefusal {
    None,
    Locked,    // another program holds the file
    ReadOnly,  // the folder or the file system is read-only, or we lack the rights
    DiskFull,  // no space left, a quota or a file-size limit
    NotAFile,  // a folder (or something else) where the file or its folder should be
    Other,
};

// "locked by another program", "read-only", "disk full", "not a file", "cannot be written".
std::string_view RefusalText(WriteRefusal refusal);

}  // namespace engine
