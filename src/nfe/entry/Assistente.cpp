/*
 * Translates the wizard's button answers into numeric codes on the NF and back again, and moves
 * between the wizard pages. All of it works on one NotaEntrada: botoes holds the answers, wizard
 * the codes and cab the header derived from them. Moving forward registers the answers before the
 * page changes, and a finished wizard is handed to the service. A changed purpose is remembered in
 * bFinalidadeAlterada until the answers are applied to the NF, where the user may have the items
 * already entered corrected.
 */
#include "nfe/entry/Assistente.h"

#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/HistoricoMotivoNF.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "nfe/entry/SugestoesImpostos.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

// Gives 1 when the setting is "P" and 2 for any other value, an empty one included. Both codes
// count as a sale wherever the purpose is read back.
quint8 codigoVenda()
{
    return Config_NF(QStringLiteral("NFE_TIPOMERCADORIA")).trimmed() == QLatin1String("P") ? 1 : 2;
}

// Judges by the number of digits alone, skipping punctuation: "000.000.000-00" has 11 and gives
// true, while a 14-digit CNPJ or an empty text gives false. Check digits are not verified.
bool documentoDePessoa(const QString& cnpjCpf)
{
    QString digitos;
    for (const QChar c : cnpjCpf)
        if (c.isDigit())
            digitos += c;
    return digitos.size() == 11;
}

// Text of a CFOP column read as "5.102", shown as "5,102".
QString cfopDaColuna(const QString& codigoProduto, const QString& coluna)
{
    QString texto
        = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigoProduto, coluna).trimmed();
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Names the purpose behind the wizard's code. The direction matters for codes 4 and 10: a return
// on an entry NF (Operacao 0) is DEVOLUCAO_DE_VENDA, on an outgoing one DEVOLUCAO_DE_COMPRA. Codes
// without a case, such as 0 or 11, give an empty text.
QString Finalidade_Assistente(const NotaEntrada& nota)
{
    const bool entrada = nota.wizard.Operacao == 0;
    switch (nota.wizard.Finalidade) {
    case 1:
    case 2:
        return QStringLiteral("VENDA");
    case 3:
        return QStringLiteral("COMPRA");
    case 4:
        return entrada ? QStringLiteral("DEVOLUCAO_DE_VENDA") : QStringLiteral("DEVOLUCAO_DE_COMPRA");
    case 5:
        return QStringLiteral("REMESSA");
    case 6:
        return QStringLiteral("PRESTACAO_SERVICO");
    case 7:
        return QStringLiteral("TRANSFERENCIA");
    case 8:
        return QStringLiteral("RETORNO");
    case 9:
        return QStringLiteral("LANCAMENTO");
    case 10:
        return entrada ? QStringLiteral("OUTRAS_ENTRADAS") : QStringLiteral("OUTRAS_SAIDAS");
    case 12:
    case 13: {
        // A complementary or adjustment NF takes the purpose of its CFOP's nature.
        const QString cfop = nota.botoes.edCFOP.trimmed().isEmpty() ? nota.botoes.edCFOPSug : nota.botoes.edCFOP;
        QString finalidade;
        // The typed CFOP wins over the suggested one. If the lookup leaves finalidade untouched,
        // the purpose comes back empty.
        Finalidade_Natureza(cfop, finalidade);
        return finalidade.trimmed();
    }
    case 14:
        return QStringLiteral("IMPORTACAO");
    case 15:
        return QStringLiteral("EXPORTACAO");
    case 16:
        return QStringLiteral("ANULACAO_DE_VR");
    case 17:
        return QStringLiteral("AQUISICAO_SERVICO");
    default:
        return {};
    }
}

