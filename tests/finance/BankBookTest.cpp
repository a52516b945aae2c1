/*
 * Checks the bank book: the rules that work on values alone, then the same book stored in the
 * database, then its printed reports. Entries built by `entry` are either handed straight to the
 * rules or stored with `addEntry` and read back as statements and totals per code. Credits raise a
 * balance here and debits lower it. Accounts and codes are saved through the register functions,
 * which take the number's origin into account. Two tests go beyond the single connection: one
 * stores from a second terminal, the other reads from two threads.
 */
#include "finance/BankBook.h"
#include "finance/BankReports.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include "platform/report/Export.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace testing_support;
using bankbook::Entry;

namespace {

// The period used by most tests. Both ends belong to it, so kFrom.addDays(-1) falls in the opening
// balance and kTo.addDays(1) outside the statement.
const QDate kFrom{2026, 11, 10};
const QDate kTo{2026, 11, 20};

// Builds an entry without storing it; its id is left for `addEntry` to settle. `desp` is the code:
// 0 by default, while nullopt stands for an entry with no code at all.
Entry entry(int conta, const QDate& day, const char* debito, const char* credito, std::optional<int> desp = 0,
            const QString& history = QStringLiteral("LANCAMENTO"))
{
    Entry e;
    e.conta = conta;
    e.data = day;
    e.historico = history;
    e.debito = money(debito);
    e.credito = money(credito);
    e.desp = desp;
    return e;
}

class BankBook : public StoreTest {
protected:
    // Inserts the account directly into its table, without the checks and the capital letters that
    // `saveAccount` brings.
    void account(int conta, const QString& nome)
    {
        bankbook::Account a{0, conta, nome};
        bankbook::accountTable().insert(main, a);
    }
    // Likewise for a code: the name is stored as given, so tests write it in capitals.
    void code(int codigo, const QString& nome)
    {
        bankbook::EntryCode c{0, codigo, nome};
        bankbook::codeTable().insert(main, c);
    }
    // Table names cannot be bound as parameters, so the name goes into the SQL text itself; pass
    // literals such as "CAIXA".
    int rows(const char* table)
    {
        return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)))->at(0).toInt();
    }
};

TEST(BankBookRules, TheStatementRunsFromTheOpeningBalanceThroughThePeriod)
{
    // Earlier: credit 100 and debit 30; in the period a debit of 20, then a credit of 5.
    const bankbook::Statement s = bankbook::statementOf(
        money("70"), {entry(1, kFrom, "20", "0"), entry(1, kFrom.addDays(3), "0", "5")});
    ASSERT_EQ(s.lines.size(), 2u);
    // 70 - 20 = 50, then 50 + 5 = 55. The closing balance agrees with the totals: 70 + 5 - 20 =
    // 55.
    EXPECT_EQ(s.lines[0].saldo, money("50"));
    EXPECT_EQ(s.lines[1].saldo, money("55"));
    EXPECT_EQ(s.credits, money("5"));
    EXPECT_EQ(s.debits, money("20"));
    EXPECT_EQ(s.closing, money("55"));

    // Without lines the closing balance is the opening one, not zero.
    const bankbook::Statement empty = bankbook::statementOf(money("70"), {});
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.closing, money("70"));
    EXPECT_EQ(empty.credits, Currency());
}

