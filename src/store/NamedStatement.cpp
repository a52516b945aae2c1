#include "store/NamedStatement.h"

#include <algorithm>
#include <stdexcept>

namespace statementregistry {

namespace {

// Filled by the entries' constructors during static initialisation, in
// whatever order the objects are linked; a function-local static is ready
// for the first of them.
std::vector<Module>& registered()
{
    static std::vector<Module> all;
    return all;
}

} // namespace

Entry::Entry(const char* module, Source statements)
{
    registered().push_back({QString::fromUtf8(module), statements, nullptr});
}

Entry::Entry(const char* module, StoreSource statements)
{
    registered().push_back({QString::fromUtf8(module), nullptr, statements});
}

StatementList Module::statements(fb::Connection& main) const
{
    return source ? source() : storeSource(main);
}

std::vector<Module> modules()
{
    std::vector<Module> out = registered();
    std::sort(out.begin(), out.end(), [](const Module& a, const Module& b) { return a.name < b.name; });
    const auto twice = std::adjacent_find(out.begin(), out.end(),
                                          [](const Module& a, const Module& b) { return a.name == b.name; });
    if (twice != out.end())
        throw std::logic_error("statement module registered twice: " + twice->name.toStdString());
    return out;
}

} // namespace statementregistry
