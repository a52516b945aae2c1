// Two terminals registering at the same moment through the loopback server,
// each saving on the code "Novo" proposed: every row gets a code of its own,
// none is overwritten, and neither clerk is told the code is taken. A key
// typed (a district's name, a service's code) that both store at once is
// stored once, and the other clerk is told, naming the field.
#include "CodeRace.h"

#include "finance/BankBook.h"
#include "finance/CostCentres.h"
#include "finance/Employees.h"
#include "orders/DeliveryRegisters.h"
#include "orders/ServicePriceList.h"
#include "registers/Groups.h"
#include "registers/PartyRegister.h"

#include <QDate>

#include <memory>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kPerTerminal = 25;

struct Register {
    const char* name;
    QString table;
    // Saves one row under the code proposed now, named by the terminal and its count;
    // the code it was stored under, or throws the refusal.
    std::function<int(fb::Connection&, const QString& nome)> saveProposed;
    std::function<QString(fb::Connection&, int code)> nameOf;
};

int refusedOr(const QString& refusal, int code)
{
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    return code;
}

const Register kRegisters[] = {
    {"employees", QStringLiteral("VENDEDOR"),
     [](fb::Connection& db, const QString& nome) {
         employees::Employee e;
         e.codigo = employees::nextCode(db);
         e.nome = nome;
         const Saved<employees::Employee> r = employees::save(db, std::nullopt, e, true);
         return refusedOr(r.refusal, r.row.codigo);
     },
     [](fb::Connection& db, int code) { return employees::byCode(db, code)->nome; }},
    {"couriers", QStringLiteral("DELICAD"),
     [](fb::Connection& db, const QString& nome) {
         couriers::Courier c;
         c.codigo = couriers::nextCode(db);
         c.nome = nome;
         const Saved<couriers::Courier> r = couriers::save(db, std::nullopt, c, true);
         return refusedOr(r.refusal, r.row.codigo);
     },
     [](fb::Connection& db, int code) { return couriers::byCode(db, code)->nome; }},
    {"bank_accounts", QStringLiteral("CONTA"),
     [](fb::Connection& db, const QString& nome) {
         bankbook::Account a;
         a.conta = bankbook::nextAccount(db);
         a.nome = nome;
         const Saved<bankbook::Account> r = bankbook::saveAccount(db, std::nullopt, a, true);
         return refusedOr(r.refusal, r.row.conta);
     },
     [](fb::Connection& db, int code) { return bankbook::account(db, code)->nome; }},
    {"groups", QStringLiteral("TIPOS"),
     [](fb::Connection& db, const QString& nome) {
         groups::Save request;
         request.edited.codigo = groups::nextCode(db);
         request.edited.nome = nome;
         request.proposedCode = true;
         const groups::SaveResult r = groups::save(db, request);
         return refusedOr(r.refusal, r.saved.codigo);
     },
     [](fb::Connection& db, int code) { return groups::byCode(db, code)->nome; }},
    {"customers", QStringLiteral("CLIENTES"),
     [](fb::Connection& db, const QString& nome) {
         const auto& kind = partyregister::customers();
         const QDate today(2026, 12, 14);
         partyregister::Record row = partyregister::fresh(kind, partyregister::nextCode(db, kind), today);
         row.values[QStringLiteral("NOME")] = nome;
         const partyregister::SaveResult r =
             partyregister::save(db, kind, {}, row, partyregister::CodeOrigin::Proposed, today);
         return refusedOr(r.refusal, r.stored.code());
     },
     [](fb::Connection& db, int code) {
         return partyregister::byCode(db, partyregister::customers(), code)->text(QStringLiteral("NOME"));
     }},
    {"cost_centres", QStringLiteral("CENTROCUSTO"),
     [](fb::Connection& db, const QString& nome) {
         const costcentres::SaveResult r =
             costcentres::save(db, std::nullopt, {0, costcentres::proposeCode(db), nome}, true);
         return refusedOr(r.refusal, r.saved.codigo);
     },
     [](fb::Connection& db, int code) { return costcentres::registerTable().byCode(db, code)->nome; }},
};

void PrintTo(const Register& r, std::ostream* os)
{
    *os << r.name;
}

class RegisterCodes : public ::testing::TestWithParam<Register> {};