TEST(BankBookRules, EntryFieldsGiveOneEntryOrARefusalNamingTheField)
{
    using F = bankbook::EntryField;
    // With `refusedAt` empty the row must be accepted and the last three values are compared;
    // otherwise those values are fillers, and the field named is the one that must be refused.
    struct Case {
        bankbook::EntryFields typed;
        std::optional<F> refusedAt;
        const char* debito;
        const char* credito;
        std::optional<int> desp;
    } cases[] = {
        {{"12/11/2026", "aluguel", "D", "3", "1.234,56"}, {}, "1234,56", "0", 3},
        {{"12/11/26", "x", " d ", "0", "10"}, {}, "10", "0", 0},
        {{"12/11/2026", "x", "X", "0", "10"}, {}, "0", "10", 0},
        {{"12/11/2026", "x", "", "0", "10"}, {}, "0", "10", 0},
        // Stored to the cent, rounded half away from zero.
        {{"12/11/2026", "x", "C", "0", "0,005"}, {}, "0", "0,01", 0},
        {{"12/11/2026", "x", "D", "12A", "10"}, F::Codigo, "0", "0", {}},
        {{"12/11/2026", "x", "D", "", "10"}, F::Codigo, "0", "0", {}},
        {{"12/11/2026", "x", "D", "-3", "10"}, F::Codigo, "0", "0", {}},
        {{"12/11/2026", "x", "D", "3", "-10"}, F::Valor, "0", "0", {}},
        {{"12/11/2026", "x", "D", "3", "dez"}, F::Valor, "0", "0", {}},
        {{"31/02/2026", "x", "D", "3", "10"}, F::Data, "0", "0", {}},
        {{"  /  /    ", "x", "D", "3", "10"}, F::Data, "0", "0", {}},
        {{"12/11/2026", QString(31, u'A'), "D", "3", "10"}, F::Historico, "0", "0", {}},
    };
    for (const Case& c : cases) {
        // The account is not among the typed fields: it comes as a separate argument, and 2 must
        // turn up in the entry.
        const bankbook::EntryRead r = bankbook::entryFrom(c.typed, 2);
        const std::string what = (c.typed.tipo + u'|' + c.typed.codigo + u'|' + c.typed.valor + u'|' + c.typed.data).toStdString();
        if (c.refusedAt) {
            EXPECT_FALSE(r.entry) << what;
            EXPECT_EQ(r.field, *c.refusedAt) << what;
            EXPECT_TRUE(r.refusal.startsWith(QStringLiteral("Erro no Preenchimento"))) << what;
            // A refused row has no entry, so the checks below, which dereference it, must be
            // skipped.
            continue;
        }
        ASSERT_TRUE(r.entry) << what << r.refusal.toStdString();
        EXPECT_EQ(r.entry->conta, 2);
        // The kind decides the side: "D", with blanks around it or in small letters too, puts the
        // value in the debit, while "X" and an empty kind both give a credit. The other side stays
        // zero.
        EXPECT_EQ(r.entry->debito, money(c.debito)) << what;
        EXPECT_EQ(r.entry->credito, money(c.credito)) << what;
        EXPECT_EQ(r.entry->desp, c.desp) << what;
        // The history is stored trimmed and in capitals; one of 31 letters is refused rather than
        // cut, as the last row of the table shows.
        EXPECT_EQ(r.entry->historico, c.typed.historico.trimmed().toUpper());
    }
}

TEST(BankBookRules, CodeTotalsAddDebitsAndCreditsAndKeepCodesOfZeroOnlyWhenAsked)
{
    const std::vector<bankbook::EntryCode> codes{{0, 1, "LUZ"}, {0, 3, "ALUGUEL"}};
    // Code 3 is used by two accounts, once as a debit and once as a credit. Code 8 is not
    // registered and the last entry has no code, so neither may appear in the totals.
    const std::vector<Entry> entries{entry(1, kFrom, "10", "0", 3), entry(2, kTo, "0", "4", 3),
                                     entry(1, kTo, "99", "0", 8), entry(1, kTo, "7", "0", std::nullopt)};
    const std::vector<bankbook::CodeTotal> moved = bankbook::totalsOf(codes, entries, true);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].codigo, 3);
    // Debits and credits are added, not set against each other: 10 + 4 = 14, where a balance would
    // give -6.
    EXPECT_EQ(moved[0].valor, money("14"));
    // With false, a registered code without movement stays in the list at zero, which is how code
    // 1 comes back.
    const std::vector<bankbook::CodeTotal> all = bankbook::totalsOf(codes, entries, false);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].codigo, 1);
    EXPECT_EQ(all[0].valor, Currency());
    EXPECT_EQ(all[1].valor, money("14"));
}