// Copies the button answers into the wizard's codes and the header's motive. It may run again at
// every step: a type or purpose without a case here leaves the code already registered as it was.
void Registra_Respostas_Assistente(NotaEntrada& nota)
{
    const BotoesAssistente& b = nota.botoes;
    // Read before the setters below overwrite it, so that a change can be seen. Going from a sale
    // (2) to a return (4) raises the flag once the wizard is loaded; a second run compares 4 with
    // 4 and leaves the flag alone.
    const quint8 anterior = nota.wizard.Finalidade;
    if (b.tipo == TipoNotaAssistente::Saida)
        nota.wizard.SetOperacao(1);
    else if (b.tipo == TipoNotaAssistente::Entrada)
        nota.wizard.SetOperacao(0);
    switch (b.finalidade) {
    case FinalidadeAssistente::Normal:
        nota.wizard.SetFinalidade(codigoVenda());
        break;
    case FinalidadeAssistente::Complementar:
        nota.wizard.SetFinalidade(12);
        break;
    case FinalidadeAssistente::Ajuste:
        nota.wizard.SetFinalidade(13);
        break;
    case FinalidadeAssistente::Devolucao:
        // One code serves both directions; Operacao, set above, tells a sale's return from a
        // purchase's.
        nota.wizard.SetFinalidade(4);
        break;
    case FinalidadeAssistente::Transferencia:
        nota.wizard.SetFinalidade(7);
        break;
    case FinalidadeAssistente::Remessa:
        nota.wizard.SetFinalidade(5);
        break;
    case FinalidadeAssistente::Retorno:
        nota.wizard.SetFinalidade(8);
        break;
    case FinalidadeAssistente::Servicos:
        nota.wizard.SetFinalidade(6);
        break;
    case FinalidadeAssistente::Outros:
        nota.wizard.SetFinalidade(10);
        break;
    case FinalidadeAssistente::Lancamentos:
        nota.wizard.SetFinalidade(9);
        break;
    default:
        break;
    }
    // The two motive fields count in opposite ways: Consumo is 0 in the wizard but index 1 in the
    // header, Revenda is 1 but index 0, and Pular is 2 but index -1. Change them together, here
    // and in Sincroniza_Assistente_Com_NF.
    nota.wizard.SetMotivo(b.motivo == MotivoAssistente::Consumo ? 0 : b.motivo == MotivoAssistente::Revenda ? 1 : 2);
    nota.cab.indiceMotivo = b.motivo == MotivoAssistente::Pular ? -1 : (b.motivo == MotivoAssistente::Consumo ? 1 : 0);
    // An indicator other than 1 becomes 1 here and is read back as 2 by
    // Sincroniza_Assistente_Com_NF.
    nota.wizard.SetTipoContribuinte(b.indicadorIE == 1 ? 0 : 1);
    // Kept until the answers are applied to the NF: the later steps register the answers again.
    if (anterior != nota.wizard.Finalidade && nota.bAssistenteCarregado)
        nota.bFinalidadeAlterada = true;
    nota.iFinalidadeAtual = nota.wizard.Finalidade;
}

// Moves one step forward, or concludes the wizard when the answers need no further page. From the
// header page onwards it does nothing, so answers are not registered again there.
void Avanca_Passo_Assistente(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    if (nota.pagina >= PaginaCabecalho)
        return;
    Registra_Respostas_Assistente(nota);
    switch (nota.pagina) {
    case PaginaPasso4:
        servicos.concluirAssistente(nota);
        return;
    case PaginaPasso2: {
        const FinalidadeAssistente f = nota.botoes.finalidade;
        if (f == FinalidadeAssistente::Normal) {
            Muda_Pagina(nota, PaginaPasso3);
            return;
        }
        static const QList<FinalidadeAssistente> concluem { FinalidadeAssistente::Complementar,
            FinalidadeAssistente::Ajuste, FinalidadeAssistente::Transferencia, FinalidadeAssistente::Devolucao,
            FinalidadeAssistente::Remessa, FinalidadeAssistente::Retorno, FinalidadeAssistente::Lancamentos };
        // Purposes outside the list, such as Servicos and Outros, still have to pass through step
        // 4.
        if (!concluem.contains(f)) {
            Muda_Pagina(nota, PaginaPasso4);
            return;
        }
        nota.tagPagina = 1;
        servicos.concluirAssistente(nota);
        return;
    }
    // Adding 1 relies on the page constants being consecutive.
    default:
        Muda_Pagina(nota, nota.pagina + 1);
    }
}

