/*
 * Builds the filter form of a purchases report by period, branch and supplier, and runs it.
 * atualiza() turns the form into a filter, obtains the query, reads its rows and records the
 * emission; a failure at any of these checks ends without layout data. pedidoEmail() builds the
 * filter again to describe the file being sent.
 */
#include "reports/products/forms/TF_DI_PosicaoCompras.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QLineEdit>

namespace pellurix::relatorios {

TF_DI_PosicaoCompras::TF_DI_PosicaoCompras(QWidget* pai)
    : TelaRelatorioProdutos(QStringLiteral("F_DI_PosicaoCompras"),
        QStringLiteral("Posição das compras de produtos (F_DI_PosicaoCompras)"), pai)
{
    adicionaPeriodo(0);
    filiais = adicionaFaixa(1, QStringLiteral("Filial inicial"), QStringLiteral("Filial Final"),
        { "C_FilialIni", "C_NomeFilialIni", "Btn_FilialIni", "C_FilialFin", "C_NomeFilialFin", "Btn_FilialFin" },
        Seletor_Filial());
    filialLogada(filiais, Seletor_Filial());
    fornecedores = adicionaFaixa(2, QStringLiteral("Fornecedor Inicial"), QStringLiteral("Fornecedor Final"),
        { "C_ForneceIni", "C_NomeForneceIni", "Btn_ForneceIni", "C_ForneceFin", "C_NomeForneceFin", "Btn_ForneceFin" },
        Seletor_Fornecedor());
    // Only the name fields are set here; the supplier codes, which are what filtro() reads, are
    // not changed by this text.
    fornecedores.nomeInicial->setText(QStringLiteral("Todos"));
    fornecedores.nomeFinal->setText(QStringLiteral("Todos"));
    listaLayouts(QStringLiteral("Compras"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
}

FiltroPosicaoCompras TF_DI_PosicaoCompras::filtro() const
{
    FiltroPosicaoCompras f;
    f.dataInicial = C_DataIni->text();
    f.dataFinal = C_DataFim->text();
    f.filiais = { filiais.inicial->text(), filiais.final->text() };
    f.fornecedores = { fornecedores.inicial->text(), fornecedores.final->text() };
    return f;
}

std::optional<DadosLayout> TF_DI_PosicaoCompras::atualiza(SaidaRelatorio)
{
    const FiltroPosicaoCompras f = filtro();
    const auto consulta = Consulta_Posicao_Compras(f);
    if (!consulta)
        return std::nullopt;
    linhasAtuais = Le_Linhas(*consulta);
    // By now linhasAtuais has been overwritten, so an empty result also discards the rows of the
    // previous run, whereas a missing query keeps them.
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nenhum lançamento foi encontrado."), QStringLiteral("POSIÇÃO DAS COMPRAS DE PRODUTOS"),
            MsgErro);
        return std::nullopt;
    }
    // Comes after the empty check, so a report with no rows leaves no audit entry. If the audit
    // fails, the report is withheld although its rows were read.
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE POSIÇÃO DAS COMPRAS DE PRODUTOS")))
        return std::nullopt;
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("C_Periodo"), Periodo_Posicao_Compras(f));
    return dados;
}

email::PedidoEmailRelatorio TF_DI_PosicaoCompras::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    pedido.arquivo = arquivo;
    // Uses the same period text as the C_Periodo label, taken from the form as it stands at this
    // call.
    pedido.descricao = Periodo_Posicao_Compras(filtro());
    return pedido;
}

} // namespace pellurix::relatorios
