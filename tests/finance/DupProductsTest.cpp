/*
 * Checks the listing of receivable titles together with the products of the sales they came from.
 * Rows go straight into RECARQ and ESTFIC, dupproducts::read picks the titles and attaches their
 * sale lines, and dupproducts::listing turns them into text. The tests follow that path: the typed
 * payment form, the filters, the match between title and sale, the printed text, and at the end
 * the window that drives it all. The window tests catch the listing on its way to the viewer.
 */
#include "finance/DupProducts.h"
#include "finance/UnitListDupCliProd.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The period for the query and listing tests. Both ends belong to it: a title issued or due on the
// last day is listed.
const QDate kFrom{2026, 3, 1};
const QDate kTo{2026, 3, 31};

// A RECARQ row with the columns this listing reads.
struct Title {
    // The defaults describe an open title of customer 7 and seller 1, issued within the period, so
    // a test names just the columns it is about. Designated initializers must follow the order of
    // declaration, so moving a member breaks the calls that name it.
    int id = 0;
    // Left empty, title() builds a number of form 01 from the id: id 1 becomes 01.000000001.
    QString duplicata{};
    int codigo = 7;
    QString nome = QStringLiteral("MARIA DAS DORES");
    QDate emissao = QDate(2026, 3, 10);
    std::optional<QDate> vencimento = QDate(2026, 4, 10);
    std::optional<QDate> baixa{};
    const char* valor = "10";
    const char* juros = nullptr;
    std::optional<qint64> nfiscal{};
    int vendedor = 1;
    int caixa = 1;
    int terminal = 1;
    std::optional<int> terminalBaixa{};
};

// An ESTFIC line of a sale.
struct SaleLine {
    // Number, register and terminal together identify a sale; the number alone can occur at two
    // terminals.
    qint64 nfiscal = 0;
    int caixa = 1;
    int terminal = 1;
    QString codigo{};
    const char* saida = "1";
    const char* valor = "1";
};

class DupProducts : public StoreTest {
protected:
    DupProducts()
    {
        // The listing prints the product's name beside its code, so the codes used in the sale
        // lines are registered here.
        product({.id = 1, .code = QStringLiteral("000101"), .name = QStringLiteral("ARROZ TIPO 1 5KG")});
        product({.id = 2, .code = QStringLiteral("000102"), .name = QStringLiteral("FEIJAO CARIOCA 1KG")});
        product({.id = 3, .code = QStringLiteral("000103"), .name = QStringLiteral("OLEO DE SOJA 900ML")});
    }

    void title(const Title& t)
    {
        // An absent optional is stored as NULL, not as zero or an empty date, since the tests tell
        // an open title from a settled one, and a title without a sale number from one numbered 0,
        // by exactly that.
        auto date = [](const std::optional<QDate>& d) { return d ? fb::Value(*d) : fb::Value::null(); };
        auto number = [](const std::optional<qint64>& n) { return n ? fb::Value(*n) : fb::Value::null(); };
        main.execute(
            QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, "
                           "NFISCAL, VENDEDOR, CAIXA, TERMINAL, TERMINALBAIXA) VALUES (:ID, :DUPLICATA, :CODIGO, :NOME, "
                           ":EMISSAO, :VENCIMENTO, :BAIXA, :VALOR, :JUROS, :NFISCAL, :VENDEDOR, :CAIXA, :TERMINAL, :TB)"),
            {{QStringLiteral("ID"), t.id},
             {QStringLiteral("DUPLICATA"), t.duplicata.isEmpty() ? QStringLiteral("01.%1").arg(t.id, 9, 10, QLatin1Char('0'))
                                                                 : t.duplicata},
             {QStringLiteral("CODIGO"), t.codigo},
             {QStringLiteral("NOME"), t.nome},
             {QStringLiteral("EMISSAO"), t.emissao},
             {QStringLiteral("VENCIMENTO"), date(t.vencimento)},
             {QStringLiteral("BAIXA"), date(t.baixa)},
             {QStringLiteral("VALOR"), money(t.valor)},
             {QStringLiteral("JUROS"), t.juros ? fb::Value(money(t.juros)) : fb::Value::null()},
             {QStringLiteral("NFISCAL"), number(t.nfiscal)},
             {QStringLiteral("VENDEDOR"), t.vendedor},
             {QStringLiteral("CAIXA"), t.caixa},
             {QStringLiteral("TERMINAL"), t.terminal},
             {QStringLiteral("TB"), t.terminalBaixa ? fb::Value(*t.terminalBaixa) : fb::Value::null()}});
    }

    void line(const SaleLine& l)
    {
        // The line is dated kFrom whatever the title's date. The viewer test finds it under a
        // title issued today, so the match does not rest on the date.
        main.execute(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, ENTRADA, SAIDA, VALOR, NFISCAL, CAIXA, TERMINAL) "
                                    "VALUES (gen_id(ESTFIC, 1), :CODIGO, :DATA, 0, :SAIDA, :VALOR, :NFISCAL, :CAIXA, :TERMINAL)"),
                     {{QStringLiteral("CODIGO"), l.codigo},
                      {QStringLiteral("DATA"), kFrom},
                      {QStringLiteral("SAIDA"), money(l.saida)},
                      {QStringLiteral("VALOR"), money(l.valor)},
                      {QStringLiteral("NFISCAL"), l.nfiscal},
                      {QStringLiteral("CAIXA"), l.caixa},
                      {QStringLiteral("TERMINAL"), l.terminal}});
    }

    // "DUPLICATA:product,product" for each title read.
    QStringList listed(const dupproducts::Filter& f)
    {
        // Reduces each title to one short string, so a whole result, order included, compares in
        // one step. A title without lines ends in the colon.
        QStringList out;
        for (const dupproducts::Title& t : dupproducts::read(main, f)) {
            QStringList codes;
            for (const dupproducts::ProductLine& l : t.lines)
                codes << l.codigo;
            out << t.duplicata + u':' + codes.join(u',');
        }
        return out;
    }
};

