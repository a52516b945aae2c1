// Opens the point-of-sale windows on a seeded store and saves what each shows,
// so their layout can be looked at for one screen size:
//
//   pos_screens 1366x768 build/screens
//
// The size becomes the screen of Qt's offscreen platform unless
// QT_QPA_PLATFORM is already set (an X server such as Xvfb, for instance).
#include "foundation/ApplicationSetup.h"
#include "kit/HouseColours.h"
#include "kit/UnitVisao.h"
#include "kit/WindowContext.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Embedded.h"
#include "platform/text/SettingsFile.h"
#include "pos/UnitCancel.h"
#include "pos/UnitDesp.h"
#include "pos/UnitFatura.h"
#include "pos/UnitFecMes.h"
#include "pos/UnitFecVenPraz.h"
#include "pos/UnitRECUPOM.h"
#include "pos/UnitVenDia.h"
#include "pos/UnitVendaRapida.h"
#include "store/AppPaths.h"
#include "store/Passwords.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/TestDatabases.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <memory>

using namespace testing_support;

namespace {

// main sets both before the first picture. grab builds each file name from them, so fatura-empty
// at the default size is saved as screens/fatura-empty-1366x768.png, and runs at different sizes
// can share a folder.
QString g_out;
QString g_size;

// Renders the widget itself, not the screen, so windows lying over it do not appear in the
// picture. A failed save is reported on stderr and the run carries on with the next picture.
void grab(QWidget* w, const QString& name)
{
    // Text changes and layouts are partly handled through queued events. Running these and then
    // waiting 50 ms lets them settle, otherwise the picture could show the state before the last
    // step.
    QApplication::processEvents();
    QTest::qWait(50);
    const QString file = QDir(g_out).filePath(name + u'-' + g_size + QStringLiteral(".png"));
    if (!w->grab().save(file))
        std::fprintf(stderr, "could not save %s\n", qPrintable(file));
    else
        std::printf("%s  (%dx%d)\n", qPrintable(file), w->width(), w->height());
}

// A window that never shows is said so; its picture is still taken.
void waitExposed(QWidget* w)
{
    if (!QTest::qWaitForWindowExposed(w))
        std::fprintf(stderr, "%s was not shown\n", w->metaObject()->className());
}

// Being exposed is not enough for the windows driven by focus: a widget's focus counts only in the
// active window, and quickClose sends its key to whichever widget holds it.
void waitActive(QWidget* w)
{
    if (!QTest::qWaitForWindowActive(w))
        std::fprintf(stderr, "%s did not become active\n", w->metaObject()->className());
}

// Hands the field a focus-out event without moving the focus, for fields changed from code.
// sendEvent delivers at once, so the field's own reaction has run by the time this returns, and
// the event can live on the stack.
void leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// The order of the members matters. dir has to exist before the connections copy their databases
// into it, and context is built from the four members above it. Destruction runs backwards, so
// both connections are gone before dir is.
struct Store {
    TempDir dir;
    fb::Connection main{settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb"))))};
    fb::Connection local{settingsFor(copyLocalDatabase(dir.file(QStringLiteral("l.fdb"))))};
    Session session;
    HouseTheme style;
    WindowContext context{main, local, session, style};

    Store()
    {
        // The base folder is set first because the next lines ask for the settings folder, create
        // it and write Cupom.INI there.
        apppaths::setBaseFolder(dir.file(QStringLiteral("loja")));
        QDir().mkpath(apppaths::settingsFolder());
        session.user = QStringLiteral("MARIA");
        session.company.empresa = QStringLiteral("MERCADINHO BOA VISTA");
        // The values carry no keys, so only their position tells them apart; adding or dropping
        // one shifts all that follow.
        writeSettingsFile(apppaths::settingsFolder() + QStringLiteral("/Cupom.INI"),
                          {"N", "N", "J", "V", "N", "20", "S", "N", "1", "Visualizar", "10", "EDIT6", "Nao", "N",
                           "LPT1", "0", "1", "10", "N"});
        // The update below changes rows but cannot create one, so an empty table first gets a row
        // to work on.
        if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
            local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
        // Without a where clause this sets every row. The register number 5 has to agree with the
        // CAIXA value in the CONTDATA, FATURA and DESPLOJA rows seeded below.
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5, NUMEDADOR = 5"));
        local.execute(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, NUMERADOR) VALUES (1, 5, :D, 41)"),
                      {{QStringLiteral("D"), QDate::currentDate()}});
        // The number serves as both ID and CD. creditClose searches a combo box for "04-CARNE", so
        // the number and name of that row must change together with the text there.
        for (const auto& [cd, nome, bx] :
             {std::tuple{3, "CARTAO DE CREDITO", "S"}, std::tuple{4, "CARNE", "N"}, std::tuple{5, "PIX", "S"}})
            main.execute(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (:ID, :CD, :NOME, :BX)"),
                         {{QStringLiteral("ID"), cd},
                          {QStringLiteral("CD"), cd},
                          {QStringLiteral("NOME"), QString::fromLatin1(nome)},
                          {QStringLiteral("BX"), QString::fromLatin1(bx)}});
        // creditClose bills customer 7 and seller 3 under these names, and half of the invoices
        // below carry this customer's name.
        main.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (2, 7, 'JOAQUINA DAS DORES')"));
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 3, 'ANA')"));
        // The supervisor for the access dialogs: billingScreen and quickClose type SUPER and 123,
        // while only the hash of the password is stored here.
        main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) VALUES (9, 'SUPER', :H, 'S', 65535)"),
                     {{QStringLiteral("H"), passwords::hash(QStringLiteral("123"))}});
        // billingScreen types the first two codes short, as 123 and 456, and the third in full.
        // The zero price of the third is what brings up the panel that asks for one.
        product(1, "000123", "ARROZ TIPO 1 PACOTE 5KG MARCA BOA", "25,90");
        product(2, "000456", "FEIJAO CARIOCA 1KG", "8,49");
        product(3, "000789", "PRODUTO SEM PRECO", "0");
        // The next number drawn in steps of one is 42.
        main.execute(QStringLiteral("SET GENERATOR TIPBAIXA TO 41"));
        // Twelve invoices dated today, numbered 50000042 to 50000053. Even values of i go to
        // CONSUMIDOR and odd ones to JOAQUINA DAS DORES, six each.
        for (int i = 0; i < 12; ++i)
            main.execute(QStringLiteral("INSERT INTO FATURA (NOTA, DATA, HORA, CLIENTE, VALOR, DESCONTOS, ACRESCIMO, "
                                        "VENDEDOR, CAIXA, TERMINAL) VALUES (:N, :D, '10:15:00', :C, :V, 1.5, 0, 3, 5, 1)"),
                         {{QStringLiteral("N"), std::int64_t(50000042 + i)},
                          {QStringLiteral("D"), QDate::currentDate()},
                          {QStringLiteral("C"), i % 2 ? QStringLiteral("JOAQUINA DAS DORES") : QStringLiteral("CONSUMIDOR")},
                          {QStringLiteral("V"), money("1234,56")}});
        // The ID comes from a generator with the table's own name; the DESPLOJA rows below draw
        // theirs from one called DESPESAS instead.
        main.execute(QStringLiteral("INSERT INTO CENTROCUSTO (ID, CODIGO, NOME) VALUES (GEN_ID(CENTROCUSTO, 1), 1, 'LIMPEZA')"));
        // The first row reads as a coupon discount, the other three as ordinary expenses numbered
        // 1 to 3, so the list shows both kinds of text.
        for (int i = 0; i < 4; ++i)
            main.execute(QStringLiteral("INSERT INTO DESPLOJA (ID, DATA, CAIXA, TERMINAL, HISTORICO, VALOR, CCUSTO) "
                                        "VALUES (GEN_ID(DESPESAS, 1), :D, 5, 1, :H, :V, 1)"),
                         {{QStringLiteral("D"), QDate::currentDate()},
                          {QStringLiteral("H"), i == 0 ? QStringLiteral("Desconto Cupom 050042")
                                                       : QStringLiteral("MATERIAL DE LIMPEZA E ESCRITORIO %1").arg(i)},
                          {QStringLiteral("V"), money("1250,75")}});
    }

    // The one price fills VALOR, VALOR1 and VALOR2 alike, so the picture does not depend on which
    // of them a window reads. It is given as text with a decimal comma, such as "25,90".
    void product(int id, const char* code, const char* name, const char* price)
    {
        main.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2, CUSTO, UNIDADE, "
                                    "ATIVAPROM, ETIQUETA, BALANCA, GRADE) VALUES (:I, :C, :N, :V, :V, :V, 1, 'UN', "
                                    "'N', 'N', 'N', 'N')"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), QString::fromLatin1(code)},
                      {QStringLiteral("N"), QString::fromLatin1(name)},
                      {QStringLiteral("V"), money(price)}});
    }
};