TEST_P(RegisterCodes, TwoTerminalsSavingProposedCodesAtOnceGetDistinctCodes)
{
    const Register& reg = GetParam();
    auto nome = [](int terminal, int i) { return QStringLiteral("TERMINAL %1 NOME %2").arg(terminal + 1).arg(i + 1); };
    std::vector<int> counts(2, 0);
    std::vector<std::vector<int>> codes(2);
    int stored = 0;
    QStringList misnamed;
    const coderace::Drawn d = coderace::race(
        kPerTerminal,
        [&](fb::Connection& db, int terminal) {
            const int code = reg.saveProposed(db, nome(terminal, counts[size_t(terminal)]++));
            codes[size_t(terminal)].push_back(code);
            return code;
        },
        [&](fb::Connection& db) {
            const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOME STARTING WITH 'TERMINAL '");
            stored = db.queryFirst(count.arg(reg.table))->at(0).toInt();
            // Each name is stored under the code its terminal was told.
            for (int t = 0; t < 2; ++t)
                for (size_t i = 0; i < codes[size_t(t)].size(); ++i)
                    if (reg.nameOf(db, codes[size_t(t)][i]).trimmed() != nome(t, int(i)))
                        misnamed << QString::number(codes[size_t(t)][i]);
        });
    ASSERT_TRUE(d.errors.isEmpty()) << d.errors.toStdString();
    EXPECT_EQ(d.draws, 2 * kPerTerminal);
    EXPECT_EQ(d.codes.size(), size_t(2 * kPerTerminal));
    EXPECT_EQ(*d.codes.rbegin() - *d.codes.begin() + 1, 2 * kPerTerminal); // no code skipped
    EXPECT_EQ(stored, 2 * kPerTerminal);
    EXPECT_TRUE(misnamed.isEmpty()) << misnamed.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Registers, RegisterCodes, ::testing::ValuesIn(kRegisters),
                         [](const auto& info) { return std::string(info.param.name); });

// A register whose key the clerk types (a district's name, a service's text
// code, a cost centre's code), and one other column of its rows.
struct KeyedRegister {
    const char* name;
    QString table, key, other;
    QString typed; // the key both terminals type
    // A new row under `typed` with `mark` in its other column. `meanwhile`,
    // when given, runs inside the write after the key was found free: another
    // terminal storing the same key in that moment. The refusal and the
    // column it names; both empty when saved.
    std::function<std::pair<QString, QString>(fb::Connection&, int mark, const std::function<void()>& meanwhile)> saveNew;
    // The row under `typed` read, `between` run, then the row saved with `mark`
    // in its other column or, with no mark, that column as it was shown (a
    // service is renamed meanwhile). The refusal, empty when saved.
    std::function<QString(fb::Connection&, std::optional<int> mark, const std::function<void()>& between)> saveShown;
    QString taken; // what the terminal that came second reads
};

// The register's own rules, with `meanwhile` run where its checks that read the store run.
template <typename Row>
SaveRules<Row> withMeanwhile(SaveRules<Row> rules, const std::function<void()>& meanwhile)
{
    // Once: a write run again is no second terminal.
    if (meanwhile)
        rules.prepare = [meanwhile, own = rules.prepare, ran = std::make_shared<bool>(false)](
                            fb::Transaction& t, Row& row) -> std::pair<QString, QString> {
            if (!std::exchange(*ran, true))
                meanwhile();
            return own ? own(t, row) : std::pair<QString, QString>{};
        };
    return rules;
}

Currency reais(int n)
{
    return Currency::fromUnits(n);
}

const QString kDistrict = QStringLiteral("JARDIM CENTRAL");
const QString kService = QStringLiteral("TROCA-01");
constexpr int kCentre = 40;

