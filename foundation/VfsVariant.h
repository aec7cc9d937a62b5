// VfsVariant: the screen an archive entry was made for, by the three flags the archive stores.
// The archive writer sets them on each entry and the archive reader compares them with the
// screen's own.
#pragma once

struct VfsVariant {
    bool hiRes = false;
    bool square = false;
    bool landscape = false;

    bool operator==(const VfsVariant&) const = default;
};
