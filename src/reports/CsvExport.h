#pragma once

#include "store/NamedStatement.h"

#include <QChar>
#include <QString>

#include <functional>

namespace fb {
class Connection;
}

// The three registers the export window writes to CSV files: each its
// statement, the file name it proposes and the noun its messages use.
namespace csvexport {

enum class Register { Products, Suppliers, Customers };

struct Export {
    QString statement;
    QString proposedFile; // "produtos.csv"
    QString noun;         // "produtos", in "Exportando produtos... 100 registros"
};
const Export& of(Register which);

// A chosen name without an extension gets ".csv"; one with an extension is kept.
QString withCsvExtension(const QString& chosen);

// Writes the export's rows to `path` (header line, then one line per row, in
// the statement's order), streamed from the result through the CSV writer;
// `progress` is told the rows written after every hundredth. No row: no file
// is created and 0 is returned. Numbers take `decimalPoint`.
int write(fb::Connection& db, const Export& what, const QString& path, QChar decimalPoint,
          const std::function<void(int rows)>& progress = {});

StatementList statements();

} // namespace csvexport
