#pragma once

#include "registers/LabelRun.h"

// N labels of one product: the shelf labels (TFormEtiqueta6, every product
// when no code is given), the tear-off labels with the design of their own
// (TFormEtiqueta7) and the custom label (TFormEtiqueta8).
class ProductLabelForm : public LabelForm {
    Q_OBJECT
public:
    QLineEdit* codeField() const { return m_code; }
    QLineEdit* quantityField() const { return m_quantity; }

protected:
    ProductLabelForm(fb::Connection& db, const QString& caption, const QString& title, bool upperCase, bool progress,
                     QWidget* parent);
    // The quantity as a whole number above zero, written back plainly; refused otherwise.
    std::optional<std::int64_t> readQuantity();

private:
    QLineEdit* m_code = nullptr;
    QLineEdit* m_quantity = nullptr;
};

class TFormEtiqueta6 : public ProductLabelForm {
    Q_OBJECT
public:
    explicit TFormEtiqueta6(fb::Connection& db, QWidget* parent = nullptr);

protected:
    std::optional<LabelJob> buildJob() override;
};

// The forms that stay open after the preview and word their messages plainly.
class SingleProductLabelForm : public ProductLabelForm {
    Q_OBJECT
protected:
    SingleProductLabelForm(fb::Connection& db, const QString& caption, const QString& title, QWidget* parent);
    // The product of the code field, or nothing after the message.
    std::optional<std::pair<productlabels::Product, std::int64_t>> readProduct();
};

class TFormEtiqueta7 : public SingleProductLabelForm {
    Q_OBJECT
public:
    explicit TFormEtiqueta7(fb::Connection& db, QWidget* parent = nullptr);

protected:
    std::optional<LabelJob> buildJob() override;
};

class TFormEtiqueta8 : public SingleProductLabelForm {
    Q_OBJECT
public:
    TFormEtiqueta8(fb::Connection& db, const QString& companyName, QWidget* parent = nullptr);

protected:
    std::optional<LabelJob> buildJob() override;

private:
    QString m_company;
};
