/*
 * Reports the sales of one cash register at this terminal that were settled with one payment form.
 * The dialog takes a register number and a payment form entry; its print step reads the sales,
 * lays them out as text lines, then chooses between viewer, default printer and device port.
 * Reading and layout finish before any output starts, so a database error prints nothing. The form
 * travels as the combo box's text, whose first two characters are the code and whose name starts
 * at the fourth. When printing fails, the same lines are shown in the viewer.
 */
#include "pos/UnitFecDiaPag.h"
#include "pos/PaymentForms.h"
#include "pos/SaleWriter.h"
#include "store/RegisterOpenings.h"

#include "kit/PrintText.h"
#include "kit/RegisterPicker.h"
#include "kit/UnitBiblioteca.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/print/DevicePort.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterText.h"
#include "platform/print/Printers.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace pos {

namespace {

// Stored forms and the combo entry both pass through here before they are compared: "01 DINHEIRO"
// gives "01". Nothing is padded, so "1" and "01" stay different codes.
QString formCode(const QString& text)
{
    return text.trimmed().left(2);
}

// A file of the sibling folder, found without regard to case; empty when missing.
QString siblingFile(const QString& name)
{
    const QDir dir(siblingSettingsFolder());
    if (!dir.exists())
        return {};
    // The exact spelling is tried first, so it wins when the folder holds several names that
    // differ only in case.
    const QStringList found = dir.entryList({name}, QDir::Files | QDir::CaseSensitive);
    if (!found.isEmpty())
        return dir.filePath(found.front());
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

} // namespace

// Works in two passes: the receivable rows are summed per sale, then the product lines are read
// for the sales that pass the filter. Sales come out in ascending number, the order of the map.
// Database errors pass through to the caller.
std::vector<PaymentFormSale> readPaymentFormSales(fb::Connection& main, fb::Connection& local, int caixa,
                                                  int terminal, const QString& formEntry)
{
    const fb::Params params = {{QStringLiteral("CAIXA"), caixa}, {QStringLiteral("TERMINAL"), terminal}};
    // A sale counts under the payment form of its first receivable row, with
    // all its rows (change included). Rows are taken in the order written.
    std::map<std::int64_t, QString> firstForm;
    std::map<std::int64_t, Currency> sums;
    main.forEach(paymentFormReceivablesStatement(), params, [&](const fb::Row& row) {
                     const std::int64_t nota = row.at(0).toLongLong();
                     // try_emplace leaves an existing entry alone, so the first row decides. A
                     // sale with 50.00 under 01 and then 30.00 under 02 counts as 80.00 under 01
                     // and does not appear under 02.
                     firstForm.try_emplace(nota, formCode(row.at(1).toString()));
                     sums[nota] += row.at(2).toCurrency();
                 });

    // One date serves the whole report: the day the register was opened, not a date read per sale.
    // It may be invalid, which the layout prints as blanks.
    const QDate opened = registeropenings::openingDay(local, caixa);

    const QString wanted = formCode(formEntry);
    std::vector<PaymentFormSale> sales;
    for (const auto& [nota, sum] : sums) {
        // Both maps get their keys in the same callback, so this lookup finds an existing entry. A
        // sale whose rows cancel out to zero is dropped before its product lines are read.
        if (firstForm[nota] != wanted || sum.isZero())
            continue;
        PaymentFormSale sale;
        sale.nfiscal = nota;
        sale.data = opened;
        sale.valor = sum;
        // The ledger rows of this sale only: its number, register and terminal.
        main.forEach(paymentFormSaleLinesStatement(),
                     {{QStringLiteral("NOTA"), nota}, {QStringLiteral("CAIXA"), caixa},
                      {QStringLiteral("TERMINAL"), terminal}},
                     [&sale](const fb::Row& row) {
                         // The name is the third column of the row but the first value here. The
                         // other two are both Currency, so swapping them would still compile.
                         sale.products.push_back({row.at(2).toString(), row.at(0).toCurrency(), row.at(1).toCurrency()});
                     });
        sales.push_back(std::move(sale));
    }
    return sales;
}

// Pure layout with no database access. Without sales, the heading and the closing rule still come
// out.
QStringList paymentFormClosingText(const std::vector<PaymentFormSale>& sales, const CashReportCompany& company,
                                   const QString& registerText, const QString& formEntry)
{
    const QString equals = RepeatText(QStringLiteral("="), 38);
    // The heading skips the two-digit code and the space after it: "01 DINHEIRO" prints as
    // "DINHEIRO".
    QStringList lines = {
        QStringLiteral("FATURAMENTO POR PERIODO"),
        company.name,
        company.address,
        company.city + QStringLiteral("  -  ") + company.state,
        QStringLiteral("Caixas de :") + registerText.trimmed(),
        equals,
        QStringLiteral("Caixa  Data  ") + PadRight(formEntry.mid(3, 14), 10) + QStringLiteral("   Total "),
        equals,
    };
    for (const PaymentFormSale& sale : sales) {
        // Sale numbers are kept whole: cut to eight digits they would name another sale.
        const QString nota = AlignLeft(QString::number(sale.nfiscal), 8);
        // A negative sum is printed as change with its amount; any other sale shows the date
        // instead, and its amount appears only as the total under its products.
        if (sale.valor.isNegative())
            lines << nota + u' ' + PadRight(QStringLiteral("TROCO"), 12) + QStringLiteral("  ") +
                         FormatRightAligned(QStringLiteral("0.00"), 12, sale.valor);
        else
            lines << nota + u' ' +
                         PadRight(sale.data.isValid() ? sale.data.toString(QStringLiteral("dd/MM/yy")) : QString(), 12);
        lines << RepeatText(QStringLiteral("-"), 38);
        Currency total;
        for (const PaymentFormSale::Product& p : sale.products) {
            lines << QStringLiteral("  ") + PadRight(p.nome, 14) + u' ' +
                         FormatRightAligned(QStringLiteral("0.#"), 8, p.saida) + QStringLiteral("  ") +
                         FormatRightAligned(QStringLiteral("0.00"), 8, p.valor);
            // Each product is brought to two decimals before it is added, so the total is the sum
            // of line amounts: 2 at 4.50 adds 9.00.
            total += p.saida.multipliedTo(p.valor, 2);
        }
        lines << QString(28, u' ') + RepeatText(QStringLiteral("-"), 10);
        // 26 + 1 + 8 characters end at column 35, where the product lines end too (2 + 14 + 1 + 8
        // + 2 + 8), so the total stands under the prices.
        lines << QString(26, u' ') + u' ' + FormatRightAligned(QStringLiteral("0.00"), 8, total);
        lines << QString() << QString();
    }
    lines << equals;
    for (int i = 0; i < 8; ++i)
        lines << QString();
    return lines;
}

QString siblingSettingsFolder()
{
    return QDir(apppaths::baseFolder()).filePath(QStringLiteral("servira"));
}

// Maps "S3" to "COM3", for example. The pattern is anchored at both ends, so "S12" gives no port;
// an empty result tells the caller that the tag names none.
QString portForTag(const QString& tag)
{
    if (tag == QLatin1String("SM1"))
        return QStringLiteral("LPT1");
    if (tag == QLatin1String("SM2"))
        return QStringLiteral("LPT2");
    static const QRegularExpression serial(QStringLiteral("^S([1-7])$"));
    const auto m = serial.match(tag);
    return m.hasMatch() ? QStringLiteral("COM") + m.captured(1) : QString();
}

PaymentFormOutput paymentFormOutput(bool viewer)
{
    PaymentFormOutput out;
    const QString fonte = siblingFile(QStringLiteral("fonte.INI"));
    if (!fonte.isEmpty()) {
        bool ok = false;
        // Only a positive whole number replaces the default size; text, zero or an empty line
        // leaves it as it was.
        const int size = ReadSettingLine(fonte, 0).toInt(&ok);
        if (ok && size > 0)
            out.fontSize = size;
    }
    // Leaves before the printer setting is read, so that setting has no influence when the viewer
    // was asked for.
    if (viewer)
        return out;
    const QString setup = siblingFile(QStringLiteral("setup.INI"));
    // A missing settings file is treated as if its line held "0". A tag that is neither a J kind
    // nor a known port leaves the output kind at its default.
    const QString tag = PrinterKindTag(setup.isEmpty() ? QStringLiteral("0") : ReadSettingLine(setup, 15));
    if (tag.startsWith(u'J')) {
        out.kind = PaymentFormOutput::Kind::Printer;
    } else if (const QString port = portForTag(tag); !port.isEmpty()) {
        out.kind = PaymentFormOutput::Kind::Port;
        out.port = port;
    }
    return out;
}

// Returns true when the chosen output took all the lines. False means the operator was told of the
// failure and then got the report in the viewer.
bool sendPaymentFormClosing(const QStringList& lines, const PaymentFormOutput& output, QWidget* parent)
{
    QString failure;
    switch (output.kind) {
    case PaymentFormOutput::Kind::Viewer:
        ShowTextInViewer(lines, parent);
        return true;
    case PaymentFormOutput::Kind::Printer:
        try {
            const QString printer = defaultPrinterName();
            // Thrown so that a missing default printer takes the same path as a failed print:
            // message first, then viewer.
            if (printer.isEmpty())
                throw PrintError(QStringLiteral("Nenhuma impressora padrão está definida."));
            PrintTextOnPrinter(printer, lines, monospacePrintFont(output.fontSize), 1, QStringLiteral("100"));
            return true;
        } catch (const PrintError& e) {
            failure = e.message();
        }
        break;
    case PaymentFormOutput::Kind::Port:
        if (OpenDevice(output.port)) {
            bool written = true;
            for (const QString& line : lines)
                if (!WriteDeviceLine(line)) {
                    written = false;
                    break;
                }
            // Closing counts as part of the job, so an error reported only at that point still
            // makes the print a failure.
            if (written && CloseDevice())
                return true;
            // The error text is fetched before the next CloseDevice, which could replace it. That
            // call is needed because a failed write skips the close in the condition above.
            failure = DeviceError();
            CloseDevice();
        } else {
            failure = DeviceError();
        }
        break;
    }
    ShowMessageDialog(QStringLiteral("Erro na impressão: ") + failure, QStringLiteral("ATENÇÃO"), QStringLiteral("1"),
                      parent);
    ShowTextInViewer(lines, parent);
    return false;
}

} // namespace pos

