#pragma once

#include "kit/ListingForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The parameter windows of the stock reports. Each checks its parameters,
// runs its report on the listing base and closes after the preview, except
// the movement card, which stays open for the next product.

// What the stock reports share: the main connection and, for most, a period
// typed in two date fields, from thirty days back to today unless changed.
class StockReportForm : public ListingForm {
    Q_OBJECT
protected:
    StockReportForm(const Texts& texts, fb::Connection& main, QWidget* parent);

    // "Maskedit1" and "Maskedit2" after their captions on `row` of the grid.
    void addPeriod(int row, const QString& fromCaption = QStringLiteral("Período inicial"),
                   const QString& toCaption = QStringLiteral("Período final"));
    // The period typed, or none with the refusal shown; dates out of order
    // put the focus on `outOfOrderFocus`.
    std::optional<std::pair<QDate, QDate>> typedPeriod(QWidget* outOfOrderFocus);
    // Runs the report; the window closes once it was shown.
    template <class Rows>
    void runThenClose(const listing::Run<Rows>& run)
    {
        if (runListing(run, m_main) == listing::Outcome::Shown)
            accept();
    }

    fb::Connection& m_main;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
};

// "Balancete Mensal": the stock balance of a period by product group.
class TFormBalMen : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormBalMen(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    QComboBox* ComboBox1 = nullptr;
    QRadioButton* m_impressora = nullptr;
    QRadioButton* m_video = nullptr;
};

// "Ficha de Movimento": one product's ledger over a period.
class TFormFicMov : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormFicMov(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    // Looks the typed code up and shows its name; false when there is none.
    bool lookUp(const QString& typed);
    void codeLeft();
    void localizar();

    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLineEdit* Edit2 = nullptr;
};

// "Listagem de Estoque Minimo": the stock on a date against each minimum.
class TFormEstMin : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormEstMin(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QRadioButton* m_todos = nullptr;
    QRadioButton* m_abaixo = nullptr;
};

// "Listagem de Entrada no estoque": the entries of a period, of one invoice or all.
class TFormEntrada : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormEntrada(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    QLineEdit* Edit1 = nullptr;
};

// "Relatório de Saídas": the exits of a period, of one document and product or all.
class TFormRelSai : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormRelSai(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
};

// "Estoque por Fornecedor": the stock balance of a period by supplier.
class TFormEstFor : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormEstFor(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    QComboBox* ComboBox1 = nullptr;
};

void registerStockReportWindows();
