/*
 * Shows the sales attended at a terminal over a range of registers as plain text. The constructor
 * fills the filters from the session and the database, and gerar() checks them from top to bottom,
 * warning about the first bad one and stopping there. Valid filters are copied into the query and
 * into the heading, so both describe the same selection. The run's build step opens the text
 * viewer itself and yields no report.
 */
#include "reports/UnitAted.h"

#include "kit/PrintText.h"
#include "platform/widgets/FormControls.h"
#include "reports/Attendance.h"
#include "store/Session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A whole number of at least `minimum` typed in the field; nothing otherwise.
std::optional<int> wholeNumber(const QLineEdit* field, int minimum)
{
    bool ok = false;
    // toInt() clears `ok` for empty text, for letters and for a number too large for an int, so
    // all three give nothing.
    const int n = field->text().trimmed().toInt(&ok);
    return ok && n >= minimum ? std::optional<int>(n) : std::nullopt;
}

} // namespace

void TFormAten::run(const WindowContext& ctx, QWidget* parent)
{
    TFormAten form(ctx, parent);
    form.exec();
}

TFormAten::TFormAten(const WindowContext& ctx, QWidget* parent)
    : ListingForm({.objectName = QStringLiteral("FormAten"),
                   .caption = QStringLiteral("Atendimento por vendedor"),
                   .heading = QStringLiteral("ATENDIMENTO POR VENDEDOR"),
                   .instruction = QStringLiteral("Selecione o intervalo de caixas, o terminal e o atendente.")},
                  parent),
      m_ctx(ctx)
{
    QGridLayout* g = grid();
    // Builds one row of the grid by hand, because the field shares its cell with a picker button
    // in a layout of its own. The buddy lets the caption's Alt key reach the field.
    const auto registerEnd = [&](int row, const QString& caption, const QString& name, const QString& pickerName) {
        auto* line = new QHBoxLayout;
        QLineEdit* field = addRegisterField(line, name, pickerName, m_ctx.main, m_ctx.session.terminal);
        auto* label = new QLabel(caption, content());
        label->setBuddy(field);
        g->addWidget(label, row, 0);
        g->addLayout(line, row, 1);
        return field;
    };
    m_first = registerEnd(0, QStringLiteral("Caixa &inicial"), QStringLiteral("EditCaixaInicial"),
                          QStringLiteral("BtCaixaInicial"));
    m_last = registerEnd(1, QStringLiteral("Caixa &final"), QStringLiteral("EditCaixaFinal"),
                         QStringLiteral("BtCaixaFinal"));
    m_terminal = formcontrols::digitsField(QStringLiteral("EditTerminal"), QString::number(ctx.session.terminal),
                                           content());
    addRow(g, 2, 0, QStringLiteral("&Terminal"), m_terminal)->setBuddy(m_terminal);

    std::vector<attendance::Attendant> attendants{{QStringLiteral("0000  Todos"), 0}};
    guarded(QStringLiteral("Nao foi possivel carregar os dados do atendimento."), [&] {
        // Both ends start at the latest register, so an untouched form asks for that one alone.
        const int latest = attendance::latestRegister(ctx.main);
        m_first->setText(QString::number(latest));
        m_last->setText(QString::number(latest));
        attendants = attendance::attendants(ctx.main);
    });
    m_attendant = choiceList("ComboAtendente", attendants);
    addRow(g, 3, 0, QStringLiteral("&Atendente"), m_attendant)->setBuddy(m_attendant);
    g->setColumnStretch(1, 1);

    showStatusLine(QStringLiteral("Informe os filtros e clique em Gerar relatório."));
    resize(520, 300);
    m_first->setFocus();
}

void TFormAten::gerar()
{
    const std::optional<int> first = wholeNumber(m_first, 0);
    if (!first) {
        warn(QStringLiteral("Informe um numero de caixa inicial valido."), m_first);
        return;
    }
    const std::optional<int> last = wholeNumber(m_last, 0);
    if (!last) {
        warn(QStringLiteral("Informe um numero de caixa final valido."), m_last);
        return;
    }
    // Equal ends are accepted and select a single register. A range such as 7 to 5 is refused, not
    // swapped.
    if (*last < *first) {
        warn(QStringLiteral("O caixa inicial nao pode ser maior que o caixa final."), m_first);
        return;
    }
    // A terminal starts at 1, while a register may be 0.
    const std::optional<int> terminal = wholeNumber(m_terminal, 1);
    if (!terminal) {
        warn(QStringLiteral("Informe um numero de terminal valido."), m_terminal);
        return;
    }
    const attendance::Filters f{*first, *last, *terminal, chosenCode(m_attendant)};
    const attendance::Heading heading{m_ctx.session.company.empresa, *first, *last, *terminal};

    listing::Run<std::vector<attendance::Sale>> run;
    run.query = [f](fb::Connection& db) { return attendance::read(db, f); };
    // The text is shown from inside the build step, and the null result says there is no
    // HouseReport to go on with.
    run.build = [this, heading](std::vector<attendance::Sale>& sales) -> std::unique_ptr<HouseReport> {
        ShowTextInViewer(attendance::text(heading, sales), this);
        return nullptr;
    };
    run.noDataSentence = QStringLiteral("Nenhum atendimento foi encontrado para os filtros informados.");
    run.failure = QStringLiteral("Nao foi possivel gerar o relatorio de atendimento.");
    runListing(run, m_ctx.main, QStringLiteral("Consultando os atendimentos..."));
}
