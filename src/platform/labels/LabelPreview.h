#pragma once

#include "platform/labels/LabelSheet.h"

#include <QDialog>

#include <functional>
#include <memory>

class PreviewFrame;
class QPrinter;
class QScrollArea;

namespace labels {

class SheetView;

// The preview of a label sheet, built like the report preview (page buttons,
// PgUp/PgDn, Home/End, page width or whole page, print, save as PDF), but a
// page is laid out and drawn only when it is shown.
class LabelPreview : public QDialog {
    Q_OBJECT
public:
    LabelPreview(const Sheet& sheet, const QString& title, QWidget* parent = nullptr);
    ~LabelPreview() override;

    const Sheet& sheet() const { return m_sheet; }
    std::int64_t pageCount() const { return m_sheet.pageCount(); }
    std::int64_t currentPage() const { return m_page; }
    void showPage(std::int64_t index);
    void setFitWidth(bool fitWidth);

    // Writes the PDF; false when it failed (the error shown).
    bool save(const QString& path);
    bool print(QPrinter& printer, int first = 0, int last = 0);

    // Shows a failure of printing or saving; a message box when not set.
    std::function<void(const QString& message)> onError;
    // How every label preview shows failures unless told otherwise.
    static void setDefaultErrorHandler(std::function<void(QWidget*, const QString&)> handler);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void askSave();
    void askPrint();
    void updateZoom();
    void updateControls();
    void fail(const QString& sentence, const QString& detail);

    const Sheet& m_sheet;
    QString m_title;
    std::int64_t m_page = 0;
    bool m_fitWidth = false;
    std::unique_ptr<PreviewFrame> m_frame;
    QScrollArea* m_scroll = nullptr;
    SheetView* m_view = nullptr;
};

} // namespace labels
