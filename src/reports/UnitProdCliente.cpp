/*
 * Asks for a customer code and a period, and previews what that customer took in those days. The
 * constructor sets up the fields and the customer search; gerar validates the code, then the
 * dates, and only then starts a run that looks the customer up before reading the rows. The two
 * query steps share one result, which holds the customer's name and the lines and feeds the
 * layout. The WindowContext is held by reference and must outlive the window.
 */
#include "reports/UnitProdCliente.h"

#include "kit/FieldRules.h"
#include "kit/RegisterPicker.h"
#include "kit/UnitBusca.h"
#include "reports/CustomerProducts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const QString kResting = QStringLiteral("Informe o cliente e o período e clique em Gerar relatório.");

// Members not set here keep the defaults of ListingForm::Texts.
ListingForm::Texts texts()
{
    ListingForm::Texts t;
    t.objectName = QStringLiteral("FormProdCliente");
    t.caption = QStringLiteral("Produtos por cliente");
    t.heading = QStringLiteral("PRODUTOS POR CLIENTE");
    t.instruction = QStringLiteral("Selecione o cliente e o período das movimentações.");
    t.generateCaption = QStringLiteral("&GERAR RELATÓRIO");
    t.backHint = QStringLiteral("Fecha a janela.");
    // Enter walks the fields; on the button it generates.
    t.enterGenerates = false;
    return t;
}

} // namespace

void TFormProdCliente::run(const WindowContext& ctx, QWidget* parent)
{
    TFormProdCliente form(ctx, parent);
    form.exec();
}

TFormProdCliente::TFormProdCliente(const WindowContext& ctx, QWidget* parent)
    : ListingForm(texts(), parent), m_ctx(ctx)
{
    QGridLayout* g = grid();
    EditCliente = named(new QLineEdit(content()), "EditCliente");
    // Nine digits go up to 999999999, which still fits the int that customerCode yields; ten
    // digits could overflow it.
    fieldrules::makeDigitsField(EditCliente, 9);
    BtBuscaCliente = named(new QToolButton(content()), "BtBuscaCliente");
    BtBuscaCliente->setText(QStringLiteral("..."));
    BtBuscaCliente->setToolTip(QStringLiteral("Pesquisar cliente (F2)"));
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(EditCliente, 1);
    customerRow->addWidget(BtBuscaCliente);
    auto* customerCaption = new QLabel(QStringLiteral("&Código do cliente"), content());
    customerCaption->setBuddy(EditCliente);
    g->addWidget(customerCaption, 0, 0);
    g->addLayout(customerRow, 0, 1, 1, 3);
    // The search leaves its pick in the field, which keeps the focus.
    registerpicker::attach(EditCliente, BtBuscaCliente, [this](QWidget* parent) -> std::optional<int> {
        const std::optional<QString> code = TFormBusca::pick(m_ctx.main, parent);
        return code ? customerproducts::customerCode(*code) : std::nullopt;
    });

    // Today is read once, so both ends are counted from the same day even around midnight. On 31
    // March the period opens as 1 March to 31 March.
    const QDate today = QDate::currentDate();
    Maskedit1 = dateField("Maskedit1", today.addDays(-30));
    Maskedit2 = dateField("Maskedit2", today);
    addRow(g, 1, 0, QStringLiteral("Data &inicial"), Maskedit1)->setBuddy(Maskedit1);
    addRow(g, 1, 2, QStringLiteral("Data &final"), Maskedit2)->setBuddy(Maskedit2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    showStatusLine(kResting);
    chainTabOrder({EditCliente, BtBuscaCliente, Maskedit1, Maskedit2, generateButton(), backButton()});
    // The height is taken from sizeHint, so this comes after the rows and the status line have
    // been added.
    resize(560, sizeHint().height());
    EditCliente->setFocus();
}

void TFormProdCliente::gerar()
{
    // The code is tested before the dates, so with both wrong the customer field is the one
    // refused.
    const std::optional<int> code = customerproducts::customerCode(EditCliente->text());
    if (!code) {
        refuse(EditCliente, customerproducts::kInvalidCustomer);
        EditCliente->selectAll();
        return;
    }
    // periodRefusal supplies the rule for the two dates; without an accepted pair no query is
    // started.
    const auto dates = readPeriod(Maskedit1, Maskedit2, Maskedit1, customerproducts::periodRefusal);
    if (!dates)
        return;
    const customerproducts::Period period{dates->first, dates->second};

    using Lines = std::vector<customerproducts::Line>;
    // Found carries the looked-up name in record and the product lines in rows.
    listing::Run<listing::Found<QString, Lines>> run;
    run.noDataSentence = QStringLiteral("Não existem produtos movimentados por este cliente no período informado.");
    run.failure = QStringLiteral("Não foi possível gerar o relatório.");
    // The first step fetches the name and the second reads the lines, ignoring the name it is
    // handed. Both hold copies of the code and the period, so they do not go back to the fields.
    run.query = listing::afterLookUp<QString, Lines>(
        [customer = *code](fb::Connection& db) { return customerproducts::customerName(db, customer); },
        [customer = *code, period](fb::Connection& db, const QString&) {
            return customerproducts::read(db, customer, period);
        });
    // An unknown customer gets its own message on the code field, apart from noDataSentence, which
    // speaks of a customer without movements in the period.
    run.missing = [this] {
        refuse(EditCliente, QStringLiteral("Cliente não encontrado."), MessageKind::Information);
        EditCliente->selectAll();
    };
    // record is dereferenced without a test, so this step relies on the look-up having found the
    // customer.
    run.buildWithCompany = [period](listing::Found<QString, Lines>& found, const QString& company) {
        return customerproducts::layout(company, *found.record, period, found.rows);
    };
    // Only a preview that was shown closes the window; every other outcome leaves the fields ready
    // for a correction.
    if (runListing(run, m_ctx.main, QStringLiteral("Consultando as movimentações do cliente...")) ==
        listing::Outcome::Shown)
        accept();
}
