#include "finance/Payables.h"
#include "finance/UnitBusDupX.h"
#include "finance/UnitCadDupX.h"
#include "finance/UnitLocObsPag.h"

#include "kit/FieldRules.h"
#include "store/Passwords.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/Rows.h"
#include "support/Seeds.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace testing_support;

namespace {

using Mode = TFormCadDupX::Mode;
const QString kT1 = QStringLiteral("7|ACME PAPEIS|50.0000|CAFE D'OURO 3 FARDOS|ITAU|3|-");

// Supplier 7; an open title T-1 (50,00, issued 01/12/2026) and a title T-2
// settled on 05/12/2026, each with its ledger; a master MASTER and an
// operator without the payables bit signed in.
class CadDupX : public StoreTest {
protected:
    CadDupX()
    {
        seedSupplier(main, {.id = 7, .code = 7, .name = QStringLiteral("ACME PAPEIS")});
        main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) VALUES (90, 'CHEFE', :H, "
                                    "'S', 0)"),
                     {{QStringLiteral("H"), passwords::hash(QStringLiteral("1234"))}});
        session.user = QStringLiteral("CAIXA");
        session.master = QStringLiteral("N");
        session.permissions = 0;
        watcher.setAnswer(QStringLiteral("SIM"));
        seedTitles();
    }

    void seedTitles()
    {
        main.execute(QStringLiteral("DELETE FROM PAGARQ"));
        main.execute(QStringLiteral("DELETE FROM PAGFIC"));
        payables::Columns c;
        c.codigo = 7;
        c.nome = QStringLiteral("ACME PAPEIS");
        c.emissao = QDate(2026, 12, 1);
        c.vencimento = QDate(2027, 1, 1);
        c.valor = money("50,00");
        payables::createTitle(main, QStringLiteral("T-1"), c);
        c.emissao = QDate(2026, 12, 2);
        c.valor = money("12,5");
        std::int64_t id = 0;
        payables::createTitle(main, QStringLiteral("T-2"), c, &id);
        payables::settleTitle(main, id, {}, QDate(2026, 12, 5));
    }

    // The master confirms with name and password.
    void masterConfirms()
    {
        watcher.handle(QStringLiteral("FormAcessos"), [](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("EditNome")), QStringLiteral("CHEFE"));
            auto* password = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
            QTest::keyClicks(password, QStringLiteral("1234"));
            QTest::keyClick(password, Qt::Key_Return);
        });
    }
    // The title search lists every title and the first (by issue date, T-1) is taken with Enter.
    void searchPicksFirst()
    {
        watcher.handle(QStringLiteral("FormBusDupX"), [](QWidget* w) {
            w->findChild<QRadioButton*>(QStringLiteral("RadioGroup2_2"))->setChecked(true);
            w->findChild<QPushButton*>(QStringLiteral("BtnFiltrar"))->click();
            QTest::keyClick(w->findChild<QTableView*>(QStringLiteral("DBGrid1")), Qt::Key_Return);
        });
    }

    std::unique_ptr<TFormCadDupX> open()
    {
        auto form = std::make_unique<TFormCadDupX>(context);
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    static QLineEdit* field(TFormCadDupX& f, const char* name) { return child<QLineEdit>(f, name); }
    void retype(TFormCadDupX& f, const char* name, const QString& text)
    {
        QLineEdit* e = field(f, name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        typeText(e, text);
    }
    void key(TFormCadDupX& f, Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, k);
        QTest::qWait(20);
        EXPECT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeModalWidget() == &f; }, 5000));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    void press(TFormCadDupX& f, const char* button)
    {
        child<QPushButton>(f, button)->click();
        EXPECT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeModalWidget() == &f; }, 5000));
    }
    // Typing the number and Enter: the look-up.
    void lookUp(TFormCadDupX& f, const QString& number)
    {
        retype(f, "Edit1", number);
        key(f, Qt::Key_Return);
    }

    QString stored()
    {
        return rowsOf(main, QStringLiteral("SELECT DUPLICATA, BAIXA, VALOR FROM PAGARQ ORDER BY DUPLICATA")).join(u' ') +
               QStringLiteral(" / ") +
               rowsOf(main, QStringLiteral("SELECT DUPLICATA, DC, DATA FROM PAGFIC ORDER BY DUPLICATA, DC")).join(u' ');
    }
    bool shown(const QString& text) const
    {
        for (const QString& m : watcher.messages())
            if (m.contains(text))
                return true;
        return false;
    }
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    // T-1 with an observation, a bank and a type, as an invoice's title edited later holds them.
    void describeT1()
    {
        main.execute(QStringLiteral("UPDATE PAGARQ SET OBS = :O, BANCO = 'ITAU', TIPO = 3 WHERE DUPLICATA = 'T-1'"),
                     {{QStringLiteral("O"), QStringLiteral("CAFE D'OURO 3 FARDOS")}});
    }
    // The title's columns as rowsOf shows them.
    QString columns(const QString& number)
    {
        QStringList out;
        main.forEach(QStringLiteral("SELECT CODIGO, NOME, VALOR, OBS, BANCO, TIPO, BAIXA FROM PAGARQ WHERE DUPLICATA = :D"),
                     {{QStringLiteral("D"), number}}, [&](const fb::Row& r) {
                         QStringList cells;
                         for (int i = 0; i < r.size(); ++i)
                             cells << (r.at(i).isNull() ? QStringLiteral("-") : r.at(i).toString());
                         out << cells.join(u'|');
                     });
        return out.join(u' ');
    }
    void shiftTab(TFormCadDupX& f)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::qWait(20);
    }
    // Questions are answered by Enter, as the clerk who only reads them would: their default.
    void questionsTakeEnter()
    {
        watcher.handleOthers([](QWidget* w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return); });
    }
};

