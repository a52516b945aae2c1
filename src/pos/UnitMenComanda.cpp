#include "pos/UnitMenComanda.h"

#include "kit/uMensagem.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace comandaini {

QString path()
{
    return apppaths::settingsFile(QStringLiteral("Comanda.INI"));
}

QStringList lines()
{
    return readSettingLines(path());
}

QStringList footerLines(bool trimmed)
{
    QStringList footer;
    const QStringList stored = lines();
    for (int i = 0; i < 4 && i < stored.size(); ++i) {
        const QString text = stored[i].trimmed();
        if (!text.isEmpty())
            footer << (trimmed ? text : stored[i]);
    }
    return footer;
}

} // namespace comandaini

TFormMenComanda::TFormMenComanda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMenComanda"));
    setWindowTitle(QStringLiteral("Mensagem do Cupom"));
    setModal(true);
    resize(420, 260);

    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Mensagem "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines print as stored: a typed tab would upset the 40 columns, so Tab leaves the field.
    Memo1->setTabChangesFocus(true);
    Memo1->installEventFilter(this);
    layout->addWidget(Memo1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Retornar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(Memo1, BitBtn1);
    Memo1->setFocus();
}

bool TFormMenComanda::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1) {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            m_inField = true;
            // A context menu or the window coming back to front is no new visit:
            // the field already holds what it saved on the way out.
            const bool revisit = reason == Qt::PopupFocusReason || (m_loaded && reason == Qt::ActiveWindowFocusReason);
            if (!revisit && !m_unsaved)
                loadMessage();
        } else if (event->type() == QEvent::FocusOut) {
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                m_inField = false;
                saveMessage();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormMenComanda::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The field takes the focus as the form appears; loading here as well keeps
    // it right where the window system is slow to hand the focus over.
    if (!event->spontaneous() && !m_unsaved)
        loadMessage();
}

void TFormMenComanda::done(int result)
{
    // Closing the window also leaves the field (Esc, the title-bar button).
    if (m_inField || m_unsaved) {
        m_inField = false;
        saveMessage();
    }
    QDialog::done(result);
}

void TFormMenComanda::loadMessage()
{
    Memo1->clear();
    m_loaded = false;
    const QString file = comandaini::path();
    if (!QFileInfo::exists(file)) {
        m_loaded = true;
        return;
    }
    QString error;
    const std::optional<QStringList> stored = tryReadSettingLines(file, &error);
    if (!stored) {
        // Not knowing the file's text, the field must not replace it.
        ShowMessageDialog(QStringLiteral("Não foi possível ler Comanda.INI: ") + error, QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        return;
    }
    Memo1->setPlainText(stored->join(u'\n'));
    m_loaded = true;
}

void TFormMenComanda::saveMessage()
{
    if (!m_loaded)
        return;
    const QString text = Memo1->toPlainText();
    // An empty field writes an empty file, not one empty line.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    QString error;
    if (writeSettingsFile(comandaini::path(), lines, &error)) {
        m_unsaved = false;
        return;
    }
    m_unsaved = true;
    ShowMessageDialog(QStringLiteral("Não foi possível gravar Comanda.INI: ") + error, QStringLiteral("ATENÇÃO"),
                      QStringLiteral("1"), this);
}
