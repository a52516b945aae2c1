#include "foundation/UnitTabela.h"

#include <algorithm>

TTabela* Tabela = nullptr;

// Table and column names below come from the schema, never from user text.

std::shared_ptr<const fb::Columns> TableDataset::columns()
{
    if (!m_columns) {
        QStringList names;
        for (const fb::Row& r : m_db.query(
                 QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T "
                                "ORDER BY RDB$FIELD_POSITION"),
                 {{QStringLiteral("T"), m_def.table}}))
            names << r.at(0).toString();
        m_columns = std::make_shared<fb::Columns>(names);
    }
    return m_columns;
}

void TableDataset::refresh()
{
    QString sql = QStringLiteral("SELECT * FROM %1").arg(m_def.table);
    if (!m_def.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_def.orderBy;
    m_rows = m_db.query(sql);
}

void TableDataset::open()
{
    refresh();
    m_open = true;
}

void TableDataset::close()
{
    m_rows.clear();
    m_open = false;
}

fb::Row TableDataset::insert()
{
    auto cols = columns();
    std::vector<fb::Value> values(size_t(cols->size()));
    fb::Row row(cols, std::move(values));
    if (!m_def.generator.isEmpty()) {
        std::int64_t id = 0;
        m_db.inTransaction([&](fb::Transaction& t) { id = t.nextValue(m_def.generator); });
        row.set(QStringLiteral("ID"), id);
        m_pendingInserts.push_back(id);
    }
    return row;
}

void TableDataset::post(const fb::Row& row)
{
    const auto& names = row.columns().names();
    fb::Params params;
    for (int i = 0; i < names.size(); ++i)
        params.push_back({names[i], row.at(i)});

    const bool hasId = row.has(QStringLiteral("ID"));
    const std::int64_t id = hasId ? row[QStringLiteral("ID")].toLongLong() : 0;
    const auto pending = std::find(m_pendingInserts.begin(), m_pendingInserts.end(), id);
    const bool isNew = hasId && pending != m_pendingInserts.end();

    QString sql;
    if (isNew) {
        QStringList marks;
        for (const QString& n : names)
            marks << u':' + n;
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_def.table, names.join(u','), marks.join(u','));
    } else {
        QStringList sets;
        for (const QString& n : names)
            if (n != QLatin1String("ID"))
                sets << n + QStringLiteral(" = :") + n;
        sql = QStringLiteral("UPDATE %1 SET %2").arg(m_def.table, sets.join(QStringLiteral(", ")));
        if (hasId)
            sql += QStringLiteral(" WHERE ID = :ID");
    }
    m_db.execute(sql, params);
    if (isNew)
        m_pendingInserts.erase(pending);
    if (m_open)
        refresh();
}

void TableDataset::remove(const fb::Row& row)
{
    // The company row has no ID and is never deleted.
    if (!row.has(QStringLiteral("ID")))
        throw fb::Error(QStringLiteral("Este registro não pode ser excluído."));
    m_db.execute(QStringLiteral("DELETE FROM %1 WHERE ID = :ID").arg(m_def.table),
                 {{QStringLiteral("ID"), row[QStringLiteral("ID")]}});
    if (m_open)
        refresh();
}

