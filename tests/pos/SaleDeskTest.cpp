/*
 * Checks the selling rules of a pos::SaleDesk against seeded databases. A typed entry first goes
 * through resolveEntry, which answers with the texts the fields should take and with what to do
 * next; addLine then turns field texts into a line of the sale or into a refusal. The two share
 * state kept in the desk, such as the price table, a confirmed return and a picked grid cell, so
 * many checks depend on the order of calls. Later tests follow the sale to its close and to what
 * the desk forgets afterwards. Tests built as tables run their rows against one desk, so a row can
 * see what an earlier one left behind.
 */
#include "pos/SaleDesk.h"

#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/TabPedido.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <optional>
#include <tuple>

using namespace testing_support;
using pos::AddOutcome;
using pos::DeskField;
using pos::EntryOutcome;

namespace {

// Messages are compared whole, so the blanks, dots and bars are part of what is expected; trimming
// one on either side fails a test.
const QString kClosedRegister = QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |");
const QString kNotAuthorized = QStringLiteral("     Usuario não autorizado      ");
const QString kNoStock = QStringLiteral("| .....      Estoque insuficiente     ...... |");

// The desk over a store whose register 3 is open, with a few products: no
// window, the supervisor's answer and the grid cell are the test's.
class SaleDeskTest : public StoreTest {
protected:
    // The members, the desk among them, are already built when this body runs, so the desk has to
    // find rows that were written after it was made.
    SaleDeskTest()
    {
        // With the company's scale labels off, a 13-digit code starting with 2 is looked up as an
        // ordinary barcode. The scale label test switches them on again with its own layouts.
        main.execute(QStringLiteral("UPDATE EMPRESA SET USARBALANCA = 'N', CONFIGBALANCA = 0"));
        // The three prices differ so that a result shows which table was read: 20,00 for table 0,
        // 18,00 for table 1 and 15,50 for table 2.
        product({.id = 1, .code = QStringLiteral("000123"), .name = QStringLiteral("ARROZ 5KG"), .price = money("20,00"),
                 .price1 = money("18,00"), .price2 = money("15,50")});
        // No price1 is given here, and the sale made under table 1 still expects 7,49 for this
        // product.
        product({.id = 2, .code = QStringLiteral("000777"), .name = QStringLiteral("FEIJAO 1KG"), .price = money("7,49"),
                 .barcode = QStringLiteral("0789100000017")});
        // A weighed product is held back from the automatic sale, and Enter in the quantity field
        // leads on to its price when the price is open.
        product({.id = 3, .code = QStringLiteral("000060"), .name = QStringLiteral("PICANHA KG"), .price = money("39,90"),
                 .unit = QStringLiteral("KG"), .weighed = QStringLiteral("S")});
        product({.id = 4, .code = QStringLiteral("000050"), .name = QStringLiteral("CAFE MOIDO"), .price = money("10,00")});
        // A 13-digit barcode flagged as a label: the label names product 0050 and its weight.
        product({.id = 5, .code = QStringLiteral("000051"), .name = QStringLiteral("ETIQUETA CAFE"),
                 .price = money("1,00"), .barcode = QStringLiteral("2005000012347"), .label = QStringLiteral("S")});
        // The only product seeded with a grid, so a cell should be asked for this code and for no
        // other.
        product({.id = 6, .code = QStringLiteral("000500"), .name = QStringLiteral("CAMISA POLO"), .price = money("59,90"),
                 .grid = true});
        product({.id = 7, .code = QStringLiteral("000800"), .name = QStringLiteral("BRINDE"), .price = Currency()});
        // A kit is typed with a slash before its code, as /K1. Its 55,5 comes back from the desk
        // as the text 55,50.
        seedKit(main, {.id = 1, .code = QStringLiteral("K1"), .name = QStringLiteral("CESTA BASICA"), .price = money("55,5")});
        // The entry \40 finds this order; \41 has no row and is refused.
        seedServiceOrder(main, {.id = 1, .code = 40, .status = QStringLiteral("5"), .customer = QStringLiteral("ANA")});
        // Sets the open register directly, without reading it from the local database. While it is
        // 0 the desk refuses entries, so the tests could not sell without this.
        desk.setOpenCashNumber(3);
    }

    void stock(const QString& code, const char* in)
    {
        // Stock is what the ledger rows bring in less what they take out, so this adds to earlier
        // rows instead of setting a level.
        seedLedger(main, {.code = code, .in = money(in)});
    }

    pos::LineRequest request(const char* code, const char* price, const char* quantity = "1",
                             const char* name = "ITEM")
    {
        // The last text is the seller. Price and quantity stay raw text because reading them, and
        // refusing what cannot be read, is part of what addLine is tested for.
        return {QString::fromUtf8(code), QString::fromUtf8(price), QString::fromUtf8(quantity), QString::fromUtf8(name),
                QStringLiteral("1")};
    }

    // Resolves a code and, when it leaves a line in the fields, adds it as they hold it.
    AddOutcome sell(const QString& typed, const char* price = nullptr)
    {
        // Resolved as a manual entry, not as an automatic sale. A refusal at this point is not
        // reported as such: the missing code goes on as an empty text, and the caller sees the
        // answer of addLine instead of the resolver's message.
        const EntryOutcome e = desk.resolveEntry(typed, false);
        // A missing quantity counts as 1 and other missing values as empty text. Under table 0,
        // 2*123 becomes a request for 000123 at 20,00, quantity 2, seller 1.
        return desk.addLine({e.code.value_or(QString()), price ? QString::fromUtf8(price) : e.price.value_or(QString()),
                             e.quantity.value_or(QStringLiteral("1")), e.name.value_or(QString()), QStringLiteral("1")});
    }

    QStringList codes() const
    {
        QStringList out;
        // Number and code are joined, as in 1:000123, so one comparison shows both which lines are
        // left and whether they kept their numbers.
        for (const PedidoLine& l : saleLines.lines())
            out << QStringLiteral("%1:%2").arg(l.Linha).arg(l.Codigo);
        return out;
    }

