/*
 * Keeps one NotaEntrada between two states: a fresh note for the default consumer, and one holding
 * work that must not be lost without a question. Nova_NF and Cancela_Edicao_NF ask what the state
 * calls for and, once the user agrees, hand the note to PreparaParaNovaNF, which rewrites the
 * header, wizard answers, items, plans and totals. The closing and data-loss questions read the
 * same fields but change nothing themselves. Ajusta_Campos_Tributos_Regime stands apart: it works
 * out from configuration, wizard answers and CFOP which tax fields an item may show.
 */
#include "nfe/entry/QuadroNF.h"

#include "nfe/entry/Assistente.h"
#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/SubstituicaoST.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

namespace {

// Recognises the recipient PreparaParaNovaNF leaves behind: code blank or "1", no CNPJ/CPF and the
// name "CONSUMIDOR". The two must change together, or an untouched note would be taken for one
// being filled in.
bool clientePadrao(const NotaEntrada& nota)
{
    const QString codigo = nota.cab.codigoCliente.trimmed();
    return (codigo.isEmpty() || codigo == QLatin1String("1")) && nota.cab.cnpjCpf.trimmed().isEmpty()
        && nota.cab.nomeCliente.trimmed() == QLatin1String("CONSUMIDOR");
}

bool perguntaRecuperando(const NotaEntrada& nota, const QString& final)
{
    return ExibeMsg(t("Você está recuperando o pedido ") + nota.pedidoRecuperado + t(".|") + final,
               t("Recuperando Pedido"), MsgPergunta)
        == RespSim;
}

} // namespace

bool Pode_Abrir_Form(const NotaEntrada& nota)
{
    // The name is tested, not the code, so a UF for which the lookup gives no name stops the form
    // just as a blank one does.
    if (!Nome_Estado_UF(UF_Empresa(nota)).isEmpty())
        return true;
    ExibeMsg(t("O Estado(UF) do emitente não está configurado, para resolver isto vá até a configuração do sistema, "
               "na guia EMPRESA e campo Estado e preencha corretamente os dados cadastrais de sua empresa (emitente "
               "da NF).É altamente recomendável que resolva isto antes de continuar com a emissão desta NF"),
        QStringLiteral("UF EMITENTE"), MsgErro);
    return false;
}

void Marca_Conversao_Inf_Comp()
{
    // An empty reading means the mark was not yet written; a value already there, whatever it is,
    // stays untouched.
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFE_JA_CONVERTEU_INF_COMP"), false).isEmpty())
        ConfigGrava(QStringLiteral("NFE_JA_CONVERTEU_INF_COMP"), QStringLiteral("N"), QStringLiteral("N"));
}

