/*
 * Asks for the opening quantity of one product in a modal dialog and stores it through the
 * initialstock functions. run() blocks in exec() until the dialog closes and then hands back
 * m_written. The button, Esc and the close box all meet in done(), which reads the text, writes
 * the row and only then lets QDialog close. A text that gives no quantity stops the closing, while
 * a failed write is reported and the dialog closes all the same.
 */
#include "registers/UnitEstIni.h"

#include "kit/HouseColours.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "registers/InitialStock.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool TFormEstIni::run(const QString& code, fb::Connection& main, QWidget* parent)
{
    TFormEstIni form(code, main, parent);
    form.exec();
    // The answer is the written flag and not exec()'s result, because a dialog left with Esc has
    // written its row too.
    return form.written();
}

TFormEstIni::TFormEstIni(const QString& code, fb::Connection& main, QWidget* parent)
    : QDialog(parent), m_code(code), m_db(main)
{
    setObjectName(QStringLiteral("FormEstIni"));
    setWindowTitle(QStringLiteral("Estoque Inicial"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("Estoque Inicial"));
    m_outer = frame.outer;
    m_titleBar = frame.titleBar;
    m_content = frame.content;
    QWidget* const content = m_content;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 14, 16, 14);
    auto* title = new QLabel(QStringLiteral("Informe o Estoque Inicial"), content);
    title->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(title);
    auto* codeLabel = new QLabel(code, content);
    codeLabel->setObjectName(QStringLiteral("LabelCodigo"));
    QFont bold = codeLabel->font();
    bold.setBold(true);
    codeLabel->setFont(bold);
    layout->addWidget(codeLabel);

    auto* row = new QHBoxLayout;
    m_quantity = new QLineEdit(QStringLiteral("0"), content);
    m_quantity->setObjectName(QStringLiteral("EditEstoque"));
    m_quantity->installEventFilter(this);
    row->addWidget(m_quantity);
    m_confirm = new QPushButton(QStringLiteral("&Confirme"), content);
    m_confirm->setObjectName(QStringLiteral("BtConfirme"));
    // Qt makes the buttons of a dialog auto-default, so Enter could press them from another
    // widget. That is off here because Enter in the quantity has its own step in eventFilter().
    m_confirm->setAutoDefault(false);
    row->addWidget(m_confirm);
    layout->addLayout(row);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(m_quantity, m_confirm);
    setMinimumWidth(300);
    adjustSize();
}

void TFormEstIni::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ApplyHouseStyle(this, m_outer, m_content, m_titleBar);
    centreOnMainWindow(this);
    m_quantity->setFocus();
    m_quantity->selectAll();
}

// Enter in the quantity only moves on to the button, so a second key press is needed to confirm.
// Returning true keeps the key from the field and from the dialog.
bool TFormEstIni::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_quantity && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_confirm->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Every way out (the button, the close box, Esc) writes the row first.
void TFormEstIni::done(int result)
{
    // The message dialogs below are shown from inside done(). A second call arriving meanwhile is
    // dropped here, so it neither writes a row nor closes the form under the message.
    if (m_closing)
        return;
    const std::optional<Currency> quantity = initialstock::quantityOf(m_quantity->text());
    if (!quantity) {
        m_closing = true;
        ShowMessageDialog(initialstock::kNotANumber, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        m_closing = false;
        m_quantity->setFocus();
        m_quantity->selectAll();
        return;
    }
    try {
        initialstock::writePlain(m_db, m_code, *quantity, QDate::currentDate());
        // Reached only when writePlain() has not thrown, so a failed write leaves run() answering
        // false.
        m_written = true;
    } catch (const std::exception& e) {
        // The product stays saved without stock; its next save asks again.
        m_closing = true;
        ShowErrorDialog(QStringLiteral("O estoque inicial não foi gravado."), e, this);
        m_closing = false;
    }
    QDialog::done(result);
}