    // Declared ahead of the desk because members are built in the order of declaration and the
    // desk is given this sale to work on.
    TabPedido saleLines; // the screen's own sale, which the desk adds to
    bool supervisorSays = true;
    // An empty answer stands for a grid left without a pick; the product is then still sold, with
    // cell 0, 0.
    std::optional<GridPick> gridAnswer;
    // Keeps each code the desk asked a cell for, so a test can tell that it was asked once, with
    // the full code, or not at all.
    QStringList gridAsked;
    // The supervisor's answer is yes only when the desk asks for a master, so a desk that asked
    // for less would be turned down even with supervisorSays set. Both lambdas read the members at
    // the time of the call, which lets a test change the answers midway.
    pos::SaleDesk desk{main, local, saleLines, session,
                       {[this](int, bool masterOnly) { return masterOnly && supervisorSays; },
                        [this](const QString& code) {
                            gridAsked << code;
                            return gridAnswer;
                        }}};
};

// Turns an optional into text in which no value, shown as a dash, and an empty value, shown as a
// pair of quotes, stay apart. The difference matters: no value leaves a field as it is, while an
// empty one clears it.
std::string show(const std::optional<QString>& v)
{
    return v ? '"' + v->toStdString() + '"' : std::string("-");
}

// Nothing is added here, so the rows depend only on the seeded data and on the price table, which
// is set anew for each of them.
TEST_F(SaleDeskTest, WhatATypedEntryBecomes)
{
    using K = EntryOutcome::Kind;
    // Short numbers are filled with zeros to six digits, so 123 becomes 000123, and a number
    // before the star becomes the quantity. A star with nothing before it asks for an order to be
    // billed instead. The two length limits have their own messages: 15 digits run into the one
    // about 14 characters, 17 digits into the one about 16.
    const struct {
        const char* typed;
        int table;
        bool automatic;
        K kind;
        const char* code;     // nullptr: the field keeps its text
        const char* name;
        const char* price;
        const char* quantity;
        DeskField field;
        const char* message;
    } cases[] = {
        {"123", 0, false, K::Ready, "000123", "ARROZ 5KG ", "20,00", nullptr, DeskField::Quantity, ""},
        {"123", 1, false, K::Ready, "000123", "ARROZ 5KG ", "18,00", nullptr, DeskField::Quantity, ""},
        {"123", 2, false, K::Ready, "000123", "ARROZ 5KG ", "15,50", nullptr, DeskField::Quantity, ""},
        {"0789100000017", 0, false, K::Ready, "000777", "FEIJAO 1KG ", "7,49", nullptr, DeskField::Quantity, ""},
        {"3*123", 0, false, K::Ready, "000123", "ARROZ 5KG ", "20,00", "3", DeskField::Quantity, ""},
        // The automatic sale adds at once, except what is weighed.
        {"123", 0, true, K::AddNow, "000123", "ARROZ 5KG ", "20,00", nullptr, DeskField::Quantity, ""},
        {"60", 0, true, K::Ready, "000060", "PICANHA KG ", "39,90", nullptr, DeskField::Quantity, ""},
        {"/K1", 0, false, K::Ready, "/K1", "CESTA BASICA ", "55,50", "1", DeskField::Quantity, ""},
        {"/K9", 0, false, K::AskUnregistered, "/K9", nullptr, nullptr, nullptr, DeskField::Stay, ""},
        // A product label: the product it names, by its weight.
        {"2005000012347", 0, false, K::Ready, "000050", "CAFE MOIDO ", "10,00", "1,234", DeskField::Quantity, ""},
        {"999", 0, false, K::AskUnregistered, "000999", nullptr, nullptr, nullptr, DeskField::Stay, ""},
        {"4*998", 0, false, K::AskUnregistered, "000998", nullptr, nullptr, "4", DeskField::Stay, ""},
        {"123456789012345", 0, false, K::Refused, nullptr, nullptr, nullptr, nullptr, DeskField::BackToCode,
         "Código com mais de 14 caracteres."},
        {"12345678901234567", 0, false, K::Refused, nullptr, nullptr, nullptr, nullptr, DeskField::BackToCode,
         "Código com mais de 16 caracteres."},
        {"abc*123", 0, false, K::Refused, nullptr, nullptr, nullptr, nullptr, DeskField::BackToCode,
         "Quantidade inválida: abc"},
        {"*25", 0, false, K::BillOrder, nullptr, nullptr, nullptr, nullptr, DeskField::Stay, ""},
        {"", 0, false, K::Cleared, "", nullptr, nullptr, nullptr, DeskField::Stay, ""},
        {"\\40", 0, false, K::AddNow, "\\40", nullptr, nullptr, nullptr, DeskField::Stay, ""},
        {"\\41", 0, false, K::Refused, "", nullptr, nullptr, nullptr, DeskField::Code,
         "Ordem de Servico nao localizado"},
        {"\\x", 0, false, K::Refused, nullptr, nullptr, nullptr, nullptr, DeskField::BackToCode,
         "Número da ordem de serviço inválido: x"},
    };
    // Keeps the two meanings in the table apart: nullptr becomes an optional without a value,
    // while an empty literal becomes an optional that holds an empty text.
    const auto opt = [](const char* v) { return v ? std::optional<QString>(QString::fromUtf8(v)) : std::nullopt; };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " table " + std::to_string(c.table));
        desk.setPriceTable(c.table);
        const EntryOutcome out = desk.resolveEntry(QString::fromUtf8(c.typed), c.automatic);
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.message, QString::fromUtf8(c.message));
        EXPECT_EQ(show(out.code), show(opt(c.code)));
        EXPECT_EQ(show(out.name), show(opt(c.name)));
        EXPECT_EQ(show(out.price), show(opt(c.price)));
        EXPECT_EQ(show(out.quantity), show(opt(c.quantity)));
        // An AddNow entry is to be added at once, so the field named in its row is not compared.
        if (c.kind != K::AddNow) {
            EXPECT_EQ(out.field, c.field);
        }
    }
    EXPECT_TRUE(saleLines.isEmpty()); // resolving sells nothing
    // No row types the grid product 000500, so a question here would mean that a cell is asked for
    // products without a grid.
    EXPECT_TRUE(gridAsked.isEmpty());
}

