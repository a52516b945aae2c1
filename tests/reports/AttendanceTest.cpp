// Sales per attendant: the 38-column text, the sales it reads (one row per
// sale, however often it was recorded) and the window that asks for the
// registers, the terminal and the attendant.

#include "reports/Attendance.h"
#include "reports/UnitAted.h"

#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testing_support;
using attendance::Sale;

namespace {

Sale sale(std::int64_t nota, const char* cliente, const char* valor, const char* descontos, std::optional<int> vendedor,
          const char* nome)
{
    // The fields take the discount before the gross value, while the arguments arrive value first.
    // Swapping the two money() calls would still compile and turn 100,00 less 10,00 into a net of
    // -90,00.
    return {nota, QString::fromUtf8(cliente), money(descontos), money(valor), vendedor, QString::fromUtf8(nome)};
}

const attendance::Heading kHeading{QStringLiteral("MERCADINHO BOA VISTA"), 5, 7, 2};

TEST(AttendanceText, SaleLinesCutTheCustomerAndTheDiscountAt27AndAlignTheNet)
{
    // Number, customer cut to 10 characters and discount share the first 27 columns; the net is
    // right-aligned in the 10 after them. So 2000,00 less 1234,56 prints 765,44 in full, while
    // "-1234,56" is cut to "-12" because the twelve-digit number leaves it three columns. A zero
    // discount prints nothing.
    const struct {
        Sale sale;
        const char* line;
    } cases[] = {
        {sale(50042, "PADARIA CENTRAL", "100,00", "10,00", 7, "MARIA"), "50042 PADARIA CE -10,00         90,00"},
        {sale(50043, "ANA", "25,50", "0", 7, "MARIA"), "50043 ANA                       25,50"},
        {sale(50044, "", "3,00", "0", 7, "MARIA"), "50044                            3,00"},
        // Past 27 characters the end of the discount is cut.
        {sale(123456789012, "MARIA DA SILVA", "2000,00", "1234,56", 7, "MARIA"),
         "123456789012 MARIA DA S -12    765,44"},
    };
    // Each sale is rendered alone, so its line sits at a fixed index, after ten lines of heading.
    // The size is asserted first because the next check indexes into the list.
    for (const auto& c : cases) {
        const QStringList text = attendance::text(kHeading, {c.sale});
        ASSERT_EQ(text.size(), 15);
        EXPECT_EQ(text[10], QString::fromUtf8(c.line));
        EXPECT_EQ(text[10].size(), 37);
    }
}

TEST(AttendanceText, GroupsPerAttendantWithSubtotalsAndTheCountOfSales)
{
    // A sale without a seller prints under code 0, and Maria's two sales must share one "Operador:
    // " line.
    const QStringList text = attendance::text(kHeading, {
                                                            sale(50010, "AVULSO", "8,00", "0", std::nullopt,
                                                                 "NAO IDENTIFICADO"),
                                                            sale(50001, "PADARIA CENTRAL", "100,00", "10,00", 7, "MARIA"),
                                                            sale(50002, "JOSE", "25,50", "0", 7, "MARIA"),
                                                            sale(50003, "CONSUMIDOR", "40,00", "0,50", 8, "JOAO"),
                                                        });
    const QByteArray actual = text.join(u'\n').toUtf8() + '\n';
    EXPECT_EQ(actual, GOLDEN("attendance.txt", actual));
    EXPECT_EQ(text.filter(QStringLiteral("Operador: ")),
              (QStringList{"Operador: 0/NAO IDENTIFICADO", "Operador: 7/MARIA", "Operador: 8/JOAO"}));
    // The 4 counts sales (1 + 2 + 1), not the three attendants.
    EXPECT_TRUE(text.last().startsWith(QStringLiteral("Total Ated. 4")));
}

// Register 5 and 6 of terminals 1 and 2, two sellers and a sale whose seller
// is no longer registered.
class Attendance : public StoreTest {
protected:
    Attendance()
    {
        // ID and CODIGO differ on purpose here: the sales below carry the code 7 or 8, so matching
        // VENDEDOR by ID would find no name.
        main.execute(QStringLiteral("insert into VENDEDOR (ID, CODIGO, NOME) values (1, 7, 'MARIA')"));
        main.execute(QStringLiteral("insert into VENDEDOR (ID, CODIGO, NOME) values (2, 8, 'JOAO')"));
        fatura(50001, 5, 2, "PADARIA CENTRAL", 7, "100,00", 10);
        fatura(50002, 5, 2, "JOSE", 7, "25,50", 0);
        fatura(60001, 6, 2, "CONSUMIDOR", 8, "40,00", 0.5);
        // No VENDEDOR row has code 99. The sale must still be read, under the name NAO
        // IDENTIFICADO, rather than drop out with the missing seller.
        fatura(60002, 6, 2, "AVULSO", 99, "8,00", 0);
        // Other terminals and registers.
        fatura(50001, 5, 1, "OUTRO TERMINAL", 7, "70,00", 0);
        // This row shares terminal 2 with the expected sales, so it is the register range alone
        // that keeps it out. The row before it repeats sale number 50001 on terminal 1, so the
        // number by itself does not identify a sale.
        fatura(40001, 4, 2, "OUTRO CAIXA", 7, "70,00", 0);
        session.company.empresa = QStringLiteral("MERCADINHO BOA VISTA");
        session.terminal = 2;
    }

