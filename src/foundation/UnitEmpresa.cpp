/*
 * Edits the company record in a column of text fields and keeps the session's copy in step. The
 * table kFields drives the form: the constructor builds one edit per entry into m_order, and load
 * and salvar walk both by the same index, so the two orders must stay equal. The read in load has
 * to succeed before salvar does anything, which keeps empty fields from overwriting a row that
 * could not be read.
 */
#include "foundation/UnitEmpresa.h"
#include "kit/FieldRules.h"
#include "store/Company.h"


#include "kit/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"
#include "store/Company.h"
#include "store/Session.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One field of the form: its caption, the widget's name and the column in EMPRESA. Captions carry
// accents and are decoded as UTF-8; the other two are plain ASCII.
struct Field {
    const char* label;
    const char* objectName;
    const char* column;
};

// In tab order.
const Field kFields[] = {
    {"Empresa", "EditEmpresa", "EMPRESA"},  {"Endereço", "EditEndereco", "ENDERECO"},
    {"Cidade", "EditCidade", "CIDADE"},     {"Estado", "EditEstado", "ESTADO"},
    {"CNPJ", "EditCnpj", "CNPJ"},           {"I Estadual", "EditIEstadual", "IESTADUAL"},
    {"Telefone", "EditTelefone", "TELEFONE"},
};

} // namespace

TFormEmpresa::TFormEmpresa(fb::Connection& db, Session& session, QWidget* parent)
    : HouseDialog(QStringLiteral("Cadastro da Empresa"), parent), m_db(db), m_session(session)
{
    setObjectName(QStringLiteral("FormEmpresa"));
    caption()->setText(QStringLiteral("Cadastro de Empresa"));

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 14, 16, 14);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const Field& f : kFields) {
        auto* label = new QLabel(QString::fromUtf8(f.label), content());
        auto* edit = new QLineEdit(content());
        edit->setObjectName(QString::fromLatin1(f.objectName));
        // The column's characters: a longer text is refused at the save, naming the field.
        const int length = columnShape(QStringLiteral("EMPRESA"), QString::fromLatin1(f.column)).length;
        makeTextField(edit, length);
        // Fields of one or two characters keep their narrow width.
        if (length > 2)
            edit->setMinimumWidth(std::max(320, edit->minimumWidth()));
        makeUpperCase(edit);
        edit->installEventFilter(this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, Qt::AlignLeft);
        m_order << edit;
        ++row;
    }
    layout->addLayout(grid);
    // These are fixed positions in kFields: inserting or moving an entry there means changing
    // these lines too.
    m_empresa = m_order[0];
    m_endereco = m_order[1];
    m_cidade = m_order[2];
    m_estado = m_order[3];
    m_cnpj = m_order[4];
    m_iestadual = m_order[5];
    m_telefone = m_order[6];

    m_salvar = new QPushButton(QStringLiteral("Salvar/Retornar"), content());
    m_salvar->setObjectName(QStringLiteral("BtSalvar"));
    m_salvar->setMinimumWidth(160);
    layout->addWidget(m_salvar, 0, Qt::AlignRight);
    connect(m_salvar, &QPushButton::clicked, this, &TFormEmpresa::salvar);

    for (int i = 0; i + 1 < m_order.size(); ++i)
        setTabOrder(m_order[i], m_order[i + 1]);
    setTabOrder(m_order.last(), m_salvar);

    // Set up before load, which calls changesSaved once it has filled the fields, so the loaded
    // text does not count as an edit.
    trackChanges({m_order.begin(), m_order.end()});
    load();
    adjustSize();
}

void TFormEmpresa::load()
{
    std::optional<CompanyRow> company;
    if (!guarded(QStringLiteral("Não foi possível ler os dados da empresa."), [&] { company = readCompany(m_db); })) {
        // m_loaded stays false as well, so salvar returns at once however it is called.
        m_salvar->setEnabled(false);
        return;
    }
    m_loaded = true;
    // Without a company row the fields stay empty, but saving is allowed because the read itself
    // succeeded.
    if (!company)
        return;
    for (int i = 0; i < m_order.size(); ++i)
        m_order[i]->setText(company->text(QString::fromLatin1(kFields[i].column)).toUpper());
    changesSaved();
}

void TFormEmpresa::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    m_empresa->setFocus();
}

bool TFormEmpresa::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The index is -1 for an object that is not one of the fields, and its events go on to the
        // base class.
        const int index = m_order.indexOf(qobject_cast<QLineEdit*>(watched));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && index >= 0) {
            if (index + 1 < m_order.size())
                m_order[index + 1]->setFocus();
            else
                m_salvar->setFocus();
            // Consuming the key keeps Enter from reaching the dialog, where it could press a
            // default button and save too early.
            return true;
        }
    }
    return HouseDialog::eventFilter(watched, event);
}

void TFormEmpresa::salvar()
{
    if (!m_loaded)
        return;
    fb::Params params;
    for (int i = 0; i < m_order.size(); ++i) {
        const QString column = QString::fromLatin1(kFields[i].column);
        QString typed;
        // One refused field ends the save before anything is written, so the row is not stored in
        // part.
        if (!readText(m_order[i], QString::fromUtf8(kFields[i].label), columnShape(QStringLiteral("EMPRESA"), column).length, typed))
            return;
        params.push_back({column, typed.trimmed().toUpper()});
    }

    std::optional<CompanyRow> saved;
    if (!guarded(QStringLiteral("Os dados da empresa não foram gravados."), [&] {
            saved = saveCompany(m_db, params);
        }))
        return;

    // The session's company changes only once the row is committed.
    if (saved)
        m_session.company = *saved;
    changesSaved();
    accept();
}
