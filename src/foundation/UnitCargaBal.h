#pragma once

#include "platform/money/Currency.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace fb {
class Connection;
}
class QComboBox;
class QProgressBar;

// The item file TXTITEM.TXT that the label scales' software (MGV5) imports:
// one fixed-width line of 271 characters per product.
namespace scaleitemfile {

inline constexpr int kLineLength = 271;

enum class LeftOut {
    None,
    Code,  // not a whole number of at most six digits
    Price, // negative, or 10.000,00 or more: the six-digit field cannot hold it
};

// The product's line, or why it cannot have one. `price` empty is written as 0.
struct Line {
    QString text;
    LeftOut leftOut = LeftOut::None;
};
Line build(const QString& code, const std::optional<Currency>& price, const QString& name);

struct Result {
    QStringList lines;
    int leftOutForCode = 0;
    int leftOutForPrice = 0;
};

// The lines of every product, or of the products of one group, by code.
// `progress` is told the share done (0 to 100) after each product.
Result collect(fb::Connection& db, std::optional<int> group, const std::function<void(int)>& progress = {});

} // namespace scaleitemfile

// "EXPORTAR ARQ PARA BALANCA MGV5": writes TXTITEM.TXT to the base folder for
// all products or for one product group, and says how many were left out.
class TFormCargaBal : public QDialog {
    Q_OBJECT
public:
    explicit TFormCargaBal(fb::Connection& db, QWidget* parent = nullptr);

    // Where the file is written.
    static QString filePath();

    // "&Imprimir": builds and writes the file, then shows the outcome.
    void exportar();

private:
    void loadGroups();

    fb::Connection& m_db;
    QComboBox* m_grupo = nullptr;
    QProgressBar* m_progress = nullptr;
};
