#pragma once

#include "platform/firebird/Connection.h"

#include <QString>
#include <QStringList>

#include <optional>

// Keeps a list's rows to those whose column equals, or starts with, a value.
struct PageFilter {
    enum Match { Equals, StartsWith };
    QString column; // empty: every row
    fb::Value value;
    Match match = Equals;
};

// What a paged list reads. Table and column names are fixed identifiers of the
// schema, never user text; the filter's value is bound.
struct PageQuery {
    QString table;
    QStringList columns; // read for each row; ID and the order column are read as well
    QString orderBy;     // an indexed column, so a page is read through its index
    PageFilter filter;
    // When set, the list begins at the first row whose key is not below it,
    // and the rows before it are read backwards a page at a time on request.
    std::optional<fb::Value> startAt{};
    // Orders the rows that share a key; unique, a whole number or a text.
    QString tieBreak = QStringLiteral("ID");
};
