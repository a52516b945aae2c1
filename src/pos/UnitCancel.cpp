#include "pos/UnitCancel.h"
#include "foundation/Company.h"

#include "platform/firebird/LostCommit.h"

#include "foundation/Login.h"
#include "foundation/Session.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/WindowRegistry.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/GridSizing.h"
#include "pos/CreditSaleWriter.h"
#include "pos/SaleWriter.h"
#include "pos/UnitExcMovCai.h"
#include "platform/widgets/FormControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pos {

namespace {

constexpr int kLogUserLength = 20; // EXCLUIDOS.USUARIO

const QString kSaleColumns = QStringLiteral("ID, NOTA, DATA, VALOR, CAIXA, TERMINAL");

std::vector<SaleToCancel> readSales(fb::Connection& main, const QString& sql, const fb::Params& params)
{
    std::vector<SaleToCancel> out;
    for (const fb::Row& r : main.query(sql, params)) {
        SaleToCancel s;
        s.id = r.at(0).toLongLong();
        s.nota = r.at(1).toLongLong();
        s.data = r.at(2).toDate();
        s.valor = r.at(3).toCurrency();
        s.caixa = r.at(4).toInt();
        s.terminal = r.at(5).toInt();
        out.push_back(s);
    }
    return out;
}

// The TIPBAIXA value the sale number was formed with: the number is the
// register written "#00" followed by the value written "#0000", stored
// without the register's leading zero.
std::optional<std::int64_t> generatorValueOfSale(std::int64_t nota, int caixa)
{
    if (nota < 0 || caixa < 0)
        return std::nullopt;
    const QString digits = QString::number(nota);
    const QString prefix = caixa > 0 ? QString::number(caixa) : QString();
    if (!digits.startsWith(prefix))
        return std::nullopt;
    const QString rest = digits.mid(prefix.size());
    bool ok = false;
    const std::int64_t value = rest.toLongLong(&ok);
    if (!ok || saleNumber(caixa, value) != nota)
        return std::nullopt;
    // "0345" after register 1 is 345; "345" after it was never formed.
    if (caixa > 0 && QStringLiteral("%1").arg(qlonglong(value), 4, 10, QLatin1Char('0')) != rest)
        return std::nullopt;
    return value;
}

} // namespace

std::vector<SaleToCancel> listSales(fb::Connection& main, int terminal, SaleListing listing)
{
    const QString sql = QStringLiteral("select ") +
                        (listing == SaleListing::Last50 ? QStringLiteral("first 50 ") : QString()) + kSaleColumns +
                        QStringLiteral(" from FATURA where TERMINAL = :TERMINAL order by ID desc");
    return readSales(main, sql, {{QStringLiteral("TERMINAL"), terminal}});
}

std::vector<SaleToCancel> listSalesOfDate(fb::Connection& main, int terminal, const QDate& date)
{
    return readSales(main,
                     QStringLiteral("select ") + kSaleColumns +
                         QStringLiteral(" from FATURA where TERMINAL = :TERMINAL and DATA = :DATA order by ID desc"),
                     {{QStringLiteral("TERMINAL"), terminal}, {QStringLiteral("DATA"), date}});
}

std::vector<SaleToCancel> listSalesOfValue(fb::Connection& main, int terminal, Currency value)
{
    return readSales(main,
                     QStringLiteral("select ") + kSaleColumns +
                         QStringLiteral(" from FATURA where TERMINAL = :TERMINAL and VALOR = :VALOR order by ID desc"),
                     {{QStringLiteral("TERMINAL"), terminal}, {QStringLiteral("VALOR"), value}});
}