TEST(DupProductsType, ATypeBeginningWithTListsEveryFormElseTheCodeOfItsFirstTwoCharacters)
{
    const struct {
        const char* typed;
        bool valid;
        std::optional<int> form;
    } cases[] = {
        {"01-DINHEIRO", true, 1}, {"12-CARTAO", true, 12}, {"07", true, 7},      {"TODOS", true, {}},
        {"T", true, {}},          {"ab-X", false, {}},     {"1-DINHEIRO", false, {}}, {"", false, {}},
    };
    // The form is empty both for a type that stands for all forms and for one that is refused, so
    // valid has to be looked at first. "1-DINHEIRO" is refused because its first two characters,
    // "1-", are no number.
    for (const auto& c : cases) {
        const dupproducts::FormChoice f = dupproducts::paymentFormOf(QString::fromLatin1(c.typed));
        EXPECT_EQ(f.valid, c.valid) << c.typed;
        EXPECT_EQ(f.form, c.form) << c.typed;
    }
}

TEST_F(DupProducts, TheFiltersChooseTheTitles)
{
    // 1: open, seller 1, customer 7; 2: settled; 3: seller 2; 4: customer 8; 5: due in the period, issued before;
    // 6: on the last day; 7: a day after; 8: form 02; 9: a remainder of form 01;
    // 10: a current-account entry whose bare number begins with 01.
    title({.id = 1});
    // Has a settlement date, so it leaves the open listings and enters the settled ones.
    title({.id = 2, .baixa = QDate(2026, 3, 12), .terminalBaixa = 1});
    title({.id = 3, .vendedor = 2});
    title({.id = 4, .codigo = 8});
    // Chosen by due date and not by issue date; title 6 is the reverse, issued on the last day but
    // due before the period.
    title({.id = 5, .emissao = QDate(2026, 2, 20), .vencimento = QDate(2026, 3, 20)});
    title({.id = 6, .emissao = kTo, .vencimento = QDate(2026, 2, 1)});
    title({.id = 7, .emissao = QDate(2026, 4, 1), .vencimento = kTo});
    title({.id = 8, .duplicata = QStringLiteral("02.000000008")});
    // A remainder has a dash after the form where other titles have a point; the filter for form 1
    // has to accept both.
    title({.id = 9, .duplicata = QStringLiteral("01-0000009")});
    title({.id = 10, .duplicata = QStringLiteral("0110"), .vencimento = std::nullopt, .baixa = kFrom});

    using dupproducts::Order;
    using dupproducts::Status;
    // The filter's fields are, in order: first day, last day, the date that chooses and sorts,
    // status, seller, customer and payment form. A 0 for seller or customer, or an empty form,
    // leaves that condition out.
    const struct {
        const char* what;
        dupproducts::Filter filter;
        QStringList titles;
    } cases[] = {
        {"issued, open, form 01 (the preset)",
         {kFrom, kTo, Order::Emissao, Status::Open, 0, 0, 1},
         {"01.000000001:", "01.000000003:", "01-0000009:", "01.000000004:", "01.000000006:"}},
        {"due, open, form 01: the due date chooses and orders",
         {kFrom, kTo, Order::Vencimento, Status::Open, 0, 0, 1},
         {"01.000000005:", "01.000000007:"}},
        {"settled, every form",
         {kFrom, kTo, Order::Emissao, Status::Settled, 0, 0, {}},
         {"01.000000002:", "0110:"}},
        {"all of seller 1 and customer 7, every form",
         {kFrom, kTo, Order::Emissao, Status::All, 1, 7, {}},
         {"01.000000001:", "01.000000002:", "02.000000008:", "01-0000009:", "0110:", "01.000000006:"}},
        {"seller 2", {kFrom, kTo, Order::Emissao, Status::All, 2, 0, {}}, {"01.000000003:"}},
        {"customer 8", {kFrom, kTo, Order::Emissao, Status::All, 0, 8, {}}, {"01.000000004:"}},
    };
    // The order is part of the check. Among titles issued on the same day the expected lists go by
    // customer and then by id, which puts title 4 of customer 8 after title 9 of customer 7.
    for (const auto& c : cases)
        EXPECT_EQ(listed(c.filter), c.titles) << c.what;
}