// The lower bound keeps the first page at 0 instead of going to -1.
void Volta_Passo_Assistente(NotaEntrada& nota)
{
    Muda_Pagina(nota, std::max(0, nota.pagina - 1));
}

void Inicio_Assistente(NotaEntrada& nota)
{
    Muda_Pagina(nota, PaginaPasso1);
}

// Acts from the header page alone. A normal NF returns to the page kept in tagPagina; other
// purposes return to step 2, where the purpose is chosen.
void Volta_Para_Assistente(NotaEntrada& nota)
{
    if (nota.pagina != PaginaCabecalho)
        return;
    const bool venda = nota.botoes.finalidade == FinalidadeAssistente::Normal;
    Muda_Pagina(nota, venda ? nota.tagPagina : PaginaPasso2);
}

// Fills in the default answers. Unless the operation is kept, an outgoing normal NF is registered
// first, so the service suggests the motive from an NF that already carries those codes.
void Aplica_Respostas_Padrao_Assistente(NotaEntrada& nota, ServicosEntradaNF& servicos, bool manterOperacao)
{
    if (!manterOperacao) {
        nota.botoes.tipo = TipoNotaAssistente::Saida;
        nota.botoes.finalidade = FinalidadeAssistente::Normal;
        Registra_Respostas_Assistente(nota);
    }
    nota.botoes.motivo
        = servicos.sugestaoConsumo(nota) == QLatin1String("C") ? MotivoAssistente::Consumo : MotivoAssistente::Revenda;
    // On a refusal Confirma_Revenda has already switched the NF to Consumo, and presenca and
    // indicadorIE keep their earlier values.
    if (nota.botoes.motivo == MotivoAssistente::Revenda && !Confirma_Revenda(nota))
        return;
    nota.botoes.presenca = 1;
    nota.botoes.indicadorIE = 1;
    Registra_Respostas_Assistente(nota);
}

// True means that resale may go ahead, either because no question was due or because the user
// confirmed it. On false the NF has already been changed to Consumo, so callers need only stop.
// The question concerns outgoing normal, complementary and adjustment NFs in a loaded wizard.
bool Confirma_Revenda(NotaEntrada& nota)
{
    const FinalidadeAssistente f = nota.botoes.finalidade;
    if (!nota.bAssistenteCarregado || nota.botoes.tipo != TipoNotaAssistente::Saida
        || (f != FinalidadeAssistente::Normal && f != FinalidadeAssistente::Complementar
            && f != FinalidadeAssistente::Ajuste))
        return true;
    const int consumo = Ultimas_NFe_Para_Consumo(nota.cab.filialEmitente);
    // Nine consumption NFs still pass without a question; the tenth brings it up, in line with the
    // message's "últimas 10".
    if (consumo <= 9)
        return true;
    const int r = ExibeMsg(t("IMPORTANTE: As últimas 10 NFe emitidas foram para CONSUMO.|Você tem certeza que deseja "
                             "emitir desta vez para REVENDA ?||Se responder SIM, é por que o DESTINATÁRIO não é um "
                             "consumidor final dos produtos.|Neste caso, ele vai efetuar outras operações com os "
                             "produtos, tais como Revender, Industrializar, Demonstrar,\u00A0Outras."),
        t("Nota Fiscal para Revenda"), MsgPergunta);
    if (r == RespSim)
        return true;
    // Buttons, wizard and header are all set to Consumo, in the same 0 and 1 pairing that
    // Registra_Respostas_Assistente uses.
    nota.botoes.motivo = MotivoAssistente::Consumo;
    nota.wizard.SetMotivo(0);
    // A document of 11 digits counts as having no state registration even when that field is
    // filled. Aplica_Assistente_NaNF reads this flag when it revises the CSOSN.
    nota.bDestinatarioSemIE = nota.cab.inscEstRg.trimmed().isEmpty() || documentoDePessoa(nota.cab.cnpjCpf);
    nota.cab.indiceMotivo = 1;
    nota.tagMotivo = 1;
    return false;
}

