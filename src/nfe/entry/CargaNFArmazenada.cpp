/*
 * Loads a stored NF back into the entry page, either to alter it or to clone it as a new one.
 * Editar_Clonar_NFe first runs its refusals and reads the VEN_BASIC and VEN_NF rows, then prepares
 * the page and fills it through the helpers, which share the NotaEntrada object. The order
 * matters: items come before the nature and the totals, the operation before the IPI list, and the
 * stored totals before the closing calculation. Altering keeps the link to the source row and its
 * dates, while a clone drops the link and takes a new number and today's date. The page to show is
 * chosen last, from the policy and the purpose.
 */
#include "nfe/entry/CargaNFArmazenada.h"

#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/DocumentoOrigemNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/NaturezasNF.h"
#include "nfe/entry/NotaDevolucao.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "nfe/entry/SubstituicaoST.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Utf8.h"

#include <QRegularExpression>

namespace pellurix::nfe {

namespace {
// What the authority already decided cannot be altered: authorised, cancelled, denied.
bool recusadaParaAlterar(qint64 chave)
{
    // The status is read afresh from the database and not from the page, so an answer recorded
    // since the page was opened is respected.
    const QString status
        = Linha_Documento(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave })
              .texto(QStringLiteral("STATUS_NF"))
              .trimmed()
              .toUpper();
    static const QString autorizada = QStringLiteral("|100|150|A|");
    static const QString cancelada = QStringLiteral("|101|135|151|155|C|");
    static const QString denegada = QStringLiteral("|110|205|301|302|303|");
    // The bars on both sides make the search match whole codes: a status "10" becomes "|10|" and
    // is not found inside "|100|".
    const QString marca = QLatin1Char('|') + status + QLatin1Char('|');
    QString situacao;
    // A blank status means no answer is recorded, so the NF may be altered. This test precedes the
    // list searches.
    if (status.isEmpty())
        return false;
    // A send whose outcome is unknown may have been authorised: a consultation settles it first.
    if (status == QLatin1String("103")) {
        ExibeMsg(t("O resultado do último envio desta NF não é conhecido (Status=103): a SEFAZ pode tê-la autorizado, "
                   "e ela não pode ser alterada agora.||Consulte-a antes no Gerenciador de NF."),
            t("ALTERAR NF"), MsgAviso);
        return true;
    }
    // A code in none of the three lists, such as a rejection, does not block the change.
    if (autorizada.contains(marca))
        situacao = t("AUTORIZADA");
    else if (cancelada.contains(marca))
        situacao = t("CANCELADA");
    else if (denegada.contains(marca))
        situacao = t("DENEGADA");
    else
        return false;
    ExibeMsg(t("Esta NF já foi ") + situacao + t(" pela SEFAZ (Status=") + status
            + t("), não é possível alterá-la.||Para corrigir uma NF autorizada utilize a Carta de Correção, ou "
                "clone a NF para emitir uma nova."),
        t("ALTERAR NF"), MsgAviso);
    return true;
}

ItemNF itemDeServico(const LinhaDocumento& s)
{
    ItemNF item;
    item.CODIGO = s.texto(QStringLiteral("CODIGO_SERVICO")).trimmed();
    item.NOME = s.texto(QStringLiteral("DESCRICAO")).trimmed();
    item.QTDE = s.decimal(QStringLiteral("QTDE"));
    item.VALOR_UNITARIO = s.decimal(QStringLiteral("VALOR_UNITARIO"));
    // The total is worked out again from quantity and unit price instead of being read: 3 x 10.333
    // = 30.999 becomes 31.00.
    item.VALOR_TOTAL = Arredonda_Casas(2, item.QTDE * item.VALOR_UNITARIO);
    // The reduction is not taken from the service row but from the current tax data of the product
    // for the session's branch, so it can differ from what applied when the NF was stored.
    item.REDUCAO_BASE_CALC_ICMS = Produto_Documento_NF(item.CODIGO, sessao().iCodigoFilial)
                                      .tributos.decimal(QStringLiteral("PERCENT_REDUC_BC_ICMS"));
    item.deServico = true;
    return item;
}

// Amounts, rates and tax codes come from the stored row, so an altered NF keeps what was recorded.
// The unit comes from the product register, and the name is built from the register and the grade
// of this document.
ItemNF itemDeProduto(const LinhaDocumento& i, qint64 chave)
{
    ItemNF item;
    item.CODIGO = i.texto(QStringLiteral("CODIGO_PRODUTO")).trimmed();
    const ProdutoDocumentoNF produto = Produto_Documento_NF(item.CODIGO, sessao().iCodigoFilial);
    // The order number has to be set before the next line, which uses it with the code to find the
    // grade of this very item; the same product may appear twice in one NF.
    item.ORDEM = i.inteiro(QStringLiteral("ORDEM"));
    item.NOME = Nome_Item_Documento(produto, Grade_Documento(chave, item.CODIGO, item.ORDEM));
    item.UNIDADE = produto.produto.texto(QStringLiteral("MEDIDA")).trimmed();
    item.QTDE = i.decimal(QStringLiteral("QTDE"));
    item.VALOR_UNITARIO = i.decimal(QStringLiteral("VALOR_UNITARIO"));
    item.VALOR_TOTAL = i.decimal(QStringLiteral("VALOR_TOTAL"));
    item.SITUACAO_TRIB = i.texto(QStringLiteral("SITUACAO_TRIB")).trimmed();
    item.CSOSN = i.texto(QStringLiteral("CSOSN")).trimmed();
    item.ALIQUOTA_ICMS = i.decimal(QStringLiteral("ALIQUOTA_ICMS"));
    item.ALIQUOTA_IPI = i.decimal(QStringLiteral("ALIQUOTA_IPI"));
    const QString cstIPI = i.texto(QStringLiteral("CST_IPI_O09")).trimmed();
    // A blank IPI CST is loaded as "XX" and not left empty, so code that reads the item must
    // expect that marker.
    item.CST_IPI = cstIPI.isEmpty() ? QStringLiteral("XX") : cstIPI;
    item.CST_PIS_COFINS = i.texto(QStringLiteral("CST_PIS_COFINS")).trimmed();
    item.ALIQ_PIS = i.decimal(QStringLiteral("ALIQ_PIS"));
    item.ALIQ_COFINS = i.decimal(QStringLiteral("ALIQ_COFINS"));
    item.VR_BC_PIS_Q07 = i.decimal(QStringLiteral("VR_BC_PIS_Q07"));
    item.VR_BC_COFINS_S08 = i.decimal(QStringLiteral("VR_BC_COFINS_S08"));
    item.CLASSIFIC_FISCAL = i.texto(QStringLiteral("CLASSIFIC_FISCAL")).trimmed();
    item.NCM = i.texto(QStringLiteral("NCM")).trimmed();
    item.BASE_CALC_ICMS = Arredonda_Casas(2, i.decimal(QStringLiteral("BASE_CALC_ICMS")));
    item.VR_ICMS = Arredonda_Casas(2, i.decimal(QStringLiteral("VR_ICMS")));
    item.VR_IPI = Arredonda_Casas(2, i.decimal(QStringLiteral("VR_IPI")));
    item.CFOP_ITENS = Texto_CFOP(i.texto(QStringLiteral("CFOP_ITENS")));
    item.REDUCAO_BASE_CALC_ICMS = i.decimal(QStringLiteral("REDUCAO_BASE_CALC_ICMS"));
    item.ALIQUOTA_FCP = i.decimal(QStringLiteral("ALIQUOTA_FCP"));
    item.VR_FCP = i.decimal(QStringLiteral("VR_FCP"));
    item.INFO_COMPLE = i.texto(QStringLiteral("INFO_COMPLE"));
    item.BENEFICIO_FISC = i.texto(QStringLiteral("BENEFICIO_FISC")).trimmed();
    // The bar code is carried over only for products flagged "S"; for others the item's field
    // stays empty even when the row has one.
    if (produto.produto.texto(QStringLiteral("ENVIAR_COD_BAR_SEFAZ")).trimmed() == QLatin1String("S"))
        item.CODIGO_BARRA = i.texto(QStringLiteral("CODIGO_BARRA")).trimmed();
    const QString origem = i.texto(QStringLiteral("CSOSN_CST_ORIGEM")).trimmed();
    // A blank origin is read as "0", so the item always has an origin digit to go with its CST or
    // CSOSN.
    item.CSOSN_CST_ORIGEM = origem.isEmpty() ? QStringLiteral("0") : origem;
    return item;
}

void carregarAssistente(NotaEntrada& nota, const LinhaDocumento& nf, int motivoOutraFinalidade)
{
    TWizardNF& w = nota.wizard;
    // Everything other than "E" is treated as an exit here, including a return ("R"), unlike the
    // header's index, which leaves a return unselected.
    w.SetOperacao(nf.texto(QStringLiteral("OPERACAO")).trimmed() == QLatin1String("E") ? 0 : 1);
    w.SetFinalidade(quint8(Finalidade_Assistente_Da_NF(nf.texto(QStringLiteral("FINALIDADE")).trimmed())));
    // The page keeps its own copy of the purpose, taken after the setter has run, so both start
    // out with the same value.
    nota.iFinalidadeAtual = w.Finalidade;
    const QString motivo = nf.texto(QStringLiteral("FINALIDADE_MERC_INDFINAL")).trimmed();
    // REVENDA gives 1 and CONSUMO gives 0; another text, or a blank one, takes the fallback that
    // the caller read from the policy.
    w.SetMotivo(quint8(
        motivo == QLatin1String("REVENDA") ? 1 : motivo == QLatin1String("CONSUMO") ? 0 : motivoOutraFinalidade));
    // The assistant numbers the contributor types differently from the header's list: stored 1, 2
    // and 9 become 0, 2 and 1 here, but 0, 1 and 2 in carregarDestinatario. The two mappings must
    // not be merged. Another value leaves the type as it was.
    switch (nf.inteiro(QStringLiteral("INDICADOR_IE"))) {
    case 1:
        w.SetTipoContribuinte(0);
        break;
    case 2:
        w.SetTipoContribuinte(2);
        break;
    case 9:
        w.SetTipoContribuinte(1);
        break;
    default:
        break;
    }
    const QString cfop = nf.texto(QStringLiteral("WIZ_CFOP")).trimmed();
    // A blank column leaves the assistant's CFOP as it stands. A filled one goes into both the
    // chosen and the suggested field, so the two agree after loading.
    if (!cfop.isEmpty()) {
        nota.botoes.edCFOP = cfop;
        nota.botoes.edCFOPSug = cfop;
    }
    const QString codigo = nf.texto(QStringLiteral("WIZ_CSOSN_CST")).trimmed();
    if (!codigo.isEmpty())
        nota.botoes.codigoAssistente = codigo;
    const QString uf = nf.texto(QStringLiteral("ESTADO_CLI")).trimmed().toUpper();
    w.SetUFDestino(uf);
    // Destination scope: 0 for the company's own state, 2 for "EX" (abroad) and 1 for the
    // remaining states.
    w.SetOperacaoDest(uf == UF_Empresa(nota) ? 0 : uf == QLatin1String("EX") ? 2 : 1);
}

// Fills the recipient from the copy stored with the NF, taking only the client code from
// VEN_BASIC. Later changes in the client register therefore do not alter what the NF shows.
void carregarDestinatario(CabecalhoNF& c, const LinhaDocumento& basic, const LinhaDocumento& nf)
{
    c.codigoCliente = basic.texto(QStringLiteral("CODIGO_CLIENTE")).trimmed();
    c.cnpjCpf = nf.texto(QStringLiteral("CGC_CPF")).trimmed();
    c.nomeCliente = nf.texto(QStringLiteral("NOME_CLI")).trimmed();
    c.endereco = nf.texto(QStringLiteral("ENDERECO_CLI")).trimmed();
    c.numero = nf.texto(QStringLiteral("NUMERO_ENDERECO")).trimmed();
    c.bairro = nf.texto(QStringLiteral("BAIRRO_CLI")).trimmed();
    c.complemento = nf.texto(QStringLiteral("COMPLEMENTO")).trimmed();
    c.cidade = nf.texto(QStringLiteral("CIDADE_CLI")).trimmed();
    c.estado = nf.texto(QStringLiteral("ESTADO_CLI")).trimmed().toUpper();
    c.codigoCidade = nf.texto(QStringLiteral("CODIGO_CIDADE")).trimmed();
    // The state is held in two header fields, and the CFOP and scope rules read ufDestinatario, so
    // both must receive the same value.
    c.ufDestinatario = c.estado;
    c.cep = nf.texto(QStringLiteral("CEP_CLI")).trimmed();
    c.fone = nf.texto(QStringLiteral("FONE_FAX")).trimmed();
    const QString inscricao = nf.texto(QStringLiteral("INSC_EST_RG")).trimmed();
    // "ISENTO" is kept as text, while other registrations lose everything but their digits:
    // "12.345-6" becomes "123456".
    c.inscEstRg = inscricao.toUpper() == QLatin1String("ISENTO")
        ? inscricao
        : QString(inscricao).remove(QRegularExpression(QStringLiteral("\\D")));
    const QString pais = nf.texto(QStringLiteral("CODIGO_PAIS")).trimmed();
    // The country is replaced only when the code is in the table; otherwise the header keeps the
    // one it already had.
    if (Indice_Pais(pais.toInt()) >= 0)
        c.codigoPais = pais;
    // Turns the stored indicator into a list position: 1, 2 and 9 become 0, 1 and 2. A blank or
    // different value does not touch the current selection.
    const QString indicador = nf.texto(QStringLiteral("INDICADOR_IE")).trimmed();
    if (indicador == QLatin1String("1"))
        c.indiceIndicadorIE = 0;
    else if (indicador == QLatin1String("2"))
        c.indiceIndicadorIE = 1;
    else if (indicador == QLatin1String("9"))
        c.indiceIndicadorIE = 2;
    if (c.numero.isEmpty())
        c.numero = QStringLiteral("0");
}

// Needs the items already in the note, because the product total is summed from them. The
// remaining figures are read from the stored rows, with discount and freight from VEN_BASIC and
// the others from VEN_NF.
void carregarTransporteETotais(NotaEntrada& nota, const LinhaDocumento& basic, const LinhaDocumento& nf)
{
    TotaisNF& tot = nota.totais;
    nota.cab.transportadora = nf.texto(QStringLiteral("TRANSPORT_CODIGO")).trimmed();
    nota.cab.placa = nf.texto(QStringLiteral("TRANSPORT_PLACA")).trimmed();
    tot.indicePagadorFrete = Indice_Modalidade_Frete(nf.inteiro(QStringLiteral("CONTA_FRETE")));
    tot.aliquotaDespesas = nf.decimal(QStringLiteral("ALIQUOTA_DESPESAS_ACES"));
    tot.pesoBruto = nf.decimal(QStringLiteral("PESO_BRUTO"));
    tot.pesoLiquido = nf.decimal(QStringLiteral("PESO_LIQUIDO"));
    tot.aliquotaSeguro = nf.decimal(QStringLiteral("ALIQUOTA_SEGURO"));
    tot.aliquotaFrete = nf.decimal(QStringLiteral("ALIQUOTA_FRETE"));
    tot.qtdeVolumes = nf.decimal(QStringLiteral("QTDE"));
    tot.especieVolumes = nf.texto(QStringLiteral("ESPECIE")).trimmed();
    tot.marcaVolumes = nf.texto(QStringLiteral("MARCA")).trimmed();
    tot.numeroVolumes = nf.texto(QStringLiteral("NUMERO")).trimmed();
    tot.baseCalcICMS = nf.decimal(QStringLiteral("BASE_CALC_ICMS"));
    const QString presenca = nf.texto(QStringLiteral("IND_PRESENCA")).trimmed();
    // A blank presence indicator or CRT keeps the value already in the header instead of clearing
    // it.
    if (!presenca.isEmpty())
        nota.cab.indicePresenca = Retorna_ItemIndex_IndPresencaNFE(presenca);
    nota.cab.numeroCheques = nf.texto(QStringLiteral("NR_CHEQUE_MORADIA")).trimmed();
    nota.aliquotaICMSAberta = nf.texto(QStringLiteral("ALIQ_ICMS_ABERTA")).trimmed() == QLatin1String("S");
    nota.st.baseST = nf.decimal(QStringLiteral("BASE_CALC_ICMS_SUB"));
    tot.aliquotaIRRF = nf.decimal(QStringLiteral("ALIQUOTA_IRRF"));
    const QString crt = nf.texto(QStringLiteral("CRT")).trimmed();
    if (!crt.isEmpty())
        nota.cab.crt = crt.left(1);
    tot.aliquotaISS = nf.decimal(QStringLiteral("ALIQUOTA_ISS"));
    // The withheld amounts are kept to four decimal places, unlike the item taxes, which are
    // rounded to two.
    tot.retINSS = Arredonda_Casas(4, nf.decimal(QStringLiteral("VALOR_RET_INSS")));
    tot.retISS = Arredonda_Casas(4, nf.decimal(QStringLiteral("VALOR_RET_ISS")));
    tot.retTec = Arredonda_Casas(4, nf.decimal(QStringLiteral("VALOR_RET_TEC")));
    nota.totalProdutos = TotaisItens_Retorna(nota);
    tot.descPerc = basic.decimal(QStringLiteral("DESCONTO_PERCENT"));
    tot.descVr = basic.decimal(QStringLiteral("DESCONTO_VALOR"));
    nota.st.frete = basic.decimal(QStringLiteral("FRETE"));
    nota.st.seguro = nf.decimal(QStringLiteral("SEGURO"));
    nota.st.despesas = nf.decimal(QStringLiteral("DESPESAS_ACESSORIAS"));
    // A negative discount was a surcharge: it goes to the expenses.
    if (tot.descVr.negativo()) {
        // Subtracting the negative value adds it: with expenses of 10.00 and a discount of -5.00,
        // expenses become 15.00 and the discount 0. This has to run after both have been read.
        nota.st.despesas = nota.st.despesas - tot.descVr;
        tot.descVr = Decimal();
    }
    nota.st.valorST = nf.decimal(QStringLiteral("VR_ICMS_SUB"));
    nota.st.ipi = nf.decimal(QStringLiteral("VR_IPI"));
    nota.st.mva = nf.decimal(QStringLiteral("MVA"));
    // A stored MVA above zero also switches on the MVA handling; with zero the call is skipped and
    // its state stays as prepared.
    if (nota.st.mva > Decimal())
        Habilita_MVA(nota, true);
}

void carregarObservacoes(TotaisNF& tot, const LinhaDocumento& nf)
{
    // The columns OBS1 to OBS7 go to positions 0 to 6, each cut to 76 characters.
    for (int i = 0; i < 7; ++i)
        tot.obs[i] = nf.texto(QStringLiteral("OBS%1").arg(i + 1)).left(76);
    tot.infoComplementar = nf.texto(QStringLiteral("INF_CPL"));
    // When the long text is blank, it is built from the seven lines joined by line breaks.
    // Trimming removes blanks only at both ends, so an empty line between two filled ones remains.
    if (tot.infoComplementar.trimmed().isEmpty())
        tot.infoComplementar = tot.obs.join(QLatin1Char('\n')).trimmed();
}

// Chooses twice: first by the CFOP of the first item, then by the stored nature code, which wins
// when the list contains it. Otherwise the first choice stands, so the items must be loaded
// beforehand.
void selecionarNatureza(NotaEntrada& nota, const LinhaDocumento& nf)
{
    if (!nota.itens.isEmpty())
        Seleciona_Natureza_Pelo_CFOP(nota, nota.itens.first().CFOP_ITENS);
    // The code is padded to three digits to match the start of the list entries: "5" becomes
    // "005".
    const QString codigo = nf.texto(QStringLiteral("NAT_OPERACAO")).trimmed().rightJustified(3, QLatin1Char('0'));
    // Going from the end, the loop stops at the last entry with that code, which matters when
    // several entries share it.
    for (int i = int(nota.cab.naturezas.size()) - 1; i >= 0; --i)
        if (nota.cab.naturezas.at(i).left(3) == codigo) {
            nota.cab.indiceNatureza = i;
            nota.iIndiceNaturezaSalvo = i;
            break;
        }
}
} // namespace

