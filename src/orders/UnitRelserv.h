#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

// "Relatório de serviços": the parameter window of the services report. The
// period and the commission count only for stage 8 (concluded orders), and
// are enabled only then.
class TFormRelServ : public ListingForm {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormRelServ(const WindowContext& ctx, QWidget* parent = nullptr);

    void gerar() override;

private:
    int stage() const;
    void applyStageRule();

    WindowContext m_ctx;
    QComboBox* m_status = nullptr;
    QComboBox* m_tecnico = nullptr;
    DateRange m_period;
    QCheckBox* m_fromTicked = nullptr;
    QCheckBox* m_toTicked = nullptr;
    QLabel* m_periodCaption = nullptr;
    QLabel* m_between = nullptr;
    QLabel* m_commissionCaption = nullptr;
    QLineEdit* m_comissao = nullptr;
};