// Takes the motive chosen by the user and goes on to the items. False means the user backed out of
// a resale; the motive is then Consumo and the step has not advanced.
bool Prosseguir_Motivo(NotaEntrada& nota, ServicosEntradaNF& servicos, bool consumo)
{
    if (!consumo && !Confirma_Revenda(nota))
        return false;
    if (consumo) {
        nota.wizard.SetMotivo(0);
    } else {
        nota.wizard.SetMotivo(1);
        // Asked for outgoing NFs whose recipient has no registration; an answer other than yes
        // puts the motive back to Consumo.
        if (nota.cab.inscEstRg.trimmed().isEmpty() && nota.cab.operacaoIndice == 1
            && ExibeMsg(t("Você informou um destinatário NÃO CONTRIBUINTE DO ICMS,|com mercadoria destinada para "
                          "REVENDA ou PRODUÇÃO.||A SEFAZ irá REJEITAR a Nota Fiscal.|Deseja Continuar?"),
                   t("DESTINATÁRIO NÃO CONTRIBUINTE"), MsgPergunta)
                != RespSim) {
            nota.wizard.SetMotivo(0);
            nota.botoes.motivo = MotivoAssistente::Consumo;
            return false;
        }
    }
    nota.botoes.motivo = consumo ? MotivoAssistente::Consumo : MotivoAssistente::Revenda;
    // Runs before moving on, so the items are corrected or cleared by the time their page is
    // reached. With false, CSOSN 101 is not replaced here.
    Aplica_Assistente_NaNF(nota, servicos, false);
    nota.tagMotivo = 1;
    ProsseguirParaItensClick(nota, servicos);
    return true;
}

// The reverse of Registra_Respostas_Assistente: sets the buttons from the codes stored in the
// wizard. Both sale codes, 1 and 2, become Normal, and a code without a button, such as 14, leaves
// the purpose button unchanged.
void Sincroniza_Assistente_Com_NF(NotaEntrada& nota)
{
    BotoesAssistente& b = nota.botoes;
    b.tipo = nota.wizard.Operacao == 0 ? TipoNotaAssistente::Entrada : TipoNotaAssistente::Saida;
    nota.cab.operacaoIndice = nota.wizard.Operacao == 0 ? 0 : 1;
    switch (nota.wizard.Finalidade) {
    case 1:
    case 2:
        b.finalidade = FinalidadeAssistente::Normal;
        break;
    case 4:
        b.finalidade = FinalidadeAssistente::Devolucao;
        break;
    case 5:
        b.finalidade = FinalidadeAssistente::Remessa;
        break;
    case 6:
        b.finalidade = FinalidadeAssistente::Servicos;
        break;
    case 7:
        b.finalidade = FinalidadeAssistente::Transferencia;
        break;
    case 8:
        b.finalidade = FinalidadeAssistente::Retorno;
        break;
    case 9:
        b.finalidade = FinalidadeAssistente::Lancamentos;
        break;
    case 10:
        b.finalidade = FinalidadeAssistente::Outros;
        break;
    case 12:
        b.finalidade = FinalidadeAssistente::Complementar;
        break;
    case 13:
        b.finalidade = FinalidadeAssistente::Ajuste;
        break;
    default:
        break;
    }
    switch (nota.wizard.Motivo) {
    case 0:
        b.motivo = MotivoAssistente::Consumo;
        nota.cab.indiceMotivo = 1;
        break;
    case 1:
        b.motivo = MotivoAssistente::Revenda;
        nota.cab.indiceMotivo = 0;
        break;
    default:
        b.motivo = MotivoAssistente::Pular;
        nota.cab.indiceMotivo = -1;
        nota.tagMotivo = 0;
    }
    b.indicadorIE = nota.wizard.TipoContribuinte == 0 ? 1 : 2;
    // An index below 1 becomes 1, so 0 or -1 gives 1 while 2 stays 2.
    b.presenca = nota.cab.indicePresenca >= 1 ? nota.cab.indicePresenca : 1;
}

