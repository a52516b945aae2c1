#pragma once

#include "registers/Products.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace fb {
class Connection;
}
class PagedSearchModel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class QTimer;

struct ProdInput {
    QString pickedCode; // the product shown first; the first product when empty or unknown
};

struct ProdResult {
    QString lastSavedCode; // empty when nothing was saved
};

// "Cadastro de Produtos": one product in the editor, read and saved a row at a
// time, over a list of every product that is read a page at a time.
class TFormProd : public QDialog {
    Q_OBJECT
public:
    static ProdResult run(const ProdInput& input, fb::Connection& main, QWidget* parent);

    TFormProd(const ProdInput& input, fb::Connection& main, QWidget* parent = nullptr);
    ~TFormProd() override;
    ProdResult result() const { return m_result; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Mode { Browse, Edit, Insert };

    void buildEditor(QWidget* page);
    void buildSearchPanel(QWidget* page);
    void buildStockPanel(QWidget* page);

    // `nearTheTop`: look for the product among the list's first pages before
    // starting the list at it (the last product never is).
    void reloadList(const QString& code, bool nearTheTop = true);
    void loadProduct(const QString& code);
    void loadCurrentRow();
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
    void save();
    void askInitialStock(const products::Product& saved);
    void remove();
    void openSearch();
    void runSearch();
    void pickSearchResult();
    void showStock();
    void choosePhoto();
    void orderChanged();
    void moveInList(int step);
    // The first product of the whole list; the last, not only of the rows read so far.
    void goToFirst();
    void goToLast();
    // Reads the page before the list's first row, the rows in view staying in
    // view; false when nothing was added.
    bool fetchBeforeList();

    fb::Connection& m_db;
    ProdResult m_result;
    Mode m_mode = Mode::Browse;
    products::CodeOrigin m_origin = products::CodeOrigin::Typed;
    std::optional<products::Product> m_shown; // as read; nothing when the editor is empty
    products::ListOrder m_order = products::ListOrder::ByCode;
    bool m_selecting = false;
    bool m_filling = false;

    QFrame* m_outer = nullptr;
    QFrame* m_titleBar = nullptr;
    QFrame* m_content = nullptr;
    QLabel* m_caption = nullptr;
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
    QComboBox* m_orderBox = nullptr;
    QLabel* m_priceTitle[3] = {};
    QLabel* m_photo = nullptr;
    QPushButton* m_photoButton = nullptr;
    QPushButton* m_save = nullptr;
    QTableView* m_list = nullptr;
    std::unique_ptr<PagedSearchModel> m_model;

    QLabel* m_searchCaption = nullptr;
    QComboBox* m_searchBy = nullptr;
    QLineEdit* m_searchText = nullptr;
    QTableWidget* m_searchResult = nullptr;
    QTimer* m_searchTimer = nullptr;

    QLabel* m_stockCode = nullptr;
    QLabel* m_stockName = nullptr;
    QLabel* m_stockValue = nullptr;
    QPushButton* m_stockClose = nullptr;
};

// Registers the windows of the product register with the ribbon.
void registerProductWindows();