// Enters an item the way a cashier would: code, quantity, button. The order counts, since the
// look-up hangs on leaving the code field and must be over before the button is pressed.
void addItem(TFormFatura& f, const char* code, const char* quantity)
{
    child<QLineEdit>(f, "Edit1")->setFocus();
    child<QLineEdit>(f, "Edit1")->setText(QString::fromLatin1(code));
    child<QLineEdit>(f, "Edit2")->setFocus(); // leaving the code field looks the product up
    QApplication::processEvents();
    // Set only after the look-up's events have run, so that this quantity is the one the button
    // finds in the field.
    child<QLineEdit>(f, "Edit2")->setText(QString::fromLatin1(quantity));
    child<QPushButton>(f, "BitBtn2")->click();
    QApplication::processEvents();
}

// Takes one window through its states in turn. Each panel is put away before the next step, so it
// does not cover the following picture, and the items added at the start stay in place to give the
// cancel step something to work on.
void billingScreen(Store& s, ModalWatcher& watcher)
{
    TFormFatura f(s.context);
    watcher.ignore(&f);
    f.show();
    waitExposed(&f);
    // The smallest size can be compared with the screen size that main prints, to tell whether the
    // layout fits.
    std::printf("billing screen font %.1fpt, its labels %.1fpt, smallest size %dx%d\n", f.font().pointSizeF(),
                child<QLabel>(f, "Label7")->font().pointSizeF(), f.minimumSizeHint().width(), f.minimumSizeHint().height());
    grab(&f, QStringLiteral("fatura-empty"));
    addItem(f, "123", "2");
    // 1,5 × 8,49 is 12,735, so this line also shows how a total with a third decimal is displayed.
    addItem(f, "456", "1,5");
    addItem(f, "123", "1");
    grab(&f, QStringLiteral("fatura-items"));

    // A product without a price asks for it.
    child<QLineEdit>(f, "Edit1")->setFocus();
    child<QLineEdit>(f, "Edit1")->setText(QStringLiteral("000789"));
    child<QLineEdit>(f, "Edit3")->setFocus(); // leaving the code field finds the product and its zero price
    QApplication::processEvents();
    QTest::keyClick(child<QLineEdit>(f, "Edit3"), Qt::Key_Return);
    grab(&f, QStringLiteral("fatura-panel38"));
    // Hidden directly instead of being answered, so no price is entered for the product.
    child<QFrame>(f, "Panel38")->hide();

    // Cancel an item, confirmed by a supervisor.
    watcher.handle(QStringLiteral("FormAcessos"), [](QWidget* w) {
        auto* nome = w->findChild<QLineEdit*>(QStringLiteral("EditNome"));
        auto* senha = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
        QTest::keyClicks(nome, QStringLiteral("SUPER"));
        QTest::keyClicks(senha, QStringLiteral("123"));
        QTest::keyClick(senha, Qt::Key_Return);
    });
    // The handler above has to be registered before this click: a modal dialog opened by it runs
    // its own event loop, and click() returns only once that dialog has closed.
    child<QPushButton>(f, "SpeedButton16")->click();
    QApplication::processEvents();
    grab(&f, QStringLiteral("fatura-cancel"));
    child<QPushButton>(f, "BtCancelaNao")->click();

    // The price look-up.
    f.command(QStringLiteral("SpeedButton13"))->click();
    QApplication::processEvents();
    grab(&f, QStringLiteral("fatura-prices"));
    child<QPushButton>(f, "BtFechar6")->click();

    // The price locked by permission 256.
    s.session.permissions = perm::BloquearValorVenda;
    // Called directly so that the permission just set shows in the picture without waiting for a
    // timer.
    f.priceLockTick();
    grab(&f, QStringLiteral("fatura-pricelock"));
    // The session is shared with the windows opened later, which would otherwise start with the
    // price lock still in force.
    s.session.permissions = 0;
    f.hide();
}