TEST_F(BankBook, StatementTakesTheDayBeforeIntoTheOpeningAndListsBothEnds)
{
    // The first two entries make the opening of 70, the next two lie on the ends of the period.
    // The debit of 1000 comes a day late and the 777 belongs to another account, so either would
    // plainly spoil the figures.
    for (const Entry& e : {entry(1, kFrom.addDays(-30), "0", "100"), entry(1, kFrom.addDays(-1), "30", "0"),
                           entry(1, kFrom, "20", "0"), entry(1, kTo, "0", "5"), entry(1, kTo.addDays(1), "1000", "0"),
                           entry(2, kFrom, "0", "777")})
        bankbook::addEntry(main, e);
    const bankbook::Statement s = bankbook::readStatement(main, 1, kFrom, kTo);
    EXPECT_EQ(s.opening, money("70"));
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].data, kFrom);
    EXPECT_EQ(s.lines[0].saldo, money("50"));
    EXPECT_EQ(s.lines[1].data, kTo);
    EXPECT_EQ(s.lines[1].saldo, money("55"));
    EXPECT_EQ(s.closing, money("55"));

    // On one day the credits come before the debits.
    bankbook::addEntry(main, entry(3, kFrom, "8", "0"));
    // Stored after the debit, yet listed before it.
    bankbook::addEntry(main, entry(3, kFrom, "0", "8"));
    const bankbook::Statement day = bankbook::readStatement(main, 3, kFrom, kFrom);
    ASSERT_EQ(day.lines.size(), 2u);
    // With the credit first the balance goes 0 + 8 = 8 and then 8 - 8 = 0; in the order of
    // storing, the first line would show -8.
    EXPECT_EQ(day.lines[0].saldo, money("8"));
    EXPECT_EQ(day.lines[1].saldo, Currency());
}

TEST_F(BankBook, TenCentsStoredTenTimesAddUpToOneReal)
{
    // Ten cents has no exact binary form: 0.1 added ten times as a double gives slightly less than
    // 1, and the comparisons below would fail.
    for (int i = 0; i < 10; ++i)
        bankbook::addEntry(main, entry(1, kFrom, "0", "0,10"));
    const bankbook::Statement s = bankbook::readStatement(main, 1, kFrom, kTo);
    EXPECT_EQ(s.credits, money("1,00"));
    EXPECT_EQ(s.closing, money("1,00"));
    // Read from kTo on, all ten entries lie before the period, so their sum has to arrive through
    // the opening balance instead of the lines.
    EXPECT_EQ(bankbook::readStatement(main, 1, kTo, kTo).opening, money("1,00"));
    for (const Entry& e : bankbook::entriesOf(main, 1))
        EXPECT_EQ(e.credito, money("0,10"));
}

TEST_F(BankBook, AnEntryIsChangedAndDeletedByItsIdAlone)
{
    const Entry first = bankbook::addEntry(main, entry(1, kFrom, "10", "0", 3));
    // The two entries share account, day, history and code, so a change or a deletion that looked
    // for its row by these would hit both.
    const Entry second = bankbook::addEntry(main, entry(1, kFrom, "20", "0", 3));
    // The copy keeps the id, which is what `changeEntry` finds the row by.
    Entry changed = first;
    changed.debito = Currency();
    changed.credito = money("12,5");
    changed.desp = 4;
    EXPECT_TRUE(bankbook::changeEntry(main, changed));
    const std::optional<Entry> read = bankbook::entryById(main, first.id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->credito, money("12,50"));
    EXPECT_EQ(read->debito, Currency());
    EXPECT_EQ(read->desp, 4);
    EXPECT_EQ(bankbook::entryById(main, second.id)->debito, money("20"));

    EXPECT_TRUE(bankbook::removeEntry(main, first.id));
    // Once the row is gone, deleting and changing both answer false; in particular the change does
    // not store the entry anew.
    EXPECT_FALSE(bankbook::removeEntry(main, first.id));
    EXPECT_FALSE(bankbook::changeEntry(main, changed));
    EXPECT_EQ(bankbook::entriesOf(main, 1).size(), 1u);
}

