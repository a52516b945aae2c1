#pragma once

#include "foundation/ListingForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The parameter windows of the stock reports. Each checks its parameters,
// runs its report on the listing base and closes after the preview, except
// the movement card, which stays open for the next product.

// "Balancete Mensal": the stock balance of a period by product group.
class TFormBalMen : public ListingForm {
    Q_OBJECT
public:
    explicit TFormBalMen(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    fb::Connection& m_main;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
    QRadioButton* m_impressora = nullptr;
    QRadioButton* m_video = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
};

// "Ficha de Movimento": one product's ledger over a period.
class TFormFicMov : public ListingForm {
    Q_OBJECT
public:
    explicit TFormFicMov(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    fb::Connection& m_main;
    // Looks the typed code up and shows its name; false when there is none.
    bool lookUp(const QString& typed);
    void codeLeft();
    void localizar();

    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

// "Listagem de Estoque Minimo": the stock on a date against each minimum.
class TFormEstMin : public ListingForm {
    Q_OBJECT
public:
    explicit TFormEstMin(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    fb::Connection& m_main;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QRadioButton* m_todos = nullptr;
    QRadioButton* m_abaixo = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

// "Listagem de Entrada no estoque": the entries of a period, of one invoice or all.
class TFormEntrada : public ListingForm {
    Q_OBJECT
public:
    explicit TFormEntrada(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    fb::Connection& m_main;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

// "Relatório de Saídas": the exits of a period, of one document and product or all.
class TFormRelSai : public ListingForm {
    Q_OBJECT
public:
    explicit TFormRelSai(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    fb::Connection& m_main;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

// "Estoque por Fornecedor": the stock balance of a period by supplier.
class TFormEstFor : public ListingForm {
    Q_OBJECT
public:
    explicit TFormEstFor(fb::Connection& main, QWidget* parent = nullptr);
    void gerar() override;

private:
    fb::Connection& m_main;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
};

void registerStockReportWindows();
