/*
 * Searches the payable titles by a text in their observation and lists the matches in a modal
 * dialog. The constructor builds the field, the buttons and a four-column grid; a click on the
 * filter button runs Filtrar, which checks the text, queries the main connection and rebuilds the
 * grid. The titles fetched are kept in m_rows beside the model, and both are replaced in the same
 * pass so that rowCount agrees with the rows on screen.
 */
#include "finance/UnitLocObsPag.h"

#include "finance/TitleListText.h"
#include "kit/FieldRules.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "platform/widgets/RowGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

// The context is held by reference, so it must outlive the dialog.
TFormLocObsPag::TFormLocObsPag(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("LOCALIZA TITULO PELO CAMPO OBSERVACAO"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormLocObsPag"));
    caption()->setText(QStringLiteral("LOCALIZA TITULO PELO CAMPO OBSERVACAO"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 10, 12, 10);

    auto* label = new QLabel(QStringLiteral("&Campo de localização"), content());
    layout->addWidget(label);
    auto* top = new QHBoxLayout;
    Edit1 = named(new QLineEdit(content()), "Edit1");
    makeUpperCase(Edit1);
    fieldrules::makeTextField(Edit1, payables::kObsLength);
    label->setBuddy(Edit1);
    top->addWidget(Edit1, 1);
    m_filtrar = houseButton("BtnFiltrar", QStringLiteral("&Filtrar"));
    top->addWidget(m_filtrar);
    auto* back = houseButton("BtnVoltar", QStringLiteral("&VOLTAR"));
    top->addWidget(back);
    layout->addLayout(top);

    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("DUPLICATA"), QStringLiteral("OBS"),
                                        QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR")});
    DBGrid1 = new RowGrid(m_model, content());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setStretchColumn(1);
    layout->addWidget(DBGrid1, 1);

    resize(760, 480);
    chainTabOrder({Edit1, m_filtrar, back, DBGrid1});
    // This handler runs no query itself; it moves the focus to the filter button, whose click
    // does.
    connect(Edit1, &QLineEdit::returnPressed, m_filtrar, [this] { m_filtrar->setFocus(Qt::TabFocusReason); });
    connect(m_filtrar, &QPushButton::clicked, this, &TFormLocObsPag::Filtrar);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    Edit1->setFocus();
}

void TFormLocObsPag::run(const WindowContext& ctx, QWidget* parent)
{
    TFormLocObsPag form(ctx, parent);
    form.exec();
}

void TFormLocObsPag::Filtrar()
{
    QString text;
    // A refused text returns before anything is cleared, so the previous result stays listed.
    if (!readText(Edit1, QStringLiteral("Campo de localização"), payables::kObsLength, text))
        return;
    std::vector<payables::Title> rows;
    // A failed query empties the list instead of leaving the earlier matches under the new text.
    if (!guarded(QStringLiteral("Não foi possível localizar os títulos."),
                 [&] { rows = payables::searchByObservation(m_ctx.main, text); }))
        rows.clear();
    m_rows = std::move(rows);
    // removeRows keeps the header labels, which clear() would drop.
    m_model->removeRows(0, m_model->rowCount());
    for (const payables::Title& r : m_rows) {
        QList<QStandardItem*> items;
        // A title without a value gets an empty cell, while a value of zero is still written out.
        items << new QStandardItem(r.duplicata) << new QStandardItem(r.obs) << new QStandardItem(shortTitleDay(r.vencimento))
              << new QStandardItem(r.valor ? formatNumber(QStringLiteral("0.00"), *r.valor) : QString());
        items[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow(items);
    }
    DBGrid1->fitColumnsToContents();
    // Without a match the focus is left where it was.
    if (!m_rows.empty()) {
        DBGrid1->selectRow(0);
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}
