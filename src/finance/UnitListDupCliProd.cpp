/*
 * Collects the choices for a listing of products by customer, reads the matching titles and shows
 * them as text. gerar() turns the fields into one filter, stopping at the first it cannot use, and
 * hands listing::run() a query and a builder. The query reads through the connection it is given,
 * and the builder turns the titles into lines for the viewer. The constructor prepares what
 * gerar() depends on, including the order of the combo box items, which are read back by index.
 */
#include "finance/UnitListDupCliProd.h"

#include "finance/DupProducts.h"
#include "kit/FieldRules.h"
#include "kit/Listing.h"
#include "kit/PrintText.h"
#include "kit/RegisterPicker.h"
#include "kit/UnitBusca.h"
#include "kit/WindowContext.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

namespace {

const QString kSellerRefusal = QStringLiteral("O Vendedor deve ser um número inteiro (0 para todos).");
const QString kCustomerRefusal = QStringLiteral("O Cliente deve ser um número inteiro (0 para todos).");
const QString kTypeRefusal =
    QStringLiteral("Escolha em Tipo uma forma de pagamento da lista, ou digite um texto iniciado por T para todas.");
const QString kReversed = QStringLiteral("A data inicial não pode ser maior que a data final.");

} // namespace

void TFormListDupCliProd::run(const WindowContext& ctx, QWidget* parent)
{
    TFormListDupCliProd form(ctx, parent);
    form.exec();
}

TFormListDupCliProd::TFormListDupCliProd(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("FormListDupCliProd"), QStringLiteral("Listagem Produtos por Clientes"),
                   QStringLiteral("LISTAGEM PRODUTOS POR CLIENTES")},
                  parent),
      m_ctx(ctx)
{
    const QDate today = QDate::currentDate();
    // Defaults to the last 30 days: opened on 31 March, the period runs from 1 March to 31 March.
    m_period = addDateRange(today.addDays(-30), today, QStringLiteral("Periodo &de"), QStringLiteral("a"));
    m_period.from->setObjectName(QStringLiteral("Maskedit1"));
    m_period.to->setObjectName(QStringLiteral("Maskedit2"));

    QGridLayout* g = grid();
    m_order = named(new QComboBox(content()), "RadioGroup1");
    m_order->addItems({QStringLiteral("Emissão"), QStringLiteral("Vencimento")});
    addRow(g, 0, 0, QStringLiteral("| &Ordem Impressão |"), m_order)->setBuddy(m_order);
    m_status = named(new QComboBox(content()), "RadioGroup2");
    // gerar() maps these by position: 0 is open, 1 is settled and 2 is all. Reordering the items
    // without changing that mapping would filter by the wrong status.
    m_status->addItems({QStringLiteral("So em aberto"), QStringLiteral("Baixados"), QStringLiteral("Todos")});
    addRow(g, 0, 2, QStringLiteral("O&pção"), m_status)->setBuddy(m_status);

    Edit1 = named(new QLineEdit(QStringLiteral("0"), content()), "Edit1");
    fieldrules::makeDigitsField(Edit1);
    addRow(g, 1, 0, QStringLiteral("&Vendedor [0] todos"), Edit1)->setBuddy(Edit1);
    Edit2 = named(new QLineEdit(QStringLiteral("0"), content()), "Edit2");
    fieldrules::makeDigitsField(Edit2);
    m_search = named(new QToolButton(content()), "SpeedButton1");
    m_search->setText(QStringLiteral("..."));
    m_search->setToolTip(QStringLiteral("Pesquisar cliente (F2)"));
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(Edit2, 1);
    customerRow->addWidget(m_search);
    auto* customerCaption = new QLabel(QStringLiteral("&Cliente [0] todos"), content());
    customerCaption->setBuddy(Edit2);
    g->addWidget(customerCaption, 1, 2);
    g->addLayout(customerRow, 1, 3);

    ComboBox1 = named(new QComboBox(content()), "ComboBox1");
    ComboBox1->setEditable(true);
    // Typed text is allowed as a choice, but it must not become a new entry in the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    addRow(g, 2, 0, QStringLiteral("&Tipo"), ComboBox1, 3)->setBuddy(ComboBox1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // The search returns its code as text, and only a positive whole number reaches the field: "
    // 42 " gives 42, while "0" or "A1" gives nothing. Without a code, ok stays false, so that case
    // also gives nothing.
    registerpicker::attach(Edit2, m_search, [this](QWidget* parent) -> std::optional<int> {
        const std::optional<QString> code = TFormBusca::pick(m_ctx.main, parent);
        bool ok = false;
        const int n = code ? code->trimmed().toInt(&ok) : 0;
        return ok && n > 0 ? std::optional(n) : std::nullopt;
    });

    // If the payment forms cannot be read, the dialog still opens, and the type can still be typed
    // because the combo box is editable.
    guarded(QStringLiteral("Não foi possível ler as formas de pagamento."), [this] {
        ComboBox1->addItems(dupproducts::paymentFormChoices(m_ctx.main));
        ComboBox1->setCurrentIndex(0);
    });
    chainTabOrder({m_period.from, m_period.to, m_order, m_status, Edit1, Edit2, m_search, ComboBox1,
                   generateButton(), backButton()});
    resize(640, sizeHint().height());
}