TFormFecDiaPag::TFormFecDiaPag(fb::Connection& main, fb::Connection& local, const Session& session, QWidget* parent)
    : QDialog(parent), m_main(main), m_local(local), m_session(session)
{
    setObjectName(QStringLiteral("FormFecDiaPag"));
    setWindowTitle(QStringLiteral("Fechamento por tipo de Pagamento"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("Fechamento p/tipo Pagamento"));
    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    layout->addWidget(new QLabel(QStringLiteral("Caixa Numero de"), frame.content));
    auto* row = new QHBoxLayout;
    m_caixa = new QLineEdit(QStringLiteral("0"), frame.content);
    m_caixa->setObjectName(QStringLiteral("EditCaixa"));
    auto* pick = new QToolButton(frame.content);
    pick->setObjectName(QStringLiteral("BtVerCaixa"));
    pick->setText(QStringLiteral("..."));
    row->addWidget(m_caixa, 1);
    row->addWidget(pick);
    layout->addLayout(row);

    layout->addWidget(new QLabel(QStringLiteral("Tipo de Pagamento"), frame.content));
    m_forma = new QComboBox(frame.content);
    m_forma->setObjectName(QStringLiteral("ComboForma"));
    layout->addWidget(m_forma);

    m_visualizar = new QCheckBox(QStringLiteral("Visualizar o relatório"), frame.content);
    m_visualizar->setObjectName(QStringLiteral("CheckVisualizar"));
    m_visualizar->setChecked(true);
    layout->addWidget(m_visualizar);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* retornar = new QPushButton(QStringLiteral("Retornar"), frame.content);
    retornar->setObjectName(QStringLiteral("BtRetornar"));
    // Push buttons in a QDialog are auto-default, so without this Enter in the register field
    // could click one of them.
    retornar->setAutoDefault(false);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), frame.content);
    imprimir->setObjectName(QStringLiteral("BtImprimir"));
    imprimir->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(retornar);
    buttons->addWidget(imprimir);
    layout->addLayout(buttons);

    registerpicker::attach(m_caixa, pick, registerpicker::verCaixa(m_main, m_session.terminal));
    // Printing does not close the dialog, so several reports can be made in one opening.
    connect(imprimir, &QPushButton::clicked, this, &TFormFecDiaPag::imprimir);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    resize(380, 280);

    try {
        // The code is padded to two digits, so form 1 becomes "01 DINHEIRO". formCode and the
        // report heading cut this text by position, so its format must change together with them.
        // If the read fails, the dialog still opens with an empty list.
        for (const pos::PaymentFormRow& f : pos::paymentForms(m_main))
            m_forma->addItem(QStringLiteral("%1 %2").arg(f.cd, 2, 10, QLatin1Char('0')).arg(f.nome));
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler as formas de pagamento."), e, this);
    }
    if (m_forma->count() > 0)
        m_forma->setCurrentIndex(0);
}