const QString kStart = QStringLiteral("T-1|-|50.0000 T-2|2026-12-05|12.5000 / T-1|D|2026-12-01 T-2|C|2026-12-05 "
                                      "T-2|D|2026-12-02");

// Each mode (a stored title browsed, a new title typed, a settlement under
// way) met by each action: what is stored after it, the message shown, and
// the mode the window is left in.
TEST_F(CadDupX, EachActionInEachModeWritesOnlyWhatItShould)
{
    masterConfirms();
    searchPicksFirst();
    const std::map<Mode, std::function<void(TFormCadDupX&)>> reach = {
        {Mode::Browse, [this](TFormCadDupX& f) { lookUp(f, QStringLiteral("T-2")); }},
        {Mode::NewTitle,
         [this](TFormCadDupX& f) {
             lookUp(f, QStringLiteral("N-1"));
             retype(f, "Edit2", QStringLiteral("7"));
             key(f, Qt::Key_Return);
             retype(f, "MaskEdit1", QStringLiteral("03/12/2026"));
             retype(f, "Edit4", QStringLiteral("20,00"));
         }},
        {Mode::Settling,
         [this](TFormCadDupX& f) {
             lookUp(f, QStringLiteral("T-1"));
             key(f, Qt::Key_F6);
             retype(f, "MaskEdit3", QStringLiteral("08/01/2027"));
         }},
    };
    const std::map<QString, std::function<void(TFormCadDupX&)>> act = {
        {QStringLiteral("CONFIRMAR"), [this](TFormCadDupX& f) { key(f, Qt::Key_F7); }},
        {QStringLiteral("BAIXAR"), [this](TFormCadDupX& f) { key(f, Qt::Key_F6); }},
        {QStringLiteral("Limpar Baixa"), [this](TFormCadDupX& f) { press(f, "BitBtn4"); }},
        {QStringLiteral("EXCLUIR"), [this](TFormCadDupX& f) { press(f, "BitBtn5"); }},
        {QStringLiteral("F9"), [this](TFormCadDupX& f) { key(f, Qt::Key_F9); }},
        // A number typed over the one shown, and a function key at once.
        {QStringLiteral("typed T-1, F6"),
         [this](TFormCadDupX& f) {
             retype(f, "Edit1", QStringLiteral("T-1"));
             key(f, Qt::Key_F6);
         }},
        {QStringLiteral("typed T-2, F7"),
         [this](TFormCadDupX& f) {
             retype(f, "Edit1", QStringLiteral("T-2"));
             key(f, Qt::Key_F7);
         }},
    };
    const QString noT1 = QStringLiteral("T-2|2026-12-05|12.5000 / T-2|C|2026-12-05 T-2|D|2026-12-02");
    const struct {
        Mode mode;
        const char* action;
        QString stored;
        const char* message; // a part of it; empty: none
        Mode after;
    } cases[] = {
        {Mode::Browse, "CONFIRMAR", kStart, "", Mode::Browse},
        {Mode::Browse, "BAIXAR", kStart, "Titulo ja Baixado", Mode::Browse},
        {Mode::Browse, "Limpar Baixa",
         QStringLiteral("T-1|-|50.0000 T-2|-|12.5000 / T-1|D|2026-12-01 T-2|C|2026-12-05 T-2|D|2026-12-02"), "",
         Mode::Browse},
        {Mode::Browse, "EXCLUIR", QStringLiteral("T-1|-|50.0000 / T-1|D|2026-12-01"), "", Mode::Browse},
        {Mode::Browse, "F9", kStart, "", Mode::Browse},
        {Mode::Browse, "typed T-1, F6", kStart, "", Mode::Settling},
        {Mode::NewTitle, "CONFIRMAR",
         QStringLiteral("N-1|-|20.0000 T-1|-|50.0000 T-2|2026-12-05|12.5000 / N-1|D|2026-12-03 T-1|D|2026-12-01 "
                        "T-2|C|2026-12-05 T-2|D|2026-12-02"),
         "", Mode::Browse},
        {Mode::NewTitle, "BAIXAR", kStart, "Confirme o novo título", Mode::NewTitle},
        {Mode::NewTitle, "Limpar Baixa", kStart, "", Mode::NewTitle},
        {Mode::NewTitle, "EXCLUIR", kStart, "", Mode::NewTitle},
        {Mode::NewTitle, "F9", kStart, "", Mode::Browse},
        {Mode::NewTitle, "typed T-2, F7", kStart, "Já existe um título", Mode::NewTitle},
        {Mode::Settling, "CONFIRMAR",
         QStringLiteral("T-1|2027-01-08|50.0000 T-2|2026-12-05|12.5000 / T-1|C|2027-01-08 T-1|D|2026-12-01 "
                        "T-2|C|2026-12-05 T-2|D|2026-12-02"),
         "", Mode::Browse},
        {Mode::Settling, "BAIXAR", kStart, "", Mode::Settling},
        {Mode::Settling, "Limpar Baixa", kStart, "", Mode::Browse},
        {Mode::Settling, "EXCLUIR", noT1, "", Mode::Browse},
        {Mode::Settling, "F9", kStart, "", Mode::Browse},
        {Mode::Settling, "typed T-2, F7", kStart, "", Mode::Browse},
    };
    const char* modeNames[] = {"browse", "new title", "settlement"};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 × %2").arg(QLatin1String(modeNames[int(c.mode)]), QLatin1String(c.action))
                         .toStdString());
        seedTitles();
        watcher.clear();
        auto form = open();
        reach.at(c.mode)(*form);
        ASSERT_EQ(form->mode(), c.mode);
        act.at(QString::fromLatin1(c.action))(*form);
        EXPECT_EQ(stored(), c.stored);
        if (*c.message) {
            EXPECT_TRUE(shown(QString::fromUtf8(c.message))) << watcher.messages().join(u'|').toStdString();
        }
        EXPECT_EQ(form->mode(), c.after);
        form->hide();
    }
}