TTabela::TTabela(fb::Connection& main, QObject* parent) : QObject(parent), m_db(main)
{
    setObjectName(QStringLiteral("Tabela"));
    const QList<TableDataset::Definition> definitions = {
        {QStringLiteral("TabEstFic"), QStringLiteral("ESTFIC"), QStringLiteral("CODIGO"), QStringLiteral("ESTFIC")},
        {QStringLiteral("TabEmpresa"), QStringLiteral("EMPRESA"), QString(), QString()},
        {QStringLiteral("TabForne"), QStringLiteral("FORNECEDOR"), QStringLiteral("CODIGO"), QStringLiteral("FORNECEDOR")},
        {QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("CODIGO"), QStringLiteral("CLIENTES")},
        {QStringLiteral("TabTipos"), QStringLiteral("TIPOS"), QStringLiteral("CODIGO"), QStringLiteral("TIPOS")},
        {QStringLiteral("TabDespesas"), QStringLiteral("DESPLOJA"), QStringLiteral("CAIXA"), QStringLiteral("DESPESAS")},
        {QStringLiteral("TabVendedor"), QStringLiteral("VENDEDOR"), QStringLiteral("CODIGO"), QStringLiteral("VENDEDOR")},
        {QStringLiteral("TabTipBaixa"), QStringLiteral("TIPBAIXA"), QString(), QStringLiteral("TIPBAIXA")},
        {QStringLiteral("TabFatura"), QStringLiteral("FATURA"), QStringLiteral("CAIXA"), QStringLiteral("FATURA")},
        {QStringLiteral("TabCompras"), QStringLiteral("COMPRAS"), QStringLiteral("CODIGO"), QStringLiteral("COMPRAS")},
        {QStringLiteral("TabPedComp"), QStringLiteral("COMPPED"), QStringLiteral("CODIGO"), QStringLiteral("PEDCOMP")},
        {QStringLiteral("TabKitMaster"), QStringLiteral("KITMASTER"), QStringLiteral("CODIGO"), QStringLiteral("KITMASTER")},
        {QStringLiteral("TabKitProd"), QStringLiteral("KITPROD"), QStringLiteral("CODIGO"), QStringLiteral("KITPROD")},
        {QStringLiteral("TabOrcaPed"), QStringLiteral("ORCAPED"), QStringLiteral("CODIGO"), QStringLiteral("ORCAPED")},
        {QStringLiteral("TabOrcaItem"), QStringLiteral("ORCAITEM"), QStringLiteral("CODIGO"), QStringLiteral("ORCAITEM")},
        {QStringLiteral("TabTPagar"), QStringLiteral("TPAGAR"), QString(), QStringLiteral("TPAGAR")},
        {QStringLiteral("TabPagArq"), QStringLiteral("PAGARQ"), QStringLiteral("DUPLICATA"), QStringLiteral("PAGARQ")},
        {QStringLiteral("TabPagFic"), QStringLiteral("PAGFIC"), QStringLiteral("CODIGO"), QStringLiteral("PAGFIC")},
        {QStringLiteral("TabRecArq"), QStringLiteral("RECARQ"), QStringLiteral("DUPLICATA"), QStringLiteral("RECARQ")},
        {QStringLiteral("TabRecFic"), QStringLiteral("RECFIC"), QStringLiteral("CODIGO"), QStringLiteral("RECFIC")},
        {QStringLiteral("TabSangra"), QStringLiteral("SANGRIA"), QString(), QStringLiteral("SANGRIA")},
        {QStringLiteral("TabForma"), QStringLiteral("FORMAPAGA"), QString(), QStringLiteral("FORMAPAGA")},
        {QStringLiteral("TabProd"), QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), QStringLiteral("PRODUTO")},
        {QStringLiteral("TabOrdServico"), QStringLiteral("ORDSERVICO"), QStringLiteral("CODIGO"), QStringLiteral("ORDSERVICO")},
        {QStringLiteral("TabServico"), QStringLiteral("SERVICO"), QStringLiteral("CODIGO"), QStringLiteral("SERVICO")},
        {QStringLiteral("TabVales"), QStringLiteral("VALES"), QString(), QStringLiteral("VALES")},
    };
    for (const auto& s : definitions)
        m_sets.emplace(s.name.toUpper(), std::make_unique<TableDataset>(m_db, s));
}

TableDataset& TTabela::dataset(const QString& name)
{
    auto it = m_sets.find(name.toUpper());
    if (it == m_sets.end())
        throw fb::Error(QStringLiteral("Tabela %1 não existe.").arg(name));
    return *it->second;
}

QStringList TTabela::datasetNames() const
{
    QStringList out;
    for (const auto& [key, set] : m_sets)
        out << set->definition().name;
    return out;
}

std::optional<qint64> TTabela::NotaNua(const QString& nota, const QString& caixa)
{
    bool ok = false;
    const qint64 v = nota.mid(caixa.size(), 12).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

Currency TTabela::pedCompTotal(const fb::Row& line)
{
    return (line[QStringLiteral("QUANT")].toCurrency() * line[QStringLiteral("CUSTO")].toCurrency()).roundedToCents();
}

QString TTabela::productName(const QString& code)
{
    const auto r = m_db.queryFirst(QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = :CODIGO"),
                                   {{QStringLiteral("CODIGO"), code}});
    return r ? r->at(0).toString() : QString();
}

Currency TTabela::productCost(const QString& code)
{
    const auto r = m_db.queryFirst(QStringLiteral("SELECT FIRST 1 CUSTO FROM PRODUTOS WHERE CODIGO = :CODIGO"),
                                   {{QStringLiteral("CODIGO"), code}});
    return r ? r->at(0).toCurrency() : Currency();
}

QString TTabela::supplierName(qint64 code)
{
    const auto r = m_db.queryFirst(QStringLiteral("SELECT FIRST 1 NOME FROM FORNECEDOR WHERE CODIGO = :CODIGO"),
                                   {{QStringLiteral("CODIGO"), code}});
    return r ? r->at(0).toString() : QString();
}
