#pragma once

#include "platform/firebird/Connection.h"
#include "pos/SaleWriter.h"

#include <QObject>
#include <QString>

#include <cstdint>

class QTimer;

namespace pos {

// A sale whose commit lost its answer and could not be looked for: the close
// that wrote it keeps asking the database, on an attachment of its own, until
// the server answers whether the sale is stored.
class LostSaleWatch : public QObject {
    Q_OBJECT
public:
    explicit LostSaleWatch(QObject* parent = nullptr);

    // Starts asking every few seconds for the sale `nota` of `openCash` and
    // `terminal`, at the database of `main` (which must outlive the watch).
    void watch(const fb::Connection& main, std::int64_t nota, int openCash, int terminal, const QString& reference);
    bool pending() const { return m_pending; }
    const QString& reference() const { return m_reference; }
    // Asks at once; answered() is emitted when the server answered.
    LostSale askNow();
    // Stops asking; the sale stays unknown.
    void giveUp();

signals:
    void answered(bool stored);

private:
    QTimer* m_timer = nullptr;
    const fb::Connection* m_main = nullptr;
    std::int64_t m_nota = 0;
    int m_openCash = 0;
    int m_terminal = 0;
    QString m_reference;
    bool m_pending = false;
};

} // namespace pos