std::vector<SaleItem> saleItems(fb::Connection& main, const SaleToCancel& sale)
{
    std::vector<SaleItem> out;
    // The register is part of the sale's identity: two registers of one
    // terminal may hold the same number after a generator restart.
    const fb::Rows rows = main.query(
        QStringLiteral("select E.DATA, E.CODIGO, E.SAIDA, P.NOME, P.ID from ESTFIC E "
                       "left join PRODUTOS P on P.CODIGO = E.CODIGO "
                       "where E.NFISCAL = :NFISCAL and E.CAIXA = :CAIXA and E.TERMINAL = :TERMINAL order by E.ID"),
        {{QStringLiteral("NFISCAL"), sale.nota},
         {QStringLiteral("CAIXA"), sale.caixa},
         {QStringLiteral("TERMINAL"), sale.terminal}});
    for (const fb::Row& r : rows) {
        SaleItem item;
        item.data = r.at(0).toDate();
        item.codigo = r.at(1).toString();
        item.saida = r.at(2).toCurrency();
        if (!r.at(4).isNull())
            item.nome = r.at(3).toString();
        out.push_back(item);
    }
    return out;
}

QStringList saleItemLines(const std::vector<SaleItem>& items)
{
    auto line = [](const QString& data, const QString& codigo, const QString& quant, const QString& nome) {
        return PadRight(data, 10) + QStringLiteral("  ") + PadRight(codigo, 14) + u' ' + PadRight(quant, 12) + u' ' +
               PadRight(nome, 25);
    };
    QStringList out;
    out << line(QStringLiteral("Data"), QStringLiteral("Codigo"), QStringLiteral("Quant"), QStringLiteral("Produto"));
    for (const SaleItem& item : items)
        out << line(item.data.toString(QStringLiteral("dd/MM/yyyy")), item.codigo,
                    FormatRightAligned(QStringLiteral("###.#"), 10, item.saida),
                    item.nome ? *item.nome : QStringLiteral("(produto nao localizado)"));
    return out;
}

QString cancellationLogText(const SaleToCancel& sale)
{
    return QStringLiteral("CP:%1 CX:%2 Term:%3").arg(qlonglong(sale.nota)).arg(sale.caixa).arg(sale.terminal);
}

QStringList saleDiscountHistories(std::int64_t nota, int caixa)
{
    if (const auto value = generatorValueOfSale(nota, caixa))
        return {QStringLiteral("Desconto Cupom ") + saleNumberText(caixa, *value),
                QStringLiteral("Desconto Cupom") + creditSaleReference(caixa, *value)};
    return {QStringLiteral("Desconto Cupom %1").arg(qlonglong(nota), 6, 10, QLatin1Char('0'))};
}