TEST_F(BankBook, NewAccountIsTheHighestPlusOneAndDrawnAgainWhenTaken)
{
    // Without any account the first number is 1.
    EXPECT_EQ(bankbook::nextAccount(main), 1);
    for (int n : {1, 2, 7})
        account(n, QStringLiteral("CONTA %1").arg(n));
    // The highest number plus one: the gap from 3 to 6 is not filled.
    EXPECT_EQ(bankbook::nextAccount(main), 8);

    // The register proposed 8; another terminal stored 8 before the save.
    const int proposed = bankbook::nextAccount(main);
    // A second connection to the same database plays the other terminal and takes the number
    // between the proposal and the save.
    fb::Connection other(main.settings());
    other.connect();
    bankbook::Account theirs{0, proposed, QStringLiteral("OUTRO TERMINAL")};
    bankbook::accountTable().insert(other, theirs);
    // The empty record in second place means that there is no stored row to change. As the number
    // was proposed and not typed, the save may replace it when it is taken.
    const registerwindow::SaveResult r =
        bankbook::saveAccount(main, {}, bankbook::recordOf(bankbook::Account{0, proposed, QStringLiteral("caixa novo")}),
                              registerwindow::CodeOrigin::Proposed);
    ASSERT_TRUE(r.saved()) << r.refusal.toStdString();
    // `stored` tells which number was really used, 9 here. A caller that went on with the proposed
    // 8 would point at the other terminal's account.
    EXPECT_EQ(r.stored.number(QStringLiteral("CONTA")), 9);
    EXPECT_EQ(bankbook::account(main, 9)->nome, QStringLiteral("CAIXA NOVO"));

    // A number typed that another account holds is refused, and 0 is no account.
    const registerwindow::SaveResult typed = bankbook::saveAccount(
        main, {}, bankbook::recordOf(bankbook::Account{0, 2, QStringLiteral("X")}), registerwindow::CodeOrigin::Typed);
    EXPECT_FALSE(typed.saved());
    const registerwindow::SaveResult zero = bankbook::saveAccount(
        main, {}, bankbook::recordOf(bankbook::Account{0, 0, QStringLiteral("X")}), registerwindow::CodeOrigin::Typed);
    EXPECT_EQ(zero.refusal, bankbook::kAccountRefused);
    // Accounts 1, 2, 7, 8 and 9; the two refused saves added none.
    EXPECT_EQ(rows("CONTA"), 5);
}

TEST_F(BankBook, ATypedCodeThatExistsIsRenamedAndTheIndexKeepsOneRowPerCode)
{
    code(7, QStringLiteral("LUZ"));
    // The row as it stands goes to the save along with the changed copy, and that makes the save a
    // rename instead of a new row.
    const registerwindow::Record stored = bankbook::recordOf(*bankbook::codeTable().byCode(main, 7));
    registerwindow::Record renamed = stored;
    renamed.values[QStringLiteral("NOME")] = QStringLiteral("energia");
    ASSERT_TRUE(bankbook::saveCode(main, stored, renamed, registerwindow::CodeOrigin::Typed).saved());
    EXPECT_EQ(bankbook::codeTable().byCode(main, 7)->nome, QStringLiteral("ENERGIA"));
    EXPECT_EQ(rows("DESPESA"), 1);

    // The ID is free and the code is not, so it is the code that the database refuses, even for an
    // insert that passes by `saveCode`.
    EXPECT_THROW(main.execute(QStringLiteral("INSERT INTO DESPESA (ID, CODIGO, NOME) VALUES (999, 7, 'DUPLO')")), fb::Error);
    EXPECT_EQ(rows("DESPESA"), 1);
}

// A write the database refuses: a trigger raising an exception on every insert.
void failInserts(fb::Connection& db, const QString& table)
{
    // The exception has to exist before the trigger that names it. `arg` replaces every %1, so
    // table, trigger and exception get matching names.
    db.execute(QStringLiteral("CREATE EXCEPTION FALHA_%1 'gravacao recusada pelo banco'").arg(table));
    db.execute(QStringLiteral("CREATE TRIGGER FALHA_%1 FOR %1 ACTIVE BEFORE INSERT OR UPDATE POSITION 99 AS "
                              "BEGIN EXCEPTION FALHA_%1; END")
                   .arg(table));
    // The connection is opened anew after the change to the tables, so that the writes that follow
    // are prepared with the trigger in place.
    db.disconnect();
    db.connect();
}

