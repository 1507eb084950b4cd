/*
 * Gathers the NF sales filters on one dialog and turns each request for output into rows, a title
 * and an audit entry. The constructor lays the controls on grid rows 0 to 5 and filtro() reads
 * them back as typed. An output reaches Atualiza_NfEmitida() through atualiza(): it queries,
 * leaves the rows in the inherited linhasAtuais and returns the labels, or returns nothing to stop
 * the output.
 */
#include "reports/products/forms/TF_DI_VendasPorNF_Simplificado.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios {

TF_DI_VendasPorNF_Simplificado::TF_DI_VendasPorNF_Simplificado(QWidget* pai)
    : TelaRelatorioProdutos(QStringLiteral("F_DI_VendasPorNF_Simplificado"),
        QStringLiteral("Vendas por NF emitidas Simplificado (TNF_Emit)"), pai)
{
    filiais = adicionaFaixa(0, QStringLiteral("Filial inicial"), QStringLiteral("Filial Final"),
        { "C_FilialIni", "C_NomeFilialIni", "Btn_FilialIni", "C_FilialFin", "C_NomeFilialFin", "Btn_FilialFin" },
        Seletor_Filial());
    filialLogada(filiais, Seletor_Filial());
    // The loop below finds these controls by grid position, so the row number here and the 1 in
    // itemAtPosition() must stay equal, and the row must be filled before the loop runs.
    cfops = adicionaFaixa(1, QStringLiteral("C.F.O.P. inicial"), QStringLiteral("C.F.O.P. Final"),
        { "C_Cfop_Ini", "C_NomeCfop_Ini", "Btn_Cfop_Ini", "C_Cfop_Fin", "C_NomeCfop_Fin", "Btn_Cfop_Fin" },
        Seletor_Natureza_Operacao());
    preencheFaixa(cfops.inicial, cfops.nomeInicial, cfops.final, cfops.nomeFinal, Seletor_Natureza_Operacao());
    // Shown, never a filter.
    for (int coluna = 0; coluna < filtros->columnCount(); ++coluna)
        if (QLayoutItem* item = filtros->itemAtPosition(1, coluna); item && item->widget())
            item->widget()->setEnabled(false);
    vendedores = adicionaFaixa(2, QStringLiteral("Vendedor inicial"), QStringLiteral("Vendedor Final"),
        { "C_VendedorIni", "C_NomeVendedorIni", "Btn_VendedorIni", "C_VendedorFin", "C_NomeVendedorFin",
            "Btn_VendedorFin" },
        Seletor_Vendedor());
    // Seeds both ends from the registry: with sellers 1 and 30 on file the range opens as 1 to 30.
    preencheFaixa(
        vendedores.inicial, vendedores.nomeInicial, vendedores.final, vendedores.nomeFinal, Seletor_Vendedor());
    clientes = adicionaFaixa(3, QStringLiteral("Cliente inicial"), QStringLiteral("Cliente Final"),
        { "C_ClienteIni", "C_NomeClienteIni", "Btn_ClienteIni", "C_ClienteFin", "C_NomeClienteFin", "Btn_ClienteFin" },
        Seletor_Cliente());
    preencheFaixa(clientes.inicial, clientes.nomeInicial, clientes.final, clientes.nomeFinal, Seletor_Cliente());
    adicionaPeriodo(4);
    // The query receives the position of the choice, so the order is part of the filter: 0 lists
    // all, 1 leaves cancelled notes out, 2 keeps only them.
    RG_Filtrar_NF_Canceladas = new GrupoOpcoes(QStringLiteral("RG_Filtrar_NF_Canceladas"), QString(),
        { QStringLiteral("Listar todas NFs"), QStringLiteral("Listar somente NFs NÃO canceladas"),
            QStringLiteral("Listar somente NFs canceladas") },
        this);
    // Here too the position counts: 0 is settled, 1 is open, 2 is both. Even 2 lists only
    // documents of status Q or F.
    rgQuitadas = new GrupoOpcoes(QStringLiteral("rgQuitadas"), QStringLiteral("  Status da NF  "),
        { QStringLiteral("Quitadas"), QStringLiteral("Não Quitadas"), QStringLiteral("Todas") }, this);
    rgQuitadas->escolhe(2);
    filtros->addWidget(RG_Filtrar_NF_Canceladas, 5, 0, 1, 4);
    filtros->addWidget(rgQuitadas, 5, 4, 1, 4);
    listaLayouts(QStringLiteral("Giro_de_venda_nf_SIMPLIFICADO"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
}

// Copies the texts without checking them; the query judges them. A blank start date is refused
// there, while a range with one end blank is dropped.
FiltroVendasNF TF_DI_VendasPorNF_Simplificado::filtro() const
{
    FiltroVendasNF f;
    f.dataInicial = C_DataIni->text();
    f.dataFinal = C_DataFim->text();
    f.filiais = { filiais.inicial->text(), filiais.final->text() };
    f.vendedores = { vendedores.inicial->text(), vendedores.final->text() };
    f.clientes = { clientes.inicial->text(), clientes.final->text() };
    f.canceladas = RG_Filtrar_NF_Canceladas->indice();
    f.quitadas = rgQuitadas->indice();
    return f;
}

// The filter is read once, so the rows and the period in the title agree. The audit comes after
// the empty check: a period without sales leaves no audit entry, and a failed audit stops the
// output.
std::optional<DadosLayout> TF_DI_VendasPorNF_Simplificado::Atualiza_NfEmitida()
{
    const FiltroVendasNF f = filtro();
    const auto consulta = Consulta_Vendas_NF(f);
    if (!consulta)
        return std::nullopt;
    // Replaces the rows of the previous output even when the new result is empty.
    linhasAtuais = Le_Linhas(*consulta);
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nenhum registro foi encontrado."), QStringLiteral("VENDAS POR NF EMITIDAS"), MsgErro);
        return std::nullopt;
    }
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE NF EMITIDAS")))
        return std::nullopt;
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("Titulo_Nf"), Periodo_Vendas_NF(f));
    return dados;
}

email::PedidoEmailRelatorio TF_DI_VendasPorNF_Simplificado::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    pedido.arquivo = arquivo;
    pedido.descricao = Periodo_Vendas_NF(filtro());
    return pedido;
}

// True means the key was used up here. F8 and F12 in the button captions get false like other
// keys, and so does Esc with a modifier held.
bool TF_DI_VendasPorNF_Simplificado::teclasProprias(QKeyEvent* evento)
{
    // Only Esc: the outputs are the buttons'.
    if (evento->modifiers() == Qt::NoModifier && evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace pellurix::relatorios
