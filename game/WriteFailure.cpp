// WriteFailure: one wording for every failed write the player is told of.
#include "game/WriteFailure.h"

#include <cerrno>
#include <cstring>

// Maps an errno value to a reason by a plain switch: refused access and a read-only file system
// share one text, and a number without a case, 0 included, gets the host's strerror text in
// brackets.
std::string WriteFailure(int error) {
    switch (error) {
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "its disk quota is used up";
    case EFBIG:
        return "the file would pass its size limit";
    case EACCES:
    case EPERM:
    case EROFS:
        return "its folder may not be written";
    case ENOTDIR:
        return "a file stands where its folder belongs";
    case ENOENT:
        return "its folder is missing";
    default:
        return std::string("its folder cannot be written (") + std::strerror(error) + ")";
    }
}
