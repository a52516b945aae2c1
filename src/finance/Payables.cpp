#include "finance/Payables.h"

#include "platform/firebird/Connection.h"

namespace payables {

namespace {

const QString kTitleTaken = QStringLiteral("SELECT FIRST 1 1 FROM PAGARQ WHERE DUPLICATA = :D");
const QString kInsertTitle =
    QStringLiteral("INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR) "
                   "VALUES (:ID, :DUPLICATA, :CODIGO, :NOME, :EMISSAO, :VENCIMENTO, :VALOR)");
const QString kInsertEntry = QStringLiteral("INSERT INTO PAGFIC (ID, DUPLICATA, DATA, VENCIMENTO, VALOR, DC) "
                                            "VALUES (:ID, :DUPLICATA, :DATA, :VENCIMENTO, :VALOR, 'D')");

constexpr int kNameLength = 30;

} // namespace

bool titleTaken(fb::Connection& db, const QString& duplicata)
{
    return db.queryFirst(kTitleTaken, {{QStringLiteral("D"), duplicata}}).has_value();
}

bool titleTaken(fb::Transaction& t, const QString& duplicata)
{
    return t.queryFirst(kTitleTaken, {{QStringLiteral("D"), duplicata}}).has_value();
}

void insertInvoiceTitle(fb::Transaction& t, const InvoiceTitle& title)
{
    const fb::Params common{{QStringLiteral("DUPLICATA"), title.duplicata},
                            {QStringLiteral("VENCIMENTO"), title.vencimento},
                            {QStringLiteral("VALOR"), title.valor}};
    fb::Params payable = common;
    payable.push_back({QStringLiteral("ID"), t.nextValue(QStringLiteral("PAGARQ"))});
    payable.push_back({QStringLiteral("CODIGO"), title.supplier});
    payable.push_back({QStringLiteral("NOME"), title.supplierName.left(kNameLength)});
    payable.push_back({QStringLiteral("EMISSAO"), title.emissao});
    t.execute(kInsertTitle, payable);
    fb::Params entry = common;
    entry.push_back({QStringLiteral("ID"), t.nextValue(QStringLiteral("PAGFIC"))});
    entry.push_back({QStringLiteral("DATA"), title.emissao});
    t.execute(kInsertEntry, entry);
}

StatementList statements()
{
    return {
        {QStringLiteral("payables: title number taken"), kTitleTaken},
        {QStringLiteral("payables: insert a title"), kInsertTitle},
        {QStringLiteral("payables: insert a title's entry"), kInsertEntry},
    };
}

const statementregistry::Entry kStatements{"payables", &statements};

} // namespace payables
