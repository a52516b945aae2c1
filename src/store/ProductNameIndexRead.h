#pragma once

#include <functional>

// The whole read of the product names, for the tests and benchmarks that
// watch it (see ProductNameIndex.h).
namespace productnames {

// Called once during each whole read, after its first row, on the thread
// reading; a hook that changes products stands for another terminal saving
// while the names are read.
void setDuringWholeRead(std::function<void()> hook);

// Where the last whole read spent its time, in seconds: the counter and the
// rows read, the rows sorted, and the code order and trigram index built.
struct WholeRead {
    double read = 0;
    double sort = 0;
    double index = 0;
};
WholeRead lastWholeRead();

} // namespace productnames
