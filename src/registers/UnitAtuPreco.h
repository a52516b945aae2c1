#pragma once

#include "kit/HouseDialog.h"

#include <optional>

namespace fb {
class Connection;
}
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Atualiza Preços  (Custos/Vendas)": prices of a whole group by a
// percentage, or fixed values for every product of one reference.
class TFormAtuPreco : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    TFormAtuPreco(fb::Connection& main, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildGroupPage();
    QWidget* buildReferencePage();
    QLineEdit* percentField(QWidget* parent, const char* name);

    // The group chosen: none for "0000 - Todos".
    std::optional<int> chosenGroup() const;
    // The percentage typed, refused naming the field when it is no number or below -100 %.
    bool readPercent(QLineEdit* field, const QString& caption, Currency& into);

    void confirmTableA();
    void confirmCost();
    void confirmTablesBC();
    void confirmReference();

    fb::Connection& m_db;
    QTabWidget* PageControl1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
};

// The ribbon's "Atualiza Preços (Custo/Vendas)".
void registerPriceUpdateWindows();
