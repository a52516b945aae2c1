// Two terminals registering at the same moment through the loopback server,
// each saving on the code "Novo" proposed: every row gets a code of its own,
// none is overwritten, and neither clerk is told the code is taken.
#include "CodeRace.h"

#include "finance/BankBook.h"
#include "finance/Employees.h"
#include "orders/DeliveryRegisters.h"
#include "registers/Groups.h"
#include "registers/PartyRegister.h"

#include <QDate>

#include <stdexcept>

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

} // namespace
