/*
 * Two modal editors for text that the service order uses: the five equipment captions and the
 * warranty message. The constructors fill the fields from the settings folder, falling back on
 * defaults, and the confirmar() handlers write the whole content back. A successful write first
 * clears the unsaved-changes state and then accepts the dialog; a failed one returns early with
 * that state intact. The captions window leaves change tracking to its base class, while the
 * message window keeps its own flag.
 */
#include "orders/UnitCfgOrdem.h"

#include "kit/uMensagem.h"
#include "orders/ServiceOrders.h"
#include "store/AppPaths.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A file that cannot be written keeps the window open with what was typed.
bool written(bool ok, const QString& error, QWidget* parent)
{
    if (!ok)
        ShowMessage(MessageKind::Error, QStringLiteral("Não foi possível gravar o arquivo.\n") + error, parent);
    // The result passes through unchanged, so a caller can wrap the write and leave early in one
    // condition.
    return ok;
}

} // namespace

void TFormCfgOrdem::run(QWidget* parent)
{
    TFormCfgOrdem form(parent);
    form.exec();
}

TFormCfgOrdem::TFormCfgOrdem(QWidget* parent) : HouseDialog(QStringLiteral("CONFIGURA ORD SERVICOS"), parent)
{
    setObjectName(QStringLiteral("TFormCfgOrdem"));
    setWindowTitle(QStringLiteral(".: Configurar Ordem de Serviço :."));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 10, 16, 12);
    layout->addWidget(new QLabel(QStringLiteral("Configure os tipos de Dados da Ordem de Serviço"), content()));
    auto* grid = new QGridLayout;
    // The printed order reads these captions with orderDefaults() as its fallback, so a default
    // shown here need not match the page.
    const auto c = serviceorders::readEquipmentCaptions(apppaths::settingsFolder(),
                                                        serviceorders::EquipmentCaptions::settingsDefaults());
    const QStringList lines = c.lines();
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    for (int i = 0; i < 5; ++i) {
        auto* e = new QLineEdit(lines[i], content());
        e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        e->setMinimumWidth(260);
        *edits[i] = e;
        // Padded to two digits: i = 0 gives "Titulo N. 01".
        addRow(grid, i, 0, QStringLiteral("Titulo N. %1").arg(i + 1, 2, 10, QLatin1Char('0')), e);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnConfirmar = houseButton("btnConfirmar", QStringLiteral("CONFIRMAR"), QStringLiteral("Gravar os títulos"));
    btnVoltar = houseButton("btnVoltar", QStringLiteral("VOLTAR"), QStringLiteral("Fechar sem gravar (Esc)"));
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnVoltar);
    layout->addLayout(buttons);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFormCfgOrdem::confirmar);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    chainTabOrder({Edit1, Edit2, Edit3, Edit4, Edit5, btnConfirmar, btnVoltar});
    // The other half is changesSaved() in confirmar(); a sixth field would have to be added here
    // and to the tab chain.
    trackChanges({Edit1, Edit2, Edit3, Edit4, Edit5});
}

void TFormCfgOrdem::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    Edit1->setFocus();
}

void TFormCfgOrdem::confirmar()
{
    serviceorders::EquipmentCaptions c{Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text()};
    QString error;
    // written() takes error by reference, so it sees the text the write stored there whatever
    // order the arguments are evaluated in. A by-value parameter could be copied before the write
    // ran.
    if (!written(serviceorders::writeEquipmentCaptions(apppaths::settingsFolder(), c, &error), error, this))
        return;
    changesSaved();
    accept();
}

void TFormMensGar::run(QWidget* parent)
{
    TFormMensGar form(parent);
    form.exec();
}

TFormMensGar::TFormMensGar(QWidget* parent) : HouseDialog(QStringLiteral("MENSAGEM DA ORD SERVICO"), parent)
{
    setObjectName(QStringLiteral("TFormMensGar"));
    setWindowTitle(QStringLiteral(":: Mensagem da Garantia ::"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 10, 16, 12);
    layout->addWidget(new QLabel(QStringLiteral("Edite a mensagem do termo de garantia dos serviços"), content()));
    Memo1 = named(new QPlainTextEdit(content()), "Memo1");
    // Tab leaves the memo for the next control instead of typing a tab character into the message.
    Memo1->setTabChangesFocus(true);
    Memo1->setMinimumSize(640, 200);
    Memo1->setPlainText(serviceorders::readWarrantyText(apppaths::settingsFolder())
                            .value_or(serviceorders::warrantyEditorDefaults())
                            .join(u'\n'));
    layout->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnVoltar = houseButton("btnVoltar", QStringLiteral("VOLTAR"), QStringLiteral("Fechar sem gravar (Esc)"));
    btnConfirmar = houseButton("btnConfirmar", QStringLiteral("CONFIRMAR"), QStringLiteral("Gravar a mensagem"));
    buttons->addWidget(btnVoltar);
    buttons->addWidget(btnConfirmar);
    layout->addLayout(buttons);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFormMensGar::confirmar);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after setPlainText(), so filling the memo does not count as an edit. Typing and
    // then undoing still leaves the flag set.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { m_edited = true; });
    chainTabOrder({Memo1, btnVoltar, btnConfirmar});
}

void TFormMensGar::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    Memo1->setFocus();
}

void TFormMensGar::confirmar()
{
    QString error;
    // Empty lines are kept: "a", a line break, "b" and a final line break give three entries, the
    // last one empty. An empty memo gives one empty line, not an empty list.
    const QStringList lines = Memo1->toPlainText().split(u'\n');
    if (!written(serviceorders::writeWarrantyText(apppaths::settingsFolder(), lines, &error), error, this))
        return;
    m_edited = false;
    accept();
}