// The billing form here is not shown; it only holds the sale whose lines go into the input. The
// amount is given separately and has to match them: 4 × 25,00 = 100,00.
void quickClose(Store& s, ModalWatcher& watcher)
{
    TFormFatura f(s.context);
    watcher.ignore(&f);
    PedidoLine l;
    l.ID = l.Linha = 1;
    l.Codigo = QStringLiteral("000123");
    l.Nome = QStringLiteral("ARROZ");
    l.Quantidade = money("4");
    l.Valor = l.SEMDESCONTO = money("25,00");
    f.sale().append(l);
    QuickCloseInput input;
    input.lines = f.sale().lines();
    input.amount = money("100,00");
    input.customer = QStringLiteral("1");
    input.availableCredit = Currency();
    TFormVenRapida q(input, s.main, s.session);
    watcher.ignore(&q);
    q.show();
    q.activateWindow();
    waitActive(&q);
    grab(&q, QStringLiteral("quickclose"));
    watcher.handle(QStringLiteral("FormAcessos"), [](QWidget* w) {
        auto* nome = w->findChild<QLineEdit*>(QStringLiteral("EditNome"));
        auto* senha = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
        QTest::keyClicks(nome, QStringLiteral("SUPER"));
        QTest::keyClicks(senha, QStringLiteral("123"));
        QTest::keyClick(senha, Qt::Key_Return);
    });
    // QTest sends a key to exactly the widget it is given, so the focused field is chosen, as with
    // a real key press; the window itself stands in when nothing has the focus.
    QTest::keyClick(q.focusWidget() ? q.focusWidget() : &q, Qt::Key_F4);
    QApplication::processEvents();
    child<QLineEdit>(q, "Edit12")->setText(QStringLiteral("10,00"));
    // setText does not move the focus, so the field is left by hand to have the 10,00 taken up
    // before the picture.
    leave(child<QLineEdit>(q, "Edit12"));
    grab(&q, QStringLiteral("quickclose-discount"));
    q.reject();
}