// F9 while a new title is typed shows the chosen title and ends the entry:
// CONFIRMAR then leaves one title of that number, and no new one.
TEST_F(CadDupX, TheTitleSearchDuringANewTitleEndsItSoConfirmInsertsNothing)
{
    searchPicksFirst();
    auto form = open();
    lookUp(*form, QStringLiteral("N-9"));
    ASSERT_EQ(form->mode(), Mode::NewTitle);
    key(*form, Qt::Key_F9);
    EXPECT_EQ(field(*form, "Edit1")->text(), QStringLiteral("T-1"));
    key(*form, Qt::Key_F7);
    EXPECT_EQ(stored(), kStart);
}

// The look-up shows amounts with two decimals; a value that does not read is
// refused naming its field, and nothing is written.
TEST_F(CadDupX, AmountsShowTwoDecimalsAndOneThatDoesNotReadIsRefused)
{
    auto form = open();
    lookUp(*form, QStringLiteral("T-2"));
    EXPECT_EQ(field(*form, "Edit4")->text(), QStringLiteral("12,50"));
    EXPECT_EQ(field(*form, "MaskEdit3")->text(), QStringLiteral("05/12/26"));
    EXPECT_TRUE(field(*form, "MaskEdit3")->isReadOnly());
    retype(*form, "Edit4", QStringLiteral("12,5x"));
    key(*form, Qt::Key_F7);
    EXPECT_TRUE(shown(QStringLiteral("O valor de Valor não é um número válido."))) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(stored(), kStart);

    // The keys stay as typed; a point groups thousands before a comma and is the decimal point alone.
    retype(*form, "Edit4", QStringLiteral("1.234,56"));
    EXPECT_EQ(field(*form, "Edit4")->text(), QStringLiteral("1.234,56"));
    key(*form, Qt::Key_F7);
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT VALOR FROM PAGARQ WHERE DUPLICATA = 'T-2'")),
              QStringList({QStringLiteral("1234.5600")}));
}

