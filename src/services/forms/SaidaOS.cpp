/*
 * Takes a saved document from the user's choice of layout and action to its output. The choice
 * dialog leaves its result in the shared current-printing state, which is read right after it
 * closes. The layout's name then decides the route: text layouts go to the text printer, graphic
 * ones to e-mail, printer or preview. The consultation entry adds an access check and the picking
 * of an order before the same steps, and judges the outcome by that shared state.
 */
#include "services/forms/SaidaOS.h"

#include "services/DocumentoOS.h"
#include "services/EntradaOS.h"
#include "services/ImpressaoTextoOS.h"
#include "services/forms/ImpressaoGraficaOS.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
bool layoutGrafico(const QString& layout)
{
    // Compared in capitals, so the case of the layout's file name does not matter.
    const QString nome = layout.toUpper();
    return nome.contains(QLatin1String("-OS_GRAFICO")) || nome.contains(QLatin1String("-OS_RECIBO_GRAFICO.LAY"));
}

// Carrega_Vendedor_Tecnico: the seller and the technician of the order's first service line, with names.
VendedorOS vendedorTecnico(int chave)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select distinct VB.CODIGO_VENDEDOR, VS.TECNICO from VEN_BASIC VB, "
                                                "VEN_SERV VS where VB.CHAVE_TABELA = ? and VS.CHAVE_TABELA = ?"),
        { chave, chave });
    VendedorOS v;
    // The query joins the sale with its service lines, so an order without service lines gives no
    // row and both people stay blank. Only the first row returned is used.
    if (!q.next())
        return v;
    const auto nome = [](const QVariant& codigo) {
        return MostraCampo_Txt(
            QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), codigo.toString(), QStringLiteral("NOME"));
    };
    v.codigoVendedor = q.value(0).toString();
    v.nomeVendedor = nome(q.value(0));
    v.codigoTecnico = q.value(1).toString();
    v.nomeTecnico = nome(q.value(1));
    return v;
}

// Imprime_OS_Modo_Texto: page and kind by the layout's name; nothing for another name.
bool imprimirTexto(const TIDDocVenda& documento, const QString& layout, const QString& acao)
{
    const QString nome = layout.toUpper();
    const bool orcamento = documento.TIPO_DOC.trimmed() == kTipoOrcamentoOS;
    const QString tipo = orcamento ? QStringLiteral("ORC") : QStringLiteral("OS");
    // Tested first because the receipt has a fixed half page and its own kind, "REC", whether the
    // document is a quote or an order.
    if (nome.contains(QLatin1String("OS_RECIBO_MODO_TEXTO.LAY")))
        return Imprime_OS_Texto(documento, QStringLiteral("PAGINA_MEIA"), QStringLiteral("REC"), acao);
    if (!Impressao_LPP_OS(layout))
        return false;
    const QString pagina = nome.contains(QLatin1String("MEIA_PAGINA")) ? QStringLiteral("PAGINA_MEIA")
                                                                       : QStringLiteral("PAGINA_INTEIRA");
    return Imprime_OS_Texto(documento, pagina, tipo, acao);
}
} // namespace

bool Saida_OS_Gravada(const TIDDocVenda& documento)
{
    Escolhe_Layout_Impressao_Doc(QStringLiteral("OS"), QStringLiteral("Imprimir"),
        QStringLiteral("O que deseja fazer?"), documento, false, true, QStringLiteral("&Imprimir - F12"),
        QStringLiteral("&Visualizar - F8"));
    const ImpressaoCorrente& escolha = impressaoCorrente();
    // The action is copied, while the layout is still read through the reference to the shared
    // state.
    const QString acao = escolha.sAcaoImpressao;
    if (acao == QLatin1String("CANCELAR") || acao.isEmpty())
        return false;
    // Text layouts leave here with their action passed on unchanged, so the e-mail branch below
    // serves graphic layouts only.
    if (!layoutGrafico(escolha.sArquivoLayoutImpressao))
        return imprimirTexto(documento, escolha.sArquivoLayoutImpressao, acao);
    if (acao == QLatin1String("ENVIAR")) {
        Envia_Email_Documento_Venda(documento, documento.NR_PED_ORC_OS, QStringLiteral("Ordem de serviço (O.S.):"));
        return true;
    }
    const int chave = documento.CHAVE_TABELA.toInt();
    // Only "IMPRIMIR" goes to the printer; other actions that reach this point open the preview.
    return Imprime_OS_Grafico(chave,
        acao == QLatin1String("IMPRIMIR") ? QStringLiteral("IMPRESSORA") : QStringLiteral("TELA"), nullptr,
        vendedorTecnico(chave));
}

bool Consultar_OS(const EscolheOS& escolhe)
{
    if (!Verifica_Acesso(QStringLiteral("OS_CONS"), true))
        return false;
    // Zero means that no order was picked.
    const int chave = escolhe(QStringLiteral("G"));
    if (chave == 0)
        return false;
    // The returned value is not used; the answer is false only if the shared status says
    // "CANCELADO".
    Saida_OS_Gravada(Monta_IDDocVenda(QString::number(chave)));
    return impressaoCorrente().sStatusImpressao != QLatin1String("CANCELADO");
}

} // namespace pellurix