const KeyedRegister kKeyedRegisters[] = {
    {"districts", QStringLiteral("ENTREGA"), QStringLiteral("BAIRRO"), QStringLiteral("TAXA"), kDistrict,
     [](fb::Connection& db, int mark, const std::function<void()>& meanwhile) {
         const Saved<districts::District> s = districts::registerTable().save(
             db, std::nullopt, {0, kDistrict, reais(mark)}, false, withMeanwhile(districts::saveRules(), meanwhile));
         return std::pair{s.refusal, s.column};
     },
     [](fb::Connection& db, std::optional<int> mark, const std::function<void()>& between) {
         const std::optional<districts::District> shown = districts::registerTable().byCode(db, kDistrict);
         between();
         districts::District edited = *shown;
         if (mark)
             edited.taxa = reais(*mark);
         return districts::save(db, shown, edited).refusal;
     },
     districts::addedMeanwhileMessage(kDistrict)},
    {"services", QStringLiteral("SERVICO"), QStringLiteral("CODIGO"), QStringLiteral("VALOR"), kService,
     [](fb::Connection& db, int mark, const std::function<void()>& meanwhile) {
         const Saved<servicelist::Service> s = servicelist::registerTable().save(
             db, std::nullopt, {0, kService, QStringLiteral("TROCA DE TELA"), reais(mark)}, false,
             withMeanwhile(servicelist::saveRules(), meanwhile));
         return std::pair{s.refusal, s.column};
     },
     [](fb::Connection& db, std::optional<int> mark, const std::function<void()>& between) {
         const std::optional<servicelist::Service> shown = servicelist::byCode(db, kService);
         between();
         return servicelist::save(db, shown,
                                  {shown->codigo, QStringLiteral("TROCA DE TELA GRANDE"),
                                   mark ? QString::number(*mark) : servicelist::valueText(shown->valor)})
             .refusal;
     },
     servicelist::kCodeTaken},
    {"cost_centres", QStringLiteral("CENTROCUSTO"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
     QString::number(kCentre),
     [](fb::Connection& db, int mark, const std::function<void()>& meanwhile) {
         const Saved<costcentres::CostCentre> s = costcentres::registerTable().save(
             db, std::nullopt, {0, kCentre, QStringLiteral("CENTRO %1").arg(mark)}, false,
             withMeanwhile(costcentres::saveRules(), meanwhile));
         return std::pair{s.refusal, s.column};
     },
     [](fb::Connection& db, std::optional<int> mark, const std::function<void()>& between) {
         const std::optional<costcentres::CostCentre> shown = costcentres::registerTable().byCode(db, kCentre);
         between();
         costcentres::CostCentre edited = *shown;
         if (mark)
             edited.nome = QStringLiteral("CENTRO %1").arg(*mark);
         return costcentres::save(db, shown, edited, false).refusal;
     },
     costcentres::addedMeanwhileMessage(kCentre)},
};

void PrintTo(const KeyedRegister& r, std::ostream* os)
{
    *os << r.name;
}

class TypedKeys : public ::testing::TestWithParam<KeyedRegister> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_settings = loopback::settings(m_dir.filePath(QStringLiteral("VENDIRODB26.FDB")));
        UpgradeReport report;
        createMainDatabase(m_settings, &report);
        ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();
    }

    // The other column of each row under the typed key, as the register's mark.
    QStringList stored(fb::Connection& db) const
    {
        const KeyedRegister& reg = GetParam();
        QStringList out;
        for (const fb::Row& r : db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :K").arg(reg.other, reg.table, reg.key),
                                         {{QStringLiteral("K"), reg.typed}}))
            out << (r.at(0).isText() ? r.at(0).toString().remove(QStringLiteral("CENTRO ")) : r.at(0).toCurrency().format(0));
        return out;
    }

    QTemporaryDir m_dir;
    fb::ConnectionSettings m_settings;
};

// Both terminals find the key free; the second to write meets the unique
// index and is told, naming the key's field; the first one's row stands.
TEST_P(TypedKeys, TwoTerminalsSavingOneNewKeyAtOnceStoreItOnceAndTellTheOther)
{
    const KeyedRegister& reg = GetParam();
    fb::Connection terminalA(m_settings), terminalB(m_settings);
    std::pair<QString, QString> b{QStringLiteral("not run"), {}};
    const auto a = reg.saveNew(terminalA, 5, [&] { b = reg.saveNew(terminalB, 7, {}); });
    EXPECT_EQ(b.first, QString()) << "the terminal that wrote first stores its row";
    EXPECT_EQ(a.first, reg.taken);
    EXPECT_EQ(a.second, reg.key);
    EXPECT_EQ(stored(terminalA), QStringList{QStringLiteral("7")});
}

// Only what the clerk changed is written: a column left as shown keeps what
// another terminal wrote there after the row was read; one changed takes the
// clerk's value.
TEST_P(TypedKeys, AColumnLeftAsShownKeepsAnotherTerminalsChange)
{
    const KeyedRegister& reg = GetParam();
    const struct {
        std::optional<int> typed; // the clerk's new value of the other column; none: left as shown
        const char* stored;
    } cases[] = {{std::nullopt, "9"}, {6, "6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? "changed" : "left as shown");
        fb::Connection terminalA(m_settings), terminalB(m_settings);
        terminalB.execute(QStringLiteral("DELETE FROM %1").arg(reg.table));
        ASSERT_EQ(reg.saveNew(terminalB, 3, {}).first, QString());
        const QString otherTerminal = QStringLiteral("UPDATE %1 SET %2 = :V WHERE %3 = :K").arg(reg.table, reg.other, reg.key);
        const QString refusal = reg.saveShown(terminalA, c.typed, [&] {
            terminalB.execute(otherTerminal, {{QStringLiteral("V"), reg.other == QLatin1String("NOME")
                                                                        ? fb::Value(QStringLiteral("CENTRO 9"))
                                                                        : fb::Value(reais(9))},
                                              {QStringLiteral("K"), reg.typed}});
        });
        EXPECT_EQ(refusal, QString());
        EXPECT_EQ(stored(terminalA), QStringList{QString::fromLatin1(c.stored)});
    }
}

INSTANTIATE_TEST_SUITE_P(Registers, TypedKeys, ::testing::ValuesIn(kKeyedRegisters),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