// With no items yet, the wizard's destination answer decides; once there are items, the
// recipient's state does.
bool Destino_Interno_Produto(const NotaEntrada& nota)
{
    if (nota.itens.isEmpty())
        return nota.wizard.OperacaoDest == 0;
    return UF_Destinatario_E_Interna(nota) == QLatin1String("S");
}

QString CFOP_Padrao_Produto(const NotaEntrada& nota, const QString& codigoProduto)
{
    return cfopDaColuna(codigoProduto,
        Destino_Interno_Produto(nota) ? QStringLiteral("CFOP_PADRAO_PARA_DENTRO")
                                      : QStringLiteral("CFOP_PADRAO_PARA_FORA"));
}

// Two choices pick one of four product columns: the tax regime decides between CSOSN and CST, the
// destination between the inside and outside variant.
QString CST_Padrao_Produto(const NotaEntrada& nota, const QString& codigoProduto)
{
    const bool dentro = Destino_Interno_Produto(nota);
    QString coluna;
    if (Config_CRT_Simples())
        coluna = dentro ? QStringLiteral("CSOSN_PARA_DENTRO") : QStringLiteral("CSOSN_PARA_FORA");
    else
        coluna = dentro ? QStringLiteral("CST_PARA_DENTRO") : QStringLiteral("CST_PARA_FORA");
    return MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigoProduto, coluna).trimmed();
}