// Under layout 2, 2123456012347 splits into the leading 2, the code 123456, the value 01234 and a
// last digit: 12,34 divided by the price 13,99 gives the quantity 0,882. Under layout 5 the same
// 01234 is read as grams, so the quantity is 1,234 and the price plays no part in it.
TEST_F(SaleDeskTest, ACompanyScaleLabelCarriesItsQuantityAndSellsAtOnce)
{
    // These codes fill all six digits of the label's code, so a cut that is one digit off would
    // find no product.
    product({.id = 20, .code = QStringLiteral("123456"), .name = QStringLiteral("QUEIJO"), .price = money("13,99")});
    product({.id = 21, .code = QStringLiteral("654321"), .name = QStringLiteral("SEM PRECO"), .price = Currency()});
    const struct {
        int layout;
        const char* typed;
        EntryOutcome::Kind kind;
        const char* code;
        const char* quantity; // trimmed, nullptr for none
        DeskField field;
        const char* message;
    } cases[] = {
        // Layout 2: six digits of code and the price in cents; 5: the weight in grams.
        {2, "2123456012347", EntryOutcome::Kind::AddNow, "123456", "0,882", DeskField::Stay, ""},
        {5, "2123456012347", EntryOutcome::Kind::AddNow, "123456", "1,234", DeskField::Stay, ""},
        // A weight of a product without a price waits for the price.
        {5, "2654321012347", EntryOutcome::Kind::Ready, "654321", "1,234", DeskField::Price, ""},
        // A price label of a product without a price cannot tell its quantity.
        {2, "2654321012347", EntryOutcome::Kind::Refused, "654321", nullptr, DeskField::Price,
         " Cadastro de produto faltando informar o valor   "},
        // A label of no product keeps its cut code and sells nothing.
        {2, "2999999012347", EntryOutcome::Kind::Refused, "999999", nullptr, DeskField::BackToCode, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " layout " + std::to_string(c.layout));
        // Written before each entry while the desk stays the same, so the desk has to follow a
        // changed company setting without being rebuilt.
        main.execute(QStringLiteral("UPDATE EMPRESA SET USARBALANCA = 'S', CONFIGBALANCA = :L"),
                     {{QStringLiteral("L"), c.layout}});
        // The automatic sale is off in this call; an AddNow comes from the label itself.
        const EntryOutcome out = desk.resolveEntry(QString::fromLatin1(c.typed), false);
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.code.value_or(QStringLiteral("-")), QString::fromLatin1(c.code));
        // Outer blanks in the quantity are left out of the comparison. The dash stands for no
        // quantity, as in the two refused rows.
        EXPECT_EQ(out.quantity ? out.quantity->trimmed() : QStringLiteral("-"),
                  c.quantity ? QString::fromLatin1(c.quantity) : QStringLiteral("-"));
        EXPECT_EQ(out.field, c.field);
        EXPECT_EQ(out.message, QString::fromUtf8(c.message));
    }
}

TEST_F(SaleDeskTest, AClosedRegisterRefusesEveryEntry)
{
    // The UPDATE below changes only rows that exist, so a row is put in first when the table is
    // empty; otherwise there would be nothing to read back.
    if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
        local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
    local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    // Reads the register from the database and so replaces the 3 that the fixture had set
    // directly.
    desk.refreshRegister();
    ASSERT_EQ(desk.openCashNumber(), 0);
    // A product, an order, a service order and an empty entry. Even the last one, which would
    // otherwise just clear the field, is refused, so the register is checked ahead of what was
    // typed.
    for (const char* typed : {"123", "*25", "\\40", ""}) {
        const EntryOutcome out = desk.resolveEntry(QString::fromLatin1(typed), true);
        EXPECT_EQ(out.kind, EntryOutcome::Kind::Refused) << typed;
        EXPECT_EQ(out.message, kClosedRegister) << typed;
        EXPECT_EQ(out.field, DeskField::BackToCode) << typed;
        // No code is handed back, which means the field keeps what was typed.
        EXPECT_FALSE(out.code) << typed;
    }
    // The number is 8 and not the fixture's 3, so it can only have come from the database.
    local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 8"));
    desk.refreshRegister();
    EXPECT_EQ(desk.openCashNumber(), 8);
}

TEST_F(SaleDeskTest, WhatTheFieldsHoldIsAddedOrRefusedWithItsMessage)
{
    using K = AddOutcome::Kind;
    // The rows show the order of the checks. A price of 0,004 with no code still answers
    // PriceMissing, so the price is looked at before the code, and 0,004 counts as no price at
    // all. Refusals over the price leave salesPage false, while the later ones over code, quantity
    // or return set it.
    const struct {
        pos::LineRequest request;
        K kind;
        const char* message;
        DeskField field;
        bool salesPage;
        // Set only when the missing price belongs to a code. With the code empty as well, there is
        // no product to ask a price for.
        bool askPrice;
        // A quantity of zero empties the field, so its row holds an empty text; the unreadable,
        // negative and too large ones are left standing for the operator to correct.
        const char* quantityAfter; // what the quantity field is set to, nullptr: kept
    } cases[] = {
        {request("000123", "abc"), K::Refused, "Valor inválido: abc", DeskField::BackToPrice, false, false, nullptr},
        {request("000123", "0"), K::PriceMissing, "", DeskField::Stay, false, true, nullptr},
        {request("", "0,004"), K::PriceMissing, "", DeskField::Stay, false, false, nullptr},
        {request("000123", "-1"), K::Refused, "Valor negativo não é aceito: -1", DeskField::BackToPrice, false, false,
         nullptr},
        {request("", "20"), K::Refused, "", DeskField::Code, true, false, nullptr},
        {request("000123", "20", ""), K::Refused, "", DeskField::Code, true, false, nullptr},
        {request("000123", "20", "abc"), K::Refused, "Quantidade inválida: abc", DeskField::BackToQuantity, true, false,
         nullptr},
        {request("000123", "20", "-2"), K::Refused, "Quantidade inválida: -2", DeskField::BackToQuantity, true, false,
         nullptr},
        {request("000123", "20", "100000"), K::Refused, "   erro na quantiidade    -->100000",
         DeskField::BackToQuantity, true, false, nullptr},
        {request("000123", "20", "0,0"), K::Refused, "              Obrigatorio \r    informar a quantidade      ",
         DeskField::Quantity, true, false, ""},
        // A return nobody confirmed.
        {request("DEV#000123", "20"), K::Refused, "     Usuario não autorizado      ", DeskField::BackToCode, true,
         false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.code.toStdString() + " / " + c.request.price.toStdString() + " / " +
                     c.request.quantity.toStdString());
        const AddOutcome out = desk.addLine(c.request);
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.message, QString::fromUtf8(c.message));
        EXPECT_EQ(out.field, c.field);
        EXPECT_EQ(out.salesPage, c.salesPage);
        EXPECT_EQ(out.askPrice, c.askPrice);
        EXPECT_EQ(show(out.quantity), show(c.quantityAfter ? std::optional(QString::fromUtf8(c.quantityAfter))
                                                           : std::nullopt));
    }
    // The rows share one sale, so this shows that none of the refusals left a line or a count
    // behind.
    EXPECT_TRUE(saleLines.isEmpty());
    EXPECT_EQ(desk.saleItemCount(), 0);
}

