#pragma once

#include "registers/PartyForm.h"

#include <QString>

struct WindowContext;
class QLabel;

struct ClienteInput {
    QString pickedCode; // the customer shown first; none when empty, not a number, 0 or less
};

struct ClienteResult {
    QString pickedCode; // the customer shown at closing; empty when none was
};

// "Cadastro de clientes": one customer at a time by its code, with its photo,
// its balance on request and the redemption of its loyalty points.
class TFormCliente : public PartyForm {
    Q_OBJECT
public:
    static ClienteResult run(const ClienteInput& input, const WindowContext& ctx, QWidget* parent);

    TFormCliente(const ClienteInput& input, const WindowContext& ctx, QWidget* parent = nullptr);
    ClienteResult result() const;
    // The photo chosen while the customer was being edited, written by the next save.
    const QString& pendingPhoto() const { return m_pendingPhoto; }

    // The customer's photo file: "C", the code, ".jpg" in the pictures folder.
    static QString photoPath(int code);

protected:
    void refreshed() override;
    void dropPending() override { m_pendingPhoto.clear(); }
    void saved() override;
    std::optional<QString> pick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPhoto(const QString& file);
    void choosePhoto();
    void showBalance();
    void redeemPoints();

    const WindowContext& m_ctx;
    QString m_pendingPhoto;
    QLabel* m_photo = nullptr;
    QLabel* m_points = nullptr;
    QLabel* m_balance = nullptr;
};

// Registers the customer register; it opens again on the customer it showed last.
void registerCustomerWindows();