// Built like quickClose, with 2 × 50,00 = 100,00. The customer and seller numbers refer to rows
// seeded by Store, and the captions repeat their names.
void creditClose(Store& s, ModalWatcher& watcher)
{
    TFormFatura f(s.context);
    watcher.ignore(&f);
    PedidoLine l;
    l.ID = l.Linha = 1;
    l.Codigo = QStringLiteral("000123");
    l.Nome = QStringLiteral("ARROZ");
    l.Quantidade = money("2");
    l.Valor = money("50,00");
    f.sale().append(l);
    CreditCloseInput input;
    input.lines = f.sale().lines();
    input.amount = money("100,00");
    input.customer = QStringLiteral("7");
    input.customerCaption = QStringLiteral("Cliente: JOAQUINA DAS DORES");
    input.seller = QStringLiteral("3");
    input.sellerName = QStringLiteral("ANA");
    TFormFecVenPraz c(input, s.context);
    watcher.ignore(&c);
    c.show();
    c.activateWindow();
    waitActive(&c);
    // Gives queued and timed work started by showing the window a chance to finish before the
    // combo boxes are searched.
    QTest::qWait(150);
    // findText wants the exact text and returns -1 when it is absent, which clears the selection.
    // An empty box in the picture therefore means that the text was not in the list.
    child<QComboBox>(c, "ComboBox3")->setCurrentIndex(child<QComboBox>(c, "ComboBox3")->findText(QStringLiteral("04-CARNE")));
    leave(child<QComboBox>(c, "ComboBox3"));
    child<QComboBox>(c, "ComboBox1")->setCurrentIndex(child<QComboBox>(c, "ComboBox1")->findText(QStringLiteral("06")));
    child<QPushButton>(c, "BitBtn3")->click();
    grab(&c, QStringLiteral("creditclose"));
    c.reject();
}

