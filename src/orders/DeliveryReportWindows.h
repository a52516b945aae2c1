#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"
#include "orders/DeliveryReports.h"

#include <vector>

class QComboBox;

// The parameter windows of the two delivery reports: the 40-column text
// (through the servira/ settings) or the page report.
class DeliveryReportForm : public ListingForm {
    Q_OBJECT
protected:
    DeliveryReportForm(const Texts& texts, const WindowContext& ctx, QWidget* parent);

    // A caption over its drop-down, in the fields.
    QComboBox* addChoice(const QString& caption, const char* name);
    // The register drop-down: this terminal's registers, the latest first.
    void fillRegisters(QComboBox* list);
    // "Tipo Impressora" and "Relatório", under the listing's own fields.
    void addOutputChoices();
    bool pageReport() const;
    bool viewOnly() const;
    deliveryreports::Heading heading() const;

    WindowContext m_ctx;
    std::vector<deliveryreports::RegisterOpening> m_registers;
    QComboBox* m_kind = nullptr;
    QComboBox* m_output = nullptr;
};

// "Relatorio de Comissão por Entrega": one courier's delivery sales in a
// range of registers with their fees.
class TFormEntCom : public DeliveryReportForm {
    Q_OBJECT
public:
    explicit TFormEntCom(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

private:
    std::vector<deliveryreports::Courier> m_couriers;
    QComboBox* m_courier = nullptr;
    QComboBox* m_first = nullptr;
    QComboBox* m_last = nullptr;
};

// "Relatorio de venda por nota": one register's delivery sales.
class TFormVenDiaDely : public DeliveryReportForm {
    Q_OBJECT
public:
    explicit TFormVenDiaDely(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

private:
    QComboBox* m_register = nullptr;
};

void registerDeliveryReportWindows();