// Reads a code where zero means all. A blank field counts as 0, "15" gives 15, and "-3" or
// "9999999999" is refused, the latter because it does not fit an int. Callers must test the
// optional and not the number, since 0 is a valid answer.
std::optional<int> TFormListDupCliProd::codeOf(QLineEdit* field, const QString& refusal)
{
    const QString t = field->text().trimmed();
    bool ok = false;
    const int n = t.isEmpty() ? 0 : t.toInt(&ok);
    if (!t.isEmpty() && (!ok || n < 0)) {
        refuse(field, refusal);
        field->selectAll();
        return std::nullopt;
    }
    return n;
}

void TFormListDupCliProd::gerar()
{
    // Equal dates pass, so a single day can be listed.
    if (m_period.to->date() < m_period.from->date()) {
        refuse(m_period.from, kReversed);
        return;
    }
    const std::optional<int> seller = codeOf(Edit1, kSellerRefusal);
    if (!seller)
        return;
    const std::optional<int> customer = codeOf(Edit2, kCustomerRefusal);
    if (!customer)
        return;
    // Goes by the text and not the index, because the user may have typed something that is not in
    // the list.
    const dupproducts::FormChoice type = dupproducts::paymentFormOf(ComboBox1->currentText());
    if (!type.valid) {
        refuse(ComboBox1, kTypeRefusal);
        return;
    }
    dupproducts::Filter filter;
    filter.from = m_period.from->date();
    filter.to = m_period.to->date();
    // Any index other than 1, including -1 for no selection, falls back to the issue date.
    filter.order = m_order->currentIndex() == 1 ? dupproducts::Order::Vencimento : dupproducts::Order::Emissao;
    filter.status = m_status->currentIndex() == 1   ? dupproducts::Status::Settled
                    : m_status->currentIndex() == 2 ? dupproducts::Status::All
                                                    : dupproducts::Status::Open;
    filter.seller = *seller;
    filter.customer = *customer;
    filter.paymentForm = type.form;

    // Through the listing base (the button off until the viewer is closed),
    // which reads the company's name with the titles on its worker.
    listing::Run<std::vector<dupproducts::Title>> run;
    run.waitMessage = QStringLiteral("Gerando a listagem de produtos por clientes...");
    run.failure = QStringLiteral("Não foi possível gerar o relatório.");
    // The filter is copied into the query, so it depends neither on this function's locals nor on
    // later edits to the fields.
    run.query = [filter](fb::Connection& db) { return dupproducts::read(db, filter); };
    run.buildWithCompany = [this, from = filter.from, to = filter.to](std::vector<dupproducts::Title>& titles,
                                                                      const QString& company) {
        const QStringList lines = dupproducts::listing(titles, company, from, to);
        // With no lines the viewer is not opened from here.
        if (!lines.isEmpty())
            ShowTextInViewer(lines, this);
        // The text has already been shown above, so there is no report object to hand back.
        return std::unique_ptr<HouseReport>();
    };
    // Passes the connection settings and not the open connection; the query works on the
    // connection it receives as db.
    listing::run(run, m_ctx.main.settings(), generateButton(), this);
}
