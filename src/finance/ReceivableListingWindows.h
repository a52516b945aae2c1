#pragma once

#include "finance/ReceivableListings.h"
#include "finance/TitleListingForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Relatório de títulos emitidos": titles issued or falling due in a period;
// stays open for another run.
class TFormRelEmi : public TitleListingForm {
    Q_OBJECT
public:
    explicit TFormRelEmi(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

private:
    DateRange m_period;
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QButtonGroup* m_organizar = nullptr;
    QButtonGroup* m_situacao = nullptr;
    QButtonGroup* m_saida = nullptr;
};

// "Relatório de títulos baixados": titles settled in a period; stays open.
class TFormRelBaixa : public TitleListingForm {
    Q_OBJECT
public:
    explicit TFormRelBaixa(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

private:
    DateRange m_period;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QButtonGroup* m_saida = nullptr;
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
