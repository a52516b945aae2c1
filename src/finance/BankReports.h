#pragma once

#include "finance/BankBook.h"
#include "kit/ListingForm.h"
#include "kit/ReportHouse.h"
#include "kit/WindowContext.h"

#include <memory>

class QCheckBox;

// The bank book's two reports: the statement of one account over a period
// and the amounts moved under each entry code over a period.
namespace bankreports {

// "PERIODO DE dd/mm/yy A dd/mm/yy".
QString statementPeriod(const QDate& from, const QDate& to);
QString codesPeriod(const QDate& from, const QDate& to);

// The statement's layout over its lines: running balance after each line,
// the credit and debit totals and the final balance (the opening one when
// the period has no entries) under "Saldo".
std::unique_ptr<HouseReport> statementReport(fb::Connection& main, const bankbook::Statement& statement,
                                             const QString& accountText, const QString& period);
// The per-code totals of one run, and their sum under "TOTAL".
std::unique_ptr<HouseReport> codesReport(fb::Connection& main, const std::vector<bankbook::CodeTotal>& totals,
                                         const QString& period);

} // namespace bankreports

// ".: Imprimir Relatório do Caixa :.": the statement of the account chosen
// (the book's own, unless another is chosen).
class TFormImp : public ListingForm {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, int conta, QWidget* parent);
    TFormImp(const WindowContext& ctx, int conta, QWidget* parent = nullptr);

    void gerar() override;

private:
    WindowContext m_ctx;
    QComboBox* m_conta = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
};

// ":: Relatório Por Codigos de Desp/Creditos ::": every account's entries of
// a period summed per entry code, for this run only.
class TFormMedia : public ListingForm {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);
    TFormMedia(const WindowContext& ctx, QWidget* parent = nullptr);

    void gerar() override;

private:
    WindowContext m_ctx;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QCheckBox* m_onlyMoved = nullptr;
};
