/*
 * Checks the register listings (withdrawals and top-ups, openings, sales of one register, takings
 * by period) and the closing by payment form against real test databases. The fixtures insert rows
 * into main and local, a query reads them back, and the report is rendered to a document whose
 * bands are flattened to bar-joined strings and compared with literal text. In the direct report
 * tests the range or period is configured before the data is set and rendered. Form tests fill
 * child widgets found by object name, click the button, and let handlers on the shared watcher
 * close the modal windows and record what they showed. Expected sums depend on the exact rows of
 * each fixture, so a row added there changes several tests.
 */
#include "pos/UnitFecDiaPag.h"
#include "pos/UnitFecMes.h"
#include "pos/UnitFecMesQui2.h"
#include "pos/UnitListAber.h"
#include "pos/UnitListAberQui.h"
#include "pos/UnitListSang.h"
#include "pos/UnitListSangQui.h"
#include "pos/UnitVenDia.h"
#include "pos/UnitVenDiaQui.h"

#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "platform/report/Export.h"
#include "platform/report/ReportPreview.h"
#include "pos/SaleWriter.h"
#include "store/AppPaths.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QApplication>
#include <functional>
#include <QTest>
#include <QToolButton>
#include <QTableView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

using namespace testing_support;
using report::BandKind;

namespace {

// Working day of the fixtures: register 7 is opened on it, and the sales written for the payment
// form closing are dated on it.
const QDate kDay(2026, 3, 10);

// Gives one string per band of the wanted kind, page after page, so a document of several pages
// yields its page header several times. The string holds the band's text items joined by a bar,
// which lets a test compare a whole row at once.
QStringList bandTexts(const report::Document& d, BandKind kind)
{
    QStringList out;
    for (const report::Page& p : d.pages)
        for (const report::PlacedBand& b : p.bands)
            if (b.kind == kind) {
                QStringList texts;
                // A band owns a run of its page's items, starting at firstItem and itemCount long.
                // Items of other kinds lie in the same run and are skipped, so they add no field
                // to the joined string.
                for (int i = 0; i < b.itemCount; ++i)
                    if (p.items[size_t(b.firstItem + i)].kind == report::Item::Kind::Text)
                        texts << p.items[size_t(b.firstItem + i)].text;
                out << texts.join(u'|');
            }
    return out;
}

// Every band in page order, "kind:texts", headers left out.
QStringList bodyLines(const report::Document& d)
{
    // Works like bandTexts, but keeps group headings, details, subtotals and totals together, so
    // their order is checked as well. An empty cell still leaves its field, as in "1|LANCAMENTO
    // ANTIGO||", where both amount columns are blank.
    QStringList out;
    for (const report::Page& p : d.pages)
        for (const report::PlacedBand& b : p.bands) {
            if (b.kind == BandKind::PageHeader || b.kind == BandKind::ColumnHeader)
                continue;
            QStringList texts;
            for (int i = 0; i < b.itemCount; ++i)
                if (p.items[size_t(b.firstItem + i)].kind == report::Item::Kind::Text)
                    texts << p.items[size_t(b.firstItem + i)].text;
            out << texts.join(u'|');
        }
    return out;
}

// Cuts the filter text out of the first page header. Fields 0 to 5 are the title, the company,
// "Emitido em:", the time, "Página:" and the page number, so the filter starts at field 6. The
// section is left open at the end because the filter can hold a bar itself, as in "CAIXAS: 7 A 9
// |  TODAS AS MOVIMENTAÇÕES". A new text item earlier in the header would shift this number.
QString filterLine(const report::Document& d)
{
    const QStringList h = bandTexts(d, BandKind::PageHeader);
    return h.isEmpty() ? QString() : h.front().section(u'|', 6);
}

// The PDF beside the build (or in the test folder), its first page as a PNG,
// and the PDF's text for the caller to check.
QString renderSample(const report::Document& d, const QString& name, const QString& fallbackFolder)
{
    // When the variable is set, the samples land in that folder and can be looked at afterwards;
    // otherwise they go to the folder the caller gives, which is the test's own.
    const QByteArray build = qgetenv("VENDIRO_BUILD_DIR");
    const QString folder = build.isEmpty() ? fallbackFolder : QString::fromLocal8Bit(build);
    const QString pdf = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    report::exportPdf(d, pdf);
    EXPECT_TRUE(report::pageImage(d, 0, 1.5).save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    // Needs the pdftotext program on the path. The last argument "-" sends the text to standard
    // output, and "-layout" keeps the columns side by side. If the program can't start or takes
    // longer than 30 seconds, the expectation fails but the function still returns, usually with
    // an empty text, so the caller's check fails too.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(30000));
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Builds a sale line whose ID and line number are both n and whose name repeats the product code.
// Quantity and price are texts with a decimal comma, as in "1,5" and "15,00".
PedidoLine saleLine(int n, const QString& code, const char* quantity, const char* price)
{
    PedidoLine l;
    l.ID = l.Linha = n;
    l.Codigo = code;
    l.Nome = code;
    l.Quantidade = money(quantity);
    l.Valor = money(price);
    return l;
}

// Both databases of terminal 1, as the writers leave them.
class RegisterListings : public StoreTest {
protected:
    // The company name is set here because it is printed as the second text of every page header
    // and is checked in the sales header and in the withdrawals PDF.
    RegisterListings()
    {
        main.execute(QStringLiteral("update EMPRESA set EMPRESA = :N"), {{"N", QStringLiteral("MERCADINHO BOA VISTA")}});
    }

    // Adds a cash movement to the main database, which holds those of all terminals. The listings
    // sort it by dc: "1" is printed as a withdrawal and "2" as a top-up. A row with another code,
    // such as "X", is still listed but with both amounts blank, and it enters no sum.
    void sangria(int caixa, const char* dc, const char* historico, const char* valor, int terminal)
    {
        main.execute(QStringLiteral("insert into SANGRIA (ID, CAIXA, VALOR, DC, HISTORICO, TERMINAL) "
                                      "values (GEN_ID(SANGRIA, 1), :CX, :V, :DC, :H, :T)"),
                       {{"CX", caixa}, {"V", money(valor)}, {"DC", QString::fromLatin1(dc)},
                        {"H", QString::fromLatin1(historico)}, {"T", terminal}});
    }
    // Openings go into the local database, while the other helpers write to main. That is why a
    // register can have sales or movements in main and still have no opening that this terminal
    // knows of.
    void opening(int caixa, QDate data, const char* abertura, const char* operador)
    {
        local.execute(QStringLiteral("insert into CONTDATA (ID, CAIXA, DATA, ABERTURA, OPERADOR) "
                                       "values (GEN_ID(CONTDATA, 1), :CX, :D, :A, :O)"),
                        {{"CX", caixa}, {"D", data}, {"A", money(abertura)}, {"O", QString::fromLatin1(operador)}});
    }
    // A null hora is stored as a database null, while "" is passed on as text; the time column has
    // to cope with both. The discount is handed over as a plain double, not through money() as
    // valor is, so a value such as 2.005 reaches the insert with its third decimal.
    void fatura(std::int64_t nota, int caixa, int terminal, QDate data, const char* hora, const char* cliente,
                int vendedor, const char* valor, double descontos)
    {
        main.execute(QStringLiteral("insert into FATURA (NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA, TERMINAL, "
                                      "HORA, DESCONTOS) values (:N, :D, :C, :V, :VE, :CX, :T, :H, :DS)"),
                       {{"N", nota}, {"D", data}, {"C", QString::fromLatin1(cliente)}, {"V", money(valor)},
                        {"VE", vendedor}, {"CX", caixa}, {"T", terminal},
                        {"H", hora ? fb::Value(hora) : fb::Value::null()}, {"DS", descontos}});
    }
    // Adds a receivable. The two digits before the point in duplicata are the payment form, so
    // "03.000000002" belongs to form 03. A null duplicata and a missing due date are both stored
    // as database nulls. The defaults stand for terminal 1 and no invoice number.
    void recarq(const char* duplicata, QDate emissao, std::optional<QDate> vencimento, const char* valor, int caixa,
                std::int64_t nfiscal = 0, int terminal = 1)
    {
        main.execute(QStringLiteral("insert into RECARQ (ID, DUPLICATA, EMISSAO, VENCIMENTO, VALOR, CAIXA, "
                                      "NFISCAL, TERMINAL) values (GEN_ID(RECARQ, 1), :DU, :E, :V, :VA, :CX, :NF, :T)"),
                       {{"DU", duplicata ? fb::Value(duplicata) : fb::Value::null()}, {"E", emissao},
                        {"V", vencimento ? fb::Value(*vencimento) : fb::Value::null()}, {"VA", money(valor)},
                        {"CX", caixa}, {"NF", nfiscal}, {"T", terminal}});
    }
    // Adds a payment form whose ID equals its code. The code must not be 1, since a new database
    // already holds form 1, DINHEIRO.
    void formaPaga(int cd, const char* nome)
    {
        main.execute(QStringLiteral("insert into FORMAPAGA (ID, CD, NOME, BX) values (:ID, :CD, :N, 'S')"),
                       {{"ID", cd}, {"CD", cd}, {"N", QString::fromLatin1(nome)}});
    }
};

// Fixed print time given to the reports through their clock, so the header reads "20/03/2026
// 09:30:00" on each run instead of the current time.
const QDateTime kPrinted(QDate(2026, 3, 20), QTime(9, 30, 0));

// WithdrawalListing and top-ups

class WithdrawalListing : public RegisterListings {
protected:
    // Sets up three registers. Register 7 has movements from two terminals, a sale on the 8th and
    // an opening on the 10th, so two dates compete for it. Register 12 lies outside the range 7 to
    // 9 used by the report tests, yet it sets the upper limit that the form proposes. The amount
    // 10,005 has a third decimal and must print as 10,01.
    WithdrawalListing()
    {
        // Register 7 on terminals 1 and 2; register 9 only withdrawals, nowhere opened or sold.
        sangria(7, "1", "DEPOSITO BANCO", "40,00", 1);
        sangria(7, "2", "TROCO INICIAL", "25,50", 2);
        sangria(7, "1", "PAGTO FORNECEDOR", "10,005", 2);
        sangria(7, "X", "LANCAMENTO ANTIGO", "99,00", 1);
        sangria(9, "1", "RECOLHIMENTO", "100,00", 1);
        sangria(12, "2", "FORA DO INTERVALO", "5,00", 1);
        fatura(70001, 7, 2, QDate(2026, 3, 8), "10:00:00", "A", 1, "10,00", 0);
        opening(7, kDay, "100,00", "ANA PAULA");
    }

    // Runs the steps in the order the report needs: fix the clock, configure the range, set the
    // rows, render. The range and kind go both to the form, which prints them in the filter line,
    // and to the query, which selects by them; the two must agree. The result is a copy of the
    // document, while the totals stay readable on qui.
    report::Document render(TFormListSangQui& qui, WithdrawalKind kind, RegisterRange range)
    {
        HouseReport& r = *qui.house();
        r.report().clock = [] { return kPrinted; };
        qui.ConfigurarIntervalo(range, kind, main, local);
        r.report().setData(queryWithdrawals(main, range, kind));
        return r.report().render();
    }
};

// Follows the withdrawals listing from the rows to the subtotals, the grand total and the balance,
// then renders it a second time to show that the sums don't pile up.
TEST_F(WithdrawalListing, GroupsByRegisterAcrossTerminalsWithSubtotalsAndBalance)
{
    // For register 7 the withdrawals are 40,00 + 10,01 = 50,01 and the top-ups 25,50. Register 9
    // adds 100,00, so the total is 150,01 and the balance 25,50 - 150,01 = -124,51. The "X" row of
    // 99,00 is listed without an amount and counted nowhere. With top-ups only, register 9 has no
    // row left, so its heading and subtotal vanish too, and the balance is just 25,50.
    const struct {
        const char* name;
        WithdrawalKind kind;
        QString filter;
        QStringList body;
        const char* sangria;
        const char* reforco;
    } cases[] = {
        {"every movement", WithdrawalKind::All, QStringLiteral("CAIXAS: 7 A 9  |  TODAS AS MOVIMENTAÇÕES"),
         {QStringLiteral("CAIXA 000007  |  DATA: 10/03/2026"), QStringLiteral("1|DEPOSITO BANCO|40,00|"),
          QStringLiteral("2|TROCO INICIAL||25,50"), QStringLiteral("2|PAGTO FORNECEDOR|10,01|"),
          QStringLiteral("1|LANCAMENTO ANTIGO||"), QStringLiteral("SUBTOTAL DO CAIXA:|50,01|25,50"),
          QStringLiteral("CAIXA 000009  |  DATA: DATA NÃO LOCALIZADA"), QStringLiteral("1|RECOLHIMENTO|100,00|"),
          QStringLiteral("SUBTOTAL DO CAIXA:|100,00|0,00"),
          QStringLiteral("TOTAL GERAL:|150,01|25,50|SALDO (REFORÇO - SANGRIA):|-124,51")},
         "150,01", "25,50"},
        {"top-ups only", WithdrawalKind::TopUps, QStringLiteral("CAIXAS: 7 A 9  |  SOMENTE REFORÇOS"),
         {QStringLiteral("CAIXA 000007  |  DATA: 10/03/2026"), QStringLiteral("2|TROCO INICIAL||25,50"),
          QStringLiteral("SUBTOTAL DO CAIXA:|0,00|25,50"),
          QStringLiteral("TOTAL GERAL:|0,00|25,50|SALDO (REFORÇO - SANGRIA):|25,50")},
         "0,00", "25,50"},
    };
    for (const auto& c : cases) {
        // A new form for each case, so no total or filter of the case before can carry over.
        TFormListSangQui qui(main);
        const report::Document d = render(qui, c.kind, {7, 9});
        EXPECT_EQ(filterLine(d), c.filter) << c.name;
        EXPECT_EQ(bandTexts(d, BandKind::ColumnHeader),
                  QStringList{QStringLiteral("TERMINAL|HISTÓRICO|SANGRIA|REFORÇO")}) << c.name;
        EXPECT_EQ(bodyLines(d), c.body) << c.name;
        // The totals are read from the form after rendering, because the rendering is what adds
        // them up.
        EXPECT_EQ(qui.FTotalSangria(), money(c.sangria)) << c.name;
        EXPECT_EQ(qui.FTotalReforco(), money(c.reforco)) << c.name;
        // The preview, each print and each export render again from zero.
        EXPECT_EQ(bodyLines(qui.house()->report().render()), c.body) << c.name;
    }
}

// Shows where the date in a register's heading comes from. An opening on this terminal wins, even
// over a sale elsewhere; without one, the latest sale date is taken. For register 9 that is the
// later of the 2nd and the 4th. If neither exists, the heading says that no date was found, as the
// rendering test above expects.
TEST_F(WithdrawalListing, MovementDateFromTheLastSaleWhenThisTerminalNeverOpenedIt)
{
    fatura(90001, 9, 2, QDate(2026, 3, 2), "08:00:00", "B", 1, "5,00", 0);
    fatura(90002, 9, 2, QDate(2026, 3, 4), "08:00:00", "B", 1, "5,00", 0);
    TFormListSangQui qui(main);
    // The dates are looked up in this call, so they can be read without setting data or rendering.
    qui.ConfigurarIntervalo({7, 9}, WithdrawalKind::All, main, local);
    // Register 7: sold on the 8th elsewhere, opened here on the 10th; 9: sold on the 4th.
    EXPECT_EQ(qui.datasMovimento(), (QHash<int, QDate>{{7, kDay}, {9, QDate(2026, 3, 4)}}));
}

TEST_F(WithdrawalListing, RenderedToPdf)
{
    TFormListSangQui qui(main);
    const report::Document d = render(qui, WithdrawalKind::All, {7, 9});
    const QString printed = renderSample(d, QStringLiteral("listing-withdrawals-sample"), dir.path());
    // Both sides are simplified, which turns each run of blanks into one, because the PDF text is
    // padded with spaces to keep its columns and the group heading itself holds double spaces. The
    // texts are read as UTF-8 for their accented letters.
    for (const char* expected : {"SANGRIAS E REFORÇOS DE CAIXA", "MERCADINHO BOA VISTA", "CAIXA 000009  |  DATA: DATA NÃO LOCALIZADA",
                                 "SUBTOTAL DO CAIXA:", "SALDO (REFORÇO - SANGRIA):", "-124,51"})
        EXPECT_TRUE(printed.simplified().contains(QString::fromUtf8(expected).simplified()))
            << expected << "\n" << printed.toStdString();
}

TEST_F(WithdrawalListing, FormFillsTheRangeValidatesItAndPreviews)
{
    // The proposed range runs from the lowest to the highest register with a movement in the
    // fixture, 7 to 12.
    TFormListSang form(context);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sangrias e reforços de caixa"));
    EXPECT_EQ(child<QLineEdit>(form, "EditCaixaInicial")->text(), QStringLiteral("7"));
    EXPECT_EQ(child<QLineEdit>(form, "EditCaixaFinal")->text(), QStringLiteral("12"));
    EXPECT_EQ(child<QComboBox>(form, "ComboTipo")->currentText(), QStringLiteral("Todas as movimentações"));
    EXPECT_EQ(form.statusText(), QStringLiteral("Informe o intervalo de caixas e clique em Gerar relatório."));

    // The first three rows are refused before any search, each with its own message; the fourth is
    // a valid range with no movement in it. The last picks index 1 of the type box and expects
    // three detail rows, which are the three withdrawals from 7 to 12: two of register 7 and one
    // of register 9.
    const struct {
        const char* inicial;
        const char* final;
        int tipo;
        const char* message; // nullptr: a preview
        int rows;
    } cases[] = {
        {"0", "12", 0, "ATENÇÃO\nInforme um número de caixa inicial válido.", 0},
        {"7", "", 0, "ATENÇÃO\nInforme um número de caixa final válido.", 0},
        {"9", "7", 0, "ATENÇÃO\nO caixa inicial não pode ser maior que o caixa final.", 0},
        {"10", "11", 0, "INFORMAÇÃO\nNenhuma sangria ou reforço foi encontrado nesse intervalo.", 0},
        {"7", "12", 1, nullptr, 3},
    };
    for (const auto& c : cases) {
        child<QLineEdit>(form, "EditCaixaInicial")->setText(QString::fromLatin1(c.inicial));
        child<QLineEdit>(form, "EditCaixaFinal")->setText(QString::fromLatin1(c.final));
        child<QComboBox>(form, "ComboTipo")->setCurrentIndex(c.tipo);
        watcher.clear();
        // Stays at -1 unless a preview opens, which tells "no preview" apart from a preview
        // without rows.
        int rows = -1;
        QString status;
        // Set again on each pass because the handler writes into this pass's rows and status. It
        // must close the preview, or the click below wouldn't return. The status is read in here
        // since the busy text is shown just while the report is being made and viewed.
        watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
            auto* preview = static_cast<report::ReportPreview*>(w);
            rows = int(bandTexts(preview->document(), BandKind::Detail).size());
            status = form.statusText();
            preview->reject();
        });
        child<QPushButton>(form, "BtGerar")->click();
        if (c.message) {
            EXPECT_EQ(watcher.messages(), QStringList{QString::fromUtf8(c.message)}) << c.inicial;
            EXPECT_EQ(rows, -1) << c.inicial;
        } else {
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(status, QStringLiteral("Preparando o relatório..."));
        }
        // However the click ended, by refusal, by an empty result or after a preview, the form
        // must be ready for another try: prompt restored, button enabled, no wait cursor left
        // behind.
        EXPECT_EQ(form.statusText(), QStringLiteral("Informe o intervalo de caixas e clique em Gerar relatório."));
        EXPECT_TRUE(child<QPushButton>(form, "BtGerar")->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Openings

// Walking the fields with Enter (Tab) must end on the button that generates,
// with VOLTAR after it, however late the listing added its fields.
TEST_F(RegisterListings, TheLastFieldLeadsToTheGenerateButtonThenToVoltar)
{
    // Follows Qt's focus chain, which is a ring, to the next widget that Tab would stop at.
    // Widgets that don't take Tab focus or aren't visible are passed over. If there is no other
    // stop, the walk comes back to the starting widget and ends there instead of running forever.
    const auto nextStop = [](QWidget* from) {
        QWidget* w = from->nextInFocusChain();
        while (w != from && (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible()))
            w = w->nextInFocusChain();
        return w;
    };
    const auto previousStop = [](QWidget* from) {
        QWidget* w = from->previousInFocusChain();
        while (w != from && (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible()))
            w = w->previousInFocusChain();
        return w;
    };
    // Pairs each window with the name of its generating button, which is BtVisualizar in the
    // takings form and BtGerar in the other three.
    std::vector<std::pair<std::unique_ptr<QDialog>, const char*>> windows;
    windows.emplace_back(std::make_unique<TFormListSang>(context), "BtGerar");
    windows.emplace_back(std::make_unique<TFormListAber>(context), "BtGerar");
    windows.emplace_back(std::make_unique<TFormVenDia>(context), "BtGerar");
    windows.emplace_back(std::make_unique<TFormFecMes>(context), "BtVisualizar");
    for (auto& [window, generateName] : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        // The window has to be shown first, since the walk skips invisible widgets and nothing in
        // a hidden window counts as visible.
        window->show();
        auto* generate = child<QPushButton>(*window, generateName);
        auto* voltar = child<QPushButton>(*window, "BtVoltar");
        EXPECT_EQ(nextStop(generate), voltar);
        EXPECT_NE(previousStop(generate), voltar);
        // The stop before the button must be a field, not another push button. Comparing with a
        // std::string compares the characters; two plain char pointers would compare addresses.
        EXPECT_NE(previousStop(generate)->metaObject()->className(), std::string("QPushButton"));
        window->hide();
    }
}

TEST_F(RegisterListings, OpeningListingCountsAndTotalsThisTerminalsOpenings)
{
    // Register 4 has a zero opening and an operator name with blanks around it, which the listing
    // trims. Register 5 has a third decimal, so 80,555 prints as 80,56.
    opening(3, QDate(2026, 3, 1), "150,00", "ANA PAULA");
    opening(4, QDate(2026, 3, 2), "0", "  JOSE  ");
    opening(5, QDate(2026, 3, 3), "80,555", "ANA PAULA");
    // An opening with just its number: date, amount and operator are null. It is listed with
    // blanks and 0,00, and it counts as a register.
    local.execute(QStringLiteral("insert into CONTDATA (ID, CAIXA) values (GEN_ID(CONTDATA, 1), 6)"));

    // Both cases total 150,00 + 80,56 = 230,56, because the rows dropped by the second one are
    // worth nothing. What changes is the count: 4 registers with every value, 2 once the zero of
    // register 4 and the null of register 6 are left out.
    const struct {
        bool nonZero;
        QStringList body;
        int count;
        const char* total;
    } cases[] = {
        {false,
         {QStringLiteral("3|01/03/2026|ANA PAULA|0|150,00"), QStringLiteral("4|02/03/2026|JOSE|0|0,00"),
          QStringLiteral("5|03/03/2026|ANA PAULA|0|80,56"), QStringLiteral("6|||0|0,00"),
          QStringLiteral("TOTAL DAS ABERTURAS:|4 caixa(s)|230,56")},
         4, "230,56"},
        {true,
         {QStringLiteral("3|01/03/2026|ANA PAULA|0|150,00"), QStringLiteral("5|03/03/2026|ANA PAULA|0|80,56"),
          QStringLiteral("TOTAL DAS ABERTURAS:|2 caixa(s)|230,56")},
         2, "230,56"},
    };
    for (const auto& c : cases) {
        TFormListAberQui qui(main);
        qui.house()->report().clock = [] { return kPrinted; };
        qui.ConfigurarIntervalo({3, 6}, c.nonZero);
        qui.house()->report().setData(queryOpenings(local, {3, 6}, c.nonZero));
        const report::Document d = qui.house()->report().render();
        EXPECT_EQ(filterLine(d), c.nonZero ? QStringLiteral("CAIXAS: 3 A 6  |  SOMENTE ABERTURAS DIFERENTES DE ZERO")
                                           : QStringLiteral("CAIXAS: 3 A 6  |  TODOS OS VALORES DE ABERTURA"));
        EXPECT_EQ(bodyLines(d), c.body);
        EXPECT_EQ(qui.FQuantidade(), c.count);
        EXPECT_EQ(qui.FTotal(), money(c.total));
        // Writes the sample once, from the full list; the second case would overwrite it under the
        // same name.
        if (!c.nonZero) {
            const QString printed = renderSample(d, QStringLiteral("listing-openings-sample"), dir.path());
            EXPECT_TRUE(printed.contains(QStringLiteral("4 caixa(s)"))) << printed.toStdString();
        }
    }
}

TEST_F(RegisterListings, OpeningFormOnATerminalThatNeverOpenedRefusesTheEmptyRange)
{
    // With no opening on this terminal both limits start at 0, and 0 isn't accepted as a first
    // register, so generating straight away is refused.
    TFormListAber form(context);
    EXPECT_EQ(child<QLineEdit>(form, "EditCaixaInicial")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(form, "EditCaixaFinal")->text(), QStringLiteral("0"));
    EXPECT_FALSE(child<QCheckBox>(form, "CheckNaoZero")->isChecked());
    watcher.clear();
    child<QPushButton>(form, "BtGerar")->click();
    EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\nInforme um número de caixa inicial válido.")});
    // Now the range is valid but empty, which gives the other message. The watcher wasn't cleared
    // in between, hence the look at the last message.
    child<QLineEdit>(form, "EditCaixaInicial")->setText(QStringLiteral("1"));
    child<QLineEdit>(form, "EditCaixaFinal")->setText(QStringLiteral("5"));
    child<QPushButton>(form, "BtGerar")->click();
    EXPECT_EQ(watcher.messages().last(), QStringLiteral("INFORMAÇÃO\nNenhuma abertura foi encontrada nesse intervalo."));
}

// Sales of one register

TEST_F(RegisterListings, SalesOfOneRegisterOfEveryTerminalWithNetAsPrinted)
{
    // Inserted out of order, so that the sorting by date and time shows. Note 60001 belongs to
    // register 6 and must not appear. The discount 2.005 prints as 2,01, and the net is 20,00 -
    // 2,01 = 17,99, taken from the rounded discount so that the printed row adds up.
    fatura(50003, 5, 2, QDate(2026, 3, 2), "09:15:00", "JOAO", 3, "20,00", 2.005);
    fatura(50001, 5, 1, QDate(2026, 3, 1), "18:00:00", " MARIA SILVA ", 1, "51,80", 1.80);
    fatura(50002, 5, 1, QDate(2026, 3, 2), nullptr, "", 0, "10,00", 0);
    fatura(60001, 6, 1, QDate(2026, 3, 2), "10:00:00", "OUTRO CAIXA", 0, "99,00", 0);

    TFormVenDiaQui qui(main);
    qui.house()->report().clock = [] { return kPrinted; };
    qui.ConfigurarCaixa(5);
    qui.house()->report().setData(queryRegisterSales(main, 5));
    const report::Document d = qui.house()->report().render();
    EXPECT_EQ(qui.house()->width(), 980);
    EXPECT_EQ(bandTexts(d, BandKind::PageHeader),
              QStringList{QStringLiteral("RELATÓRIO DE VENDAS POR CAIXA|MERCADINHO BOA VISTA|Emitido em:|"
                                         "20/03/2026 09:30:00|Página:|1|CAIXA: 00005")});
    EXPECT_EQ(bandTexts(d, BandKind::ColumnHeader),
              QStringList{QStringLiteral("NOTA|DATA|HORA|CLIENTE|VEND.|VLR. BRUTO|DESCONTO|VLR. LÍQUIDO")});
    // A sale without a time sorts first on its day (nulls first) and shows "-".
    EXPECT_EQ(bodyLines(d), (QStringList{
                                QStringLiteral("50001|01/03/2026|18:00:00|MARIA SILVA|1|51,80|1,80|50,00"),
                                QStringLiteral("50002|02/03/2026|-||0|10,00|0,00|10,00"),
                                QStringLiteral("50003|02/03/2026|09:15:00|JOAO|3|20,00|2,01|17,99"),
                                QStringLiteral("TOTAIS DO CAIXA|81,80|3,81|77,99"),
                            }));
    // The totals must agree among themselves as the rows do: 81,80 - 3,81 = 77,99.
    EXPECT_EQ(qui.FTotalLiquido(), qui.FTotalBruto() - qui.FTotalDesconto());
    const QString printed = renderSample(d, QStringLiteral("listing-register-sales-sample"), dir.path());
    EXPECT_TRUE(printed.contains(QStringLiteral("TOTAIS DO CAIXA"))) << printed.toStdString();
}

// Covers the forms in which a sale's time may be stored: a date with a time, a time alone, an
// empty text and a null. The first must lose its date in the listing, and the last two both show
// as "-".
TEST_F(RegisterListings, TheTimeColumnShowsTheTimeWhateverFormTheSaleStoredIt)
{
    const struct {
        const char* stored; // nullptr: no time stored
        const char* shown;
    } cases[] = {
        {"15/03/2026 14:05:09", "14:05:09"}, // as the quick and credit closes write it
        {"09:15:00", "09:15:00"},
        {"", "-"},
        {nullptr, "-"},
    };
    // Gives the four sales the numbers 80001 to 80004 in the order of the cases. The loop further
    // down relies on the leading 8 to tell sale rows from the totals row.
    std::int64_t nota = 80001;
    for (const auto& c : cases)
        fatura(nota++, 8, 1, QDate(2026, 3, 15), c.stored, "A", 1, "10,00", 0);
    TFormVenDiaQui qui(main);
    qui.house()->report().setData(queryRegisterSales(main, 8));
    const report::Document d = qui.house()->report().render();
    QStringList times;
    // Field 2 of a sale row is the time, after the number and the date. The sort compares the
    // stored text, so "09:15:00" comes before "15/03/2026 14:05:09" here.
    for (const QString& line : bodyLines(d))
        if (line.startsWith(u'8'))
            times << line.section(u'|', 2, 2);
    // Rows without a time sort first on their day; then by the stored text.
    EXPECT_EQ(times, (QStringList{"-", "-", "09:15:00", "14:05:09"}));
}

TEST_F(RegisterListings, SalesFormWritesTheNumberBackPlainAndTellsWhenThereIsNothing)
{
    fatura(70001, 7, 1, kDay, "10:00:00", "A", 1, "10,00", 0);
    // This form proposes 0 and not the register that has sales.
    TFormVenDia form(context);
    EXPECT_EQ(child<QLineEdit>(form, "EditCaixa")->text(), QStringLiteral("0"));
    // What is shown is the number written back without leading zeros, while the report header pads
    // it to five digits: "007" becomes "7" and "CAIXA: 00007". Size is judged by value and not by
    // length, so eleven digits that amount to 7 pass and 1234567890 doesn't. A 0 is accepted as a
    // number here and simply finds no sale, unlike in the range forms.
    const struct {
        const char* typed;
        const char* shown;
        const char* header; // nullptr: no preview
        const char* message;
    } cases[] = {
        {"007", "7", "CAIXA: 00007", nullptr},
        {"", "", nullptr, "ATENÇÃO\nInforme um número de caixa válido."},
        {"0", "0", nullptr, "INFORMAÇÃO\nNenhuma venda foi encontrada para o caixa informado."},
        // A tenth digit is kept as typed and refused, never cut to 123456789.
        {"1234567890", "1234567890", nullptr, "ATENÇÃO\nO valor de Número do caixa é grande demais para o cadastro."},
        {"00000000007", "7", "CAIXA: 00007", nullptr},
    };
    for (const auto& c : cases) {
        child<QLineEdit>(form, "EditCaixa")->setText(QString::fromLatin1(c.typed));
        watcher.clear();
        // Stays empty when no preview opens, which is what the cases without a header expect.
        QString header;
        watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
            auto* preview = static_cast<report::ReportPreview*>(w);
            header = filterLine(preview->document());
            preview->reject();
        });
        child<QPushButton>(form, "BtGerar")->click();
        EXPECT_EQ(child<QLineEdit>(form, "EditCaixa")->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(header, c.header ? QString::fromLatin1(c.header) : QString()) << c.typed;
        if (c.message) {
            EXPECT_EQ(watcher.messages(), QStringList{QString::fromUtf8(c.message)}) << c.typed;
        }
    }
}

// TakingsListing by period

class TakingsListing : public RegisterListings {
protected:
    // Each receivable covers one rule of the takings listing. Forms 01 to 07 have columns of their
    // own, so 09 goes to the others even though it has a name. One row has no due date, one falls
    // on the 11th, just after the period, and one belongs to register 6, which was never opened
    // here.
    TakingsListing()
    {
        // Payment form 1 DINHEIRO comes with the new database.
        formaPaga(3, "CARTAO DE CREDITO");
        formaPaga(9, "VALE");
        recarq("01.000000001", QDate(2026, 3, 5), QDate(2026, 3, 5), "30,00", 5);
        recarq("03.000000002", QDate(2026, 3, 5), QDate(2026, 4, 5), "20,005", 5);
        recarq("09.000000003", QDate(2026, 3, 5), QDate(2026, 3, 5), "7,00", 5);
        recarq(nullptr, QDate(2026, 3, 5), QDate(2026, 3, 5), "3,00", 5);
        recarq("01.000000004", QDate(2026, 3, 5), std::nullopt, "1000,00", 5);
        recarq("01.000000005", QDate(2026, 3, 5), QDate(2026, 3, 5), "11,00", 6);
        recarq("02.000000006", QDate(2026, 3, 10), QDate(2026, 3, 10), "4,50", 5);
        recarq("01.000000007", QDate(2026, 3, 11), QDate(2026, 3, 11), "500,00", 5);
        opening(5, QDate(2026, 3, 5), "100", " ANA PAULA ");
    }
};

TEST_F(TakingsListing, DayAndRegisterRowsByPaymentFormWithOthersAndTotals)
{
    TFormFecMesQui2 qui(main, local);
    // The titles are known once the form is built. Codes without a payment form show the bare
    // number, and a long name is cut, so "CARTAO DE CREDITO" becomes "CARTAO DE".
    EXPECT_EQ(qui.titulos(), (QStringList{"01 DINHEIRO", "02", "03 CARTAO DE", "04", "05", "06", "07", "OUTROS"}));
    qui.house()->report().clock = [] { return kPrinted; };
    qui.ConfigurarPeriodo(QDate(2026, 3, 5), QDate(2026, 3, 10));
    // Rows are grouped by day of issue and register. The 20,005 due on 5 April counts on 5 March,
    // its issue date, and prints as 20,01. That day's row for register 5 is 30,00 + 20,01 + 10,00
    // = 60,01, where the 10,00 is 7,00 of form 09 plus 3,00 without a number. The operator goes by
    // register alone: the opening of the 5th also names the row of the 10th.
    qui.house()->report().setData(queryTakings(main, QDate(2026, 3, 5), QDate(2026, 3, 10)));
    const report::Document d = qui.house()->report().render();
    EXPECT_EQ(d.title, QStringLiteral("Fechamento por periodo"));
    EXPECT_EQ(filterLine(d), QStringLiteral("PERIODO: 05/03/26 A 10/03/26"));
    EXPECT_EQ(bandTexts(d, BandKind::ColumnHeader),
              QStringList{QStringLiteral("DATA|CAIXA|OPERADOR|01 DINHEIRO|02|03 CARTAO DE|04|05|06|07|OUTROS|TOTAL")});
    // No due date: not counted; "09" and an empty number: others.
    EXPECT_EQ(bodyLines(d),
              (QStringList{
                  QStringLiteral("05/03/2026|00005|ANA PAULA|30,00|0,00|20,01|0,00|0,00|0,00|0,00|10,00|60,01"),
                  QStringLiteral("05/03/2026|00006|-|11,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|11,00"),
                  QStringLiteral("10/03/2026|00005|ANA PAULA|0,00|4,50|0,00|0,00|0,00|0,00|0,00|0,00|4,50"),
                  QStringLiteral("TOTAIS DO RELATÓRIO|41,00|4,50|20,01|0,00|0,00|0,00|0,00|10,00|75,51"),
              }));
    // The sum of the three rows: 60,01 + 11,00 + 4,50.
    EXPECT_EQ(qui.FTotalGeral(), money("75,51"));
    // A second run (printing from the preview) shows the same totals.
    EXPECT_EQ(bodyLines(qui.house()->report().render()).last(), bodyLines(d).last());
    const QString printed = renderSample(d, QStringLiteral("listing-takings-sample"), dir.path());
    EXPECT_TRUE(printed.contains(QStringLiteral("TOTAIS DO RELATÓRIO"))) << printed.toStdString();
}

// Without the terminal's openings the report still builds, every register
// showing "-", and the user is told why.
TEST_F(TakingsListing, OperatorsThatCannotBeReadAreToldAndShowAsDashes)
{
    // A database without tables makes the reading of the operators fail, while main still supplies
    // the titles and the receivables.
    fb::Connection broken(settingsFor(createEmptyDatabase(dir.file(QStringLiteral("sem-tabelas.fdb")))));
    watcher.clear();
    TFormFecMesQui2 qui(main, broken);
    // The message comes up while the form is being built, before any period is set. The size is
    // asserted because the next line reads the first message.
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Não foi possível ler os operadores dos caixas.")))
        << watcher.messages()[0].toStdString();
    qui.house()->report().clock = [] { return kPrinted; };
    qui.ConfigurarPeriodo(QDate(2026, 3, 5), QDate(2026, 3, 10));
    qui.house()->report().setData(queryTakings(main, QDate(2026, 3, 5), QDate(2026, 3, 10)));
    EXPECT_TRUE(bodyLines(qui.house()->report().render()).first().startsWith(QStringLiteral("05/03/2026|00005|-|")));
}

TEST_F(TakingsListing, FormSwapsDatesAndTellsAnEmptyPeriod)
{
    TFormFecMes form(context);
    // The form proposes the last 30 days up to today, so these two checks depend on the current
    // date; the rest of the test sets fixed dates.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(child<QDateEdit>(form, "DataInicial")->date(), today.addDays(-30));
    EXPECT_EQ(child<QDateEdit>(form, "DataFinal")->date(), today);

    // Entered the wrong way round on purpose: the form must swap them rather than refuse them, and
    // must show the swapped dates in its own fields as well as in the report header.
    child<QDateEdit>(form, "DataInicial")->setDate(QDate(2026, 3, 10));
    child<QDateEdit>(form, "DataFinal")->setDate(QDate(2026, 3, 5));
    watcher.clear();
    QString period;
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        auto* preview = static_cast<report::ReportPreview*>(w);
        period = filterLine(preview->document());
        preview->reject();
    });
    child<QPushButton>(form, "BtVisualizar")->click();
    EXPECT_EQ(period, QStringLiteral("PERIODO: 05/03/26 A 10/03/26"));
    EXPECT_EQ(child<QDateEdit>(form, "DataInicial")->date(), QDate(2026, 3, 5));
    EXPECT_EQ(child<QDateEdit>(form, "DataFinal")->date(), QDate(2026, 3, 10));

    // A valid period before any receivable of the fixture.
    child<QDateEdit>(form, "DataInicial")->setDate(QDate(2026, 1, 1));
    child<QDateEdit>(form, "DataFinal")->setDate(QDate(2026, 1, 31));
    child<QPushButton>(form, "BtVisualizar")->click();
    EXPECT_EQ(watcher.messages().last(),
              QStringLiteral("INFORMAÇÃO\nNenhum recebimento foi encontrado no periodo informado."));
}

// Closing by payment form

class PaymentFormClosing : public RegisterListings {
protected:
    PaymentFormClosing()
    {
        // Points the program's base folder at the test folder, because the output setup is looked
        // up beneath it. Without this the output test would not find the setup file it writes.
        apppaths::setBaseFolder(dir.path());
        // Payment form 1 DINHEIRO comes with the new database.
        formaPaga(4, "CARTAO");
        // Counts up before use, so the two products get the IDs 1 and 2. They carry the codes that
        // the sale lines below refer to.
        int pid = 0;
        for (const auto& [code, name] : {std::pair{"000101", "ARROZ BRANCO TIPO 1 5KG"}, std::pair{"000200", "CAFE 500G"}})
            main.execute(QStringLiteral("insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, UNIDADE) "
                                          "values (:ID, :C, :N, 1, 1, 'UN')"),
                           {{"ID", ++pid}, {"C", QString::fromLatin1(code)}, {"N", QString::fromLatin1(name)}});
        opening(5, kDay, "100,00", "ANA PAULA");

        // 50,00: 30,00 in cash then 20,00 by card (cash first).
        mixed = sale(1, {saleLine(1, QStringLiteral("000101"), "2", "25,00")}, money("50,00"),
                     {{QStringLiteral("01S - DINHEIRO"), money("30,00"), money("30,00")},
                      {QStringLiteral("04N - CARTAO"), money("20,00"), money("20,00")}});
        // 1,5 × 15,00 by card only.
        card = sale(2, {saleLine(1, QStringLiteral("000200"), "1,5", "15,00")}, money("22,50"),
                    {{QStringLiteral("04N - CARTAO"), money("22,50"), money("22,50")}});
        // Receivables adding up to zero; and another terminal's sale of register 5.
        recarq("01.000000090", kDay, kDay, "10,00", 5, 59990);
        // Cancels the 10,00 of the same note, 59990, so that note sums to zero and must not be
        // listed. The 70,00 of note 59991 was taken on terminal 2 and must not show up when
        // terminal 1 is asked for.
        recarq("01.000000091", kDay, kDay, "-10,00", 5, 59990);
        recarq("01.000000092", kDay, kDay, "70,00", 5, 59991, 2);
    }