// Translates the stored purpose into the assistant's own numbering, which follows no formula, so a
// new purpose needs its own case. "A" is tested first because it is not a number; blank or unknown
// text converts to 0 and ends in the default.
int Finalidade_Assistente_Da_NF(const QString& finalidade)
{
    if (finalidade == QLatin1String("A"))
        return 9;
    switch (finalidade.toInt()) {
    case 1:
        // The stored purpose "1" does not say which of two assistant purposes was used, so the
        // configuration decides: "P" gives 1, anything else gives 2.
        return Config_NF(QStringLiteral("NFE_TIPOMERCADORIA")).trimmed() == QLatin1String("P") ? 1 : 2;
    case 2:
        return 12;
    case 3:
        return 13;
    case 4:
        return 4;
    case 5:
        return 7;
    case 6:
        return 5;
    case 7:
        return 8;
    case 8:
        return 6;
    case 9:
        return 10;
    default:
        return 0;
    }
}

// Returns false before touching the page when the operation name is unknown, the key is not
// positive, the NF may not be altered or its rows are missing. True means that the page holds the
// NF.
bool Editar_Clonar_NFe(NotaEntrada& nota, ServicosEntradaNF& servicos, const QString& sOperacao, qint64 chave)
{
    const bool clonar = sOperacao == QLatin1String("CLONAR");
    if (!clonar && sOperacao != QLatin1String("EDITAR")) {
        ExibeMsg(t("ERRO, MSG-09102015105837x, parâmetro sOperacao na função Editar_Clonar_NFe() deveria ser CLONAR ou "
                   "EDITAR"),
            t("ERRO"), MsgErro);
        return false;
    }
    // These two checks apply to altering only: a clone leaves the stored NF as it is, so even an
    // authorised or cancelled one may be cloned.
    if (!clonar && Considera_Edicao_Item(nota))
        return false;
    if (chave <= 0)
        return false;
    if (!clonar && recusadaParaAlterar(chave))
        return false;
    // The stored rows are read before the page is prepared, so when the NF is not found the
    // operator's current page is still intact.
    const QList<LinhaDocumento> servicosNF = Linhas_Documento(
        QStringLiteral("SELECT * FROM VEN_SERV WHERE CHAVE_TABELA = ? ORDER BY ORDEM_ITEM"), { chave });
    const LinhaDocumento basic
        = Linha_Documento(QStringLiteral("SELECT * FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave });
    const LinhaDocumento nf = Linha_Documento(QStringLiteral("SELECT * FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave });
    if (basic.vazia() || nf.vazia()) {
        ExibeMsg(t("A NF de chave ") + QString::number(chave) + t(" não foi encontrada."), t("ALTERAR NF"), MsgAviso);
        return false;
    }
    const bool recuperando = nota.bRecuperandoPedido;
    nota.bRecuperandoPedido = true; // the page is chosen at the end
    // The preparation must come before all the loading below, and the flags and keys are set after
    // it so that it cannot overwrite them. The recovery flag is raised only for this call and then
    // gets its former value back.
    PreparaParaNovaNF(nota, servicos);
    nota.bRecuperandoPedido = recuperando;
    nota.bDocumentoRecuperado = true;
    nota.bClonandoNF = clonar;
    nota.iCodigoVendedorNF = basic.inteiro(QStringLiteral("CODIGO_VENDEDOR"));
    // Key 0 means that there is no source row. A clone also drops the recovered order, so that it
    // is not tied to the order of the original.
    nota.iChaveTabelaOrigemNF = clonar ? 0 : chave;
    nota.iChavePedidoRecuperadoNF = clonar ? 0 : nf.texto(QStringLiteral("PEDIDO_RECUPERADO")).trimmed().toLongLong();

    // Service rows take precedence: when there is at least one, VEN_ITENS is not read, so an NF
    // loads either services or products.
    if (!servicosNF.isEmpty()) {
        for (const LinhaDocumento& s : servicosNF)
            nota.itens.append(itemDeServico(s));
    } else {
        for (const LinhaDocumento& i : Linhas_Documento(
                 QStringLiteral("SELECT * FROM VEN_ITENS WHERE CHAVE_TABELA = ? ORDER BY ORDEM"), { chave }))
            nota.itens.append(itemDeProduto(i, chave));
    }

    CabecalhoNF& c = nota.cab;
    nota.totais.imprimePlaca = nf.texto(QStringLiteral("TRANSPORT_IMP_PLACA")).trimmed() == QLatin1String("S");
    carregarAssistente(nota, nf, servicos.politica().motivoAssistenteOutraFinalidade);
    c.filialEmitente = basic.inteiro(QStringLiteral("FILIAL"));
    c.textoFilialEmitente.clear();
    if (clonar) {
        // The date is taken in the issuer's state, and for this the issuing branch must already be
        // in the header, as set just above.
        c.dataEmissao = Agora_Na_UF_Emitente(nota).date();
        c.dataSaida = c.dataEmissao;
        c.pedidoCompra.clear();
    } else {
        c.dataEmissao = basic.data(QStringLiteral("DATA_EMISSAO"));
        c.dataSaida = nf.data(QStringLiteral("DATA_SAIDA"));
        c.pedidoCompra = nf.texto(QStringLiteral("PEDIDO_COMPRA")).trimmed();
    }
    // Has to follow the loading of the items, whose first CFOP gives the initial choice.
    selecionarNatureza(nota, nf);
    carregarDestinatario(c, basic, nf);
    // For a clone this is still the number of the original; AtualizarCampoNumeroNF replaces it
    // further down.
    c.numeroNF = basic.texto(QStringLiteral("NR_NF")).trimmed();
    c.horaSaida = nf.texto(QStringLiteral("HORA_SAIDA_ENTRADA")).trimmed();
    const QString finalidade = nf.texto(QStringLiteral("FINALIDADE")).trimmed();
    // A blank purpose counts as "1", and a code missing from the list, which would give a negative
    // index, falls back to the first entry.
    c.finalidadeIndice
        = std::max(0, Retorna_ItemIndex_FinalidadeNFe(finalidade.isEmpty() ? QStringLiteral("1") : finalidade));
    c.chaveReferenciada = nf.texto(QStringLiteral("CHAVE_NF_REFERENCIADA")).trimmed();
    c.chaveDevolucao = c.chaveReferenciada;
    c.nrECFReferenciado = nf.texto(QStringLiteral("NR_ECF_REFERENC_NECF_BA22")).trimmed();
    c.nrCOOReferenciado = nf.texto(QStringLiteral("COO_CUPFISC_REFERENC_NCOO_BA23")).trimmed();
    c.email1 = nf.texto(QStringLiteral("EMAIL")).trimmed();
    carregarObservacoes(nota.totais, nf);
    const QString operacao = nf.texto(QStringLiteral("OPERACAO")).trimmed();
    // CB_Operacao has only "Entrada" and "Saída": a return ("R") selects no row, so the operator picks one
    // again instead of the save writing an operation nobody chose.
    c.operacaoIndice = operacao == QLatin1String("E") ? 0 : operacao == QLatin1String("R") ? -1 : 1;
    // Comes after the index is set, since the list is built from it; for a return the index passed
    // is -1.
    Carrega_CST_IPI_Por_Operacao(nota);
    // Complementary (2) and return (4) NF reference another document.
    c.chaveReferenciadaHabilitada = c.finalidadeIndice == 1 || c.finalidadeIndice == 3;
    carregarTransporteETotais(nota, basic, nf);
    // Runs once items, totals, freight, expenses and tax substitution values are all in place,
    // because the closing figures are computed from the note as it stands.
    CalculaFechamentoFormNF(nota, plataforma::hoje());
    // The payment plans are read after the calculation, so the stored ones are what the page ends
    // up with.
    nota.planos = Planos_Documento(chave);

    const bool paginaItens = servicos.politica().cargaNaPaginaItens;
    // True only for a clone whose stored purpose is filled and not "1", and when the policy does
    // not open the items page. Cloning a return ("4") therefore opens the second step with the
    // return panel, because Finalidade_Assistente_Da_NF maps "4" to 4, while cloning a "1" opens
    // the header.
    const bool outraFinalidade = clonar && !paginaItens && !finalidade.isEmpty() && finalidade != QLatin1String("1");
    if (clonar) {
        // Must follow the assignment of the branch, which selects the sequence, and of the
        // original's number, which it overwrites.
        AtualizarCampoNumeroNF(nota);
        nota.chaveClonadaVisivel = !c.chaveDevolucao.isEmpty();
    }
    if (outraFinalidade) {
        nota.tagPagina = 1;
        // A return NF opens its panel, as the purpose button would.
        if (nota.wizard.Finalidade == 4)
            Exibe_Painel_Devolucao(nota, true);
    }
    // The items page wins over the second step, and the header is the fallback. Changing page last
    // means that it opens on fully loaded data.
    Muda_Pagina(nota, paginaItens ? PaginaItens : outraFinalidade ? PaginaPasso2 : PaginaCabecalho);
    c.modoEdicao = clonar ? QStringLiteral("CLONANDO") : QStringLiteral("ALTERANDO");
    // Replaces the caption written by AtualizarCampoNumeroNF for a clone. The conversion drops
    // leading zeros, so "000123" is shown as 123 and a blank number as 0.
    c.legendaNumero = QStringLiteral("ESTA NF=") + QString::number(c.numeroNF.trimmed().toLongLong());
    return true;
}

} // namespace pellurix::nfe