CancellationResult cancelSale(fb::Connection& main, const SaleToCancel& sale, const QString& user)
{
    const fb::Params key = {{QStringLiteral("NOTA"), sale.nota},
                            {QStringLiteral("CAIXA"), sale.caixa},
                            {QStringLiteral("TERMINAL"), sale.terminal}};
    CancellationResult result;
    const auto cancel = [&] {
        main.inTransaction([&](fb::Transaction& t) {
            result = {};
            // The sale row goes first: of two terminals cancelling the same sale
            // only one finds it, and the other changes nothing.
            const auto row = t.queryFirst(
                QStringLiteral("select VALOR, DATA from FATURA where ID = :ID and NOTA = :NOTA and CAIXA = :CAIXA "
                               "and TERMINAL = :TERMINAL"),
                {{QStringLiteral("ID"), sale.id}, key[0], key[1], key[2]});
            const int deleted =
                row ? t.execute(QStringLiteral("delete from FATURA where ID = :ID and NOTA = :NOTA and CAIXA = :CAIXA "
                                               "and TERMINAL = :TERMINAL"),
                                {{QStringLiteral("ID"), sale.id}, key[0], key[1], key[2]})
                    : 0;
            if (deleted != 1)
                throw fb::Error(QStringLiteral("A venda nao existe mais ou ja foi cancelada."));
            const Currency valor = row->at(0).toCurrency();
            const QDate data = row->at(1).toDate();

            // Both closes record the customer as typed on every stock row; the
            // receivables are the fallback for a sale without stock rows.
            auto customer = t.queryFirst(QStringLiteral("select first 1 CLIENTE from ESTFIC where NFISCAL = :NOTA and "
                                                        "CAIXA = :CAIXA and TERMINAL = :TERMINAL order by ID"),
                                         key);
            if (!customer)
                customer = t.queryFirst(QStringLiteral("select first 1 CODIGO from RECARQ where NFISCAL = :NOTA and "
                                                       "CAIXA = :CAIXA and TERMINAL = :TERMINAL order by ID"),
                                        key);

            t.execute(QStringLiteral("insert into EXCLUIDOS (ID, DATA, USUARIO, CUPOM, VALOR) "
                                     "values (GEN_ID(EXCLUIDOS, 1), :DATA, :USUARIO, :CUPOM, :VALOR)"),
                      {{QStringLiteral("DATA"), data},
                       {QStringLiteral("USUARIO"), user.left(kLogUserLength)},
                       {QStringLiteral("CUPOM"), cancellationLogText(sale)},
                       {QStringLiteral("VALOR"), valor}});

            // Settled or not: the money of a cancelled sale never came in.
            result.receivables = t.execute(
                QStringLiteral("delete from RECARQ where NFISCAL = :NOTA and CAIXA = :CAIXA and TERMINAL = :TERMINAL"), key);
            // Exits, return entries, kit components and service-order parts alike.
            result.stockRows = t.execute(
                QStringLiteral("delete from ESTFIC where NFISCAL = :NOTA and CAIXA = :CAIXA and TERMINAL = :TERMINAL"), key);

            const QStringList histories = saleDiscountHistories(sale.nota, sale.caixa);
            for (const QString& historico : histories)
                result.discountRows += t.execute(
                    QStringLiteral("delete from DESPLOJA where CAIXA = :CAIXA and TERMINAL = :TERMINAL and "
                                   "HISTORICO = :HISTORICO"),
                    {key[1], key[2], {QStringLiteral("HISTORICO"), historico}});

            // The points the sale earned go back, computed as the sale computed
            // them: on FATURA.VALOR (the amount both closes earn points on), the
            // walk-in customer 1 excluded. A total never goes below zero.
            const int code = customer && !customer->at(0).isNull() ? customer->at(0).toInt() : 0;
            if (code != 0 && code != 1) {
                const auto company = readCompany(t);
                const auto earned = pointsEarned(valor, company ? company->pontos : 0.0);
                if (earned) {
                    const auto whole = t.queryFirst(QStringLiteral("select FLOOR(ROUND(CAST(:EARNED AS DOUBLE PRECISION), "
                                                                   "4)) from RDB$DATABASE"),
                                                    {{QStringLiteral("EARNED"), *earned}});
                    const std::int64_t points = whole ? whole->at(0).toLongLong() : 0;
                    if (points != 0 &&
                        t.execute(QStringLiteral("update CLIENTES set PONTOS = MAXVALUE(0, COALESCE(PONTOS, 0) - :POINTS) "
                                                 "where CODIGO = :CODIGO"),
                                  {{QStringLiteral("POINTS"), points}, {QStringLiteral("CODIGO"), code}}) > 0) {
                        result.customer = code;
                        result.pointsRemoved = points;
                    }
                }
            }
        });
    };
    // A cancellation whose answer was lost is proved by its sale row being gone.
    fb::writeConfirmingLostCommit(
        main, cancel,
        [&](fb::Connection& c) {
            return !c.queryFirst(QStringLiteral("select first 1 1 from FATURA where ID = :ID"),
                                 {{QStringLiteral("ID"), sale.id}})
                        .has_value();
        },
        kCancellationOutcomeUnknown);
    return result;
}

} // namespace pos

// The form

