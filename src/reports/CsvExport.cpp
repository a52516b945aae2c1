/*
 * Exports a register to a semicolon-separated file. of gives the statement and file names for a
 * register, withCsvExtension completes the name the user chose, and write streams the rows to disk
 * as they arrive, without holding the register in memory. The heading line comes from the result's
 * own column names, so an alias in a statement decides what the file shows.
 */
#include "reports/CsvExport.h"

#include "platform/firebird/Connection.h"
#include "reports/CsvFormat.h"
#include "reports/CsvWriter.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace csvexport {

namespace {

const statementregistry::Entry kStatements{"csv export", &statements};

} // namespace

// The exports are function-local statics, built at the first call and kept until the program ends,
// so the returned reference stays valid for callers.
const Export& of(Register which)
{
    static const Export products{
        QStringLiteral("select CODIGO, NOME, VALOR, CLASSE as GRUPO, UNIDADE, CUSTO, MEDIO from PRODUTOS order by CODIGO"),
        QStringLiteral("produtos.csv"), QStringLiteral("produtos")};
    static const Export suppliers{
        QStringLiteral("select CODIGO, NOME, CIDADE, ESTADO, CEP, FONE, FAX, ESTADUAL, CNPJ from FORNECEDOR order by CODIGO"),
        QStringLiteral("fornecedores.csv"), QStringLiteral("fornecedores")};
    static const Export customers{
        QStringLiteral("select CODIGO, NOME, CIDADE, ESTADO, CEP, FONE, FAX, VEDEDOR as VENDEDOR, NASC, ESTADUAL, CNPJ "
                       "from CLIENTES order by CODIGO"),
        QStringLiteral("clientes.csv"), QStringLiteral("clientes")};
    // Customers leaves the switch and is returned after it, so the function has a value to return
    // on every path.
    switch (which) {
    case Register::Products:
        return products;
    case Register::Suppliers:
        return suppliers;
    case Register::Customers:
        break;
    }
    return customers;
}

// "dados" becomes "dados.csv", and so does the same name in a folder called "v1.2".
QString withCsvExtension(const QString& chosen)
{
    // Any dot in the name itself counts as an extension, as "relatorio.txt" or "dados.";
    // a dot in a folder's name does not.
    return QFileInfo(chosen).fileName().contains(u'.') ? chosen : chosen + QStringLiteral(".csv");
}

int write(fb::Connection& db, const Export& what, const QString& path, QChar decimalPoint,
          const std::function<void(int rows)>& progress)
{
    std::optional<CsvWriter> file;
    int rows = 0;
    QString line;
    // The file is opened inside the row callback, so a read that fails before its first row leaves
    // a file already at that path untouched.
    db.forEach(what.statement, {}, [&](const fb::Row& row) {
        if (!file) {
            // Created with the first row, so an empty register leaves no file.
            file.emplace(path);
            QStringList names;
            for (const QString& name : row.columns().names())
                names << csv::header(name);
            file->writeLine(names.join(u';'));
        }
        line.clear();
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                line += u';';
            line += csv::field(row.at(i), decimalPoint);
        }
        file->writeLine(line);
        // The count comes first in the condition, so rows are counted even when no progress
        // function was given. With 250 rows it is called at 100 and 200; the final count is the
        // return value.
        if (++rows % 100 == 0 && progress)
            progress(rows);
    });
    // Without rows there is nothing to close, and the function returns 0.
    if (file)
        file->close();
    return rows;
}

StatementList statements()
{
    return {{QStringLiteral("csv export: products"), of(Register::Products).statement},
            {QStringLiteral("csv export: suppliers"), of(Register::Suppliers).statement},
            {QStringLiteral("csv export: customers"), of(Register::Customers).statement}};
}

} // namespace csvexport
