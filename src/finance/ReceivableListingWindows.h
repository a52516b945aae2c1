#pragma once

#include "finance/ReceivableListings.h"
#include "finance/TitleListingForm.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The issued and settled titles' windows: a period, a seller (0 = all), a
// payment form and the output, checked and run alike; they stay open for another run.
class SellerPeriodListing : public TitleListingForm {
    Q_OBJECT
protected:
    using TitleListingForm::TitleListingForm;

    struct Checked {
        std::pair<QDate, QDate> period;
        int seller = 0;
        receivablelistings::IssuedHeader header;
    };
    // The period and the seller, or nothing with the refusal shown on its field.
    std::optional<Checked> checkFilters();
    // Runs `query` to the chosen output; `build` lays the report out for the company's name.
    using Build = std::function<std::unique_ptr<HouseReport>(const QString& company)>;
    void runTitles(const QString& wait, const QString& noData, const receivablelistings::Query& query,
                   const Build& build);

    DateRange m_period;
    QLineEdit* Edit1 = nullptr;
    QComboBox* m_forms = nullptr;
    QButtonGroup* m_saida = nullptr;
};

// "Relatório de títulos emitidos": titles issued or falling due in a period.
class TFormRelEmi : public SellerPeriodListing {
    Q_OBJECT
public:
    explicit TFormRelEmi(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

private:
    QButtonGroup* m_organizar = nullptr;
    QButtonGroup* m_situacao = nullptr;
};

// "Relatório de títulos baixados": titles settled in a period.
class TFormRelBaixa : public SellerPeriodListing {
    Q_OBJECT
public:
    explicit TFormRelBaixa(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;
};

// "Listagem por Cliente": open titles of one customer or of all; always the
// preview; stays open.
class TFormRelPorCli : public TitleListingForm {
    Q_OBJECT
public:
    explicit TFormRelPorCli(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

private:
    void showCustomer();

    QLineEdit* Edit1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* m_dateCaption = nullptr;
    QDateEdit* maskedit1 = nullptr;
    QCheckBox* m_ignorar = nullptr;
};

// "Títulos por Período": the older listing of one payment form's titles by
// due or issue date; closes after a run.
class TFormRelPeriodo : public TitleListingForm {
    Q_OBJECT
public:
    explicit TFormRelPeriodo(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

private:
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QButtonGroup* m_opcao = nullptr;
    QButtonGroup* m_ordem = nullptr;
    QButtonGroup* m_saida = nullptr;
};

void registerReceivableListingWindows();
