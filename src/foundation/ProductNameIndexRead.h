#pragma once

#include <functional>

// How the whole read of the product names goes, for the tests and benchmarks
// that steer it or time it (see ProductNameIndex.h).
namespace productnames {

// How a whole read splits the codes: `readers` attachments at once (the
// reading connection among them) reading `ranges` ranges of codes between
// them, whatever the catalogue's size; 0 and 0: as the machine and the
// catalogue decide.
void setReadShape(int readers, int ranges);
// Called after each range of codes of a whole read is read, with its number,
// on the thread that read it; a hook that changes products stands for another
// terminal saving while the names are read.
void setAfterRangeRead(std::function<void(int range)> hook);

// Where the last whole read spent its time, in seconds: the ranges found, the
// rows read (on `readers` attachments), sorted and merged, and the code order
// and trigram index built.
struct WholeRead {
    int readers = 0;
    int ranges = 0;
    double findRanges = 0;
    double read = 0;
    double sort = 0;
    double index = 0;
};
WholeRead lastWholeRead();

} // namespace productnames