    // Writes a complete sale through the program's own writer, so the receivables look as they do
    // after a real one, and returns its note number. n becomes the minute of the confirmation
    // time, so it must stay below 60 and differ between sales to keep them in order.
    std::int64_t sale(int n, std::vector<PedidoLine> lines, Currency amount, std::vector<pos::SalePayment> payments)
    {
        pos::ConcludedSale s;
        // The numbers are drawn first, since the sale is written under them.
        const pos::SaleNumbering number = pos::drawSaleNumber(main, 5);
        s.tipbaixa = number.tipbaixa;
        s.nota = number.nota;
        s.date = kDay;
        s.confirmedAt = QDateTime(kDay, QTime(10, n, 0));
        s.dueDate = kDay.addDays(30);
        s.terminal = 1;
        s.openCash = 5;
        s.customerCode = QStringLiteral("1");
        s.seller = QStringLiteral("1");
        s.amount = amount;
        // Keeps the order of the payments, which matters: the first one decides under which form
        // the sale is counted. They go into the sale's own slots without a check, so the caller
        // must not pass more than it has.
        for (size_t i = 0; i < payments.size(); ++i)
            s.payments[i] = payments[i];
        s.lines = std::move(lines);
        pos::writeConcludedSale(main, s);
        return s.nota;
    }

