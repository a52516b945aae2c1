#pragma once

#include "kit/HouseDialog.h"
#include "registers/Products.h"

#include <QHash>
#include <QString>

#include <optional>

namespace fb {
class Connection;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class RegisterListPanel;
class RegisterSearchPanel;

struct ProdInput {
    QString pickedCode; // the product shown first; the first product when empty or unknown
};

struct ProdResult {
    QString lastSavedCode; // empty when nothing was saved
};

// "Cadastro de Produtos": one product in the editor, read and saved a row at a
// time, over a list of every product that is read a page at a time.
class TFormProd : public HouseDialog {
    Q_OBJECT
public:
    static ProdResult run(const ProdInput& input, fb::Connection& main, QWidget* parent);

    TFormProd(const ProdInput& input, fb::Connection& main, QWidget* parent = nullptr);
    ~TFormProd() override;
    ProdResult result() const { return m_result; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Changes to the product shown, or a new product with anything typed.
    bool unsavedChanges() const override;

private:
    enum class Mode { Browse, Edit, Insert };

    void buildEditor(QWidget* page);
    void buildStockPanel(QWidget* page);
    void backToEditor();
    QLineEdit* edit(const char* column) const;

    // Reads the product again with the list standing on it; errors reach the caller.
    void showProduct(const QString& code);
    void display(const std::optional<products::Product>& product);
    void clearEditor();
    std::optional<products::Product> editorProduct();
    void markEdited();
    void refreshDerived();
    void refreshCount();
    void refreshPhoto();
    void readTitles();
    void enableLists();

    void codeLeft();
    void newWithNextCode();
    void newWithTypedCode();
    void startNew(products::CodeOrigin origin, const QString& code);
    void save();
    void askInitialStock(const products::Product& saved);
    void remove();
    void openSearch();
    void showStock();
    void choosePhoto();

    fb::Connection& m_db;
    ProdResult m_result;
    Mode m_mode = Mode::Browse;
    products::CodeOrigin m_origin = products::CodeOrigin::Typed;
    std::optional<products::Product> m_shown; // as read; nothing when the editor is empty
    bool m_filling = false;
    bool m_typedNew = false; // something was typed into the new product

    QStackedWidget* m_stack = nullptr;
    QHash<QString, QLineEdit*> m_edits; // by column
    QLineEdit* m_code = nullptr;
    QLabel* m_id = nullptr;
    QLabel* m_medio = nullptr;
    QLabel* m_margin = nullptr;
    QLabel* m_boxLabel = nullptr;
    QComboBox* m_grade = nullptr;
    QComboBox* m_unit = nullptr;
    QComboBox* m_group = nullptr;
    QComboBox* m_supplier = nullptr;
    QLabel* m_priceTitle[3] = {};
    QLabel* m_photo = nullptr;
    QPushButton* m_photoButton = nullptr;
    QPushButton* m_save = nullptr;
    RegisterListPanel* m_list = nullptr;
    RegisterSearchPanel* m_search = nullptr;

    QLabel* m_stockCode = nullptr;
    QLabel* m_stockName = nullptr;
    QLabel* m_stockValue = nullptr;
    QPushButton* m_stockClose = nullptr;
};

// Registers the windows of the product register with the ribbon.
void registerProductWindows();