TEST_F(DupProducts, ATitlesLinesAreThoseOfItsOwnSale)
{
    // Sale 1023 of register 1 at terminal 1, and another sale numbered 1023 at terminal 2.
    line({.nfiscal = 1023, .codigo = QStringLiteral("000101"), .saida = "2", .valor = "25,90"});
    line({.nfiscal = 1023, .codigo = QStringLiteral("000102"), .saida = "1,5", .valor = "8,49"});
    // Same number and register, other terminal: product 000103 must stay out of titles known to
    // belong to terminal 1.
    line({.nfiscal = 1023, .terminal = 2, .codigo = QStringLiteral("000103")});
    // Kit components carry no sale number.
    line({.nfiscal = 0, .codigo = QStringLiteral("000103")});
    // Open, so its TERMINAL is the one of the sale, and the two lines of terminal 1 are its own.
    title({.id = 1, .nfiscal = 1023});
    // The same sale's title, settled at terminal 2 before the settling terminal had
    // a column of its own: TERMINAL holds 2, and the upgrade copied it over.
    title({.id = 2, .baixa = QDate(2026, 3, 15), .nfiscal = 1023, .terminal = 2, .terminalBaixa = 2});
    // Settled at terminal 2 since: the sale's terminal is kept.
    title({.id = 3, .baixa = QDate(2026, 3, 16), .nfiscal = 1023, .terminal = 1, .terminalBaixa = 2});
    // Typed by hand: no sale number, no lines (0 neither).
    title({.id = 4});
    // A sale number of 0 would match the kit component stored above if it were treated as a real
    // number.
    title({.id = 5, .nfiscal = 0});
    // Title 2 has the same terminal in both columns, which does not tell where the sale was made,
    // so the lines of both terminals are expected under it. Title 3 has 1 and 2, and gets the
    // lines of terminal 1 alone.
    EXPECT_EQ(listed({kFrom, kTo, dupproducts::Order::Emissao, dupproducts::Status::All, 0, 0, {}}),
              (QStringList{"01.000000001:000101,000102", "01.000000002:000101,000102,000103",
                           "01.000000003:000101,000102", "01.000000004:", "01.000000005:"}));
}

TEST_F(DupProducts, TheListingMatchesItsGoldenText)
{
    // A name longer than the others and a title with two sale lines, one of them with a fractional
    // quantity.
    title({.id = 1, .codigo = 25, .nome = QStringLiteral("JOAQUINA DAS DORES FIGUEIREDO E SILVA NETO"),
           .valor = "59,05", .nfiscal = 1023});
    // The other shape of title: a remainder, settled, with interest, and without a sale number and
    // therefore without product lines.
    title({.id = 2, .duplicata = QStringLiteral("01-0000002"), .codigo = 8, .nome = QStringLiteral("JOSE"),
           .emissao = QDate(2026, 3, 11), .vencimento = QDate(2026, 3, 25), .baixa = QDate(2026, 3, 25),
           .valor = "1234,5", .juros = "3,21", .terminalBaixa = 1});
    line({.nfiscal = 1023, .codigo = QStringLiteral("000101"), .saida = "2", .valor = "25,90"});
    line({.nfiscal = 1023, .codigo = QStringLiteral("000102"), .saida = "0,85", .valor = "8,49"});
    const auto titles = dupproducts::read(main, {kFrom, kTo, dupproducts::Order::Emissao, dupproducts::Status::All,
                                                 0, 0, 1});
    const QByteArray text =
        dupproducts::listing(titles, QStringLiteral("MERCADINHO BOA VISTA"), kFrom, kTo).join(u'\n').toUtf8() + '\n';
    EXPECT_EQ(text, GOLDEN("dup_products.txt", text));
}