    // Note numbers of the two sales, filled by the constructor after the products exist.
    std::int64_t mixed = 0;
    std::int64_t card = 0;
};

// The mixed sale was paid with 30,00 in cash and 20,00 by card. It appears under cash with its
// full 50,00 and not at all under card, where just the sale of 22,50 remains. The lists also show
// that the note summing to zero and the one from terminal 2 are left out.
TEST_F(PaymentFormClosing, ASaleCountsWholeUnderTheFormOfItsFirstReceivable)
{
    const struct {
        const char* entry;
        std::vector<std::int64_t> notas;
        std::vector<const char*> valores;
    } cases[] = {
        {"01 DINHEIRO", {mixed}, {"50,00"}},
        {"04 CARTAO", {card}, {"22,50"}},
    };
    for (const auto& c : cases) {
        const auto sales = pos::readPaymentFormSales(main, local, 5, 1, QString::fromLatin1(c.entry));
        // Asserted rather than expected, because the loop reads the expected lists with the
        // indexes of the result.
        ASSERT_EQ(sales.size(), c.notas.size()) << c.entry;
        for (size_t i = 0; i < sales.size(); ++i) {
            EXPECT_EQ(sales[i].nfiscal, c.notas[i]) << c.entry;
            EXPECT_EQ(sales[i].valor, money(c.valores[i])) << c.entry;
            EXPECT_EQ(sales[i].data, kDay) << c.entry;
        }
    }
}

TEST_F(PaymentFormClosing, ListingTextMatchesTheGoldenFile)
{
    // The card entry holds a single sale, so the text stays short. The register number is passed
    // with blanks around it, as a field might hand it over.
    const auto sales = pos::readPaymentFormSales(main, local, 5, 1, QStringLiteral("04 CARTAO"));
    const QStringList lines = pos::paymentFormClosingText(
        sales, {QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("RUA DAS FLORES, 10"), QStringLiteral("RECIFE"),
                QStringLiteral("PE")},
        QStringLiteral(" 5 "), QStringLiteral("04 CARTAO"));
    // Joined with line feeds and closed with one, then compared byte for byte as UTF-8. The loop
    // after it holds each line to 38 characters at most.
    const QByteArray text = (lines.join(u'\n') + u'\n').toUtf8();
    EXPECT_EQ(text, goldenFile(__FILE__, QStringLiteral("listing_payment_form.txt"), text));
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 38) << line.toStdString();

