/*
 * Checks that a function is found in a shared library by library name, major version and symbol,
 * or that the error names what was missing. The two successful cases need the cups and xlsxwriter
 * libraries on the machine.
 */
#include "platform/loader/OnDemandLibrary.h"

#include <gtest/gtest.h>

namespace {

struct LibraryCase {
    const char* library;
    int major;
    const char* symbol;
    bool found;
    const char* errorNames; // a word the error must hold; nullptr when there is no error
};

class OnDemand : public testing::TestWithParam<LibraryCase> {};

TEST_P(OnDemand, AFunctionIsFoundOrTheErrorSaysWhy)
{
    const LibraryCase& c = GetParam();
    OnDemandLibrary library(QString::fromLatin1(c.library), c.major);
    // Null from the start, so a failed lookup shows as a pointer that is still null.
    void (*function)() = nullptr;
    library.resolve(function, c.symbol);
    EXPECT_EQ(function != nullptr, c.found);
    if (c.errorNames)
        EXPECT_TRUE(library.error().contains(QLatin1String(c.errorNames))) << qPrintable(library.error());
    else
        EXPECT_TRUE(library.error().isEmpty()) << qPrintable(library.error());
}

// The third case finds the library but not the symbol; the fourth fails on the library, so its
// error must name that and not the symbol.
INSTANTIATE_TEST_SUITE_P(Libraries, OnDemand,
                         testing::Values(LibraryCase{"cups", 2, "cupsGetDests2", true, nullptr},
                                         LibraryCase{"xlsxwriter", 4, "workbook_new", true, nullptr},
                                         LibraryCase{"cups", 2, "cupsNoSuchCall", false, "cupsNoSuchCall"},
                                         LibraryCase{"vendiro-no-such-library", 1, "anything", false,
                                                     "vendiro-no-such-library"}));

} // namespace