// Nothing typed is cut: a number, a name, an observation or a bank one
// character longer than its column stays as typed and is refused naming the
// field, and nothing is stored; the search texts are refused the same way.
TEST_F(CadDupX, TextOneCharacterTooLongIsKeptAndRefusedNamingTheField)
{
    auto form = open();
    const QString number16 = QStringLiteral("ABCDEFGHIJKLMNOP");
    retype(*form, "Edit1", number16);
    EXPECT_EQ(field(*form, "Edit1")->text(), number16);
    key(*form, Qt::Key_Return);
    EXPECT_TRUE(shown(QStringLiteral("O campo Duplicata aceita no máximo 15 caracteres.")))
        << watcher.messages().join(u'|').toStdString();
    EXPECT_FALSE(shown(QStringLiteral("Cadastra?"))) << "an impossible number is not offered as a new title";

    const struct {
        const char* field;
        QString typed;
        const char* refusal;
    } cases[] = {
        {"Edit3", QString(31, u'N'), "O campo Fornecedor aceita no máximo 30 caracteres."},
        {"Edit6", QString(41, u'O'), "O campo Observações aceita no máximo 40 caracteres."},
        {"Edit8", QString(11, u'B'), "O campo Banco aceita no máximo 10 caracteres."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        watcher.clear();
        lookUp(*form, QStringLiteral("T-1"));
        const QString before = field(*form, c.field)->text();
        retype(*form, c.field, c.typed);
        EXPECT_EQ(field(*form, c.field)->text(), c.typed);
        key(*form, Qt::Key_F7);
        EXPECT_TRUE(shown(QString::fromUtf8(c.refusal))) << watcher.messages().join(u'|').toStdString();
        EXPECT_EQ(stored(), kStart);
        retype(*form, c.field, before);
    }

    watcher.clear();
    TFormBusDupX search(context);
    search.show();
    child<QLineEdit>(search, "Edit1")->setText(QString(31, u'L'));
    search.Filtrar();
    EXPECT_EQ(search.rowCount(), 0);
    EXPECT_TRUE(shown(QStringLiteral("O campo Localizar aceita no máximo 30 caracteres.")))
        << watcher.messages().join(u'|').toStdString();
    TFormLocObsPag byObs(context);
    byObs.show();
    child<QLineEdit>(byObs, "Edit1")->setText(QString(41, u'X'));
    byObs.Filtrar();
    EXPECT_TRUE(shown(QStringLiteral("O campo Campo de localização aceita no máximo 40 caracteres.")))
        << watcher.messages().join(u'|').toStdString();
}

// EXCLUIR needs a master's confirmation, which counts for that deletion
// only: the signed-in operator's own mask is in force afterwards.
TEST_F(CadDupX, ADeletionConfirmedByAMasterLeavesTheOperatorsOwnRights)
{
    masterConfirms();
    auto form = open();
    lookUp(*form, QStringLiteral("T-1"));
    press(*form, "BitBtn5");
    EXPECT_TRUE(shown(QStringLiteral("Deseja Excluir Este Titulo ?")));
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT DUPLICATA FROM PAGARQ")), QStringList({QStringLiteral("T-2")}));
    EXPECT_FALSE(context.session.may(32));
    EXPECT_EQ(context.session.user, QStringLiteral("CAIXA"));

    // Without a master's confirmation nothing goes.
    watcher.handle(QStringLiteral("FormAcessos"), [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    watcher.clear();
    lookUp(*form, QStringLiteral("T-2"));
    press(*form, "BitBtn5");
    EXPECT_TRUE(shown(QStringLiteral("Usuario não autorizado")));
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT DUPLICATA FROM PAGARQ")), QStringList({QStringLiteral("T-2")}));
}

// The title search refuses a supplier code that is not a number, with the
// message of the window, and lists nothing; a code lists that supplier's
// titles by issue date and hands back the one on the current row.
TEST_F(CadDupX, TheTitleSearchTakesOnlyANumberAsSupplierCode)
{
    TFormBusDupX search(context);
    search.show();
    child<QRadioButton>(search, "RadioGroup1_1")->setChecked(true);
    child<QRadioButton>(search, "RadioGroup2_2")->setChecked(true);
    const struct {
        const char* typed;
        int rows;
        const char* picked;
        bool refused;
    } cases[] = {{"7A", 0, "", true}, {"", 0, "", true}, {"7", 2, "T-1", false}, {"8", 0, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        watcher.clear();
        auto* text = child<QLineEdit>(search, "Edit1");
        text->setText(QString::fromLatin1(c.typed));
        search.Filtrar();
        EXPECT_EQ(search.rowCount(), c.rows);
        EXPECT_EQ(search.picked().value_or(QString()), QString::fromLatin1(c.picked));
        EXPECT_EQ(shown(QStringLiteral("|     Informar um dado valido...      |")), c.refused)
            << watcher.messages().join(u'|').toStdString();
    }
}

// The observation search lists the titles whose observation holds the text,
// a quote in it included; an empty text, every title given an observation.
TEST_F(CadDupX, TheObservationSearchFindsATextWithAQuote)
{
    main.execute(QStringLiteral("UPDATE PAGARQ SET OBS = 'D''AVILA MATRIZ' WHERE DUPLICATA = 'T-2'"));
    TFormLocObsPag form(context);
    form.show();
    for (const auto& [typed, rows] : {std::pair{"D'AVILA", 1}, std::pair{"MATRIZ'", 0}, std::pair{"", 1}}) {
        SCOPED_TRACE(typed);
        child<QLineEdit>(form, "Edit1")->setText(QString::fromLatin1(typed));
        form.Filtrar();
        EXPECT_EQ(form.rowCount(), rows);
    }
    EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
}

// Going back to the number and leaving it unchanged reads nothing again and
// empties nothing: the save that follows, plain or a settlement, writes the
// title as it is, its observation included.
TEST_F(CadDupX, BackToTheNumberAndConfirmedUnchangedTheTitleKeepsEveryColumn)
{
    describeT1();
    const struct {
        const char* road;
        bool settle;
        QString stored;
    } cases[] = {
        {"Shift+Tab twice to Duplicata, Enter, F7", false, kT1},
        {"Shift+Tab twice to Duplicata, F6, a date, F7", true,
         QStringLiteral("7|ACME PAPEIS|50.0000|CAFE D'OURO 3 FARDOS|ITAU|3|2027-01-08")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        seedTitles();
        describeT1();
        watcher.clear();
        auto form = open();
        lookUp(*form, QStringLiteral("T-1"));
        ASSERT_EQ(focusedWidget()->objectName(), QStringLiteral("Edit2"));
        shiftTab(*form);
        shiftTab(*form);
        ASSERT_EQ(focusedWidget()->objectName(), QStringLiteral("Edit1"));
        EXPECT_EQ(field(*form, "Edit6")->text(), QStringLiteral("CAFE D'OURO 3 FARDOS"));
        if (c.settle) {
            key(*form, Qt::Key_F6);
            retype(*form, "MaskEdit3", QStringLiteral("08/01/2027"));
        } else {
            key(*form, Qt::Key_Return);
        }
        key(*form, Qt::Key_F7);
        EXPECT_EQ(columns(QStringLiteral("T-1")), c.stored) << seen();
        form->hide();
    }
}

// The title on screen is a value the window edits: what each road of keys
// leaves stored, on screen and in the value.
TEST_F(CadDupX, TheTitleOnScreenIsAValueTheWindowEdits)
{
    const struct {
        const char* what;
        std::function<void(TFormCadDupX&)> keys;
        QString t1;          // T-1 as stored afterwards
        const char* message; // a part of it; empty: none
        std::function<void(TFormCadDupX&)> check;
    } cases[] = {
        {"a refused field keeps its text and blocks the save",
         [this](TFormCadDupX& f) {
             lookUp(f, QStringLiteral("T-1"));
             retype(f, "Edit4", QStringLiteral("12,5X"));
             key(f, Qt::Key_Tab);
             key(f, Qt::Key_F7);
         },
         kT1, "O valor de Valor não é um número válido.",
         [this](TFormCadDupX& f) {
             EXPECT_EQ(field(f, "Edit4")->text(), QStringLiteral("12,5X"));
             EXPECT_EQ(f.edited().valor, money("50"));
             EXPECT_EQ(watcher.messages().filter(QStringLiteral("O valor de Valor não é um número válido.")).size(), 2)
                 << "told on leaving, and again by the save it stopped: " << seen();
         }},
        {"Enter from the last field saves",
         [this](TFormCadDupX& f) {
             lookUp(f, QStringLiteral("T-1"));
             retype(f, "Edit6", QStringLiteral("PAGO NO BANCO"));
             key(f, Qt::Key_Return);
         },
         QStringLiteral("7|ACME PAPEIS|50.0000|PAGO NO BANCO|ITAU|3|-"), "",
         [this](TFormCadDupX& f) {
             EXPECT_EQ(field(f, "Edit1")->text(), QString());
             EXPECT_EQ(focusedWidget()->objectName(), QStringLiteral("Edit1"));
         }},
        {"a look-up replaces the whole title",
         [this](TFormCadDupX& f) {
             lookUp(f, QStringLiteral("T-1"));
             lookUp(f, QStringLiteral("N-5")); // "Cadastra?" answered yes
         },
         kT1, "Duplicata nao Localizada, Cadastra?",
         [this](TFormCadDupX& f) {
             payables::Title fresh;
             fresh.duplicata = QStringLiteral("N-5");
             EXPECT_EQ(f.edited(), fresh);
             for (const char* name : {"Edit2", "Edit3", "Edit4", "Edit6", "Edit7", "Edit8", "MaskEdit1"})
                 EXPECT_EQ(fieldrules::dateText(field(f, name)), QString()) << name;
             retype(f, "Edit2", QStringLiteral("7"));
             key(f, Qt::Key_F7);
             EXPECT_EQ(columns(QStringLiteral("N-5")), QStringLiteral("7|ACME PAPEIS|-|||-|-"));
         }},
        {"moving the focus never changes the title",
         [this](TFormCadDupX& f) {
             lookUp(f, QStringLiteral("T-1"));
             for (int i = 0; i < 40; ++i)
                 key(f, Qt::Key_Tab);
         },
         kT1, "",
         [this](TFormCadDupX& f) {
             EXPECT_EQ(f.edited(), payables::titleByNumber(main, QStringLiteral("T-1")));
             EXPECT_EQ(f.mode(), Mode::Browse);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seedTitles();
        describeT1();
        watcher.clear();
        auto form = open();
        c.keys(*form);
        EXPECT_EQ(columns(QStringLiteral("T-1")), c.t1);
        if (*c.message) {
            EXPECT_TRUE(shown(QString::fromUtf8(c.message))) << seen();
        } else {
            EXPECT_TRUE(watcher.messages().isEmpty()) << seen();
        }
        c.check(*form);
        form->hide();
    }
}

// A new title typed asks before it is closed, the question opening on NÃO;
// one where nothing was typed yet closes at once.
TEST_F(CadDupX, ANewTitleWithChangesAsksBeforeItIsDropped)
{
    auto form = open();
    lookUp(*form, QStringLiteral("N-1"));
    ASSERT_EQ(form->mode(), Mode::NewTitle);
    questionsTakeEnter();
    watcher.clear();
    retype(*form, "Edit4", QStringLiteral("20,00"));
    QTest::keyClick(focusedWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.windowsSeen() == 1; }, 5000));
    QTest::qWait(50);
    EXPECT_TRUE(form->isVisible()) << "Enter on the question keeps the title: " << seen();
    EXPECT_EQ(field(*form, "Edit4")->text(), QStringLiteral("20,00"));

    form->hide();
    form = open();
    watcher.setAnswer(QStringLiteral("SIM"));
    watcher.handleOthers({});
    lookUp(*form, QStringLiteral("N-1"));
    watcher.clear();
    QTest::keyClick(focusedWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
    EXPECT_EQ(watcher.windowsSeen(), 0) << seen();
    EXPECT_EQ(stored(), kStart);
}

// A number refused for a new title (another title has it) is typed again:
// an existing one is looked up and shown, a free one becomes the new title's.
TEST_F(CadDupX, AfterARefusedNumberTheNextNumberTypedIsLookedUp)
{
    const struct {
        const char* next;
        Mode mode;
        const char* supplier; // what Edit2 shows then
        QString stored;       // after F7
    } cases[] = {
        {"T-1", Mode::Browse, "7", kStart},
        {"N-7", Mode::NewTitle, "7",
         QStringLiteral("N-7|-|20.0000 T-1|-|50.0000 T-2|2026-12-05|12.5000 / N-7|D|2026-12-03 T-1|D|2026-12-01 "
                        "T-2|C|2026-12-05 T-2|D|2026-12-02")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        seedTitles();
        watcher.clear();
        auto form = open();
        lookUp(*form, QStringLiteral("N-1"));
        retype(*form, "Edit2", QStringLiteral("7"));
        key(*form, Qt::Key_Return);
        retype(*form, "MaskEdit1", QStringLiteral("03/12/2026"));
        retype(*form, "Edit4", QStringLiteral("20,00"));
        retype(*form, "Edit1", QStringLiteral("T-2"));
        key(*form, Qt::Key_F7);
        ASSERT_TRUE(shown(QStringLiteral("Já existe um título com esse número"))) << seen();
        ASSERT_EQ(focusedWidget()->objectName(), QStringLiteral("Edit1"));
        lookUp(*form, QString::fromLatin1(c.next));
        EXPECT_EQ(form->mode(), c.mode);
        EXPECT_EQ(field(*form, "Edit1")->text(), QString::fromLatin1(c.next));
        EXPECT_EQ(field(*form, "Edit2")->text(), QString::fromLatin1(c.supplier));
        key(*form, Qt::Key_F7);
        EXPECT_EQ(stored(), c.stored) << seen();
        form->hide();
    }
}

// "Cadastra?" answered NÃO empties the number; the reflex Enters that follow
// stay in it, so none of them reaches VOLTAR and closes the window.
TEST_F(CadDupX, EnterInTheEmptyNumberAfterNoStaysThere)
{
    auto form = open();
    watcher.setAnswer(QStringLiteral("NÃO"));
    lookUp(*form, QStringLiteral("N-9"));
    ASSERT_TRUE(shown(QStringLiteral("Cadastra?"))) << seen();
    EXPECT_EQ(field(*form, "Edit1")->text(), QString());
    for (int i = 0; i < 2; ++i)
        key(*form, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(focusedWidget()->objectName(), QStringLiteral("Edit1"));
    lookUp(*form, QStringLiteral("T-1"));
    EXPECT_EQ(field(*form, "Edit2")->text(), QStringLiteral("7")) << "the next number typed is looked up";
}

// F6 on a new title is refused, and the clerk's next key goes on into the
// field he was typing, not onto CONFIRMAR.
TEST_F(CadDupX, F6OnANewTitleLeavesTheFocusInTheFieldBeingTyped)
{
    auto form = open();
    lookUp(*form, QStringLiteral("N-1"));
    retype(*form, "Edit4", QStringLiteral("20"));
    key(*form, Qt::Key_F6);
    EXPECT_TRUE(shown(QStringLiteral("Confirme o novo título (F7) antes de baixá-lo."))) << seen();
    EXPECT_EQ(focusedWidget()->objectName(), QStringLiteral("Edit4"));
    typeText(focusedWidget(), QStringLiteral(",50"));
    EXPECT_EQ(field(*form, "Edit4")->text(), QStringLiteral("20,50"));
}

// "Limpar Baixa" asks before it reopens a settled title, naming it; Enter
// keeps the settlement, "SIM" reopens it.
TEST_F(CadDupX, ClearingASettlementAsksNamingTheTitle)
{
    auto form = open();
    questionsTakeEnter();
    lookUp(*form, QStringLiteral("T-2"));
    watcher.clear();
    press(*form, "BitBtn4");
    ASSERT_EQ(watcher.windowsSeen(), 1) << seen();
    EXPECT_TRUE(shown(QStringLiteral("Retirar a baixa do título T-2"))) << seen();
    EXPECT_EQ(stored(), kStart);
    EXPECT_EQ(field(*form, "MaskEdit3")->text(), QStringLiteral("05/12/26"));

    watcher.handleOthers({});
    watcher.setAnswer(QStringLiteral("SIM"));
    press(*form, "BitBtn4");
    EXPECT_EQ(columns(QStringLiteral("T-2")), QStringLiteral("7|ACME PAPEIS|12.5000|-|-|-|-"));
    EXPECT_EQ(fieldrules::dateText(field(*form, "MaskEdit3")), QString());
}

// A new title typed down the Enter road, key by key into whatever has the
// focus, as the clerk types it: every field typed is stored.
TEST_F(CadDupX, ANewTitleTypedDownTheEnterRoadIsStoredWhole)
{
    auto form = open();
    const auto typeKeys = [&](const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(focusedWidget(), c.toLatin1());
    };
    typeKeys(QStringLiteral("N-8"));
    key(*form, Qt::Key_Return); // "Cadastra?" answered yes
    typeKeys(QStringLiteral("7"));
    key(*form, Qt::Key_Return);
    key(*form, Qt::Key_Return);
    typeKeys(QStringLiteral("01122026"));
    key(*form, Qt::Key_Return);
    typeKeys(QStringLiteral("10012027"));
    key(*form, Qt::Key_Return);
    typeKeys(QStringLiteral("150,00"));
    key(*form, Qt::Key_Return);
    typeKeys(QStringLiteral("2,50"));
    key(*form, Qt::Key_Return);
    typeKeys(QStringLiteral("ALUGUEL"));
    key(*form, Qt::Key_F7);
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT CODIGO, EMISSAO, VENCIMENTO, VALOR, JUROS, OBS FROM PAGARQ "
                                          "WHERE DUPLICATA = 'N-8'")),
              QStringList{QStringLiteral("7|2026-12-01|2027-01-10|150.0000|2.5000|ALUGUEL")})
        << seen();
}

} // namespace