TEST_F(SaleDeskTest, AddedLinesCarryTheProductAndTheChosenTable)
{
    // Set before the entries are resolved, because the price is picked at that point and addLine
    // is then handed it as text.
    desk.setPriceTable(1);
    EXPECT_EQ(sell(QStringLiteral("2*123")).kind, AddOutcome::Kind::Added);
    EXPECT_EQ(sell(QStringLiteral("0789100000017")).kind, AddOutcome::Kind::Added);
    EXPECT_EQ(sell(QStringLiteral("/K1")).kind, AddOutcome::Kind::Added);
    // Resolved and added separately instead of through sell, so that an unreadable price, a
    // quantity of 7 and an unreadable seller can be passed on purpose.
    const EntryOutcome os = desk.resolveEntry(QStringLiteral("\\40"), false);
    ASSERT_EQ(os.kind, EntryOutcome::Kind::AddNow);
    // A service order has no price of its own; its quantity is always one.
    const AddOutcome added = desk.addLine({*os.code, QStringLiteral("abc"), QStringLiteral("7"), {}, QStringLiteral("x")});
    EXPECT_EQ(added.kind, AddOutcome::Kind::Added);
    EXPECT_EQ(show(added.seller), show(QStringLiteral("1"))); // an unreadable seller is the store's

    // SEMDESCONTO repeats Valor for the two products and is 0 for the kit and the service order,
    // which also carry no unit.
    const struct {
        const char* codigo;
        const char* nome;
        const char* quantidade;
        const char* valor;
        const char* semDesconto;
        const char* unidade;
        int vendedor;
    } expected[] = {
        {"000123", "ARROZ 5KG", "2", "18", "18", "UN", 1},
        {"000777", "FEIJAO 1KG", "1", "7,49", "7,49", "UN", 1},
        {"/K1", "CESTA BASICA", "1", "55,5", "0", "", 1},
        {"\\40", "Ordem de Serviço N.40", "1", "0", "0", "", 1},
    };
    ASSERT_EQ(saleLines.count(), 4);
    for (int i = 0; i < 4; ++i) {
        const PedidoLine& l = saleLines.lines()[i];
        const auto& e = expected[i];
        SCOPED_TRACE(e.codigo);
        // Both numbers count from 1 in the order of adding, while i counts from 0.
        EXPECT_EQ(l.Linha, i + 1);
        EXPECT_EQ(l.ID, i + 1);
        EXPECT_EQ(l.Codigo, QString::fromUtf8(e.codigo));
        // Names are stored padded with blanks to 39 characters. leftJustified does not cut longer
        // texts by default, so the names expected here must stay within that width.
        EXPECT_EQ(l.Nome, QString::fromUtf8(e.nome).leftJustified(39));
        EXPECT_EQ(l.Quantidade, money(e.quantidade));
        EXPECT_EQ(l.Valor, money(e.valor));
        EXPECT_EQ(l.SEMDESCONTO, money(e.semDesconto));
        EXPECT_EQ(l.UNIDADE, QString::fromUtf8(e.unidade));
        EXPECT_EQ(l.Vendedor, e.vendedor);
    }
    EXPECT_EQ(desk.saleItemCount(), 4);
    // 2 x 18,00 + 7,49 + 55,50 + 0 = 98,99.
    EXPECT_EQ(desk.plainTotal(), money("98,99"));
    // A service order already in the sale is not added twice.
    const EntryOutcome again = desk.resolveEntry(QStringLiteral("\\40"), false);
    // The second try is stopped while the entry is being resolved, before a line is requested at
    // all.
    EXPECT_EQ(again.kind, EntryOutcome::Kind::Refused);
    EXPECT_EQ(again.message, QStringLiteral("A ordem de serviço nº 40 já está nesta venda."));
}

TEST_F(SaleDeskTest, TheStockCheckCountsWhatTheSaleAlreadyTakes)
{
    // With the 3 taken out by the next row, 5 - 3 = 2 are left to sell.
    stock(QStringLiteral("000123"), "5");
    seedLedger(main, {.code = QStringLiteral("000123"), .out = money("3")});
    stock(QStringLiteral("000777"), "100"); // another product's rows do not count
    // The rows build on each other: the third is refused only because the second was added and
    // took the 2 that were there.
    const struct {
        const char* flag;
        const char* typed;
        bool added;
    } steps[] = {
        {"S", "3*123", false}, // 2 in stock
        {"S", "2*123", true},
        {"S", "123", false},   // the sale already takes both
        {"S", "777", true},
        {"N", "9*123", true},  // the check off, anything goes
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.flag) + " " + s.typed);
        // Written before each sale with the same desk, so the check has to follow the setting as
        // it stands when the line is added.
        writeCupom({{cupomini::CheckStock, QString::fromLatin1(s.flag)}});
        // Counted anew each round because accepted steps make the sale longer; a refused one must
        // leave it as it was.
        const int before = saleLines.count();
        const AddOutcome out = sell(QString::fromLatin1(s.typed));
        EXPECT_EQ(out.kind, s.added ? AddOutcome::Kind::Added : AddOutcome::Kind::Refused);
        EXPECT_EQ(out.message, s.added ? QString() : kNoStock);
        EXPECT_EQ(out.field, s.added ? DeskField::Stay : DeskField::BackToCode);
        EXPECT_EQ(saleLines.count(), before + (s.added ? 1 : 0));
    }
}

// The confirmation is won in resolveEntry and spent in addLine. The first remembers the full code,
// DEV#000123; the second accepts a return only for the remembered code, once, and stores its price
// negated.
TEST_F(SaleDeskTest, AReturnIsSoldOnlyOnceAMasterConfirmedIt)
{
    supervisorSays = false;
    const EntryOutcome refused = desk.resolveEntry(QStringLiteral("DEV#123"), false);
    EXPECT_EQ(refused.kind, EntryOutcome::Kind::Refused);
    EXPECT_EQ(refused.message, kNotAuthorized);
    EXPECT_EQ(refused.field, DeskField::BackToCode);
    // Handing the refused code straight to addLine is turned down too, so getting past the entry
    // field is not enough.
    EXPECT_EQ(desk.addLine(request("DEV#000123", "20")).message, kNotAuthorized);

    supervisorSays = true;
    // The quantity is split off ahead of the return prefix, so both can be typed together. The
    // number behind the prefix is filled to six digits like any other, and the price handed back
    // is still positive.
    const EntryOutcome confirmed = desk.resolveEntry(QStringLiteral("2*DEV#123"), false);
    EXPECT_EQ(confirmed.kind, EntryOutcome::Kind::Ready);
    EXPECT_EQ(show(confirmed.code), show(QStringLiteral("DEV#000123")));
    EXPECT_EQ(show(confirmed.price), show(QStringLiteral("20,00")));
    EXPECT_EQ(show(confirmed.quantity), show(QStringLiteral("2")));
    EXPECT_EQ(desk.confirmedReturn(), QStringLiteral("DEV#000123"));
    // Typed in other case, the confirmed return is the same code.
    EXPECT_EQ(desk.addLine(request("dev#000123", "20,00", "2")).kind, AddOutcome::Kind::Added);
    ASSERT_EQ(saleLines.count(), 1);
    // The price carries the sign: 20,00 was handed in and -20 is stored.
    EXPECT_EQ(saleLines.lines()[0].Valor, money("-20"));
    EXPECT_EQ(desk.confirmedReturn(), QString());
    // The confirmation served one line.
    EXPECT_EQ(desk.addLine(request("DEV#000123", "20")).message, kNotAuthorized);

    // A return of a code that is no product is named and priced by the operator.
    const EntryOutcome unknown = desk.resolveEntry(QStringLiteral("DEV#555"), false);
    // The master's yes is remembered although no product was found; otherwise the addLine that
    // follows would be refused as not authorized.
    EXPECT_EQ(unknown.kind, EntryOutcome::Kind::AskUnregistered);
    EXPECT_EQ(show(unknown.code), show(QStringLiteral("DEV#000555")));
    EXPECT_EQ(desk.addLine(request("DEV#000555", "3", "1", "BRINDE")).kind, AddOutcome::Kind::Added);
    EXPECT_EQ(saleLines.lines()[1].Valor, money("-3"));
}

