/*
 * Two modal windows take the user's choice of register, printer kind and output, and produce the
 * courier commission or the delivery sales report. A shared base builds the labelled lists and
 * reads the output choices back. Each constructor fills its lists from the databases; each gerar
 * checks the selection, copies it into locals and hands runListing a query for the rows and a
 * build step. That step either returns a page report or sends a text report out itself and returns
 * null.
 */
#include "orders/DeliveryReportWindows.h"

#include "kit/ServiraPrint.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "store/Session.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kQueryFailure = QStringLiteral(" Erro ao abrir o arquivo  ");

} // namespace

DeliveryReportForm::DeliveryReportForm(const Texts& texts, const WindowContext& ctx, QWidget* parent)
    : ListingForm(texts, parent), m_ctx(ctx)
{
}

QComboBox* DeliveryReportForm::addChoice(const QString& caption, const char* name)
{
    // The buddy link makes the letter after & in the caption move the focus to the list.
    auto* label = new QLabel(caption, content());
    auto* list = named(new QComboBox(content()), name);
    label->setBuddy(list);
    fields()->addWidget(label);
    fields()->addWidget(list);
    return list;
}

void DeliveryReportForm::fillRegisters(QComboBox* list)
{
    // The register number travels as item data, so gerar never has to parse the shown text. An
    // empty list gets index -1, which gerar answers with a warning. m_registers must be read
    // before this is called.
    for (const deliveryreports::RegisterOpening& r : m_registers)
        list->addItem(QStringLiteral("%1   %2").arg(r.caixa).arg(r.data.toString(QStringLiteral("dd/MM/yy"))),
                      r.caixa);
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void DeliveryReportForm::addOutputChoices()
{
    m_kind = addChoice(QStringLiteral("&Tipo Impressora"), "ComboTipo");
    // The positions of these entries carry their meaning: pageReport tests for 1 and viewOnly for
    // 0. A combo box filled from empty starts at 0, so the defaults are the bobina printer and
    // viewing.
    m_kind->addItems({QStringLiteral("Impressora Bobina"), QStringLiteral("Impressora A4")});
    m_output = addChoice(QStringLiteral("R&elatório"), "ComboRelatorio");
    m_output->addItems({QStringLiteral("Visualizar"), QStringLiteral("Imprimir")});
}

bool DeliveryReportForm::pageReport() const
{
    return m_kind->currentIndex() == 1;
}

bool DeliveryReportForm::viewOnly() const
{
    return m_output->currentIndex() == 0;
}

deliveryreports::Heading DeliveryReportForm::heading() const
{
    // Heads just the text reports; the page reports are built without it.
    const CompanyRow& c = m_ctx.session.company;
    return {c.empresa, c.endereco, c.cidade, c.estado};
}

// The courier commission report

TFormEntCom::TFormEntCom(const WindowContext& ctx, QWidget* parent)
    : DeliveryReportForm({.objectName = QStringLiteral("FormEntCom"),
                          .caption = QStringLiteral("Relatorio de Comissão por Entrega"),
                          .heading = QStringLiteral("Relatório Comissão de Entrega"),
                          .generateCaption = QStringLiteral("&Confirmar"),
                          .generateName = QStringLiteral("BtConfirmar")},
                         ctx, parent)
{
    m_courier = addChoice(QStringLiteral("Informe o e&ntregador"), "ComboEntregador");
    m_first = addChoice(QStringLiteral("&Periodo"), "ComboCaixa1");
    m_last = addChoice(QStringLiteral("&a"), "ComboCaixa2");
    addOutputChoices();
    // Couriers come from the main database, registers from this terminal's local one.
    guarded(QStringLiteral("Não foi possível ler os entregadores e os caixas."), [&] {
        m_couriers = deliveryreports::couriers(m_ctx.main);
        m_registers = deliveryreports::registers(m_ctx.local);
    });
    // Added in vector order and left unsorted, because gerar uses the list index to address
    // m_couriers.
    for (const deliveryreports::Courier& c : m_couriers)
        m_courier->addItem(c.name, c.id);
    m_courier->setCurrentIndex(m_courier->count() > 0 ? 0 : -1);
    fillRegisters(m_first);
    fillRegisters(m_last);
    resize(480, 400);
}

void TFormEntCom::gerar()
{
    const int index = m_courier->currentIndex();
    if (index < 0) {
        warn(QStringLiteral("Selecione um entregador."), m_courier);
        return;
    }
    if (m_first->currentIndex() < 0 || m_last->currentIndex() < 0) {
        warn(QStringLiteral("Nenhum caixa aberto neste terminal para escolher."), m_first);
        return;
    }
    const deliveryreports::Courier courier = m_couriers.at(size_t(index));
    const int first = m_first->currentData().toInt();
    const int last = m_last->currentData().toInt();
    const bool page = pageReport();
    const bool view = viewOnly();

    listing::Run<report::Table> run;
    // Captures plain values, so the read needs neither the window nor its widgets.
    run.query = [courier = courier.id, first, last](fb::Connection& db) {
        return deliveryreports::commissionRows(db, courier, first, last);
    };
    // The page report is built from the same courier and range without using the rows passed in;
    // the text report is made from them. The references captured here are valid only until gerar
    // returns.
    run.build = [&](report::Table& rows) -> std::unique_ptr<HouseReport> {
        if (page)
            return deliveryreports::commissionReport(m_ctx.main, first, last, courier);
        servira::PrintTextBySetupIniOrView(deliveryreports::commissionText(heading(), courier.name, rows), view,
                                           this);
        // The text has already been handed to the viewer or printer, so there is no page report to
        // return.
        return nullptr;
    };
    run.failure = kQueryFailure;
    runListing(run, m_ctx.main);
}

// The delivery sales report

TFormVenDiaDely::TFormVenDiaDely(const WindowContext& ctx, QWidget* parent)
    : DeliveryReportForm({.objectName = QStringLiteral("FormVenDiaDely"),
                          .caption = QStringLiteral("Relatorio de venda por nota"),
                          .heading = QStringLiteral("Relação Venda Delivery"),
                          .generateCaption = QStringLiteral("&Imprimir"),
                          .generateName = QStringLiteral("BtImprimir"),
                          .generateHint = QStringLiteral("Imprimir Relatorio\nCaso haja problema com a impressão\n"
                                                         "talves seja necessario configurar a impressora\nno menu "
                                                         "\"Configuração da impressora\"")},
                         ctx, parent)
{
    m_register = addChoice(QStringLiteral("Caixa &Numero"), "ComboCaixa");
    addOutputChoices();
    guarded(QStringLiteral("Não foi possível ler os caixas deste terminal."),
            [&] { m_registers = deliveryreports::registers(m_ctx.local); });
    fillRegisters(m_register);
    resize(480, 300);
}

void TFormVenDiaDely::gerar()
{
    // Without a selection the item data would convert to register 0, so the run stops here.
    if (m_register->currentIndex() < 0) {
        warn(QStringLiteral("Nenhum caixa aberto neste terminal para escolher."), m_register);
        return;
    }
    const int caixa = m_register->currentData().toInt();
    const bool page = pageReport();
    const bool view = viewOnly();

    listing::Run<report::Table> run;
    run.query = [caixa](fb::Connection& db) { return deliveryreports::salesRows(db, caixa); };
    run.build = [&](report::Table& rows) -> std::unique_ptr<HouseReport> {
        if (page)
            return deliveryreports::salesReport(m_ctx.main, caixa);
        // The opening date comes from the local database, where the registers are listed, while
        // the sales rows come from the main one. It is optional and is read just for the text
        // report.
        const std::optional<QDate> opened = deliveryreports::registerDate(m_ctx.local, caixa);
        servira::PrintTextBySetupIniOrView(deliveryreports::salesText(heading(), caixa, opened, rows), view, this);
        return nullptr;
    };
    run.failure = kQueryFailure;
    runListing(run, m_ctx.main);
}

void registerDeliveryReportWindows()
{
    // The name is the key the window is registered under. The form lives on the stack: exec blocks
    // until the user closes it, and it is destroyed right after.
    windowregistry::add(QStringLiteral("TFormEntCom"), [](const WindowContext& ctx, QWidget* parent) {
        TFormEntCom form(ctx, parent);
        form.exec();
    });
    windowregistry::add(QStringLiteral("TFormVenDiaDely"), [](const WindowContext& ctx, QWidget* parent) {
        TFormVenDiaDely form(ctx, parent);
        form.exec();
    });
}