namespace {

using formcontrols::button;

using formcontrols::headerItem;

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

TFormCancel::TFormCancel(fb::Connection& main, const Session& session, QString confirmedBy, QWidget* parent)
    : QDialog(parent), m_main(main), m_session(session), m_confirmedBy(std::move(confirmedBy))
{
    setObjectName(QStringLiteral("FormCancel"));
    setWindowTitle(QStringLiteral(".: Cancela Vendas :."));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("CANCELAR VENDAS"));
    auto* layout = new QVBoxLayout(frame.content);

    auto* filters = new QHBoxLayout;
    auto* byDate = new QGroupBox(QStringLiteral("Loc Data"), this);
    auto* byDateLayout = new QHBoxLayout(byDate);
    m_data = new QLineEdit(byDate);
    m_data->setObjectName(QStringLiteral("EditData"));
    m_data->setInputMask(QStringLiteral("99/99/9999;_"));
    m_data->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The whole date in sight, the style's padding and frame besides.
    m_data->setMinimumWidth(m_data->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    auto* btData = button(QStringLiteral("Listar"), QStringLiteral("BtLocData"), byDate);
    byDateLayout->addWidget(m_data);
    byDateLayout->addWidget(btData);
    filters->addWidget(byDate);

    auto* byValue = new QGroupBox(QStringLiteral("Loc Valor"), this);
    auto* byValueLayout = new QHBoxLayout(byValue);
    m_valor = new QLineEdit(QStringLiteral("0,00"), byValue);
    m_valor->setObjectName(QStringLiteral("EditValor"));
    auto* btValor = button(QStringLiteral("Listar"), QStringLiteral("BtLocValor"), byValue);
    byValueLayout->addWidget(m_valor);
    byValueLayout->addWidget(btValor);
    filters->addWidget(byValue);

    auto* byTerminal = new QGroupBox(QStringLiteral("Terminal"), this);
    auto* byTerminalLayout = new QHBoxLayout(byTerminal);
    m_terminal = new QLineEdit(QString::number(m_session.terminal), byTerminal);
    m_terminal->setObjectName(QStringLiteral("EditTerminal"));
    auto* btTerminal = button(QStringLiteral("Listar"), QStringLiteral("BtTerminal"), byTerminal);
    byTerminalLayout->addWidget(m_terminal);
    byTerminalLayout->addWidget(btTerminal);
    filters->addWidget(byTerminal);

    auto* choice = new QGroupBox(QStringLiteral("|  Filtro  |"), this);
    choice->setObjectName(QStringLiteral("RadioFiltro"));
    auto* choiceLayout = new QVBoxLayout(choice);
    m_ultimas = new QRadioButton(QStringLiteral("Listar 50 ultimas"), choice);
    m_ultimas->setObjectName(QStringLiteral("RadioUltimas"));
    m_todas = new QRadioButton(QStringLiteral("Listar todas"), choice);
    m_todas->setObjectName(QStringLiteral("RadioTodas"));
    m_ultimas->setChecked(true);
    choiceLayout->addWidget(m_ultimas);
    choiceLayout->addWidget(m_todas);
    filters->addWidget(choice);
    layout->addLayout(filters);

    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("GridVendas"));
    m_grid->setHorizontalHeaderItem(0, headerItem(QStringLiteral("TERMINAL"), 0));
    m_grid->setHorizontalHeaderItem(1, headerItem(QStringLiteral("CAIXA"), 0));
    m_grid->setHorizontalHeaderItem(2, headerItem(QStringLiteral("Cupom / Nota"), 0));
    m_grid->setHorizontalHeaderItem(3, headerItem(QStringLiteral("Data"), 0));
    m_grid->setHorizontalHeaderItem(4, headerItem(QStringLiteral("Valor"), 0));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setMinimumSize(600, 240);
    layout->addWidget(m_grid, 1);

    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("Caixa"), this));
    m_caixa = new QLineEdit(QStringLiteral("0"), this);
    m_caixa->setObjectName(QStringLiteral("EditCaixa"));
    m_caixa->setReadOnly(true);
    fields->addWidget(m_caixa);
    fields->addWidget(new QLabel(QStringLiteral("Cupom"), this));
    m_cupom = new QLineEdit(QStringLiteral("0"), this);
    m_cupom->setObjectName(QStringLiteral("EditCupom"));
    m_cupom->setReadOnly(true);
    fields->addWidget(m_cupom);
    auto* btVerProds = button(QStringLiteral("Ver Prods"), QStringLiteral("BtVerProds"), this);
    fields->addWidget(btVerProds);
    layout->addLayout(fields);

    m_itens = new QPlainTextEdit(this);
    m_itens->setObjectName(QStringLiteral("MemoItens"));
    m_itens->setReadOnly(true);
    m_itens->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_itens->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Lucida Console"));
    mono.setStyleHint(QFont::Monospace);
    m_itens->setFont(mono);
    m_itens->setMinimumHeight(120);
    layout->addWidget(m_itens);

    auto* buttons = new QHBoxLayout;
    m_btCancelar = button(QStringLiteral("&Cancelar Venda"), QStringLiteral("BtCancelar"), this);
    auto* btRetornar = button(QStringLiteral("&Retornar"), QStringLiteral("BtRetornar"), this);
    buttons->addStretch(1);
    buttons->addWidget(m_btCancelar);
    buttons->addWidget(btRetornar);
    layout->addLayout(buttons);

    connect(btData, &QPushButton::clicked, this, &TFormCancel::listByDate);
    connect(btValor, &QPushButton::clicked, this, &TFormCancel::listByValue);
    connect(btTerminal, &QPushButton::clicked, this, &TFormCancel::listByChoice);
    connect(m_ultimas, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            listByChoice();
    });
    connect(m_todas, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            listByChoice();
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { followCurrentRow(); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { showItems(); });
    connect(btVerProds, &QPushButton::clicked, this, &TFormCancel::showItems);
    connect(m_btCancelar, &QPushButton::clicked, this, &TFormCancel::cancelSelected);
    connect(btRetornar, &QPushButton::clicked, this, &QDialog::accept);

    m_itens->clear();
    listByChoice();
}