// Each window has its own block, so it is destroyed before the next one opens.
void lists(Store& s, ModalWatcher& watcher)
{
    {
        TFormReCupom r(s.main, s.session);
        watcher.ignore(&r);
        r.show();
        waitExposed(&r);
        grab(&r, QStringLiteral("reprint"));
    }
    {
        TFormCancel c(s.main, s.session, QStringLiteral("SUPER"));
        watcher.ignore(&c);
        c.show();
        waitExposed(&c);
        grab(&c, QStringLiteral("cancel"));
    }
    {
        TFormDesp d(s.main, s.local, s.session);
        watcher.ignore(&d);
        d.show();
        waitExposed(&d);
        grab(&d, QStringLiteral("expenses"));
    }
}

// Both windows stay open until the function ends. That does not disturb the second picture, since
// grab renders only the widget it is given.
void reportForms(Store& s, ModalWatcher& watcher)
{
    TFormVenDia venDia(s.context);
    watcher.ignore(&venDia);
    venDia.show();
    waitExposed(&venDia);
    grab(&venDia, QStringLiteral("vendia"));
    TFormFecMes fecMes(s.context);
    watcher.ignore(&fecMes);
    fecMes.show();
    waitExposed(&fecMes);
    grab(&fecMes, QStringLiteral("fecmes"));
}

// Needs no store, because the receipt is made up here. Its sums agree: 2 × 25,90 = 51,80 per item,
// and six items make 310,80.
void viewer(ModalWatcher& watcher)
{
    TFormVisao v;
    watcher.ignore(&v);
    QStringList lines = {QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("RUA DAS FLORES 120"),
                         QString(39, u'='), QStringLiteral("Descricao"),
                         QStringLiteral("       Qtdes      Valor      Total"), QString(39, u'=')};
    for (int i = 0; i < 6; ++i) {
        lines << QStringLiteral("ARROZ TIPO 1 PACOTE 5KG %1").arg(i);
        lines << QStringLiteral("         2.000x    25,90=        51,80");
    }
    lines << QString(39, u'-') << QStringLiteral("Total                        310,80");
    v.setLines(lines);
    v.show();
    waitExposed(&v);
    grab(&v, QStringLiteral("viewer"));
}

} // namespace

// The order of the steps is fixed: the platform is chosen before QApplication exists, and the
// database engine is prepared before Store opens its connections. temp is declared ahead of app
// and store, so its folder outlasts both.
int main(int argc, char** argv)
{
    g_size = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("1366x768");
    g_out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("screens");
    const QStringList wh = g_size.split(u'x');
    QTemporaryDir temp;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString config = temp.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        f.open(QIODevice::WriteOnly);
        // For 1366x768 this gives "width":1366,"height":768. With 96 dpi and a pixel ratio of 1,
        // one layout pixel is one pixel in the picture.
        f.write(QStringLiteral(R"({"screens":[{"name":"S","x":0,"y":0,"width":%1,"height":%2,)"
                               R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                    .arg(wh.value(0), wh.value(1))
                    .toUtf8());
        // Closing writes out the buffered text, which must be on disk before QApplication reads
        // the file.
        f.close();
        // Qt picks its platform plugin while QApplication is constructed, so setting this any
        // later would have no effect.
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    }
    QApplication app(argc, argv);
    SetUpApplication(app);
    QString error;
    if (!fb::prepareEmbeddedEngine(temp.filePath(QStringLiteral("firebird")), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QDir().mkpath(g_out);
    std::printf("screen %dx%d\n", app.primaryScreen()->size().width(), app.primaryScreen()->size().height());
    Store store;
    ModalWatcher watcher;
    billingScreen(store, watcher);
    quickClose(store, watcher);
    creditClose(store, watcher);
    lists(store, watcher);
    reportForms(store, watcher);
    viewer(watcher);
    // Prints what the watcher gathered during the run, so a message raised by a window can be read
    // beside the pictures.
    for (const QString& m : watcher.messages())
        std::printf("message: %s\n", qPrintable(m));
    return 0;
}
