#pragma once

#include "registers/LabelRun.h"

class QCheckBox;
class QComboBox;

// The labels of a range of codes, 1 or 25 per product: "Etiqueta Simples
// (5x1) A4" (TFormEtiqueta) and the thermal printer's "Etiqueta Cod Barra
// 1 x 1" (TFormEtiqueta2).
class RangeLabelForm : public LabelForm {
    Q_OBJECT
public:
    QLineEdit* startField() const { return m_start; }
    QLineEdit* endField() const { return m_end; }

protected:
    struct Setup {
        QString caption, title, subtitle;
        productlabels::CodeForm codeForm;
        bool upperCase;     // the fields upper-case what is typed
        bool withPriceBox;  // "Não imprimir o preço"
        bool withCompany;   // the company row published beside the labels
        QString templateFile;
    };
    RangeLabelForm(fb::Connection& db, const Setup& setup, QWidget* parent);
    std::optional<LabelJob> buildJob() override;

private:
    Setup m_setup;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QComboBox* m_option = nullptr;
    QCheckBox* m_noPrice = nullptr;
};

class TFormEtiqueta : public RangeLabelForm {
    Q_OBJECT
public:
    explicit TFormEtiqueta(fb::Connection& db, QWidget* parent = nullptr);
};

class TFormEtiqueta2 : public RangeLabelForm {
    Q_OBJECT
public:
    explicit TFormEtiqueta2(fb::Connection& db, QWidget* parent = nullptr);
};
