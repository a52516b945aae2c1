/*
 * Shows the kits in a modal list and hands back the code last chosen there. The constructor builds
 * the list from a shared panel, strips its editing and ordering controls and loads it at the
 * caller's kit. Choices arrive through the panel's chosen signal and are kept in m_current, which
 * run reads once the dialog has closed.
 */
#include "registers/UnitVerKits.h"

#include "kit/RegisterListPanel.h"
#include "registers/UnitKit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

std::optional<QString> TFormVerKits::run(fb::Connection& main, const QString& current, QWidget* parent)
{
    TFormVerKits form(main, current, parent);
    form.exec();
    // The result of exec is ignored, so the answer is whatever m_current holds, not whether the
    // dialog was accepted.
    return form.highlighted();
}

TFormVerKits::TFormVerKits(fb::Connection& main, const QString& current, QWidget* parent)
    : HouseDialog(QStringLiteral("Ver Kits / Composições"), parent)
{
    setObjectName(QStringLiteral("FormVerKits"));
    setWindowTitle(QStringLiteral(".: Ver Kits / Composições:."));
    auto* layout = new QVBoxLayout(content());
    m_list = new RegisterListPanel(main, kitlisting::listSetup(main, "DBGrid1", QStringLiteral("Valor")), this);
    layout->addWidget(m_list->grid(), 1);
    auto* back = houseButton("BitBtn1", QStringLiteral("&Retorna"));
    layout->addWidget(back, 0, Qt::AlignRight);
    for (QPushButton* b : m_list->navigator())
        b->hide();
    m_list->orderLabel()->hide();
    m_list->orderSwitch()->hide();
    m_list->grid()->installEventFilter(this);

    // Connected before the first load below, so that a choice announced during it reaches
    // m_current. An empty code becomes nullopt, which spares callers a test for a blank string.
    connect(m_list, &RegisterListPanel::chosen, this, [this](const QString& code) {
        m_current = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
    });
    connect(m_list->grid(), &QTableView::doubleClicked, this, &QDialog::accept);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    guarded(QStringLiteral("Não foi possível ler a lista de kits."), [&] {
        m_list->reload(current.trimmed());
        m_list->chooseCurrent();
    });
    resize(620, 480);
}

bool TFormVerKits::eventFilter(QObject* watched, QEvent* event)
{
    // Enter or Space picks the kit; the arrows and pages still move in the list.
    if (watched == m_list->grid() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // The choice is refreshed before accept, because run reads m_current as soon as exec
            // returns.
            m_list->chooseCurrent();
            accept();
            return true;
        }
    }
    return HouseDialog::eventFilter(watched, event);
}