TEST_F(BankBook, AWriteTheDatabaseRefusesReachesTheCallerAndLeavesNoRow)
{
    for (const char* table : {"CAIXA", "CONTA", "DESPESA"})
        failInserts(main, QString::fromLatin1(table));
    EXPECT_THROW(bankbook::addEntry(main, entry(1, kFrom, "10", "0")), fb::Error);
    // A proposed number may be drawn again when it is taken. This failure is of another kind and
    // must come out as an error, not be answered with a further number.
    EXPECT_THROW(bankbook::saveAccount(main, {}, bankbook::recordOf(bankbook::Account{0, 1, QStringLiteral("A")}),
                                       registerwindow::CodeOrigin::Proposed),
                 fb::Error);
    EXPECT_THROW(bankbook::saveCode(main, {}, bankbook::recordOf(bankbook::EntryCode{0, 3, QStringLiteral("A")}),
                                    registerwindow::CodeOrigin::Typed),
                 fb::Error);
    for (const char* table : {"CAIXA", "CONTA", "DESPESA"})
        EXPECT_EQ(rows(table), 0) << table;
}

TEST_F(BankBook, TwoCodeReportsAtOnceEachGetTheirOwnPeriodAndLeaveTheCodesAlone)
{
    code(3, QStringLiteral("ALUGUEL"));
    code(5, QStringLiteral("VENDAS"));
    // A mark on every code: if a report kept its totals in this column, the value would be changed
    // when the test looks at it again below.
    main.execute(QStringLiteral("UPDATE DESPESA SET VALOR = 123.5"));
    const QDate october{2026, 10, 15};
    bankbook::addEntry(main, entry(1, kFrom, "10", "0", 3));
    bankbook::addEntry(main, entry(2, kTo, "0", "4", 3));
    bankbook::addEntry(main, entry(1, october, "0", "250", 5));
    bankbook::addEntry(main, entry(1, october, "1", "0", 3));

    std::vector<bankbook::CodeTotal> november, octoberRun;
    // Each thread opens a connection of its own and writes to its own vector; only the settings
    // are read from `main`. Twenty readings in a row give the two runs time to overlap, and the
    // last one is kept.
    const auto runOn = [&](const QDate& from, const QDate& to, std::vector<bankbook::CodeTotal>& out) {
        fb::Connection db(main.settings());
        db.connect();
        for (int i = 0; i < 20; ++i)
            out = bankbook::readCodeTotals(db, from, to, true);
    };
    // std::thread copies its arguments, so the vector has to be passed through std::ref for the
    // result to reach the test.
    std::thread a(runOn, kFrom, kTo, std::ref(november));
    std::thread b(runOn, QDate(2026, 10, 1), QDate(2026, 10, 31), std::ref(octoberRun));
    // Both threads are joined before the first assertion: one that ended the test earlier would
    // destroy a running thread's object, which terminates the program.
    a.join();
    b.join();
    ASSERT_EQ(november.size(), 1u);
    EXPECT_EQ(november[0].codigo, 3);
    // November adds 10 and 4 under code 3 and leaves code 5 out, which did not move. October has 1
    // under code 3 and 250 under code 5.
    EXPECT_EQ(november[0].valor, money("14"));
    ASSERT_EQ(octoberRun.size(), 2u);
    EXPECT_EQ(octoberRun[0].valor, money("1"));
    EXPECT_EQ(octoberRun[1].valor, money("250"));
    for (const fb::Row& r : main.query(QStringLiteral("SELECT VALOR FROM DESPESA")))
        EXPECT_EQ(r.at(0).toCurrency(), money("123,5"));
}

