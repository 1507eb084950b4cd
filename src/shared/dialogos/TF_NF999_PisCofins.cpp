#include "shared/dialogos/TF_NF999_PisCofins.h"

#include "shared/fiscal/TabelasFiscais.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_NF999_PisCofins::TF_NF999_PisCofins(const QString& atual, QWidget* pai)
    : FormularioBase(QStringLiteral("F_NF999_PisCofins"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral(u"Situação Tributária do PIS/COFINS"));
    resize(760, 520);
    ListaCST = new QListWidget(this);
    ListaCST->setObjectName(QStringLiteral("ListaCST"));
    for (const QString& codigo : Codigos_CST_PisCofins()) {
        QString descricao;
        Descricao_CST_PisCofins(codigo, descricao);
        ListaCST->addItem(codigo + QStringLiteral(" - ") + descricao);
        if (codigo == atual.trimmed())
            ListaCST->setCurrentRow(ListaCST->count() - 1);
    }
    if (ListaCST->currentRow() < 0)
        ListaCST->setCurrentRow(0);
    connect(ListaCST, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    BtnOK = new QPushButton(QStringLiteral("&OK - F12"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListaCST);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
}

QString TF_NF999_PisCofins::escolhido() const
{
    const QListWidgetItem* item = ListaCST->currentItem();
    return item ? item->text().left(2) : QString();
}

PedidoEntrada TF_NF999_PisCofins::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Escolha;
    p.formulario = objectName();
    p.titulo = windowTitle();
    for (int i = 0; i < ListaCST->count(); ++i)
        p.opcoes << ListaCST->item(i)->text();
    p.indice = ListaCST->currentRow();
    return p;
}

void TF_NF999_PisCofins::escolherOpcao(int indice)
{
    ListaCST->setCurrentRow(indice);
}

bool TF_NF999_PisCofins::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F12:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    default:
        return false;
    }
}

void Escolhe_CST_PisCofins(const QString& atual, QString& cst)
{
    TF_NF999_PisCofins dialogo(atual);
    cst = Executa_Dialogo(dialogo) == QDialog::Accepted ? dialogo.escolhido() : atual;
}

} // namespace pellurix
