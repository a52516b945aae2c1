#include "support/PrintTestSupport.h"

#include "kit/HouseDialog.h"
#include "kit/UnitVisao.h"
#include "kit/uMensagem.h"
#include "platform/text/Cp1252.h"
#include "pos/UnitDesp.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace testing_support;

namespace {

const QDateTime kNow(QDate(2024, 5, 17), QTime(14, 3, 9));

// The till-expense form on copies of a new installation's databases, this
// terminal (3) with register 7 open and two cost centres.
class TillExpenses : public StoreTest {
protected:
    TillExpenses()
    {
        useNoPrintSystem();
        session.company.empresa = QStringLiteral("  MERCADINHO BOA VISTA ");
        session.company.cidade = QStringLiteral(" SÃO JOÃO DEL-REI ");
        session.terminal = 3;
        setOpenRegister(7);
        costCentre(1, QStringLiteral("LIMPEZA   "));
        costCentre(2, QStringLiteral("MANUTENÇÃO"));
        port = dir.file(QStringLiteral("porta-lpt"));
        QFile f(port);
        f.open(QIODevice::WriteOnly);
        captureViewer();
    }

    void setOpenRegister(int number)
    {
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :C"), {{QStringLiteral("C"), number}});
    }
    void costCentre(int code, const QString& name)
    {
        main.execute(QStringLiteral("INSERT INTO CENTROCUSTO (ID, CODIGO, NOME) VALUES (GEN_ID(CENTROCUSTO, 1), :C, :N)"),
                     {{QStringLiteral("C"), code}, {QStringLiteral("N"), name}});
    }
    qint64 expense(int caixa, int terminal, const QString& historico, const char* valor, int ccusto = 1,
                   QDate data = QDate(2024, 5, 16))
    {
        const qint64 id = main.query(QStringLiteral("SELECT GEN_ID(DESPESAS, 1) FROM RDB$DATABASE")).front().at(0).toLongLong();
        main.execute(QStringLiteral("INSERT INTO DESPLOJA (ID, DATA, CAIXA, TERMINAL, HISTORICO, VALOR, CCUSTO) "
                                    "VALUES (:ID, :D, :C, :T, :H, :V, :CC)"),
                     {{QStringLiteral("ID"), qint64(id)},
                      {QStringLiteral("D"), data},
                      {QStringLiteral("C"), caixa},
                      {QStringLiteral("T"), terminal},
                      {QStringLiteral("H"), historico},
                      {QStringLiteral("V"), money(valor)},
                      {QStringLiteral("CC"), ccusto}});
        return id;
    }
    int rowCount()
    {
        return main.query(QStringLiteral("SELECT COUNT(*) FROM DESPLOJA")).front().at(0).toInt();
    }
    std::optional<fb::Row> row(qint64 id)
    {
        return main.queryFirst(QStringLiteral("SELECT * FROM DESPLOJA WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    }
    void cupom(const QMap<int, QString>& lines)
    {
        QByteArray data;
        for (int i = 0; i < cupomini::LineCount; ++i)
            data += encodeCp1252(lines.value(i)) + "\r\n";
        QFile f(QDir(apppaths::settingsFolder()).filePath(QStringLiteral("Cupom.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QByteArray portBytes() const
    {
        QFile f(port);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no port>");
    }

    std::unique_ptr<TFormDesp> create()
    {
        auto form = std::make_unique<TFormDesp>(main, local, session);
        form->setClock([] { return kNow; });
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    QStringList gridRow(TFormDesp& form, int r)
    {
        auto* grid = child<QTableWidget>(form, "GridDespesas");
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QStringLiteral("<none>"));
        return cells;
    }
    void clickRow(TFormDesp& form, int r)
    {
        auto* grid = child<QTableWidget>(form, "GridDespesas");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(r, 2)).center());
    }
    void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, text);
    }
    void click(TFormDesp& form, const char* name) { child<QPushButton>(form, name)->click(); }
    QString lastMessage() const { return watcher.messages().isEmpty() ? QString() : watcher.messages().last(); }

    QString port;
};

TEST_F(TillExpenses, ListsTheOpenRegisterOfThisTerminalNewestFirstWithItsSaleDiscounts)
{
    expense(7, 3, QStringLiteral("GAS"), "45,50", 2);
    expense(7, 1, QStringLiteral("OUTRO TERMINAL"), "1,00");
    expense(6, 3, QStringLiteral("OUTRO CAIXA"), "2,00");
    expense(7, 3, QStringLiteral("Desconto Cupom 0070012"), "1,50", 0);
    expense(7, 3, QStringLiteral("LIMPEZA DA VITRINE  "), "1.234,5");
    const auto form = create();

    EXPECT_EQ(child<QLabel>(*form, "LabelCaixa")->text(), QStringLiteral("7"));
    auto* grid = child<QTableWidget>(*form, "GridDespesas");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(gridRow(*form, 0), (QStringList{"16/05/24", "1", "LIMPEZA DA VITRINE", "1.234,50"}));
    EXPECT_EQ(gridRow(*form, 1), (QStringList{"16/05/24", "0", "Desconto Cupom 0070012", "1,50"}));
    EXPECT_EQ(gridRow(*form, 2), (QStringList{"16/05/24", "2", "GAS", "45,50"}));

    auto* ccusto = child<QComboBox>(*form, "ComboCCusto");
    ASSERT_EQ(ccusto->count(), 2);
    EXPECT_EQ(ccusto->itemText(0), QStringLiteral("001  LIMPEZA"));
    EXPECT_EQ(ccusto->itemText(1), QStringLiteral("002  MANUTENÇÃO"));
    EXPECT_EQ(ccusto->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(*form, "EditValor")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

TEST_F(TillExpenses, WithNoRegisterOpenTheListIsEmptyAndNothingIsRecorded)
{
    expense(0, 3, QStringLiteral("SEM CAIXA"), "3,00");
    setOpenRegister(0);
    const auto form = create();
    EXPECT_EQ(child<QTableWidget>(*form, "GridDespesas")->rowCount(), 0);

    typeText(child<QLineEdit>(*form, "EditHistorico"), QStringLiteral("GAS"));
    retype(child<QLineEdit>(*form, "EditValor"), QStringLiteral("10"));
    click(*form, "BtConfirmar");
    EXPECT_EQ(lastMessage(), QStringLiteral("ATENÇÃO\nO caixa esta fechado. Abra um caixa antes de lancar despesas."));
    EXPECT_EQ(rowCount(), 1);
}

struct AmountCase {
    const char* typed;
    const char* stored;
};
void PrintTo(const AmountCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class TillExpenseAmounts : public TillExpenses, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(TillExpenseAmounts, ANewExpenseIsRecordedOnTheRegisterAndTheFieldsClearedForTheNext)
{
    const qint64 older = expense(7, 3, QStringLiteral("GAS"), "45,50");
    const auto form = create();
    auto* historico = child<QLineEdit>(*form, "EditHistorico");
    typeText(historico, QStringLiteral("conta de luz"));
    EXPECT_EQ(historico->text(), QStringLiteral("CONTA DE LUZ"));
    child<QComboBox>(*form, "ComboCCusto")->setCurrentIndex(1);
    retype(child<QLineEdit>(*form, "EditValor"), QString::fromUtf8(GetParam().typed));
    click(*form, "BtConfirmar");
    EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();

    const fb::Rows rows =
        main.query(QStringLiteral("SELECT ID, DATA, CAIXA, TERMINAL, CCUSTO, HISTORICO, VALOR FROM DESPLOJA WHERE ID <> :ID"),
                   {{QStringLiteral("ID"), older}});
    ASSERT_EQ(rows.size(), 1u);
    const fb::Row& r = rows.front();
    EXPECT_EQ(r[QStringLiteral("DATA")].toDate(), kNow.date());
    EXPECT_EQ(r[QStringLiteral("CAIXA")].toInt(), 7);
    EXPECT_EQ(r[QStringLiteral("TERMINAL")].toInt(), 3);
    EXPECT_EQ(r[QStringLiteral("CCUSTO")].toInt(), 2);
    EXPECT_EQ(r[QStringLiteral("HISTORICO")].toString(), QStringLiteral("CONTA DE LUZ"));
    EXPECT_EQ(r[QStringLiteral("VALOR")].toCurrency(), money(GetParam().stored));

    // The list shows it first and current; the fields wait for the next expense.
    auto* grid = child<QTableWidget>(*form, "GridDespesas");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(gridRow(*form, 0)[2], QStringLiteral("CONTA DE LUZ"));
    EXPECT_EQ(form->editingId(), 0);
    EXPECT_EQ(historico->text(), QString());
    EXPECT_EQ(child<QLineEdit>(*form, "EditValor")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(child<QComboBox>(*form, "ComboCCusto")->currentIndex(), 0);
    EXPECT_EQ(form->focusWidget(), historico);
}

INSTANTIATE_TEST_SUITE_P(Typed, TillExpenseAmounts,
                         ::testing::Values(AmountCase{"12,50", "12,50"}, AmountCase{"12.5", "12,50"},
                                           AmountCase{" 1.234,56 ", "1.234,56"}, AmountCase{"0,01", "0,01"},
                                           AmountCase{"7", "7,00"}));

struct RefusalCase {
    const char* name;
    const char* historico;
    const char* valor;
    bool withCostCentres;
    const char* message;
    const char* focus;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TillExpenseRefusals : public TillExpenses, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TillExpenseRefusals, AreToldWithTheFieldFocusedAndWriteNothing)
{
    const RefusalCase& c = GetParam();
    if (!c.withCostCentres)
        main.execute(QStringLiteral("DELETE FROM CENTROCUSTO"));
    const auto form = create();
    typeText(child<QLineEdit>(*form, "EditHistorico"), QString::fromUtf8(c.historico));
    retype(child<QLineEdit>(*form, "EditValor"), QString::fromUtf8(c.valor));
    click(*form, "BtConfirmar");
    EXPECT_EQ(lastMessage(), QStringLiteral("ATENÇÃO\n") + QString::fromUtf8(c.message));
    EXPECT_EQ(watcher.windowsSeen(), 1);
    EXPECT_EQ(rowCount(), 0);
    ASSERT_NE(form->focusWidget(), nullptr);
    EXPECT_EQ(form->focusWidget()->objectName(), QString::fromLatin1(c.focus));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TillExpenseRefusals,
    ::testing::Values(
        RefusalCase{"EmptyDescription", "   ", "10,00", true, "Informe o historico da despesa.", "EditHistorico"},
        RefusalCase{"NoCostCentre", "GAS", "10,00", false, "Selecione o centro de custo.", "ComboCCusto"},
        RefusalCase{"Zero", "GAS", "0,00", true, "Informe um valor maior que zero.", "EditValor"},
        RefusalCase{"Negative", "GAS", "-5", true, "Informe um valor maior que zero.", "EditValor"},
        RefusalCase{"NotANumber", "GAS", "dez", true,
                    "O campo Valor nao contem um valor valido: \"dez\".\nInforme um valor maior que zero.", "EditValor"},
        RefusalCase{"Empty", "GAS", "", true,
                    "O campo Valor nao contem um valor valido: \"\".\nInforme um valor maior que zero.", "EditValor"},
        RefusalCase{"ThreeDecimals", "GAS", "12,345", true,
                    "O campo Valor nao contem um valor valido: \"12,345\".\nInforme um valor maior que zero.",
                    "EditValor"},
        RefusalCase{"DiscountHistory", "desconto cupom 99", "10,00", true,
                    "O historico \"Desconto Cupom...\" e reservado aos descontos de venda. Informe outro historico.",
                    "EditHistorico"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(TillExpenses, AChangeKeepsTheDateTheExpenseWasRecordedWith)
{
    const qint64 id = expense(7, 3, QStringLiteral("GAS"), "45,50", 1, QDate(2024, 3, 10));
    const auto form = create();
    click(*form, "BtAlterar");
    EXPECT_EQ(form->editingId(), id);
    auto* historico = child<QLineEdit>(*form, "EditHistorico");
    EXPECT_EQ(historico->text(), QStringLiteral("GAS"));
    EXPECT_EQ(child<QLineEdit>(*form, "EditValor")->text(), QStringLiteral("45,50"));
    auto* ccusto = child<QComboBox>(*form, "ComboCCusto");
    EXPECT_EQ(ccusto->currentText(), QStringLiteral("001  LIMPEZA"));

    retype(historico, QStringLiteral("GAS DE COZINHA"));
    ccusto->setCurrentIndex(1);
    retype(child<QLineEdit>(*form, "EditValor"), QStringLiteral("50"));
    click(*form, "BtConfirmar");
    EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();

    EXPECT_EQ(rowCount(), 1);
    const auto r = row(id);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[QStringLiteral("DATA")].toDate(), QDate(2024, 3, 10));
    EXPECT_EQ((*r)[QStringLiteral("HISTORICO")].toString(), QStringLiteral("GAS DE COZINHA"));
    EXPECT_EQ((*r)[QStringLiteral("CCUSTO")].toInt(), 2);
    EXPECT_EQ((*r)[QStringLiteral("VALOR")].toCurrency(), money("50,00"));
    EXPECT_EQ(form->editingId(), 0);
}

// An expense typed or changed and not confirmed is not dropped by Esc or "Retornar" unasked:
// NÃO (the default) keeps the form and the typing, SIM closes writing nothing. Nothing typed,
// or all of it confirmed, closes at once.
TEST_F(TillExpenses, ClosingWithAnExpenseNotConfirmedAsksFirstAndWritesNothing)
{
    const qint64 id = expense(7, 3, QStringLiteral("GAS"), "45,50");
    bool answerYes = false;
    QStringList defaults;
    watcher.handle(QStringLiteral("FormMensagem"), [&](QWidget* w) {
        defaults << (w->focusWidget() ? w->focusWidget()->objectName() : QString());
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, answerYes ? Qt::Key_F3 : Qt::Key_Return);
    });
    enum class Close { Escape, Retornar };
    const struct {
        const char* what;
        bool change;     // the listed expense taken by "Alterar", else a new one
        const char* typed; // into the history; nullptr: nothing typed
        bool confirmed;  // "Confirmar" pressed before closing
        Close by;
    } cases[] = {
        {"nothing typed, Esc", false, nullptr, false, Close::Escape},
        {"a new expense typed, Esc", false, "CAFE", false, Close::Escape},
        {"a change typed, Retornar", true, "GAS DE COZINHA", false, Close::Retornar},
        {"a new expense confirmed, Esc", false, "PAO", true, Close::Escape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto form = create();
        auto* historico = child<QLineEdit>(*form, "EditHistorico");
        if (c.change)
            click(*form, "BtAlterar");
        if (c.typed) {
            retype(historico, QString::fromLatin1(c.typed));
            retype(child<QLineEdit>(*form, "EditValor"), QStringLiteral("3"));
        }
        if (c.confirmed)
            click(*form, "BtConfirmar");
        const int rows = rowCount();
        const QString before = (*row(id))[QStringLiteral("HISTORICO")].toString();
        const auto close = [&] {
            if (c.by == Close::Escape)
                QTest::keyClick(historico, Qt::Key_Escape);
            else
                click(*form, "BtRetornar");
            QTest::qWait(20);
        };
        const bool asks = c.typed && !c.confirmed;

        watcher.clear();
        defaults.clear();
        answerYes = false;
        close();
        if (asks) {
            ASSERT_EQ(watcher.windowsSeen(), 1);
            EXPECT_TRUE(watcher.messages().last().contains(HouseDialog::kDiscardQuestion)) << lastMessage().toStdString();
            EXPECT_EQ(defaults, QStringList{QStringLiteral("secondButton")}) << "NÃO has the focus";
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(historico->text(), QString::fromLatin1(c.typed)) << "what was typed stays";

            answerYes = true;
            close();
            EXPECT_EQ(watcher.windowsSeen(), 2);
        } else {
            EXPECT_EQ(watcher.windowsSeen(), 0) << lastMessage().toStdString();
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(rowCount(), rows) << "closing writes nothing";
        EXPECT_EQ((*row(id))[QStringLiteral("HISTORICO")].toString(), before);
    }
}

TEST_F(TillExpenses, ASaleDiscountIsListedButCannotBeChangedOrDeleted)
{
    const qint64 gas = expense(7, 3, QStringLiteral("GAS"), "45,50");
    const qint64 discount = expense(7, 3, QStringLiteral("Desconto CupomCx:07 Num:0042"), "3,25", 0);
    const auto form = create();
    const QString refusal = QStringLiteral("INFORMAÇÃO\nEste lancamento e um desconto de venda: ele e gravado pelo fechamento da "
                                           "venda e nao pode ser alterado nem excluido aqui.");
    ASSERT_EQ(gridRow(*form, 0)[2], QStringLiteral("Desconto CupomCx:07 Num:0042"));

    clickRow(*form, 0);
    EXPECT_EQ(form->editingId(), 0);
    EXPECT_EQ(child<QLineEdit>(*form, "EditHistorico")->text(), QString());

    for (const char* command : {"BtAlterar", "BtExcluir", "BtImprimir"}) {
        const int seen = watcher.windowsSeen();
        click(*form, command);
        EXPECT_EQ(watcher.windowsSeen(), seen + 1) << command;
        EXPECT_EQ(lastMessage(), refusal) << command;
        EXPECT_EQ(form->editingId(), 0) << command;
    }
    const auto r = row(discount);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[QStringLiteral("HISTORICO")].toString(), QStringLiteral("Desconto CupomCx:07 Num:0042"));
    EXPECT_EQ((*r)[QStringLiteral("VALOR")].toCurrency(), money("3,25"));
    EXPECT_EQ(rowCount(), 2);
    EXPECT_TRUE(viewed.isEmpty());

    // The expense beside it loads as usual.
    clickRow(*form, 1);
    EXPECT_EQ(form->editingId(), gas);
    EXPECT_EQ(child<QLineEdit>(*form, "EditHistorico")->text(), QStringLiteral("GAS"));
}

TEST_F(TillExpenses, ADeletionIsAskedFirstAndRemovesOnlyThatExpense)
{
    const qint64 gas = expense(7, 3, QStringLiteral("GAS"), "45,50");
    const qint64 luz = expense(7, 3, QStringLiteral("LUZ"), "80,00");
    const auto form = create();
    ASSERT_EQ(gridRow(*form, 0)[2], QStringLiteral("LUZ"));

    watcher.setAnswer(QStringLiteral("NÃO"));
    click(*form, "BtExcluir");
    EXPECT_EQ(lastMessage(), QStringLiteral("CONFIRMAÇÃO\nConfirma a exclusao da despesa selecionada?"));
    EXPECT_EQ(rowCount(), 2);

    watcher.setAnswer(QStringLiteral("SIM"));
    click(*form, "BtExcluir");
    EXPECT_FALSE(row(luz));
    EXPECT_TRUE(row(gas));
    auto* grid = child<QTableWidget>(*form, "GridDespesas");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(gridRow(*form, 0)[2], QStringLiteral("GAS"));
}

TEST_F(TillExpenses, AnExpenseRemovedMeanwhileIsNeitherChangedNorDeletedAndTheFailureIsShown)
{
    const qint64 gas = expense(7, 3, QStringLiteral("GAS"), "45,50");
    const auto form = create();
    click(*form, "BtAlterar");
    ASSERT_EQ(form->editingId(), gas);
    // Another terminal's deletion of this register's movement, say.
    main.execute(QStringLiteral("DELETE FROM DESPLOJA"));

    retype(child<QLineEdit>(*form, "EditValor"), QStringLiteral("50"));
    click(*form, "BtConfirmar");
    EXPECT_EQ(lastMessage(),
              QStringLiteral("ATENÇÃO\nNao foi possivel gravar a despesa.\nA despesa nao foi gravada. Tente novamente."));
    EXPECT_EQ(rowCount(), 0);

    watcher.setAnswer(QStringLiteral("SIM"));
    click(*form, "BtExcluir");
    EXPECT_EQ(lastMessage(),
              QStringLiteral("ATENÇÃO\nNao foi possivel excluir a despesa.\nO registro nao foi localizado para exclusao."));
    // The list is read again and shows what is left.
    EXPECT_EQ(child<QTableWidget>(*form, "GridDespesas")->rowCount(), 0);
}

TEST_F(TillExpenses, TheReceiptGoesToThePortWithTheFieldsAsTheyStand)
{
    cupom({{cupomini::PrintMode, QStringLiteral("1")},
           {cupomini::Destination, QStringLiteral("Informa porta")},
           {cupomini::Port, port},
           {cupomini::PaperAdvance, QStringLiteral("7")}});
    expense(7, 3, QStringLiteral("GAS"), "45,50", 1, QDate(2024, 3, 10));
    const auto form = create();
    click(*form, "BtAlterar");
    // Edited but not saved: the receipt shows what is typed.
    retype(child<QLineEdit>(*form, "EditHistorico"), QStringLiteral("GÁS DE COZINHA"));
    retype(child<QLineEdit>(*form, "EditValor"), QStringLiteral("1.299,9"));

    watcher.setAnswer(QStringLiteral("SIM"));
    click(*form, "BtImprimir");
    EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("CONFIRMAÇÃO\nDeseja imprimir o recibo da despesa?")});
    const QByteArray sent = portBytes();
    EXPECT_EQ(sent, GOLDEN("till_expense_receipt_port.bin", sent));
    EXPECT_TRUE(viewed.isEmpty());
    EXPECT_EQ(row(form->editingId()).value()[QStringLiteral("VALOR")].toCurrency(), money("45,50"));
}

TEST_F(TillExpenses, AReceiptThatCannotBePrintedIsExplainedAndShownOnScreen)
{
    cupom({{cupomini::Destination, QStringLiteral("EPSON BALCAO")}, {cupomini::PaperAdvance, QStringLiteral("6")}});
    expense(7, 3, QStringLiteral("GAS"), "45,50");
    const auto form = create();
    watcher.setAnswer(QStringLiteral("SIM"));
    // Nothing loaded: the list's current row is printed.
    click(*form, "BtImprimir");
    ASSERT_EQ(watcher.messages().size(), 3) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(watcher.messages().at(1), QStringLiteral("ATENÇÃO\nNao foi possivel imprimir o recibo.\nImpressora EPSON "
                                                       "BALCAO nao localizada.\nO recibo sera exibido na tela."));
    ASSERT_EQ(viewed.size(), 1);
    const QStringList& doc = viewed.front();
    EXPECT_EQ(doc.first(), QStringLiteral("MERCADINHO BOA VISTA"));
    EXPECT_TRUE(doc.contains(QStringLiteral("VALOR......:        45,50")));
    EXPECT_TRUE(doc.contains(QStringLiteral("DESCRICAO..: GAS")));
    EXPECT_TRUE(doc.contains(QStringLiteral("SÃO JOÃO DEL-REI ,  17/05/24 14:03:09")));
    // Line 15 above five adds its dot after the signature's five.
    EXPECT_EQ(doc.mid(doc.size() - 6), QStringList(6, QStringLiteral(".")));
}

TEST_F(TillExpenses, PrintingWithNothingToPrintOrAnInvalidAmountStopsBeforeTheQuestion)
{
    auto form = create();
    click(*form, "BtImprimir");
    EXPECT_EQ(lastMessage(), QStringLiteral("INFORMAÇÃO\nSelecione uma despesa para imprimir."));

    expense(7, 3, QStringLiteral("GAS"), "45,50");
    form.reset();
    form = create();
    click(*form, "BtAlterar");
    retype(child<QLineEdit>(*form, "EditValor"), QStringLiteral("4a"));
    click(*form, "BtImprimir");
    EXPECT_EQ(lastMessage(), QStringLiteral("ATENÇÃO\nO valor da despesa e invalido."));
    EXPECT_TRUE(viewed.isEmpty());
    EXPECT_EQ(watcher.windowsSeen(), 2);
}

} // namespace