TEST_F(SaleDeskTest, AGridProductAsksForItsCellAndTheLineKeepsIt)
{
    // The first row picks a cell and the second leaves the grid without one, and both are sold. In
    // this order the second row also shows that the first one's M PRETO is not carried over to the
    // next line.
    const struct {
        const char* typed;
        std::optional<GridPick> pick;
        const char* name;
        int gcol, grow;
    } cases[] = {
        {"500", GridPick{{2, 2}, QStringLiteral("M PRETO")}, "CAMISA POLO M PRETO", 2, 2},
        {"2*500", std::nullopt, "CAMISA POLO", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        gridAnswer = c.pick;
        // Emptied each round so that the comparison below sees only the question this round
        // caused.
        gridAsked.clear();
        ASSERT_EQ(sell(QString::fromLatin1(c.typed)).kind, AddOutcome::Kind::Added);
        // Whether typed as 500 or 2*500, the product is asked about once and by its full code.
        EXPECT_EQ(gridAsked, QStringList{QStringLiteral("000500")});
        const PedidoLine& l = saleLines.lines().back();
        EXPECT_EQ(l.Nome, QString::fromUtf8(c.name).leftJustified(39));
        EXPECT_EQ(l.GCOL, c.gcol);
        EXPECT_EQ(l.GROW, c.grow);
        EXPECT_FALSE(desk.gridPick()); // used by its line
    }
    // A cell picked belongs to its code: entering the field again forgets it.
    gridAnswer = GridPick{{1, 1}, QStringLiteral("P AZUL")};
    // Resolved but not added, so the pick is left waiting in the desk for its line.
    desk.resolveEntry(QStringLiteral("500"), false);
    ASSERT_TRUE(desk.gridPick());
    // While the pick is held, the next line of 000500 would take cell 1, 1; once it is forgotten
    // the line is added with column 0.
    desk.forgetGridPick();
    ASSERT_EQ(desk.addLine(request("000500", "59,90")).kind, AddOutcome::Kind::Added);
    EXPECT_EQ(saleLines.lines().back().GCOL, 0);
}

TEST_F(SaleDeskTest, CancellingAnItemKeepsTheOtherNumbers)
{
    for (const char* typed : {"123", "777", "50"})
        ASSERT_EQ(sell(QString::fromLatin1(typed)).kind, AddOutcome::Kind::Added);
    const struct {
        const char* typed;
        bool removed;
        QStringList left;
    } steps[] = {
        {"2", true, {"1:000123", "3:000050"}},
        {"2", false, {"1:000123", "3:000050"}}, // gone already
        {"x", false, {"1:000123", "3:000050"}},
        {" 3 ", true, {"1:000123"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        const pos::CancelOutcome out = desk.cancelLine(QString::fromLatin1(s.typed));
        EXPECT_EQ(out.removed, s.removed);
        EXPECT_FALSE(out.release);
        EXPECT_EQ(codes(), s.left);
    }
    // Only the first line is left, one unit at 20,00.
    EXPECT_EQ(desk.plainTotal(), money("20"));
    // A new line follows the last number.
    ASSERT_EQ(sell(QStringLiteral("777")).kind, AddOutcome::Kind::Added);
    // The new line gets one more than the highest number left, 1 + 1 = 2, so a number freed at the
    // end of the sale is used again.
    EXPECT_EQ(codes(), (QStringList{"1:000123", "2:000777"}));
}

// FATURADO in ORCAPED marks the claim: it is X while a sale holds the quote and stays X once that
// sale is concluded, and it is emptied when the quote is given back.
TEST_F(SaleDeskTest, AClaimedQuoteIsGivenBackWhenItsSaleIsAbandoned)
{
    seedQuote(main, {.id = 25, .customer = 7, .seller = 4});
    seedQuoteLine(main, {.id = 251, .quote = 25, .code = QStringLiteral("000123"), .name = QStringLiteral("ARROZ"),
                         .quantity = money("2"), .price = money("20")});
    seedQuoteLine(main, {.id = 252, .quote = 25, .code = QStringLiteral("000777"), .name = QStringLiteral("FEIJAO"),
                         .quantity = money("1"), .price = money("7,49")});
    // Queries at each call, so a check sees what the desk has written to the database by then and
    // not an earlier value.
    const auto flag = [&] {
        return main.queryFirst(QStringLiteral("SELECT FATURADO FROM ORCAPED WHERE ID = 25"))->at(0).toString();
    };

    desk.setOpenCashNumber(0);
    // The closed register stops the billing before anything is claimed, so the same quote can
    // still be billed further down.
    const orderbilling::BilledOrder closed = desk.billOrder(QStringLiteral("*25"));
    EXPECT_EQ(closed.outcome, orderbilling::Outcome::CashClosed);
    EXPECT_TRUE(desk.orderClaims().empty());

    desk.setOpenCashNumber(3);
    EXPECT_EQ(desk.billOrder(QStringLiteral("*99")).message, QStringLiteral("  Pedido não Localizado...   "));
    const orderbilling::BilledOrder billed = desk.billOrder(QStringLiteral("*25"));
    ASSERT_EQ(billed.outcome, orderbilling::Outcome::Billed);
    EXPECT_EQ(desk.prevenda(), 25);
    EXPECT_EQ(codes(), (QStringList{"1:000123", "2:000777"}));
    EXPECT_EQ(flag(), QStringLiteral("X"));
    // Billed again from another road it is refused: it is this sale's.
    EXPECT_EQ(desk.billOrder(QStringLiteral("*25")).outcome, orderbilling::Outcome::AlreadyBilled);

    // While a line is left, the claim stays.
    EXPECT_FALSE(desk.releaseAbandonedOrders());
    EXPECT_TRUE(desk.cancelLine(QStringLiteral("1")).removed);
    EXPECT_EQ(flag(), QStringLiteral("X"));
    EXPECT_EQ(desk.prevenda(), 25);
    // The last line gone, the quote is open again and no longer the sale's.
    const pos::CancelOutcome last = desk.cancelLine(QStringLiteral("2"));
    EXPECT_TRUE(last.removed);
    // The quote was already given back by cancelLine itself, without a call to
    // releaseAbandonedOrders; the checks that follow show the result.
    EXPECT_FALSE(last.release);
    // Qt treats a null QString and an empty one as equal, so this accepts the mark either way.
    EXPECT_EQ(flag(), QString());
    EXPECT_EQ(desk.prevenda(), 0);
    EXPECT_TRUE(desk.orderClaims().empty());

    // A concluded sale keeps its quote billed and moves the counter on.
    ASSERT_EQ(desk.billOrder(QStringLiteral("*25")).outcome, orderbilling::Outcome::Billed);
    const std::int64_t counter = desk.saleCounter();
    // Has to come before the lines are cleared. It ends the claim, so the empty sale that follows
    // is not taken for an abandoned one and the quote keeps its X.
    desk.concluded();
    saleLines.clear();
    EXPECT_FALSE(desk.releaseAbandonedOrders());
    EXPECT_EQ(flag(), QStringLiteral("X"));
    EXPECT_EQ(desk.saleCounter(), counter + 1);
    EXPECT_EQ(desk.prevenda(), 0);
}

TEST_F(SaleDeskTest, TheQuantityFieldsExitCheck)
{
    // CAIXA is the content of a box here, not a register number as in CONTCAIXA. Six units are 6 /
    // 2,5 = 2,4 boxes, rounded up to 3, which makes the quantity 3 x 2,5 = 7,5.
    main.execute(QStringLiteral("UPDATE PRODUTOS SET UNIDADE = 'CX', CAIXA = 2.5 WHERE CODIGO = '000050'"));
    // An empty quantity becomes 1, and the v row gets 1 together with a price of 0. A quantity of
    // 0 passes unchanged although addLine refuses it later. With adding set, the check is skipped,
    // so even 100000 goes through without a message.
    const struct {
        const char* quantity;
        const char* code;
        const char* price;
        bool adding;
        bool checked;
        const char* message;
        const char* quantityAfter;
        const char* priceAfter;
    } cases[] = {
        {"", "000123", "20,00", false, true, "", "1", nullptr},
        {"v", "000123", "", false, true, "", "1", "0"},
        {"2", "000123", "20,00", false, true, "", nullptr, nullptr},
        {"100000", "000123", "20,00", false, true, " saida informada incorreta -> 100000", "1", nullptr},
        {"100000", "000123", "20,00", true, false, "", nullptr, nullptr},
        {"0", "000123", "", false, true, "", nullptr, nullptr},
        // Sold by the box: rounded up to whole boxes.
        {"6", "000050", "10,00", false, true, nullptr, "7,5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " " + c.code);
        const pos::QuantityCheck out = desk.checkQuantity(QString::fromUtf8(c.quantity), QString::fromUtf8(c.code),
                                                          QString::fromUtf8(c.price), c.adding);
        EXPECT_EQ(out.checked, c.checked);
        // A row without a message expects the note about the box, of which only the beginning is
        // compared.
        if (c.message) {
            EXPECT_EQ(out.message, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(out.message.startsWith(QStringLiteral("Caixa contendo"))) << out.message.toStdString();
        }
        EXPECT_EQ(show(out.quantity), show(c.quantityAfter ? std::optional(QString::fromUtf8(c.quantityAfter))
                                                           : std::nullopt));
        EXPECT_EQ(show(out.price), show(c.priceAfter ? std::optional(QString::fromUtf8(c.priceAfter)) : std::nullopt));
        EXPECT_FALSE(out.lookupError);
    }
}

// Enter in the quantity field: on to the price, back to the code, or the line is added.
TEST_F(SaleDeskTest, WhereEnterInTheQuantityFieldGoes)
{
    using After = pos::SaleDesk::AfterQuantity;
    // The rows rank the rules. For a plain product the automatic sale wins over confirming
    // quantity and price, but a typed v wins over the automatic sale, and so does a weighed
    // product while the price is open. With the price locked, the weighed product is added even
    // though the automatic sale and the confirmation are both on.
    const struct {
        const char* name;
        const char* quantity;
        const char* code;
        bool priceOpen;
        bool automaticSale;
        bool confirmQuantity;
        After expected;
    } cases[] = {
        {"a plain product is added", "2", "000123", true, false, false, After::Add},
        {"\"V\" goes to the price whatever the options", "v", "000123", true, true, false, After::Price},
        {"confirming quantity and price", "2", "000123", true, false, true, After::Price},
        {"automatic sale goes back to the code", "2", "000123", true, true, true, After::Code},
        {"no code goes back to the code", "2", "", true, false, true, After::Code},
        {"a weighed product is confirmed with its price", "0,350", "000060", true, true, false, After::Price},
        {"a weighed product with the price locked is added", "0,350", "000060", false, true, true, After::Add},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desk.afterQuantityEnter(QString::fromUtf8(c.quantity), QString::fromUtf8(c.code), c.priceOpen,
                                          c.automaticSale, c.confirmQuantity),
                  c.expected);
    }
}

// What the desk keeps once a close is over, and once another window billed a sale of its own.
TEST_F(SaleDeskTest, TheEndOfACloseAndAnEmptySaleForgetWhatTheyShould)
{
    // The item count drops to 0 either way, but only a concluded close moves the counter on and
    // forgets order 77.
    const struct {
        const char* name;
        bool concluded;
        bool counterMoves;
        std::int64_t prevendaAfter;
    } closes[] = {{"concluded", true, true, 0}, {"left without a sale", false, false, 77}};
    for (const auto& c : closes) {
        SCOPED_TRACE(c.name);
        // Set again for each row, since the concluded close before it has cleared the number.
        desk.setPrevenda(77);
        desk.setSaleItemCount(2);
        const std::int64_t counter = desk.saleCounter();
        desk.closeEnded(c.concluded);
        EXPECT_EQ(desk.saleItemCount(), 0);
        EXPECT_EQ(desk.saleCounter(), c.counterMoves ? counter + 1 : counter);
        EXPECT_EQ(desk.prevenda(), c.prevendaAfter);
    }

    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "a sale with lines" : "an empty sale");
        // Without this the second round would still hold the line sold in the first and would not
        // be an empty sale.
        saleLines.clear();
        if (held) {
            ASSERT_EQ(sell(QStringLiteral("000123")).kind, AddOutcome::Kind::Added);
        }
        desk.setPrevenda(31);
        desk.dropOrderOfEmptySale();
        EXPECT_EQ(desk.prevenda(), held ? 31 : 0);
    }

    desk.pedidoGrid().push_back({1, QStringLiteral("000001"), QStringLiteral("X"), money("1"), money("1"), money("1"), 1});
    desk.clearPedidoGrid();
    EXPECT_TRUE(desk.pedidoGrid().empty());
}

} // namespace

namespace {

// What the customer, seller and payment form fields become when left.
TEST_F(SaleDeskTest, TheSalesPartiesAsTheFieldsNameThem)
{
    // Only the named parties are created here; CONSUMIDOR, LOJA and DINHEIRO, expected by the
    // fallbacks below, are not seeded by this test.
    customer({.id = 1, .code = 7, .name = QStringLiteral("MARIA"), .limit = money("150")});
    customer({.id = 2, .code = 8, .name = QStringLiteral("JOSE")});
    seedSeller(main, {.code = 4, .name = QStringLiteral("ANA")});
    paymentForm({.id = 1, .code = 2, .name = QStringLiteral("CARTAO"), .settles = true});

    // Two fallbacks look alike but differ in the code text: a number that finds nobody gives 01
    // with a message, while a text that is no number gives 1 without one. 008 is read as the
    // number 8. The limit is made part of the name, so the caption changes with it.
    const struct {
        const char* typed;
        const char* code;
        const char* name;
        const char* credit;
        const char* message;
    } customers[] = {
        {"7", "7", "MARIA  (L R$ 150,00 )", "150,00", ""},
        {"008", "8", "JOSE  (L R$ 0 )", "0", ""}, // without a limit no credit is read
        {"99", "01", "CONSUMIDOR  (L R$ 0 )", "0", " Cliente não Localizado.... "},
        // Not a number: the store's first customer, code 1.
        {"abc", "1", "CONSUMIDOR  (L R$ 0 )", "0", ""},
    };
    for (const auto& c : customers) {
        SCOPED_TRACE(c.typed);
        const pos::CustomerCheck out = desk.checkCustomer(QString::fromLatin1(c.typed));
        EXPECT_EQ(out.code, QString::fromLatin1(c.code));
        EXPECT_EQ(out.name, QString::fromUtf8(c.name));
        EXPECT_EQ(out.creditText, QString::fromLatin1(c.credit));
        EXPECT_EQ(out.message, QString::fromUtf8(c.message));
    }
    // The last row left the consumer as the current customer, so 7 is checked again before the
    // limit and the credit are read from the desk.
    desk.checkCustomer(QStringLiteral("7"));
    EXPECT_EQ(desk.customerLimit(), money("150"));
    EXPECT_EQ(desk.availableCredit(), money("150"));

    // Lambdas let checks with different method names share one table. An unknown seller is
    // reported with a message, whereas an unknown payment form falls back to 1, and an unknown
    // picked customer to 01, without one.
    const struct {
        std::function<pos::PartyCheck(pos::SaleDesk&)> check;
        const char* code;
        const char* name;
        const char* message;
    } parties[] = {
        {[](pos::SaleDesk& d) { return d.checkSeller(QStringLiteral("4")); }, "4", "ANA", ""},
        {[](pos::SaleDesk& d) { return d.checkSeller(QStringLiteral("x")); }, "01", "LOJA",
         " Vendedor não Localizado.... "},
        {[](pos::SaleDesk& d) { return d.checkPaymentForm(QStringLiteral("02")); }, "2", "CARTAO", ""},
        {[](pos::SaleDesk& d) { return d.checkPaymentForm(QStringLiteral("9")); }, "1", "DINHEIRO", ""},
        {[](pos::SaleDesk& d) { return d.pickedCustomer(QStringLiteral("8")); }, "8", "JOSE", ""},
        {[](pos::SaleDesk& d) { return d.pickedCustomer(QStringLiteral("99")); }, "01", "CONSUMIDOR", ""},
        {[](pos::SaleDesk& d) { return d.firstCustomer(); }, "1", "CONSUMIDOR", ""},
    };
    for (const auto& p : parties) {
        SCOPED_TRACE(std::string(p.code) + " " + p.name);
        const pos::PartyCheck out = p.check(desk);
        EXPECT_EQ(out.code, QString::fromLatin1(p.code));
        EXPECT_EQ(out.name, QString::fromUtf8(p.name));
        EXPECT_EQ(out.message, QString::fromUtf8(p.message));
    }
    EXPECT_EQ(desk.paymentSettles(2), QStringLiteral("S"));
    // A form that does not exist answers with an empty text, so callers have to compare with S and
    // not expect one of two values.
    EXPECT_EQ(desk.paymentSettles(9), QString());
}

// What either close is handed: the sale's lines, net total, table, register and quote with the parties as the
// fields hold them; a payment form that is not a whole number goes as cash, and the quick close takes the
// customer's code without its blanks.
TEST_F(SaleDeskTest, TheCloseIsHandedTheSaleWithThePartiesTheFieldsHold)
{
    customer({.id = 1, .code = 7, .name = QStringLiteral("MARIA"), .limit = money("150")});
    // This form does not settle the sale, which is what turns the consumer's close into
    // ConsumerDeferred in the last row.
    paymentForm({.id = 1, .code = 3, .name = QStringLiteral("CREDIARIO"), .settles = false});
    ASSERT_EQ(sell(QStringLiteral("000123")).kind, AddOutcome::Kind::Added);
    ASSERT_EQ(sell(QStringLiteral("000777")).kind, AddOutcome::Kind::Added);
    // Set after the lines are sold, so the rice keeps its 20,00 instead of 15,50 and the total is
    // 20,00 + 7,49 = 27,49, while the close is still handed table 2.
    desk.setPriceTable(2);
    desk.setPrevenda(31);

    using Step = pos::HandOffStep;
    // An empty payment field, abc and 2,5 all fall back to form 1. An empty customer has no code
    // at all, and that does not stop the close.
    const struct {
        const char* customer;
        const char* paymentForm;
        std::optional<int> customerCode; // what the hand-off checks
        int form;                        // the payment form both the checks and the quick close take
        const char* quickCustomer;
        const char* credit; // the credit left that the quick close is given
        Step step;
    } cases[] = {
        {"", "", std::nullopt, 1, "", "0", Step::Go},
        {"", "abc", std::nullopt, 1, "", "0", Step::Go},
        {" 7 ", "2,5", 7, 1, "7", "150", Step::Go},
        {"7", "3", 7, 3, "7", "150", Step::Go},
        {" 7", " 3 ", 7, 3, "7", "150", Step::Go},
        // The anonymous consumer may not leave a receivable behind.
        {"1", "3", 1, 3, "1", "0", Step::ConsumerDeferred},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("customer '") + c.customer + "', payment form '" + c.paymentForm + "'");
        const QString customer = QString::fromLatin1(c.customer);
        // The customer has to be checked before the close is requested, because the desk keeps the
        // available credit from that check. Without it the last row would still carry the 150 of
        // the row before instead of 0.
        desk.checkCustomer(customer);
        const pos::CloseRequest close = desk.closeRequest(
            {customer, QStringLiteral("MARIA  (L R$ 150,00 )"), QStringLiteral("4"), QStringLiteral("ANA"),
             QString::fromLatin1(c.paymentForm)},
            QString());
        EXPECT_EQ(close.facts.customer, c.customerCode);
        EXPECT_EQ(close.facts.paymentForm, c.form);
        EXPECT_EQ(close.facts.grossTotal, money("27,49"));
        EXPECT_EQ(close.step, c.step);

        const QuickCloseInput& quick = close.quick;
        EXPECT_EQ(quick.paymentForm, c.form);
        EXPECT_EQ(quick.customer, QString::fromLatin1(c.quickCustomer));
        EXPECT_EQ(quick.availableCredit, money(c.credit));
        EXPECT_EQ(quick.amount, money("27,49"));
        EXPECT_EQ(quick.lines.size(), 2u);
        EXPECT_EQ(std::tuple(quick.seller, quick.sellerName), std::tuple(QStringLiteral("4"), QStringLiteral("ANA")));
        EXPECT_EQ(std::tuple(quick.priceTable, quick.openCash), std::tuple(2, 3));

        const CreditCloseInput& credit = close.credit;
        // The credit close gets the text as typed: a customer entered with blanks around the 7
        // keeps them here, while the quick close above gets the bare 7.
        EXPECT_EQ(credit.customer, customer);
        EXPECT_EQ(credit.customerCaption, QStringLiteral("MARIA  (L R$ 150,00 )"));
        EXPECT_EQ(credit.amount, money("27,49"));
        EXPECT_EQ(credit.lines.size(), 2u);
        EXPECT_EQ(std::tuple(credit.seller, credit.sellerName), std::tuple(QStringLiteral("4"), QStringLiteral("ANA")));
        EXPECT_EQ(std::tuple(credit.priceTable, credit.openCash, credit.quote), std::tuple(2, 3, std::int64_t(31)));
    }

    // A usable form comes back exactly as typed, so the 3 with blanks around it is not trimmed
    // here, although the facts of the close read the same text as 3.
    const struct {
        const char* typed;
        const char* form;
    } forms[] = {{"", "1"}, {"abc", "1"}, {"2,5", "1"}, {"3", "3"}, {" 3 ", " 3 "}};
    for (const auto& f : forms)
        EXPECT_EQ(pos::SaleDesk::closePaymentForm(QString::fromLatin1(f.typed)), QString::fromLatin1(f.form)) << f.typed;

    // A code left in the code field or an empty sale stops the close.
    EXPECT_EQ(desk.closeRequest({QStringLiteral("7"), {}, {}, {}, QStringLiteral("3")}, QStringLiteral("000050")).step,
              Step::PendingCode);
    // Cleared only now, because the request above needs a sale with lines to show that the pending
    // code alone stops the close.
    saleLines.clear();
    EXPECT_EQ(desk.closeRequest({QStringLiteral("7"), {}, {}, {}, QStringLiteral("3")}, QString()).step,
              Step::EmptySale);
}

// Only the first line of the file counts, without its outer blanks. A text, a fraction or a
// negative number gives 1, just as an empty or missing file does.
TEST_F(SaleDeskTest, SaleCounterDefaultsToOneUnlessTheFileHoldsACount)
{
    const QString file = apppaths::settingsFile(QStringLiteral("Contador.INI"));
    const struct {
        std::optional<QStringList> file; // nothing: no file
        std::int64_t counter;
    } cases[] = {
        {std::nullopt, 1},
        {QStringList{}, 1},
        {QStringList{QStringLiteral("abc")}, 1},
        {QStringList{QStringLiteral("12,5")}, 1},
        {QStringList{QStringLiteral("-4")}, 1},
        {QStringList{QStringLiteral("42")}, 42},
        {QStringList{QStringLiteral(" 7 "), QStringLiteral("x")}, 7},
    };
    for (const auto& c : cases) {
        // Removed in each round, so the row without a file finds none and no row reads what
        // another one wrote.
        QFile::remove(file);
        if (c.file) {
            ASSERT_TRUE(writeSettingsFile(file, *c.file));
        }
        // 99 is none of the expected counts, so a read that left the counter alone would be
        // noticed even where 1 is expected.
        desk.setSaleCounter(99);
        desk.readSaleCounter();
        EXPECT_EQ(desk.saleCounter(), c.counter) << (c.file ? c.file->join(u'|').toStdString() : "missing");
    }
}

TEST_F(SaleDeskTest, ThePriceIsOpenUnlessTheUsersMaskLocksIt)
{
    // Bit 256 alone decides. It locks the price with or without other bits, while 512 | 128, or
    // the twelve lowest bits without it, leave the price open.
    const struct {
        int mask;
        bool open;
    } cases[] = {{0, true}, {256, false}, {256 | 512 | 1, false}, {512 | 128, true}, {4095 & ~256, true}};
    for (const auto& c : cases) {
        // Changed after the desk was built, so the desk has to look at the session when asked and
        // not at an earlier copy.
        session.permissions = c.mask;
        EXPECT_EQ(desk.priceOpen(), c.open) << c.mask;
    }
}

TEST_F(SaleDeskTest, WhatTheEntryFieldsFallBackTo)
{
    // A name of blanks counts as no name, and a real one loses its outer blanks but keeps those
    // between its words.
    const struct {
        const char* typed;
        const char* name;
    } names[] = {
        {"", "PRODUTO NAO CADASTRADO"},
        {"   ", "PRODUTO NAO CADASTRADO"},
        {" BOLO CASEIRO ", "BOLO CASEIRO"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(pos::SaleDesk::unregisteredName(QString::fromUtf8(n.typed)), QString::fromUtf8(n.name)) << n.typed;
    }

    // Zero is not usable however many decimals it is written with, and neither is an empty or
    // unreadable text. This is stricter than checkQuantity, which lets a 0 pass and turns an empty
    // quantity into 1.
    const struct {
        const char* quantity;
        bool usable;
    } quantities[] = {{"1", true}, {"2,5", true}, {"0", false}, {"0,000", false}, {"", false}, {"abc", false}};
    for (const auto& q : quantities) {
        EXPECT_EQ(pos::SaleDesk::usableQuantity(QString::fromUtf8(q.quantity)), q.usable) << q.quantity;
    }
}

} // namespace
