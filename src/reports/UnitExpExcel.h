#pragma once

#include "kit/HouseDialog.h"
#include "kit/WindowContext.h"
#include "reports/CsvExport.h"

class QLabel;
class QProgressBar;
class QPushButton;

// "Exportar dados para CSV": writes the product, supplier or customer
// register to a CSV file chosen in a save dialog, showing its progress while
// the rows are written on a connection of its own, then offers the file in
// the text viewer.
class TFormExpExcel : public HouseDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    explicit TFormExpExcel(const WindowContext& ctx, QWidget* parent = nullptr);

    // One export button: the save dialog, then exportTo() with its name.
    void exportar(csvexport::Register which);
    // The export to `chosen` (".csv" added to a name without an extension);
    // every message and the question are shown. True when a file was written.
    bool exportTo(csvexport::Register which, const QString& chosen);

    QString statusText() const;
    bool busy() const { return m_busy; }

    static const QString kResting;

signals:
    // Each status line shown, in order.
    void statusShown(const QString& text);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The name typed or picked in the save dialog, with the overwrite question answered; empty when cancelled.
    QString askFileName(const csvexport::Export& what);
    void setStatus(const QString& text);
    void setBusy(bool busy);
    void showFile(const QString& path);

    WindowContext m_ctx;
    QPushButton* m_products = nullptr;
    QPushButton* m_suppliers = nullptr;
    QPushButton* m_customers = nullptr;
    QPushButton* m_back = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_busy = false;
    QString m_lastFolder;
};