// Returns true once the report was handed to an output, even if printing failed and the viewer
// took over; false when the input was refused or the data could not be read.
bool TFormFecDiaPag::imprimir()
{
    bool ok = false;
    // An empty field fails the conversion and is refused like other text; 0, the initial value, is
    // accepted.
    const int caixa = m_caixa->text().trimmed().toInt(&ok);
    if (!ok || caixa < 0) {
        ShowMessageDialog(QStringLiteral("Informe um número de caixa válido."), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        m_caixa->setFocus();
        m_caixa->selectAll();
        return false;
    }
    // The index is -1 when the list is empty, as after a failed read in the constructor.
    if (m_forma->currentIndex() < 0) {
        ShowMessageDialog(QStringLiteral("Nenhuma forma de pagamento cadastrada."), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        return false;
    }
    const QString entry = m_forma->currentText();
    QStringList lines;
    try {
        const auto sales = pos::readPaymentFormSales(m_main, m_local, caixa, m_session.terminal, entry);
        lines = pos::paymentFormClosingText(sales, pos::CashReportCompany::of(m_session), m_caixa->text(), entry);
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível gerar o relatório."), e, this);
        return false;
    }
    // The result is not needed here, since sendPaymentFormClosing reports its own failures to the
    // operator.
    pos::sendPaymentFormClosing(lines, pos::paymentFormOutput(m_visualizar->isChecked()), this);
    return true;
}

// Blocks until the dialog is closed, so the context's connections and session must stay valid for
// that long.
void openPaymentFormClosingFromBillingScreen(const WindowContext& ctx, QWidget* parent)
{
    TFormFecDiaPag form(ctx.main, ctx.local, ctx.session, parent);
    form.exec();
}