void TFormCancel::warn(const QString& text)
{
    QMessageBox::warning(this, QStringLiteral("Atenção"), text);
}

void TFormCancel::inform(const QString& text)
{
    QMessageBox::information(this, QStringLiteral("Informação"), text);
}

void TFormCancel::error(const QString& text)
{
    QMessageBox::critical(this, QStringLiteral("Erro"), text);
}

bool TFormCancel::ask(const QString& text)
{
    return QMessageBox::question(this, QStringLiteral("Confirmação"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<int> TFormCancel::terminalNumber()
{
    bool ok = false;
    const int terminal = m_terminal->text().trimmed().toInt(&ok);
    if (!ok || terminal < 0) {
        warn(QStringLiteral("Informe um numero de terminal valido."));
        return std::nullopt;
    }
    return terminal;
}

void TFormCancel::fillList(std::vector<pos::SaleToCancel> rows)
{
    m_rows = std::move(rows);
    const QSignalBlocker block(m_grid);
    m_grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const pos::SaleToCancel& s = m_rows[size_t(i)];
        m_grid->setItem(i, 0, cell(QString::number(s.terminal)));
        m_grid->setItem(i, 1, cell(QString::number(s.caixa)));
        m_grid->setItem(i, 2, cell(QString::number(s.nota)));
        m_grid->setItem(i, 3, cell(s.data.toString(QStringLiteral("dd/MM/yyyy")), Qt::AlignLeft | Qt::AlignVCenter));
        m_grid->setItem(i, 4, cell(formatNumber(QStringLiteral("#,##0.00"), s.valor)));
    }
    if (!m_rows.empty()) {
        m_grid->setCurrentCell(0, 0);
        m_grid->selectRow(0);
    }
    AutoSizeGridColumns(m_grid);
    followCurrentRow();
}

void TFormCancel::followCurrentRow()
{
    const int row = m_grid->currentRow();
    m_selected = row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : pos::SaleToCancel{};
    m_caixa->setText(QString::number(m_selected.caixa));
    m_cupom->setText(QString::number(m_selected.nota));
}

void TFormCancel::listByChoice()
{
    const auto terminal = terminalNumber();
    if (!terminal)
        return;
    try {
        fillList(pos::listSales(m_main, *terminal, m_todas->isChecked() ? pos::SaleListing::All
                                                                       : pos::SaleListing::Last50));
    } catch (const fb::Error& e) {
        error(e.message());
    }
}

void TFormCancel::listByDate()
{
    const auto terminal = terminalNumber();
    if (!terminal)
        return;
    const auto date = parseDate(m_data->text());
    if (!date) {
        warn(QStringLiteral("Informe uma data valida."));
        return;
    }
    try {
        fillList(pos::listSalesOfDate(m_main, *terminal, *date));
    } catch (const fb::Error& e) {
        error(e.message());
    }
}

void TFormCancel::listByValue()
{
    const auto terminal = terminalNumber();
    if (!terminal)
        return;
    auto value = Currency::parse(m_valor->text());
    if (!value)
        value = Currency::parse(QString(m_valor->text()).replace(u'.', programformat::DecimalSeparator));
    if (!value) {
        warn(QStringLiteral("Informe um valor valido."));
        return;
    }
    try {
        fillList(pos::listSalesOfValue(m_main, *terminal, *value));
    } catch (const fb::Error& e) {
        error(e.message());
    }
}

void TFormCancel::showItems()
{
    followCurrentRow();
    if (m_selected.id == 0) {
        inform(QStringLiteral("Selecione uma venda para consultar os produtos."));
        return;
    }
    m_itens->clear();
    std::vector<pos::SaleItem> items;
    try {
        items = pos::saleItems(m_main, m_selected);
    } catch (const fb::Error& e) {
        error(e.message());
        return;
    }
    m_itens->setPlainText(pos::saleItemLines(items).join(u'\n'));
    if (items.empty())
        inform(QStringLiteral("Nenhum item foi localizado para esta venda."));
}

void TFormCancel::cancelSelected()
{
    followCurrentRow();
    if (m_selected.id == 0) {
        inform(QStringLiteral("Selecione uma venda para cancelar."));
        return;
    }
    const pos::SaleToCancel sale = m_selected;
    if (!ask(QStringLiteral("Confirma o cancelamento do cupom %1 no valor de %2?")
                 .arg(qlonglong(sale.nota))
                 .arg(formatNumber(QStringLiteral("#,##0.00"), sale.valor))))
        return;

    m_btCancelar->setEnabled(false);
    try {
        pos::cancelSale(m_main, sale, m_confirmedBy);
    } catch (const std::exception& e) {
        m_btCancelar->setEnabled(true);
        if (pos::saleOutcomeUnknown(e))
            error(pos::kCancellationOutcomeUnknown);
        else
            error(QStringLiteral("Nao foi possivel cancelar a venda.\r\n") + errorText(e));
        listByChoice();
        return;
    }
    m_btCancelar->setEnabled(true);
    m_itens->clear();
    inform(QStringLiteral("Venda estornada com sucesso."));
    listByChoice();
}

void registerCancelWindows()
{
    // The ribbon has the supervisor confirm before either window opens.
    windowregistry::addConfirmed(QStringLiteral("TFormCancel"), [](QWidget* parent, const SupervisorConfirmation& by) {
        TFormCancel form(Logon->Conecta, Logon->session, by.user, parent);
        form.exec();
    });
    windowregistry::add(QStringLiteral("TFormExcMovCai"), [](QWidget* parent) {
        TFormExcMovCai form(Logon->Conecta, Logon->ConLocal, Logon->session, parent);
        form.exec();
    });
}
