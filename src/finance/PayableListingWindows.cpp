/*
 * Builds the parameter window of the payable listings and runs the chosen one. The constructor
 * adds the fields the member needs, and gerar() later tells by which pointers are set what there
 * is to read. It checks the fields, makes a query from them and hands runListing() the steps of
 * the run: look up the supplier, read the titles, lay out the report. The four window classes
 * differ just in the member they pass on.
 */
#include "finance/PayableListingWindows.h"

#include "platform/firebird/Connection.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>

namespace pl = payablelistings;

namespace {

const QString kSupplierRefused = QStringLiteral("Informe um código de fornecedor válido ou zero para todos.");

pl::Situation situationOf(int id)
{
    // The ids are those of the radio buttons in the order the constructor gives their captions: 0
    // open, 1 settled, 2 everything. The two orders have to change together.
    return id == 0 ? pl::Situation::Open : id == 1 ? pl::Situation::Settled : pl::Situation::All;
}

} // namespace

PayableListingForm::PayableListingForm(pl::Member member, const WindowContext& ctx, QWidget* parent)
    : TitleListingForm({.objectName = pl::texts(member).objectName,
                        .caption = pl::texts(member).windowTitle,
                        .heading = pl::texts(member).headline,
                        .generateCaption = QStringLiteral("&GERAR RELATÓRIO"),
                        .enterGenerates = false},
                       ctx, parent),
      m_member(member)
{
    const pl::MemberTexts& t = pl::texts(member);
    const QDate today = QDate::currentDate();
    // The period proposed is the last 30 days up to today.
    m_period = addPeriod(QStringLiteral("Periodo de"), QStringLiteral("a"), today.addDays(-30), today);
    if (member == pl::Member::Settled) {
        m_tipo = addList(QStringLiteral("&Tipo"), "ComboTipo");
        // The list starts with the "all" choice and is replaced when the read succeeds, so a
        // failed read still leaves a usable filter with code 0.
        std::vector<pl::TypeChoice> types{{QStringLiteral("000 Todos"), 0}};
        guarded(QStringLiteral("Não foi possível ler os tipos de baixa."), [&] { types = pl::settlementTypes(m_ctx.main); });
        for (const pl::TypeChoice& c : types)
            m_tipo->addItem(c.text, c.code);
        m_tipo->setCurrentIndex(0);
    } else {
        m_fornecedor = addCodeField(u'&' + t.supplierCaption, "EditFornecedor", "BtBuscaFornecedor", supplierSearch());
    }
    if (member == pl::Member::ByDue || member == pl::Member::PerSupplier)
        m_situacao = addRadio("RadioSituacao", QStringLiteral("Opção"),
                              {QStringLiteral("So em aberto"), QStringLiteral("Baixados"), QStringLiteral("Todos")}, 0);
    m_saida = addRadio("RadioSaida", QStringLiteral("Opção"),
                       {QStringLiteral("Impressora"), QStringLiteral("Video/Impressora")}, 1);
    // This window checks the code as soon as the field is left. Empty text does not read as a
    // number either, so it is put back to 0 and the refusal is shown.
    if (member == pl::Member::PerSupplier)
        whenLeft(m_fornecedor, [this] {
            bool ok = false;
            m_fornecedor->text().trimmed().toInt(&ok);
            if (!ok) {
                m_fornecedor->setText(QStringLiteral("0"));
                refuse(m_fornecedor, kSupplierRefused);
            }
        });
    resize(540, m_situacao ? 420 : 360);
}

