// The cash movement report (complete) of a register with 2 000 sales, beside
// the bare statements it runs, each read to its last row: the ratio is what
// reading the figures into Currency and laying out the text costs.

#include "foundation/SchemaUpgrade.h"
#include "platform/firebird/Connection.h"
#include "pos/CashMovementReport.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <memory>

namespace {

constexpr int kSales = 2000;
constexpr int kCaixa = 7;
constexpr int kTerminal = 1;

struct Store {
    std::unique_ptr<fb::Connection> db;
    QString error;
};

Store& store()
{
    static Store s = [] {
        Store st;
        const QString folder = QDir::temp().filePath(QStringLiteral("vendiro-cashreport-bench"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        fb::ConnectionSettings settings;
        settings.database = QDir(folder).filePath(QStringLiteral("LOJA.FDB"));
        settings.password = QStringLiteral("brintoval");
        try {
            UpgradeReport report;
            createMainDatabase(settings, &report);
            if (!report.ok()) {
                st.error = report.errors.join(u'\n');
                return st;
            }
            st.db = std::make_unique<fb::Connection>(settings);
            fb::Connection& db = *st.db;
            // Payment form 1 comes with the new database.
            for (int cd = 2; cd <= 5; ++cd)
                db.execute(QStringLiteral("insert into FORMAPAGA (ID, CD, NOME) values (:ID, :CD, :N)"),
                           {{"ID", cd}, {"CD", cd}, {"N", QStringLiteral("FORMA %1").arg(cd)}});
            for (int p = 1; p <= 300; ++p)
                db.execute(QStringLiteral("insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (:ID, :C, :N, :V)"),
                           {{"ID", p}, {"C", QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'))},
                            {"N", QStringLiteral("PRODUTO %1").arg(p)}, {"V", Currency::fromCents(100 + p)}});
            db.inTransaction([](fb::Transaction& t) {
                const QDate day(2026, 3, 10);
                for (int s = 1; s <= kSales; ++s) {
                    const std::int64_t nota = kCaixa * 10000 + s;
                    t.execute(QStringLiteral("insert into FATURA (ID, NOTA, DATA, VALOR, VENDEDOR, CAIXA, TERMINAL, FRETE) "
                                             "values (:ID, :NOTA, :D, 30, :V, :CX, :T, 0)"),
                              {{"ID", s}, {"NOTA", nota}, {"D", day}, {"V", s % 4}, {"CX", kCaixa}, {"T", kTerminal}});
                    for (int l = 0; l < 3; ++l)
                        t.execute(QStringLiteral("insert into ESTFIC (ID, DATA, CODIGO, HISTORICO, ENTRADA, SAIDA, VALOR, "
                                                 "NFISCAL, CAIXA, TERMINAL) values (:ID, :D, :C, 'Cli:1', 0, 1, 10, :NF, :CX, :T)"),
                                  {{"ID", s * 3 + l}, {"D", day},
                                   {"C", QStringLiteral("%1").arg((s * 7 + l) % 300 + 1, 6, 10, QLatin1Char('0'))},
                                   {"NF", nota}, {"CX", kCaixa}, {"T", kTerminal}});
                    t.execute(QStringLiteral("insert into RECARQ (ID, DUPLICATA, VALOR, JUROS, CAIXA, TERMINAL, NFISCAL) "
                                             "values (:ID, :DUP, 30, 0, :CX, :T, :NF)"),
                              {{"ID", s}, {"DUP", QStringLiteral("%1X%2").arg(s % 5 + 1, 2, 10, QLatin1Char('0')).arg(s)},
                               {"CX", kCaixa}, {"T", kTerminal}, {"NF", nota}});
                }
            });
        } catch (const std::exception& e) {
            st.error = QString::fromUtf8(e.what());
        }
        return st;
    }();
    return s;
}

const char* const kBare[] = {
    "select min(DATA) as DATA from ESTFIC where CAIXA = :CAIXA and TERMINAL = :TERMINAL and NFISCAL > 0",
    "select coalesce(sum(ENTRADA * VALOR), 0) as TOTAL from ESTFIC where CAIXA = :CAIXA and TERMINAL = :TERMINAL and "
    "HISTORICO starting with 'DEV#'",
    "select E.CODIGO, coalesce(P.NOME, K.NOME, E.CODIGO) as PRODUTO, sum(coalesce(E.SAIDA, 0) + coalesce(E.ENTRADA, 0)) "
    "as QUANT, sum((coalesce(E.SAIDA, 0) + coalesce(E.ENTRADA, 0)) * coalesce(E.VALOR, 0)) as TOTAL from ESTFIC E "
    "left join PRODUTOS P on P.CODIGO = E.CODIGO left join KITMASTER K on ('/' || K.CODIGO) = E.CODIGO where "
    "E.CAIXA = :CAIXA and E.TERMINAL = :TERMINAL and E.NFISCAL > 0 and not (coalesce(E.HISTORICO, '') starting with "
    "'KIT: ' and E.CODIGO not starting with '/') group by E.CODIGO, P.NOME, K.NOME order by 2",
    "select coalesce(sum(FRETE), 0) as FRETE from FATURA where CAIXA = :CAIXA and TERMINAL = :TERMINAL",
    "select DUPLICATA, VALOR, JUROS from RECARQ where CAIXA = :CAIXA and TERMINAL = :TERMINAL and NFISCAL > 0",
    "select HISTORICO, VALOR from DESPLOJA where CAIXA = :CAIXA and TERMINAL = :TERMINAL",
    "select R.ID, R.FPAGTO, R.CODIGO, C.NOME as CLIENTE, F.NOME as FORMA, R.VENCIMENTO, (case when coalesce(R.VALOR3, 0) "
    "<> 0 then R.VALOR3 else R.VALOR end + coalesce(R.JUROS, 0)) as TOTAL from RECARQ R left join CLIENTES C on "
    "C.CODIGO = R.CODIGO left join FORMAPAGA F on F.CD = R.FPAGTO where R.CAIXABAIXA = :CAIXA and "
    "R.TERMINAL = :TERMINAL order by R.FPAGTO, R.ID",
    "select DC, HISTORICO, VALOR from SANGRIA where CAIXA = :CAIXA and TERMINAL = :TERMINAL",
    "select F.VENDEDOR, max(V.NOME) as NOME, count(*) as QUANTIDADE from FATURA F left join VENDEDOR V on "
    "V.CODIGO = F.VENDEDOR where F.CAIXA = :CAIXA and F.TERMINAL = :TERMINAL group by F.VENDEDOR order by 2",
};

void BM_CashReport(benchmark::State& state)
{
    Store& s = store();
    if (!s.db) {
        state.SkipWithError(s.error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        const pos::CashReportFigures f =
            pos::readCashReportFigures(*s.db, kCaixa, kTerminal, true, QDate(2026, 3, 10));
        const QStringList text = pos::cashReportText(f, {}, true, QDateTime(QDate(2026, 3, 10), QTime(18, 0)));
        benchmark::DoNotOptimize(text.size());
    }
}

void BM_CashReportBareQueries(benchmark::State& state)
{
    Store& s = store();
    if (!s.db) {
        state.SkipWithError(s.error.toUtf8().constData());
        return;
    }
    const fb::Params params{{QStringLiteral("CAIXA"), kCaixa}, {QStringLiteral("TERMINAL"), kTerminal}};
    for (auto _ : state) {
        std::size_t rows = 0;
        s.db->forEach(QStringLiteral("select CD, NOME from FORMAPAGA order by CD"), {}, [&](const fb::Row&) { ++rows; });
        for (const char* sql : kBare)
            s.db->forEach(QString::fromUtf8(sql), params, [&](const fb::Row&) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
}

} // namespace

BENCHMARK(BM_CashReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashReportBareQueries)->Unit(benchmark::kMillisecond);
