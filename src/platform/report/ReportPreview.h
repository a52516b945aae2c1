#pragma once

#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class PreviewFrame;
class QPrinter;
class QScrollArea;

namespace report {

class PageView;

// The preview window, maximised over the main window: one page at a time with page navigation (buttons,
// PgUp/PgDn, Home/End; the arrows scroll within the page), zoom to the page width or the whole page, printing
// and saving in the formats the report offers. Printing and saving render the
// report again, so every output starts its totals from zero.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // `document` is the first rendering of `report`, which must outlive the window.
    ReportPreview(Report& report, Document document, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // The formats of the save dialog, and the one it starts with.
    void setFormats(const QList<ExportFormat>& formats, std::optional<ExportFormat> preselected = std::nullopt);
    const QList<ExportFormat>& formats() const { return m_formats; }

    // Shows a failure of printing or saving; the program-wide handler when not set.
    std::function<void(const QString& message)> onError;

    // How every preview shows its failures unless told otherwise; the
    // application installs its own message window here. A plain message box
    // when none is installed.
    using ErrorHandler = std::function<void(QWidget* parent, const QString& title, const QString& message)>;
    static void setDefaultErrorHandler(ErrorHandler handler);

    const Document& document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
    int currentPage() const { return m_page; }
    void showPage(int index);

    // Fit the page width (true) or the whole page (false) into the window.
    void setFitWidth(bool fitWidth);
    double zoom() const { return m_zoom; }

    // Render again and write the file; false when it failed (the error shown).
    bool save(const QString& path, ExportFormat format);
    // Render again and print; false when it failed (the error shown).
    bool print(QPrinter& printer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void askSave();
    void askPrint();
    void updateZoom();
    void updateControls();
    void fail(const QString& sentence, const QString& detail);
    // The preview's own keys, whichever control has the focus: true when taken.
    bool previewKey(const QKeyEvent& key);

    Report& m_report;
    Document m_document;
    QList<ExportFormat> m_formats;
    std::optional<ExportFormat> m_preselected;
    int m_page = 0;
    bool m_fitWidth = true;
    double m_zoom = 1;
    std::unique_ptr<PreviewFrame> m_frame;
    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
};

// Renders the report and shows its preview modally, fitted to the page width. Errors of the first rendering reach the caller.
void previewReport(Report& report, QWidget* parent, const QList<ExportFormat>& formats,
                   std::optional<ExportFormat> preselected = std::nullopt,
                   std::function<void(const QString&)> onError = {});

} // namespace report
