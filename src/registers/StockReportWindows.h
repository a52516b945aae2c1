#pragma once

#include "registers/StockReportForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The parameter windows of the stock reports. Each checks its parameters,
// runs its report through the common run and closes after the preview, except
// the movement card, which stays open for the next product.

// "Balancete Mensal": the stock balance of a period by product group.
class TFormBalMen : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormBalMen(fb::Connection& main, QWidget* parent = nullptr);
    void gerar();

private:
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
    QRadioButton* m_impressora = nullptr;
    QRadioButton* m_video = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
};

// "Ficha de Movimento": one product's ledger over a period.
class TFormFicMov : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormFicMov(fb::Connection& main, QWidget* parent = nullptr);
    void gerar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
class TFormEstMin : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormEstMin(fb::Connection& main, QWidget* parent = nullptr);
    void gerar();

private:
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QRadioButton* m_todos = nullptr;
    QRadioButton* m_abaixo = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

// "Listagem de Entrada no estoque": the entries of a period, of one invoice or all.
class TFormEntrada : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormEntrada(fb::Connection& main, QWidget* parent = nullptr);
    void gerar();

private:
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

// "Relatório de Saídas": the exits of a period, of one document and product or all.
class TFormRelSai : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormRelSai(fb::Connection& main, QWidget* parent = nullptr);
    void gerar();

private:
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

// "Estoque por Fornecedor": the stock balance of a period by supplier.
class TFormEstFor : public StockReportForm {
    Q_OBJECT
public:
    explicit TFormEstFor(fb::Connection& main, QWidget* parent = nullptr);
    void gerar();

private:
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
};

void registerStockReportWindows();