TEST(DupProductsListing, AnEmptyListingStillHasItsHeaderRulesAndZeroTotals)
{
    const QStringList lines = dupproducts::listing({}, QStringLiteral("LOJA"), kFrom, kTo);
    // Asserted before the lines are indexed up to 7.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[2], QStringLiteral("Periodo   :01/03/26 a 31/03/26"));
    EXPECT_EQ(lines[3], QString(124, u'='));
    EXPECT_EQ(lines[6], QString(124, u'='));
    // The two totals stand in 12-column fields from column 95 on, each followed by a blank.
    EXPECT_EQ(lines[7], QString(95, u' ') + QStringLiteral("        0,00         0,00 "));
}

class DupProductsWindow : public DupProducts {
protected:
    // The store's own payment forms, 01 DINHEIRO first.
    DupProductsWindow() { captureViewer(); }
};

TEST_F(DupProductsWindow, ASellerOrCustomerThatIsNoNumberIsRefusedBeforeTheQuery)
{
    // Besides letters, a negative number is refused, although it is an integer: 0 is the smallest
    // value taken and stands for all.
    const struct {
        const char* field;
        const char* typed;
        const char* message;
    } cases[] = {
        {"Edit1", "abc", "O Vendedor deve ser um número inteiro (0 para todos)."},
        {"Edit1", "-2", "O Vendedor deve ser um número inteiro (0 para todos)."},
        {"Edit2", "7a", "O Cliente deve ser um número inteiro (0 para todos)."},
    };
    for (const auto& c : cases) {
        // Drops the messages of the previous case, so that the last message read below comes from
        // this one.
        watcher.clear();
        TFormListDupCliProd form(context);
        form.show();
        auto* field = child<QLineEdit>(form, c.field);
        field->setFocus();
        // Selects the preset content so that typing replaces it instead of adding to it.
        field->selectAll();
        typeText(field, QString::fromLatin1(c.typed));
        child<QPushButton>(form, "BtGerar")->click();
        // Has to be an assertion that ends the test: constLast on an empty list is undefined.
        ASSERT_FALSE(watcher.messages().isEmpty()) << c.typed;
        EXPECT_TRUE(watcher.messages().constLast().contains(QString::fromUtf8(c.message)))
            << watcher.messages().constLast().toStdString();
        // Nothing reached the viewer, and the field at fault has the focus for retyping.
        EXPECT_TRUE(viewed.isEmpty());
        EXPECT_EQ(form.focusWidget(), field) << c.typed;
    }
}

TEST_F(DupProductsWindow, TheListingOfThePresetTypeGoesToTheViewer)
{
    // The window presets its period relative to the current day, starting 30 days back, so the
    // titles are issued today; fixed dates would drop out of it as time passes.
    const QDate today = QDate::currentDate();
    title({.id = 1, .emissao = today, .nfiscal = 1023});
    title({.id = 2, .duplicata = QStringLiteral("02.000000002"), .emissao = today});
    line({.nfiscal = 1023, .codigo = QStringLiteral("000101"), .saida = "2", .valor = "25,90"});
    TFormListDupCliProd form(context);
    form.show();
    EXPECT_EQ(child<QComboBox>(form, "ComboBox1")->currentText(), QStringLiteral("01-DINHEIRO"));
    EXPECT_EQ(child<QDateEdit>(form, "Maskedit1")->date(), today.addDays(-30));
    child<QPushButton>(form, "BtGerar")->click();
    // One click, one listing; the assertion also protects the index on the next line.
    ASSERT_EQ(viewed.size(), 1);
    const QString text = viewed[0].join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("01.000000001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("000101         ARROZ TIPO 1 5KG"))) << text.toStdString();
    // Issued on the same day as the first title, this one is left out by the preset form 01 alone.
    EXPECT_FALSE(text.contains(QStringLiteral("02.000000002"))) << text.toStdString();
    // The button works again once the listing is done, ready for another run.
    EXPECT_TRUE(child<QPushButton>(form, "BtGerar")->isEnabled());
}

} // namespace