// Carries the wizard's codes into the header, then compares the items with them. The header is
// updated even for an NF without items, whereas the CFOP and tax codes of the items change only
// after the user agrees. The CSOSN revision asks nothing and depends on revisarCSOSN.
void Aplica_Assistente_NaNF(NotaEntrada& nota, ServicosEntradaNF& servicos, bool revisarCSOSN)
{
    // Each call drops the referenced key; purposes 4, 12 and 13 show the field again, empty.
    nota.cab.chaveReferenciadaVisivel = false;
    nota.cab.chaveReferenciada.clear();
    nota.cab.operacaoIndice = nota.wizard.Operacao == 0 ? 0 : 1;
    switch (nota.wizard.Finalidade) {
    case 1:
    case 2:
    case 5:
    case 7:
    case 8:
        nota.cab.finalidadeIndice = 0;
        break;
    case 4:
        nota.cab.finalidadeIndice = 3;
        nota.cab.chaveReferenciadaVisivel = true;
        break;
    case 12:
        nota.cab.finalidadeIndice = 1;
        nota.cab.chaveReferenciadaVisivel = true;
        break;
    case 13:
        nota.cab.finalidadeIndice = 2;
        nota.cab.chaveReferenciadaVisivel = true;
        break;
    // Other codes, such as 6, 9 and 10, keep the header purpose already set.
    default:
        break;
    }
    const QString finalidade = Finalidade_Assistente(nota);
    const bool venda = finalidade == QLatin1String("VENDA");
    const bool simples = Regime_Simples(nota);
    if (revisarCSOSN && venda && simples && nota.bDestinatarioSemIE)
        for (ItemNF& item : nota.itens)
            if (item.CSOSN.trimmed() == QLatin1String("101"))
                item.CSOSN = QStringLiteral("102");
    // Taken and cleared before the empty-list exit, so one change of purpose is handled by one
    // call and does not raise the question again later.
    const bool finalidadeAlterada = nota.bFinalidadeAlterada;
    nota.bFinalidadeAlterada = false;
    if (nota.itens.isEmpty())
        return;

    // The first item stands for the whole list: a difference found only in a later item does not
    // bring up the question.
    const ItemNF& atual = nota.itens.first();
    // On a sale both stay empty, so codigoDifere is false and the codes come from each product
    // instead.
    const QString tipo = venda ? QString() : (simples ? QStringLiteral("CSOSN") : QStringLiteral("CST"));
    const QString codigo = venda ? QString() : servicos.codigoOperacao(nota).trimmed();
    const QString cfopAssistente = nota.botoes.edCFOP.isEmpty() ? nota.botoes.edCFOPSug : nota.botoes.edCFOP;
    // An empty suggestion does not count as a difference. With "5,102" on both sides nothing
    // differs, and with the purpose unchanged and no differing code the function ends silently.
    const bool cfopDifere = !cfopAssistente.isEmpty() && cfopAssistente != atual.CFOP_ITENS;
    const bool codigoDifere = !codigo.isEmpty() && codigo != (simples ? atual.CSOSN : atual.SITUACAO_TRIB);
    if (!finalidadeAlterada && !cfopDifere && !codigoDifere)
        return;
    const QString novoCFOP = venda ? CFOP_Padrao_Produto(nota, atual.CODIGO) : cfopAssistente;
    if (novoCFOP.isEmpty()) {
        ExibeMsg(t("Você alterou a finalidade da NF-e. O sistema não conseguiu definir um CFOP para trocar "
                   "automaticamente.||Será necessário reinserir os itens com o CFOP correto."),
            QStringLiteral("TROCOU FINALIDADE"), MsgInformacao);
        // Without a CFOP to put on them the items are dropped, and the message asks for them to be
        // entered again.
        nota.itens.clear();
        return;
    }
    QString descricao;
    Descricao_Finalidade(finalidade, descricao);
    QString texto = finalidadeAlterada ? t("Você alterou a finalidade da NF-e para ") + descricao + t(",|")
                                       : t("Você alterou o CFOP ou ") + tipo + t(" no Assistente.|");
    texto += t("deseja corrigir o CFOP/") + tipo + t(" de todos os itens já lançados?||") + t("CORRIGIR:|");
    if (cfopDifere || finalidadeAlterada)
        texto += t("-Altera o CFOP  de todos os itens para ") + novoCFOP + t("|");
    if (codigoDifere)
        texto += t("-Altera o ") + tipo + t(" de todos os itens para ") + codigo;
    // Any answer but yes leaves the items as they are. The purpose flag is already cleared, so the
    // next call asks again only if the CFOP or the code still differs.
    if (ExibeMsg(texto, QStringLiteral("CORRIGIR CFOP/CSOSN ITENS"), MsgPersonalizada, 16,
            t("&Corrigir|Arial|10|$00C1FFC1|F12|Corrigir automaticamente"),
            t("&Não corrigir|Arial|10|$009F9FFF|ESC|Prosseguir sem corrigir"))
        != RespSim)
        return;
    for (ItemNF& item : nota.itens) {
        item.CFOP_ITENS = venda ? CFOP_Padrao_Produto(nota, item.CODIGO) : novoCFOP;
        // On a sale each item takes its own product's default code, not the first item's.
        const QString novoCodigo = venda ? CST_Padrao_Produto(nota, item.CODIGO) : codigo;
        // An item keeps its present code when there is none to replace it; its CFOP has been
        // replaced by then.
        if (novoCodigo.isEmpty())
            continue;
        if (simples)
            item.CSOSN = novoCodigo;
        else
            item.SITUACAO_TRIB = novoCodigo;
    }
}

} // namespace pellurix::nfe