void PayableListingForm::gerar()
{
    const auto period = checkedPeriod(m_period);
    if (!period)
        return;
    pl::Filters f{period->first, period->second};
    // What the subtitle names: the type chosen, or the supplier typed, whose
    // name the worker looks up with the titles.
    QString filterText;
    int supplier = 0;
    // The constructor creates either the type list or the supplier field, so a null m_tipo means
    // that m_fornecedor is there to read.
    if (m_tipo) {
        f.type = chosenCode(m_tipo);
        filterText = m_tipo->currentText();
    } else {
        // Text that is no code is refused: taken as 0 it would list every supplier.
        const std::optional<int> code = wholeNumber(m_fornecedor, kSupplierRefused);
        if (!code)
            return;
        // The field is rewritten with the number that was read, so the user sees the code the
        // listing is filtered by.
        m_fornecedor->setText(QString::number(*code));
        f.supplier = supplier = *code;
        filterText = QStringLiteral("Todos");
    }
    QString situation;
    // Windows without the status choice leave f.situation at its default and the status text
    // empty; query() and subtitle() do not use them for those members.
    if (m_situacao) {
        f.situation = situationOf(m_situacao->checkedId());
        situation = m_situacao->checkedButton()->text();
    }
    const pl::Member member = m_member;

    const pl::MemberTexts& t = pl::texts(member);
    listing::Run<listing::Found<QString, report::Table>> run;
    run.waitMessage = t.waitMessage;
    run.noDataSentence = t.noRows;
    run.failure = QString();
    run.formats = {report::ExportFormat::Rtf, report::ExportFormat::Xlsx, report::ExportFormat::Text,
                   report::ExportFormat::Pdf};
    run.output = m_saida->checkedId() == 0 ? listing::Output::Printer : listing::Output::Preview;
    // The first step gives the text for the subtitle and the second the rows. A code with no
    // supplier gives nothing, which is the case the missing handler reports. Both steps hold
    // copies of what they need, so they do not touch the window's fields.
    run.query = listing::afterLookUp<QString, report::Table>(
        [supplier, filterText](fb::Connection& db) -> std::optional<QString> {
            if (supplier == 0)
                return filterText;
            const std::optional<QString> name = pl::supplierName(db, supplier);
            return name ? std::optional<QString>(QStringLiteral("%1 - %2").arg(supplier).arg(*name)) : std::nullopt;
        },
        [q = pl::query(member, f)](fb::Connection& db, const QString&) { return pl::read(db, q); });
    run.missing = [this] { warn(QStringLiteral("Fornecedor não encontrado."), m_fornecedor); };
    // This step captures by reference, so it relies on runListing() finishing with it before this
    // method returns.
    run.buildWithCompany = [&](listing::Found<QString, report::Table>& found, const QString& company) {
        return pl::layout(member, company, pl::subtitle(member, f.from, f.to, *found.record, situation));
    };
    // Only a shown outcome closes the window; after another one it stays open with its filters,
    // ready for a new try.
    if (runListing(run, m_ctx.main) == listing::Outcome::Shown)
        accept();
}

TFormRelBaixaX::TFormRelBaixaX(const WindowContext& ctx, QWidget* parent)
    : PayableListingForm(pl::Member::Settled, ctx, parent)
{
}

TFormRelEmiX::TFormRelEmiX(const WindowContext& ctx, QWidget* parent)
    : PayableListingForm(pl::Member::Issued, ctx, parent)
{
}

TFormRelPeriodoX::TFormRelPeriodoX(const WindowContext& ctx, QWidget* parent)
    : PayableListingForm(pl::Member::ByDue, ctx, parent)
{
}

TFormRelPorCliX::TFormRelPorCliX(const WindowContext& ctx, QWidget* parent)
    : PayableListingForm(pl::Member::PerSupplier, ctx, parent)
{
}

void registerPayableListingWindows()
{
    // The text is the name the window is registered under, and it matches the class name in these
    // four lines.
    addListingWindow<TFormRelBaixaX>("TFormRelBaixaX");
    addListingWindow<TFormRelEmiX>("TFormRelEmiX");
    addListingWindow<TFormRelPeriodoX>("TFormRelPeriodoX");
    addListingWindow<TFormRelPorCliX>("TFormRelPorCliX");
}
