#include "kit/uMensInput.h"

#include "kit/uMensagem.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TFormMensInput::TFormMensInput(const QString& title, const QString& prompt, const QString& defaultText,
                               QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMensInput"));
    setModal(true);
    const HouseDialogFrame frame = buildHouseDialogFrame(this, title);

    auto* close = new QToolButton(frame.titleBar);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setText(QStringLiteral("X"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::TabFocus);
    close->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; border: 2px solid transparent; }"
                                        "QToolButton:focus { border-color: #FFC107; }"));
    frame.titleBar->layout()->addWidget(close);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    auto* label = new QLabel(prompt, frame.content);
    label->setObjectName(QStringLiteral("promptLabel"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit = new QLineEdit(defaultText, frame.content);
    m_edit->setObjectName(QStringLiteral("editBox"));
    m_confirm = new QPushButton(QStringLiteral("SIM"), frame.content);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setMinimumWidth(110);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        m_answer = m_edit->text();
        accept();
    });

    auto* grid = new QGridLayout(frame.content);
    grid->setContentsMargins(12, 14, 12, 14);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_edit, 0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    grid->addWidget(m_confirm, 2, 1, Qt::AlignRight);

    // The confirm button comes first in the Tab order; the close sits between
    // it and the box, so Enter in the box still leads to it.
    setTabOrder(m_confirm, close);
    setTabOrder(close, m_edit);
    m_confirm->setDefault(true);
    // The window opens where the answer is typed: the default text selected, so
    // a digit typed replaces it and Enter, Enter takes it as it is.
    m_edit->setFocus();
    m_edit->selectAll();
    setFixedSize(kWidth, kHeight);
}

QString ShowInputDialog(const QString& title, const QString& prompt, const QString& defaultText, QWidget* parent)
{
    TFormMensInput form(title, prompt, defaultText, parent ? parent : houseMainWindow());
    centreOnMainWindow(&form);
    form.exec();
    return form.answer();
}
