// The order screen's side of the recovery journal: the panel that offers an unfinished document back, the
// list of such documents, and rebuilding one on the screen.
#include "sales/orders/VendedorPedido.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/forms/TF_RecuperaDoc.h"
#include "shared/data/SqlGenerico.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace pellurix {

// The panel is built hidden and stays so until the timer or Trata_Mensagem_Recuperacao shows it.
// It is returned for the caller to place; this method puts it in no layout of its own.
QWidget* TF_Ped010_Dados_Entra::criaPainelRecuperacao(QWidget* pai)
{
    pnRecuperar = new QWidget(pai);
    pnRecuperar->setObjectName(QStringLiteral("pnRecuperar"));
    auto* linha = new QHBoxLayout(pnRecuperar);
    linha->setContentsMargins(0, 0, 0, 0);
    btnRecuperar = new QPushButton(QStringLiteral("Recuperar Último Documento Não Salvo"), pnRecuperar);
    btnRecuperar->setObjectName(QStringLiteral("btnRecuperar"));
    btnRecuperar->setToolTip(QStringLiteral("Clique para recuperar um documento que não foi gravado até o final"));
    btnRecuperar->setFocusPolicy(Qt::NoFocus);
    btnRecuperar->setStyleSheet(QStringLiteral("background: #c0dcc0; font-weight: bold; padding: 6px;"));
    linha->addStretch();
    linha->addWidget(btnRecuperar);
    pnRecuperar->hide();
    connect(btnRecuperar, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::btnRecuperarClick);

    // The panel follows the journal: other workstations save or discard their documents meanwhile.
    tRecPedido = new QTimer(this);
    tRecPedido->setInterval(5000);
    connect(tRecPedido, &QTimer::timeout, this, &TF_Ped010_Dados_Entra::tRecPedidoTimer);
    tRecPedido->start();
    return pnRecuperar;
}

// While the journal is not enabled the panel keeps whatever visibility it has, rather than being
// hidden.
void TF_Ped010_Dados_Entra::tRecPedidoTimer()
{
    if (m_recuperacao.habilitada())
        pnRecuperar->setVisible(m_recuperacao.Existem_Pendentes());
}

void TF_Ped010_Dados_Entra::Trata_Mensagem_Recuperacao()
{
    if (!bExisteDocParaRecuperar)
        return;
    pnRecuperar->show();
    pnRecuperar->raise();
    // click() runs btnRecuperarClick directly, so this method returns only after the list is
    // closed and a chosen document has been rebuilt.
    btnRecuperar->click();
}

void TF_Ped010_Dados_Entra::btnRecuperarClick()
{
    TF_RecuperaDoc lista(this);
    lista.lbDocumento->setText(QStringLiteral("Pedidos / Orçamentos Não Salvos"));
    lista.TipoDocRecuperacao = 0;
    // Hands the list the code of the journal now in use, so that it can tell the document on
    // screen from the others. Without a journal, or with code 0, the dialog keeps its default "0".
    if (const TRecuperaDoc* journal = m_recuperacao.journal(); journal && journal->iCodigo > 0)
        lista.sCodigoRecuperacaoAtual = QString::number(journal->iCodigo);
    const bool escolhido = lista.exec() == QDialog::Accepted;
    // Refreshed even when nothing was chosen, because documents may have been deleted from inside
    // the list.
    tRecPedidoTimer();
    if (escolhido)
        Recupera_Documento(lista.sCodigoRecuperacaoEscolhido);
}

void TF_Ped010_Dados_Entra::Recupera_Documento(const QString& codigo)
{
    if (codigo.trimmed().isEmpty() || codigo.trimmed() == QLatin1String("0"))
        return;
    // A new document first; items on screen are dropped only when the salesperson agrees.
    BtnNovaVendaClick();
    // Items still on the screen mean the new document was refused. Stopping here leaves them
    // untouched, before the journal is read.
    if (m_doc.temItens())
        return;
    const RecuperacaoPedido::Recuperado r = m_recuperacao.Recupera_Documento(codigo);
    if (!r.encontrado)
        return;
    // For a change to a saved document the journal gives the record key, and the number being
    // edited is looked up from it in VEN_BASIC.
    if (r.alteracao)
        m_doc.NrDocEmEdicao = MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
            QString::number(r.chaveDocumento), QStringLiteral("NR_PED_ORC_OS"))
                                  .trimmed();
    // Branches are matched by the number in the first three characters: "001 - MATRIZ" gives 1. If
    // no entry matches, the current branch stays selected.
    for (int i = 0; i < C_Filial->count(); ++i) {
        if (C_Filial->itemText(i).left(3).toInt() == r.filial)
            C_Filial->setCurrentIndex(i);
    }
    if (r.vendedor > 0) {
        // The code is normalised first because the name is then looked up by the normalised form.
        m_doc.cliente.C_CodigoVen = Normaliza_Codigo_Funcionario(QString::number(r.vendedor));
        m_doc.cliente.C_NomeVendedor = Nome_Do_Funcionario(m_doc.cliente.C_CodigoVen);
        m_recuperacao.definirVendedor(r.vendedor);
    }
    // Each saved pair is a field name and its value. They go into m_doc.cliente, except the stock
    // branch, which also has to be selected in its combo box.
    for (auto it = r.cliente.cbegin(); it != r.cliente.cend(); ++it) {
        if (it.key() != QLatin1String("CLI_COMB_FILIAL_EST")) {
            Restaura_Campo_Cliente(m_doc.cliente, it.key(), it.value());
            continue;
        }
        // "001 - MATRIZ" or "1": the stock branch by its code.
        const int filial = it.value().left(3).trimmed().toInt();
        for (int i = 0; i < C_Filial_Estoq->count(); ++i) {
            if (C_Filial_Estoq->itemText(i).left(3).toInt() == filial) {
                C_Filial_Estoq->setCurrentIndex(i);
                // Set only when the branch is in the combo box, so the document and the screen
                // agree on it.
                m_doc.iFilialEstoque = filial;
            }
        }
    }
    // Totals are worked out before the panels below are redrawn.
    m_itens.TotalProdutosPed();
    // The rebuilt document goes into a journal of its own.
    m_recuperacao.Registra_Recuperacao_Documento(
        Campos_Recuperacao_Cliente(m_doc.cliente, C_Filial_Estoq->currentText()));
    mostraCliente();
    mostraLinha();
    mostraItens();
    mostraPaineis();
    AtualizaPaineisDeTitulosComTimer();
    tRecPedidoTimer();
    FocoPedido();
}

} // namespace pellurix