    void fatura(std::int64_t nota, int caixa, int terminal, const char* cliente, int vendedor, const char* valor,
                double descontos)
    {
        main.execute(QStringLiteral("insert into FATURA (NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA, TERMINAL, "
                                    "DESCONTOS) values (:N, :D, :C, :V, :VE, :CX, :T, :DS)"),
                     {{"N", nota}, {"D", QDate(2026, 3, 10)}, {"C", QString::fromLatin1(cliente)}, {"V", money(valor)},
                      {"VE", vendedor}, {"CX", caixa}, {"T", terminal}, {"DS", descontos}});
    }

    // Gives each sale as "number:seller:net" in the order read() returns it, so comparing the
    // lists checks the order as well as the content.
    QStringList notas(const attendance::Filters& f)
    {
        QStringList out;
        for (const Sale& s : attendance::read(main, f))
            out << QStringLiteral("%1:%2:%3").arg(s.nota).arg(s.vendedorNome, s.liquido().format());
        return out;
    }
};

TEST_F(Attendance, TheSalesOfTheTerminalInTheRegistersByAttendant)
{
    // The filters are first register, last register, terminal and attendant code. An attendant of
    // 0 means everybody, but a register of 0 is taken literally: the range 0 to 0 finds nothing.
    const struct {
        attendance::Filters filters;
        QStringList sales;
    } cases[] = {
        {{5, 6, 2, 0},
         {"50001:MARIA:90,00", "50002:MARIA:25,50", "60001:JOAO:39,50", "60002:NAO IDENTIFICADO:8,00"}},
        {{5, 6, 2, 8}, {"60001:JOAO:39,50"}},
        {{5, 5, 1, 0}, {"50001:MARIA:70,00"}},
        {{0, 0, 2, 0}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(notas(c.filters), c.sales) << c.filters.firstRegister << "-" << c.filters.lastRegister;
}

TEST_F(Attendance, ASaleRecordedTwiceCountsOnceByItsLatestRow)
{
    // Both rows of 50001 carry the same date, so the date cannot tell which is later. The second
    // has to replace the first: 100,00 less 20,00 gives 80,00, not 90,00 and not two lines.
    fatura(50001, 5, 2, "PADARIA CENTRAL", 7, "100,00", 20);
    EXPECT_EQ(notas({5, 5, 2, 0}), (QStringList{"50001:MARIA:80,00", "50002:MARIA:25,50"}));
}

TEST_F(Attendance, TheWindowShowsTheTextInTheViewer)
{
    captureViewer();
    TFormAten form(context);
    watcher.ignore(&form);
    form.show();
    // The latest register of any sale, this terminal, every attendant.
    EXPECT_EQ(child<QLineEdit>(form, "EditCaixaInicial")->text(), QStringLiteral("6"));
    // Both boxes open at 6 although the last row the fixture inserts belongs to register 4, so the
    // proposal does not follow the order of insertion.
    EXPECT_EQ(child<QLineEdit>(form, "EditCaixaFinal")->text(), QStringLiteral("6"));
    EXPECT_EQ(child<QLineEdit>(form, "EditTerminal")->text(), QStringLiteral("2"));
    auto* attendants = child<QComboBox>(form, "ComboAtendente");
    ASSERT_EQ(attendants->count(), 3);
    EXPECT_EQ(attendants->itemText(0), QStringLiteral("0000  Todos"));
    EXPECT_EQ(attendants->itemText(1), QStringLiteral("0008  JOAO"));
    EXPECT_EQ(attendants->itemText(2), QStringLiteral("0007  MARIA"));

    // The range becomes 5 to 6, which brings in Maria's sales beside those of register 6.
    child<QLineEdit>(form, "EditCaixaInicial")->setText(QStringLiteral("5"));
    child<QPushButton>(form, "BtGerar")->click();
    ASSERT_EQ(viewed.size(), 1);
    const QByteArray actual = viewed.front().join(u'\n').toUtf8() + '\n';
    EXPECT_EQ(actual, GOLDEN("attendance_window.txt", actual));
}

TEST_F(Attendance, TheWindowRefusesWhatItCannotUse)
{
    captureViewer();
    TFormAten form(context);
    watcher.ignore(&form);
    form.show();
    // One window goes through the whole table, so each case sets all three boxes. Terminal 0 is
    // refused as invalid, whereas registers 0 to 0 pass the checks and reach the search, which
    // then reports that nothing was found.
    const struct {
        const char* first;
        const char* last;
        const char* terminal;
        const char* message;
    } cases[] = {
        {"x", "6", "2", "ATENÇÃO\nInforme um numero de caixa inicial valido."},
        {"5", "", "2", "ATENÇÃO\nInforme um numero de caixa final valido."},
        {"6", "5", "2", "ATENÇÃO\nO caixa inicial nao pode ser maior que o caixa final."},
        {"5", "6", "0", "ATENÇÃO\nInforme um numero de terminal valido."},
        {"5", "6", "", "ATENÇÃO\nInforme um numero de terminal valido."},
        {"0", "0", "2", "INFORMAÇÃO\nNenhum atendimento foi encontrado para os filtros informados."},
    };
    for (const auto& c : cases) {
        child<QLineEdit>(form, "EditCaixaInicial")->setText(QString::fromLatin1(c.first));
        child<QLineEdit>(form, "EditCaixaFinal")->setText(QString::fromLatin1(c.last));
        child<QLineEdit>(form, "EditTerminal")->setText(QString::fromLatin1(c.terminal));
        // Messages pile up in the watcher; without clearing, the exact comparison below would also
        // see those of earlier cases.
        watcher.clear();
        child<QPushButton>(form, "BtGerar")->click();
        EXPECT_EQ(watcher.messages(), QStringList{QString::fromUtf8(c.message)});
    }
    // Checked once after the loop: neither a refusal nor an empty result may have opened the
    // viewer in any of the cases.
    EXPECT_TRUE(viewed.isEmpty());
}

} // namespace