    // A negative sum is a change line.
    pos::PaymentFormSale troco;
    // Built by hand, as no sale of the fixture has a negative sum. With no company data given, the
    // first sale line is still the ninth, index 8, so the heading keeps its height.
    troco.nfiscal = 51234;
    troco.valor = money("-5,00");
    const QStringList t = pos::paymentFormClosingText({troco}, {}, QStringLiteral("5"), QStringLiteral("01 DINHEIRO"));
    EXPECT_EQ(t[8], QStringLiteral("51234    TROCO                -5,00"));
}

TEST_F(PaymentFormClosing, OutputFollowsTheSiblingSetupAndAFailedPortIsReportedThenViewed)
{
    // Runs before the setup file is written, so it covers the case where there is none: the
    // listing goes to the viewer.
    EXPECT_EQ(pos::paymentFormOutput(false).kind, pos::PaymentFormOutput::Kind::Viewer); // no setup.INI
    QDir(dir.path()).mkpath(QStringLiteral("servira"));
    const auto writeSetup = [&](const QString& code) {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("servira/setup.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 15; ++i)
            f.write("x\r\n");
        f.write(code.toLatin1() + "\r\n");
    };
    // Code 1 is the parallel port, and the two serial cases lie two above their port number: 3 is
    // COM1 and 9 is COM7. Code 11 goes to a printer without a port name. Zero and text that isn't
    // a number fall back to the viewer.
    const struct {
        const char* code;
        pos::PaymentFormOutput::Kind kind;
        const char* port;
    } cases[] = {
        {"3", pos::PaymentFormOutput::Kind::Port, "COM1"},
        {"9", pos::PaymentFormOutput::Kind::Port, "COM7"},
        {"1", pos::PaymentFormOutput::Kind::Port, "LPT1"},
        {"11", pos::PaymentFormOutput::Kind::Printer, ""},
        {"0", pos::PaymentFormOutput::Kind::Viewer, ""},
        {"abc", pos::PaymentFormOutput::Kind::Viewer, ""},
    };
    for (const auto& c : cases) {
        writeSetup(QString::fromLatin1(c.code));
        const pos::PaymentFormOutput out = pos::paymentFormOutput(false);
        EXPECT_EQ(out.kind, c.kind) << c.code;
        EXPECT_EQ(out.port, QString::fromLatin1(c.port)) << c.code;
        // Asking for the viewer overrides whatever the setup says.
        EXPECT_EQ(pos::paymentFormOutput(true).kind, pos::PaymentFormOutput::Kind::Viewer) << c.code;
    }

    // A port written as a file takes the listing in Windows-1252 with CR LF.
    const QString device = dir.file(QStringLiteral("porta.txt"));
    // Creates the empty file in advance, so that it is there to be opened like a device.
    QFile(device).open(QIODevice::WriteOnly);
    EXPECT_TRUE(pos::sendPaymentFormClosing({QStringLiteral("CAFÉ"), QStringLiteral("B")},
                                            {pos::PaymentFormOutput::Kind::Port, device, 7}, nullptr));
    QFile written(device);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // In Windows-1252 the letter É is the single byte C9, where UTF-8 would take two. The last
    // line gets its line end too.
    EXPECT_EQ(written.readAll(), QByteArray("CAF\xC9\r\nB\r\n"));

    // A port that cannot be opened is said, and the listing stays in the viewer.
    watcher.clear();
    QStringList viewed;
    // Takes the text out of the viewer before closing it. The folder "nao" doesn't exist, so the
    // port can't be opened: the call returns false, an error is shown, and the listing still
    // reaches the user.
    watcher.handle(QStringLiteral("FormVisao"), [&](QWidget* w) {
        viewed = w->findChild<QPlainTextEdit*>()->toPlainText().split(u'\n');
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_FALSE(pos::sendPaymentFormClosing({QStringLiteral("LINHA")},
                                             {pos::PaymentFormOutput::Kind::Port, dir.file(QStringLiteral("nao/existe")), 7},
                                             nullptr));
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Erro na impressão: "))) << watcher.messages().join(u'#').toStdString();
    EXPECT_EQ(viewed, QStringList{QStringLiteral("LINHA")});
}

TEST_F(PaymentFormClosing, RegisteredOpenersAndABadRegisterNumber)
{
    // Emptied first, so that the names found afterwards must come from the registration call.
    windowregistry::clear();
    registerListingWindows();
    for (const char* name : {"TFormListSang", "TFormListAber", "TFormVenDia", "TFormFecMes"})
        EXPECT_TRUE(windowregistry::has(QString::fromLatin1(name))) << name;

    TFormFecDiaPag form(main, local, session);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Fechamento por tipo de Pagamento"));
    auto* forma = child<QComboBox>(form, "ComboForma");
    // DINHEIRO from the new database and the CARTAO added by the fixture.
    EXPECT_EQ(forma->count(), 2);
    EXPECT_EQ(forma->currentText(), QStringLiteral("01 DINHEIRO"));
    EXPECT_TRUE(child<QCheckBox>(form, "CheckVisualizar")->isChecked());
    // A number followed by a letter must be refused as a whole, not read as 5. The printing is
    // called directly, and its false result together with a single message shows that it stopped
    // there.
    child<QLineEdit>(form, "EditCaixa")->setText(QStringLiteral("5x"));
    watcher.clear();
    EXPECT_FALSE(form.imprimir());
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Informe um número de caixa válido.")));
}

// Goes through the register picker by keyboard: Enter must pass it by, F2 and its button must open
// it, a cancelled one must change nothing, and a chosen row must replace the number.
TEST_F(PaymentFormClosing, TheRegisterPickerOpensOnF2OrItsButtonAndACancelledOneKeepsTheNumber)
{
    TFormFecDiaPag form(main, local, session);
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    // Keyboard focus exists just in an active window, so the key and focus checks below mean
    // nothing until this holds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* caixa = child<QLineEdit>(form, "EditCaixa");
    auto* pick = child<QToolButton>(form, "BtVerCaixa");
    // Tells the handler below whether to cancel the picker or to take its first row. It is read
    // each time a picker opens, so changing it later in the test is enough; the handler needn't be
    // set again.
    bool choose = false;
    int pickers = 0;
    watcher.handle(QStringLiteral("FormVerCaixa"), [&](QWidget* w) {
        ++pickers;
        if (!choose) {
            static_cast<QDialog*>(w)->reject();
            return;
        }
        auto* grid = w->findChild<QTableView*>(QStringLiteral("GridCaixas"));
        grid->setFocus();
        // Selects the first row and confirms with Enter, as a user would. The chosen register is
        // expected to be 5, the one this fixture opened.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Return);
    });

    // Enter in the number moves on past the button, into no picker.
    caixa->setFocus();
    caixa->setText(QStringLiteral("7"));
    QTest::keyClick(caixa, Qt::Key_Return);
    EXPECT_EQ(pickers, 0);
    EXPECT_EQ(focusedWidget(), child<QComboBox>(form, "ComboForma"));

    // F2 in the number, then Space on the button: cancelled, the number stays, selected.
    const std::function<void()> ways[] = {
        [&] {
            caixa->setFocus();
            QTest::keyClick(caixa, Qt::Key_F2);
        },
        [&] {
            pick->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pick, Qt::Key_Space);
        },
    };
    for (const auto& way : ways) {
        way();
        EXPECT_EQ(caixa->text(), QStringLiteral("7"));
        // Asks the form and not the application, since the form remembers its focus widget even
        // while it isn't the active window, which may be so just after the picker closes.
        EXPECT_EQ(form.focusWidget(), caixa);
        // The number is left selected, so typing replaces it at once.
        EXPECT_EQ(caixa->selectedText(), QStringLiteral("7"));
        // Makes the form active again before the next way sends its key, as the closed picker may
        // have left it inactive.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // One picker for each way. The count was 0 after Enter, so no extra one opened in between.
    EXPECT_EQ(pickers, 2);

    // A register chosen replaces it.
    choose = true;
    QTest::keyClick(caixa, Qt::Key_F2);
    EXPECT_EQ(pickers, 3);
    EXPECT_EQ(caixa->text(), QStringLiteral("5"));
    form.reject();
}

} // namespace

namespace {

// Enter goes from field to field, as Tab does: the start date, the end date,
// then the button; never from piece to piece of one date.
TEST_F(TakingsListing, EnterGoesFromEachDateToTheNextField)
{
    TFormFecMes form(context);
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* from = child<QDateEdit>(form, "DataInicial");
    auto* to = child<QDateEdit>(form, "DataFinal");
    // The form opens with the focus on the start date, from where the loop takes over.
    ASSERT_EQ(focusedWidget(), from);
    // The order of the rows matters: each one starts in the field where Enter left the one before.
    // The eight digits are typed without separators, so day, month and year must fill up one after
    // another, and "01032026" gives 1 March 2026.
    const struct {
        QDateEdit* field;
        const char* typed;
        QDate date;
        const char* next;
    } road[] = {{from, "01032026", QDate(2026, 3, 1), "DataFinal"}, {to, "10032026", QDate(2026, 3, 10), "BtVisualizar"}};
    for (const auto& r : road) {
        SCOPED_TRACE(r.next);
        ASSERT_EQ(focusedWidget(), r.field);
        QTest::keyClicks(r.field, QString::fromLatin1(r.typed));
        // A single Enter has to leave the date completely. If it stepped from day to month inside
        // the field, the name check below would fail.
        QTest::keyClick(r.field, Qt::Key_Return);
        EXPECT_EQ(r.field->date(), r.date);
        // Ends the test if nothing has the focus, because the next line reads the name of the
        // focused widget.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(focusedWidget()->objectName(), QString::fromLatin1(r.next));
    }
}

} // namespace
