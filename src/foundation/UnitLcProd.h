#pragma once

#include "kit/UnitBusca.h"
#include "platform/money/Currency.h"
#include "store/ProductNameIndex.h"

class QComboBox;
class QLabel;

// Entries minus exits of the stock ledger; 0 for a product without movements.
Currency productStock(fb::Connection& db, const QString& code);

// "Pesquisa Produtos": a product by name, reference, internal code or
// barcode, with its three prices. Selecting a row shows its code, name and
// stock above the grid and makes its code the pick (picked()); closing
// without selecting leaves no pick.
class TFormLcPro : public TFormPesquisa {
    Q_OBJECT
public:
    static constexpr int kLimit = 25;

    explicit TFormLcPro(fb::Connection& db, QWidget* parent = nullptr);

    // The product code chosen, or nothing.
    static std::optional<QString> pick(fb::Connection& db, QWidget* parent = nullptr);

    ProductSearchField field() const;
    // The characters of the column the chosen search looks in.
    int searchedLength() const;

protected:
    SearchStatement statementFor(const QString& text) const override;
    void rowsLoaded() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choiceChanged();
    void selectCurrent();
    void loadPriceTitles();

    // A text of the current choice that matched fewer than kLimit products.
    std::optional<QString> m_sparseText;
    QComboBox* m_choice = nullptr;
    QLabel* m_codigo = nullptr;
    QLabel* m_nome = nullptr;
    QLabel* m_estoque = nullptr;
};
