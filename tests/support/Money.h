#pragma once

#include "platform/money/Currency.h"

#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

// An amount written as the store writes it ("1.234,56"); a typo in a test fails it.
inline Currency money(const char* text)
{
    const std::optional<Currency> v = Currency::parse(QString::fromUtf8(text));
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(Currency());
}

} // namespace testing_support