void PreparaParaNovaNF(NotaEntrada& nota, ServicosEntradaNF& servicos, const QString& origem)
{
    // A manual return differs in three ways below: its CFOP answer starts empty, the page does not
    // move, and the referenced key and wizard answers are left for the caller.
    const bool devolucaoManual = origem == QLatin1String("NF_DEV_MANUAL");
    nota.aliquotaICMSAberta = false;
    nota.pedidoRecuperadoVisivel = false;
    nota.pedidoRecuperado = QStringLiteral("---");
    nota.tagMotivo = 0;
    nota.tagPagina = 2;
    nota.botoes = BotoesAssistente {};
    if (devolucaoManual)
        nota.botoes.edCFOP.clear();
    CabecalhoNF& c = nota.cab;
    c.indicePresenca = 1;
    c.indiceIndicadorIE = 0;
    c.indiceMotivo = -1;
    c.estado.clear();
    c.outrasFuncoes = QStringList { t("02 - Carta de Correção") };
    if (Config_NF(QStringLiteral("Geral-Sistema_Contador")).trimmed() == QLatin1String("S"))
        c.outrasFuncoes << t("03 - Abrir Pasta de XML's");
    c.outrasFuncoes << t("04 - Recuperar Cupom Fiscal para NF");
    nota.bDestinatarioSemIE = false;
    nota.bPlanoBloqueado = false;
    nota.bPlanoAlterado = false;
    nota.bFinalidadeAlterada = false;
    nota.bDocumentoRecuperado = false;
    nota.bClonandoNF = false;
    // Nothing of the NF before reaches the next one's save: its origin, choices and closing values.
    nota.iChaveTabelaOrigemNF = 0;
    nota.iChavePedidoRecuperadoNF = 0;
    nota.pedidosSelecionados.clear();
    nota.chaveClonadaVisivel = false;
    nota.sNrCupomFiscalRecuperado.clear();
    nota.bEmitirNFe = false;
    nota.faturamento.clear();
    nota.totais = TotaisNF {};
    c.filialEmitente = sessao().iCodigoFilial;
    c.codigoCliente = QStringLiteral("1");
    c.nomeCliente = QStringLiteral("CONSUMIDOR");
    c.cnpjCpf.clear();
    c.inscEstRg.clear();
    // Nothing of the previous recipient or carrier stays under the default client.
    for (QString* campo : { &c.endereco, &c.complemento, &c.bairro, &c.cidade, &c.codigoCidade, &c.cep, &c.fone,
             &c.email1, &c.email2, &c.pedidoCompra, &c.transportadoraNome, &c.placa })
        campo->clear();
    c.numero = QStringLiteral("0");
    // Taken from a newly built header, so the default country is defined in one place.
    c.codigoPais = CabecalhoNF {}.codigoPais;
    c.transportadora = QStringLiteral("1");
    c.ufDestinatario = UF_Empresa(nota);
    nota.iCodigoVendedorNF = sessao().iCodigoUsuario;
    // The day of the issuer's state, which the note is dated by; no exit time of the NF before.
    c.dataEmissao = Agora_Na_UF_Emitente(nota).date();
    c.dataSaida = c.dataEmissao;
    c.horaSaida.clear();
    c.finalidadeIndice = 0;
    c.chaveReferenciadaHabilitada = false;
    c.operacaoIndice = 1;
    Habilita_MVA(nota, false);
    const QString crt = Config_NF(QStringLiteral("Nota_Fiscal_Eletronica_CRT")).trimmed();
    // A blank setting leaves the CRT already in the header. Otherwise the first character counts
    // alone, so a setting such as "1 - X" gives "1".
    if (!crt.isEmpty())
        c.crt = crt.left(1);
    nota.st = SubstituicaoNF {};
    nota.descontoNF = Decimal();
    nota.totalProdutos = Decimal();
    nota.planos.clear();
    nota.itens.clear();
    // An order retrieval raises bRecuperandoPedido around this call and chooses the page itself;
    // moving to step 1 here would undo that choice.
    if (!nota.bRecuperandoPedido && nota.pagina != PaginaPasso1 && !devolucaoManual)
        Muda_Pagina(nota, PaginaPasso1);
    Carrega_CST_IPI_Por_Operacao(nota);
    PreparaParaNovoItem(nota);
    AtualizarCampoNumeroNF(nota);
    c.modoEdicao = QStringLiteral("INCLUINDO");
    // Built after AtualizarCampoNumeroNF has run; a blank number is shown as 0.
    c.legendaNumero
        = nota.politica.legendaNumeroNF + (c.numeroNF.trimmed().isEmpty() ? QStringLiteral("0") : c.numeroNF.trimmed());
    c.chaveReferenciadaVisivel = false;
    if (!devolucaoManual) {
        c.chaveReferenciada.clear();
        // "P" gives 1; any other setting, a blank one included, gives 2.
        nota.iFinalidadeAtual = Config_NF(QStringLiteral("NFE_TIPOMERCADORIA")).trimmed() == QLatin1String("P") ? 1 : 2;
        // Held false while the default answers are applied and raised afterwards, so code that
        // tests it meanwhile sees the wizard as not yet loaded.
        nota.bAssistenteCarregado = false;
        Aplica_Respostas_Padrao_Assistente(nota, servicos, false);
        nota.bAssistenteCarregado = true;
    }
}

// Asks one question at most. Items are checked first, then a client code other than "1", then a
// document number or name typed over the default consumer. It is true without asking when none of
// these is found.
bool Confirma_Descartar_NF(NotaEntrada& nota)
{
    if (!nota.itens.isEmpty())
        return ExibeMsg(t("Há itens lançados que serão cancelados.||Deseja cancelar mesmo assim?"),
                   QStringLiteral("SAIR"), MsgPergunta)
            == RespSim;
    const QString pergunta = t("Existe dados de cliente nesta NF.||Deseja cancelar mesmo assim?");
    const QString codigo = nota.cab.codigoCliente.trimmed();
    if (!codigo.isEmpty() && codigo != QLatin1String("1"))
        return ExibeMsg(pergunta, t("Dados Inseridos na NF"), MsgPergunta) == RespSim;
    if (nota.cab.cnpjCpf.trimmed().isEmpty() && nota.cab.nomeCliente.trimmed() == QLatin1String("CONSUMIDOR"))
        return true;
    return ExibeMsg(pergunta, t("Dados Inseridos na NF"), MsgPergunta) == RespSim;
}

