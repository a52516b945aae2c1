#pragma once

#include "foundation/RegisterTable.h"
#include "platform/firebird/Connection.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

// The table module: one register table per dataset name of the old forms.
// A new row takes its ID from the table's generator when it is made; every
// insert, save and delete is committed at once.
class TTabela : public QObject {
    Q_OBJECT
public:
    explicit TTabela(fb::Connection& main, QObject* parent = nullptr);

    // By dataset name ("TabProd", "TabCliente", ...); throws for an unknown name.
    RegisterTable& table(const QString& name);
    QStringList tableNames() const;

    // The running part of a sale number: NOTA without as many leading
    // characters as CAIXA has, at most 12 more, as an integer.
    static std::optional<qint64> NotaNua(const QString& nota, const QString& caixa);

    // Purchase-order line total.
    static Currency pedCompTotal(const fb::Row& line);
    // Look-ups shown beside register rows.
    QString productName(const QString& code);
    Currency productCost(const QString& code);
    QString supplierName(qint64 code);

private:
    fb::Connection& m_db;
    std::map<QString, std::unique_ptr<RegisterTable>> m_tables;
};

extern TTabela* Tabela;
