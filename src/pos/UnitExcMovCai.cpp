/*
 * Erases the movement of one cash register of one terminal, from a dialog where the two numbers
 * are typed. confirmar turns both texts into numbers, asks for confirmation, has
 * deleteRegisterMovement do the work and shows the row counts it returns. For this computer's own
 * terminal the deletion in the main database runs inside that of the local opening; for another
 * terminal only the main database is touched. After a deletion the dialog stays open.
 */
#include "pos/UnitExcMovCai.h"
#include "pos/TillMovements.h"
#include "store/RegisterOpenings.h"
#include "store/StockBalance.h"

#include "kit/HouseColours.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "store/Session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace pos {

std::optional<int> movementNumber(const QString& text)
{
    const auto value = parseNumber(text);
    // The sign is tested before rounding, so -0.4 is refused instead of becoming register 0.
    if (!value || value->isNegative())
        return std::nullopt;
    // raw() counts in units of 1/Scale, so after rounding the division leaves no remainder: 12.4
    // becomes 12. The 64-bit result is compared with the int limit before it is narrowed, since a
    // cut-off number could name another register.
    const std::int64_t whole = value->roundedTo(0).raw() / Currency::Scale;
    if (whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(whole);
}

RegisterMovementDeleted deleteRegisterMovement(fb::Connection& main, fb::Connection& local, int caixa, int terminal,
                                               int thisTerminal)
{
    RegisterMovementDeleted result;
    // The local database holds only this terminal's openings: the same
    // register number of another terminal is a different register.
    const auto mainRows = [&] {
        // Assigning through the base reference fills only the inherited counts, so a localChecked
        // already set to true is kept.
        static_cast<tillmovements::MovementRowsDeleted&>(result) =
            tillmovements::deleteRegisterRows(main, caixa, terminal);
        // Has to follow the deletion, whose result supplies toFold.
        stockbalance::foldWritten(main, result.toFold);
    };
    if (terminal != thisTerminal) {
        // localChecked stays false on this path, which lets the caller tell an opening that was
        // not looked for from one that was not found.
        mainRows();
        return result;
    }
    result.localChecked = true;
    // The opening is committed only once the main rows are gone; an error
    // there rolls it back.
    result.abertura = registeropenings::deleteOpening(local, caixa, mainRows);
    return result;
}

} // namespace pos

TFormExcMovCai::TFormExcMovCai(fb::Connection& main, fb::Connection& local, const Session& session, QWidget* parent)
    : QDialog(parent), m_main(main), m_local(local), m_session(session)
{
    setObjectName(QStringLiteral("FormExcMovCai"));
    setWindowTitle(QStringLiteral(":: Excluir Mov Caixa ::"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("EXCLUIR CAIXAS"));
    auto* layout = new QVBoxLayout(frame.content);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Mov, de Caixa N."), this), 0, 0);
    // 0 is a number movementNumber accepts, not a marker for an empty field.
    m_caixa = new QLineEdit(QStringLiteral("0"), this);
    m_caixa->setObjectName(QStringLiteral("EditCaixa"));
    fields->addWidget(m_caixa, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Terminal N."), this), 1, 0);
    m_terminal = new QLineEdit(QStringLiteral("0"), this);
    m_terminal->setObjectName(QStringLiteral("EditTerminal"));
    fields->addWidget(m_terminal, 1, 1);
    layout->addLayout(fields);

    auto* notice = new QLabel(QStringLiteral("Esse serviço exclui de forma permanente o\n"
                                             "caixa, nao tendo como recuperar após o\n"
                                             "processamento."),
                              this);
    notice->setObjectName(QStringLiteral("MemoAviso"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setFrameShape(QFrame::NoFrame);
    paintHouseBackground(notice, houseColoursFor(this).background);
    layout->addWidget(notice);

    auto* buttons = new QHBoxLayout;
    auto* confirm = new QPushButton(QStringLiteral("CONFIRMAR"), this);
    confirm->setObjectName(QStringLiteral("BtConfirmar"));
    // Push buttons in a QDialog are auto-default, so Enter in a number field would click one; with
    // this off on both buttons, Enter there does not start the deletion.
    confirm->setAutoDefault(false);
    auto* back = new QPushButton(QStringLiteral("VOLTAR"), this);
    back->setObjectName(QStringLiteral("BtVoltar"));
    back->setAutoDefault(false);
    buttons->addWidget(confirm);
    buttons->addWidget(back);
    layout->addLayout(buttons);

    connect(confirm, &QPushButton::clicked, this, &TFormExcMovCai::confirmar);
    // Leaving ends with Accepted, so the dialog's result does not tell whether anything was
    // deleted.
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormExcMovCai::confirmar()
{
    const auto caixa = pos::movementNumber(m_caixa->text());
    const auto terminal = pos::movementNumber(m_terminal->text());
    // A number that cannot be read deletes nothing: taken as 0 it would
    // erase the rows of register 0.
    if (!caixa) {
        ShowMessageDialog(QStringLiteral("Informe um numero de caixa valido."), QStringLiteral("Atenção"), QStringLiteral("1"),
                          this);
        m_caixa->setFocus();
        return;
    }
    if (!terminal) {
        ShowMessageDialog(QStringLiteral("Informe um numero de terminal valido."), QStringLiteral("Atenção"),
                          QStringLiteral("1"), this);
        m_terminal->setFocus();
        return;
    }
    // Shows the numbers as they were understood before the question is asked: a typed value of
    // 12.4 now reads 12.
    m_caixa->setText(QString::number(*caixa));
    m_terminal->setText(QString::number(*terminal));

    if (!AskDefaultNo(QStringLiteral("Confirma a exclusao permanente do movimento do caixa %1 do terminal %2?")
                          .arg(*caixa)
                          .arg(*terminal),
                      QStringLiteral("Confirmação"), this))
        return;

    pos::RegisterMovementDeleted done;
    try {
        done = pos::deleteRegisterMovement(m_main, m_local, *caixa, *terminal, m_session.terminal);
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Nao foi possivel excluir o movimento do caixa.\r\nNada foi excluido."), e, this);
        return;
    }
    // total() includes abertura, so a register of this terminal that was opened but had no other
    // rows still counts as found.
    if (done.total() == 0) {
        ShowMessageDialog(QStringLiteral("Nenhum movimento foi localizado para o caixa %1 do terminal %2.")
                              .arg(*caixa)
                              .arg(*terminal),
                          QStringLiteral("Informação"), QStringLiteral("1"), this);
        return;
    }
    // localChecked is tested first because abertura is 0 both for another terminal and for an
    // opening that was not found.
    const QString opening = !done.localChecked ? QStringLiteral("mantida (caixa de outro terminal)")
                            : done.abertura > 0 ? QStringLiteral("excluida")
                                                : QStringLiteral("nao localizada");
    // Each arg() call replaces the lowest-numbered marker left, so the calls must keep the order
    // of the text: fatura comes third and fills %3, opening comes eighth and fills %8.
    ShowMessageDialog(QStringLiteral("Movimento do caixa %1 do terminal %2 excluido.\r\n"
                                     "Vendas: %3\r\nItens de estoque: %4\r\nRecebimentos: %5\r\n"
                                     "Sangrias/reforcos: %6\r\nDespesas/descontos: %7\r\nAbertura do caixa: %8")
                          .arg(*caixa)
                          .arg(*terminal)
                          .arg(done.fatura)
                          .arg(done.estfic)
                          .arg(done.recarq)
                          .arg(done.sangria)
                          .arg(done.despesas)
                          .arg(opening),
                      QStringLiteral("Informação"), QStringLiteral("1"), this);
}