TEST_F(BankBook, StatementPrintsItsBalancesAndAnEmptyPeriodItsOpeningUnderSaldo)
{
    main.execute(QStringLiteral("UPDATE EMPRESA SET ENDERECO = 'RUA DAS FLORES, 120', CIDADE = 'CAMPINAS', ESTADO = 'SP'"));
    // One entry with both sides filled: 100 - 30 = 70 is the opening balance of the printed
    // period.
    bankbook::addEntry(main, entry(1, kFrom.addDays(-1), "30", "100"));
    bankbook::addEntry(main, entry(1, kFrom, "20", "0", 3, QStringLiteral("TARIFA")));
    bankbook::addEntry(main, entry(1, kTo, "0", "5", 3, QStringLiteral("DEPOSITO")));
    const auto render = [&](const QDate& from, const QDate& to) {
        auto r = bankreports::statementReport(main, bankbook::readStatement(main, 1, from, to),
                                              QStringLiteral("00001 - CAIXA"), bankreports::statementPeriod(from, to));
        return r->report().render();
    };
    // Every column and total fits the page's band (A4 is narrower than Letter).
    {
        // The widths can be checked on a report without data, since the elements' places are read
        // from its bands and nothing is rendered.
        auto r = bankreports::statementReport(main, {}, QString(), QString());
        report::Report& rep = r->report();
        for (const report::Band* band : {&rep.pageHeader, &rep.columnHeader, &rep.detail, &rep.summary})
            for (const report::Element& e : band->elements())
                EXPECT_LE(e.geometry().right(), r->width()) << e.labelText().toStdString() << e.column().toStdString();
    }
    const report::Document d = render(kFrom, kTo);
    const QStringList page = d.texts(0);
    // `page` is a list, so each of these must be a whole text on the page; "5,00" is not satisfied
    // by "55,00".
    for (const char* t : {"EXTRATO DO CAIXA", "PERIODO DE 10/11/26 A 20/11/26", "CONTA : 00001 - CAIXA", "ENDEREÇO:",
                          "RUA DAS FLORES, 120", "CIDADE:", "CAMPINAS", "ESTADO:", "SP", "TARIFA", "DEPOSITO", "50,00",
                          "55,00", "5,00", "20,00", "Saldo"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(t))) << t << " in " << page.join(u'|').toStdString();
    const QString pdf = dir.file(QStringLiteral("extrato.pdf"));
    report::exportPdf(d, pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));

    // December comes after every entry, so there are no lines and the opening balance, 70 - 20 + 5
    // = 55, is the figure to look for.
    const QStringList empty = render(QDate(2026, 12, 1), QDate(2026, 12, 31)).texts(0);
    EXPECT_TRUE(empty.contains(QStringLiteral("Saldo")));
    EXPECT_TRUE(empty.contains(QStringLiteral("55,00"))) << empty.join(u'|').toStdString();
    EXPECT_FALSE(empty.contains(QStringLiteral("TARIFA")));
}

TEST_F(BankBook, CodesReportPrintsEachCodeAndItsHtmlExportHoldsTheFigures)
{
    code(1, QStringLiteral("LUZ"));
    code(3, QStringLiteral("ALUGUEL"));
    bankbook::addEntry(main, entry(1, kFrom, "10", "0", 3));
    bankbook::addEntry(main, entry(2, kTo, "0", "4", 3));
    // With false the report also lists LUZ, which had no movement and prints 0,00.
    auto r = bankreports::codesReport(main, bankbook::readCodeTotals(main, kFrom, kTo, false),
                                      bankreports::codesPeriod(kFrom, kTo));
    const report::Document d = r->report().render();
    const QString html = dir.file(QStringLiteral("codigos.html"));
    // Both exports use the same rendered document. The HTML is read back below; for the PDF it is
    // enough here that the export goes through.
    report::exportHtml(d, html);
    report::exportPdf(d, dir.file(QStringLiteral("codigos.pdf")));
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (const char* t : {"CAIXA/RAZAO - POR CODIGO DESP/CRÉDITOS", "PERIODO DE  : 10/11/26  A  20/11/26", "LUZ",
                          "ALUGUEL", "14,00", "TOTAL", "0,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
}

} // namespace