// Looks at the items alone: recipient data typed into a note without items brings no question
// here.
bool Confirma_Perda_Dados_NF(NotaEntrada& nota)
{
    if (nota.itens.isEmpty())
        return true;
    return ExibeMsg(t("Percebo que existe dados não gravados nesta NF (") + nota.cab.legendaNumero + t("), |")
                   + t("a operação escolhida faz perder os dados não gravados desta NF, |")
                   + t("você confirma assim mesmo ?"),
               t("DADOS NÃO GRAVADOS DESTA NF"), MsgPergunta)
        == RespSim;
}

// The three cases exclude each other and their order matters. A retrieved order on screen has its
// own question and skips the other checks; otherwise Considera_Edicao_Item can refuse outright;
// last, a recipient other than the default needs confirmation. On refusal PreparaParaNovaNF is not
// called, so the note keeps its content.
bool Nova_NF(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    if (nota.pedidoRecuperadoVisivel) {
        if (!perguntaRecuperando(nota, t("Deseja realmente iniciar uma nova NF?")))
            return false;
    } else if (Considera_Edicao_Item(nota)) {
        return false;
    } else if (!clientePadrao(nota)
        && ExibeMsg(t("Existe uma NF não finalizada.||Deseja iniciar nova NF mesmo\u00A0assim\u00A0?"),
               QStringLiteral("Nova NF"), MsgPergunta)
            != RespSim) {
        return false;
    }
    // No origin is passed, so this is the ordinary reset: it goes to step 1 unless
    // bRecuperandoPedido is set.
    PreparaParaNovaNF(nota, servicos);
    return true;
}

bool Cancela_Edicao_NF(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    if (nota.pedidoRecuperadoVisivel) {
        if (!perguntaRecuperando(nota, t("Deseja realmente cancelar?")))
            return false;
    } else if (Considera_Edicao_Item(nota) || !Confirma_Descartar_NF(nota)) {
        // The discard question is reached when Considera_Edicao_Item returned false, so the user
        // does not answer it for a cancellation that would be refused anyway.
        return false;
    }
    PreparaParaNovaNF(nota, servicos);
    return true;
}

bool Pode_Fechar_Pela_Pagina(const NotaEntrada& nota)
{
    return nota.pagina == PaginaPasso1 || nota.pagina == PaginaCabecalho;
}

bool Confirma_Fechar_Form(const NotaEntrada& nota)
{
    if (nota.itens.isEmpty())
        return true;
    // Here an explicit "Não" is what keeps the form open; the other questions in these functions
    // go ahead on RespSim alone.
    return ExibeMsg(t("Existe iten(s) não gravados desta NF,|que poderão ser perdidos se você fechar a tela.||Deseja "
                      "assim mesmo fechar esta tela?"),
               QStringLiteral("FECHAR TELA DE NF"), MsgPergunta)
        != RespNao;
}

// Starts with the defaults of CamposTributosRegime and takes fields away. Outside Simples, or with
// a wizard finality other than Normal, the defaults come back unchanged.
CamposTributosRegime Ajusta_Campos_Tributos_Regime(const NotaEntrada& nota, const QString& cfopItem)
{
    CamposTributosRegime r;
    QString cfop = cfopItem.trimmed();
    // The item's own CFOP comes first, with "0" counting as none, then the wizard's edCFOP, then
    // its suggestion. With all of them blank, the wizard's finality decides whether this is a
    // sale.
    if (cfop.isEmpty() || cfop == QLatin1String("0"))
        cfop = nota.botoes.edCFOP.isEmpty() ? nota.botoes.edCFOPSug : nota.botoes.edCFOP;
    const bool venda = cfop.isEmpty() ? Finalidade_Assistente(nota) == QLatin1String("VENDA") : Natureza_E_Venda(cfop);
    if (!Regime_Simples(nota) || nota.botoes.finalidade != FinalidadeAssistente::Normal)
        return r;
    const auto sim
        = [](const char* chave) { return Config_NF(QString::fromLatin1(chave)).trimmed() == QLatin1String("S"); };
    // IPI stays visible when both settings are "S"; either one missing hides it.
    if (!(sim("Empresa-Industria") && sim("Empresa-IPIVenda")))
        r.ipi = false;
    r.reducao = false;
    // The ICMS rate is hidden for a sale; other operations under the same regime keep it.
    if (venda)
        r.aliquotaICMS = false;
    if (sim("NFE_SIMPLES_SEM_DIFAL") && Config_CRT_Simples())
        r.fcp = false;
    return r;
}

} // namespace pellurix::nfe
