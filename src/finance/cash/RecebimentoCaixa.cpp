#include "finance/cash/RecebimentoCaixa.h"

#include "devices/ApoioImpressoraFiscal.h"
#include "devices/DocumentoCupomFiscal.h"
#include "devices/ImpressoraFiscal.h"
#include "finance/cash/ReivindicacaoCaixa.h"
#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/MesaAberta.h"
#include "shared/vendas/OperacoesDocumento.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QSqlQuery>

namespace pellurix::caixa {

namespace {

const QString kVenBasic = QStringLiteral("VEN_BASIC");
const QString kErroValor = QStringLiteral("ERRO VALOR RECEBIDO");
const QString kTituloRecebimento = QStringLiteral("RECEBIMENTO DA VENDA");

EmissorCupomCaixa& emissorRegistrado()
{
    static EmissorCupomCaixa emissor;
    return emissor;
}

EmissorCupomCaixa& emissorDefinido()
{
    static EmissorCupomCaixa emissor;
    return emissor;
}

bool emitirCupom(int& chaveCupom, int chavePedido, const QString& origem)
{
    const EmissorCupomCaixa& emissor = emissorDefinido() ? emissorDefinido() : emissorRegistrado();
    if (!emissor) {
        ExibeMsg(QStringLiteral("A emissão de cupom fiscal não está disponível nesta estação."),
            QStringLiteral("CUPOM FISCAL"), MsgAviso);
        return false;
    }
    return emissor(chaveCupom, chavePedido, origem);
}

Condicao daChave(int chave)
{
    return Condicao(QStringLiteral(" where CHAVE_TABELA = ?"), { chave });
}

QString campoDocumento(int chave, const char* coluna)
{
    return MostraCampo_Txt(kVenBasic, QStringLiteral("CHAVE_TABELA"), QString::number(chave), QLatin1String(coluna))
        .trimmed();
}

bool remoto(const DocumentoNoCaixa& doc)
{
    return doc.origem == QLatin1String("REMOTO");
}

bool configS(const char* chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QLatin1String(chave), false).trimmed() == QLatin1String("S");
}

void limpar(DocumentoNoCaixa& doc)
{
    doc.numero.clear();
    doc.cliente.clear();
    doc.total = QStringLiteral("0");
    doc.recebido = QStringLiteral("0");
}

bool numeroInformado(DocumentoNoCaixa& doc)
{
    if (!doc.numero.trimmed().isEmpty())
        return true;
    ExibeMsg(QStringLiteral("O Nr do pedido deve ser informado."), QStringLiteral("ERRO NR. PEDIDO"), MsgErro);
    limpar(doc);
    return false;
}

// Runs an update in the unit of work and answers how many rows it changed.
int alterarContando(const QString& sql, const QVariantList& valores, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery consulta = Cria_Query(sql);
    executar(consulta, valores);
    return consulta.numRowsAffected();
}

void recusarTomado()
{
    ExibeMsg(QStringLiteral("Este documento está sendo recebido em outro caixa, ou o seu cupom foi impresso "
                            "sem que o recebimento fosse gravado.|Consulte o documento novamente."),
        kTituloRecebimento, MsgErro);
}

// The document is taken for this till: RECEBIDO passes to "being received", naming this till's connection, only when
// nobody changed it since it was read (`lida`: a free document, or a claim whose till went away), and only while
// the register day is still open (a day closed meanwhile gets no coupon). Committed at once, since the coupon that
// follows talks to the operator and no transaction may wait on the operator.
bool tomarDocumento(int chave, const Reivindicacao& lida, qint64 conexao, const LancamentoNoCaixa& caixa)
{
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Recebimento no caixa: reserva do documento"));
        caixa.tomar(unidade);
        const int linhas = alterarContando(
            QStringLiteral("update VEN_BASIC set RECEBIDO = ?, CONEXAO_RECEBIMENTO = ? where CHAVE_TABELA = ? and "
                           "coalesce(RECEBIDO, '') = ? and coalesce(CONEXAO_RECEBIMENTO, 0) = ?"),
            { kRecebendo, conexao, chave, lida.recebido, lida.conexao }, unidade);
        if (linhas == 1) {
            unidade.commit();
            return true;
        }
    } catch (const CaixaFechado& fechado) {
        ExibeMsg(fechado.mensagem(), QStringLiteral("ERRO CAIXA"), MsgErro);
        return false;
    } catch (const ErroBanco& erro) {
        Grava_Log_Diversos(QStringLiteral("RecebimentoCaixa-Reserva"), textoDoErro(erro));
    }
    recusarTomado();
    return false;
}

// The coupon did not print: the document goes back to what it was, and the coupon document made for it (none
// when it could not be made) is cancelled, since no coupon stands for it.
void devolverDocumento(int chave, const QString& recebidoLido, int chaveCupom, qint64 conexao)
{
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Recebimento no caixa: devolucao do documento"));
        if (chaveCupom > 0)
            Cancela_Documento_Venda(chaveCupom, unidade);
        alterarContando(QStringLiteral("update VEN_BASIC set RECEBIDO = ?, CONEXAO_RECEBIMENTO = null where "
                                       "CHAVE_TABELA = ? and RECEBIDO = ? and CONEXAO_RECEBIMENTO = ?"),
            { recebidoLido.isEmpty() ? QVariant(QMetaType(QMetaType::fromType<QString>())) : QVariant(recebidoLido),
                chave, kRecebendo, conexao },
            unidade);
        unidade.commit();
    } catch (const std::exception& erro) {
        Grava_Log_Diversos(QStringLiteral("RecebimentoCaixa-Devolucao"),
            QStringLiteral("Documento ") + QString::number(chave) + QStringLiteral(" não devolvido: ")
                + textoDoErro(erro));
    }
}

struct Recebimento {
    int chavePedido = 0;
    int chaveCupom = 0;
    qint64 conexao = 0; // this till's connection, named by its claim
    QString tipo;
    QString cupom;
    bool baixarEstoque = false;
    int filial = 0;
    QString valorRecebido; // empty: unchanged
    QDate dataCaixa;
    QString cliente;
};

void gravarRecebimento(const Recebimento& r)
{
    UnidadeDeTrabalho unidade(QStringLiteral("Recebimento no caixa"));
    const Condicao pedido = daChave(r.chavePedido);
    // Recorded by the till that holds the claim: one that took it over (this till counted as gone) records it.
    if (alterarContando(QStringLiteral("update VEN_BASIC set RECEBIDO = 'S', CONEXAO_RECEBIMENTO = null where "
                                       "CHAVE_TABELA = ? and RECEBIDO = ? and CONEXAO_RECEBIMENTO = ?"),
            { r.chavePedido, kRecebendo, r.conexao }, unidade)
        != 1)
        throw Erro(QStringLiteral("O recebimento deste documento foi retomado por outro caixa."));
    // The coupon is out of the printer: only now does the order link it, its earlier coupon document cancelled.
    Vincula_Doc_Cupom_Fiscal(r.chavePedido, r.chaveCupom, r.cupom, unidade);
    if (!r.valorRecebido.isEmpty())
        AlteraRegistro(kVenBasic, QStringLiteral("VR_RECEBIDO"),
            QVariant::fromValue(Valor_Texto_Para_Float(r.valorRecebido)), pedido, unidade);
    if (r.baixarEstoque)
        Baixa_Estoque_Documento(r.chavePedido, r.filial, unidade);
    AlteraRegistro(kVenBasic, QStringLiteral("STATUS"), QStringLiteral("F"), pedido, unidade);
    AlteraRegistro(kVenBasic, QStringLiteral("DATA_QUITACAO"), r.dataCaixa, pedido, unidade);
    AlteraRegistro(kVenBasic, QStringLiteral("NR_CUPOM_FISCAL"), r.cupom, daChave(r.chaveCupom), unidade);
    AlteraRegistro(kVenBasic, QStringLiteral("CONEXAO_RECEBIMENTO"), QVariant(QMetaType(QMetaType::LongLong)),
        daChave(r.chaveCupom), unidade);
    Auditoria_Sistema(QStringLiteral("C"),
        QStringLiteral("RECEBEU VENDA NO CAIXA, E EMITIU CUPOM FISCAL PARA CLIENTE : ") + r.cliente, unidade);
    unidade.commit();
}

// The coupon is out of the printer: its recording is retried until it holds or the operator gives up,
// never printing it again. Every failure is logged as "coupon printed, not recorded".
bool gravarAposImpressao(const Recebimento& r)
{
    for (;;) {
        QString erro;
        try {
            // Another till or screen writing the same rows (the stock of an item, the order) meanwhile: the unit runs
            // again once it committed, as every save does.
            Repete_Se_Conflito([&] { gravarRecebimento(r); });
            return true;
        } catch (const AbortoSilencioso&) {
            erro = conflito::Motivo_Espera_Interrompida();
        } catch (const std::exception& e) {
            erro = textoDoErro(e);
        }
        const QString registro = QStringLiteral("CUPOM IMPRESSO, NÃO GRAVADO: cupom ") + r.cupom
            + QStringLiteral(" do documento ") + QString::number(r.chavePedido) + QStringLiteral(" (cupom doc. ")
            + QString::number(r.chaveCupom) + QStringLiteral("): ") + erro;
        Grava_Log_Diversos(QStringLiteral("RecebimentoCaixa-CupomNaoGravado"), registro);
        const int resposta = ExibeMsg(QStringLiteral("O cupom fiscal ") + r.cupom
                + QStringLiteral(" foi impresso, mas o recebimento não foi gravado.|") + erro
                + QStringLiteral("|Não imprima o cupom novamente. Tentar gravar o recebimento outra vez?"),
            QStringLiteral("ERRO NO RECEBIMENTO DE VENDA NO CAIXA"), MsgPergunta);
        if (resposta != RespSim) {
            Grava_Log_Diversos(QStringLiteral("RecebimentoCaixa-CupomNaoGravado"),
                QStringLiteral("Operador desistiu de gravar: ") + registro);
            return false;
        }
    }
}

QString tipoDoDocumento(const DocumentoNoCaixa& doc)
{
    return remoto(doc) ? QStringLiteral("PED") : campoDocumento(doc.chave, "TIPO_DOC");
}

QString nomeDoTipo(const QString& tipo)
{
    if (tipo == QLatin1String("PED"))
        return QStringLiteral("Pedido");
    if (tipo == QLatin1String("OS"))
        return QStringLiteral("Ordem de Serviço");
    return QStringLiteral("Documento");
}

} // namespace

void registrarEmissorCupomCaixa(EmissorCupomCaixa emissor)
{
    emissorRegistrado() = std::move(emissor);
}

void definirEmissorCupomCaixa(EmissorCupomCaixa emissor)
{
    emissorDefinido() = std::move(emissor);
}

QString Calcula_Troco(const QString& recebido, const QString& total)
{
    const Decimal r = lerNumero(recebido).value_or(Decimal());
    const Decimal t = lerNumero(total).value_or(Decimal());
    return formatarComMascara(r - t, QStringLiteral(",0.00"));
}

bool Valida_Valor_Recebido(const QString& recebido, const QString& total)
{
    if (!lerNumero(recebido)) {
        ExibeMsg(QStringLiteral("Valor recebido incorreto."), kErroValor, MsgErro);
        return false;
    }
    if (Valor_Texto_Para_Float(total) > Valor_Texto_Para_Float(recebido)) {
        ExibeMsg(QStringLiteral("O valor recebido não poder ser menor |que o valor da venda."), kErroValor, MsgErro);
        return false;
    }
    return true;
}

QString Sql_Planos_Pagamento()
{
    return QStringLiteral(
        "select '.' as SELECAO, VP.CHAVE_TABELA, VP.ORDEM, VP.CODIGO_PLANO, P.NOME, VP.VENCIMENTO, VP.VR_DESCONTO, "
        "VP.VALOR, VP.VALOR_BRUTO, VP.VR_LIQ_PECAS, VP.VR_LIQ_SERV, VP.VR_PRODUTO_GENERICO, VP.ADMINISTRADORA_TEF, "
        "VB.DATA_QUITACAO from VEN_PLANO VP left join VEN_BASIC VB on VB.CHAVE_TABELA = VP.CHAVE_TABELA "
        "left join PLANOS_PG P on P.CODIGO_PLANO = VP.CODIGO_PLANO "
        "where VP.CHAVE_TABELA = ? order by VP.ORDEM ");
}

Decimal Total_Itens_Documento(int chave)
{
    try {
        QSqlQuery q = Executa_Select(
            QStringLiteral("select sum(VALOR_TOTAL_COM_DESCONTO) from VEN_ITENS where CHAVE_TABELA = ?"), { chave });
        return q.next() ? decimalDoCampo(q, 0) : Decimal();
    } catch (const std::exception&) {
        return {};
    }
}

bool Documento_Tem_Itens(int chave)
{
    return MostraCampo_Count(QStringLiteral("VEN_ITENS"), QStringLiteral("CHAVE_TABELA"),
               Condicao(QStringLiteral(" and CHAVE_TABELA = ?"), { chave }))
        != QLatin1String("0");
}

bool Documento_E_Venda(int chave)
{
    return campoDocumento(chave, "VENDA") == QLatin1String("S");
}

bool Recebe_Documento_Com_Cupom(DocumentoNoCaixa& doc)
{
    if (!Verifica_Acesso(QStringLiteral("CF_EMITIR"), true))
        return false;
    if (!remoto(doc) && !campoDocumento(doc.chave, "VINCULO_DOC").isEmpty()
        && !Verifica_Acesso(QStringLiteral("CF_RE-EMITIR"), true))
        return false;
    if (!remoto(doc)) {
        QString documento;
        Pergunta_CPF_CNPJ_No_Cupom(doc.chave, QStringLiteral("VEN_ORCA"), QStringLiteral("CGC_CPF"), documento);
    }
    const QString tipo = tipoDoDocumento(doc);
    if (ExibeMsg(QStringLiteral("Deseja efetuar o recebimento do |") + nomeDoTipo(tipo) + QStringLiteral(" Nr ")
                + doc.numero + QLatin1Char('?'),
            kTituloRecebimento, MsgPergunta)
        != RespSim)
        return false;
    if (!Impressora_Fiscal_Configurada() || !ECF_AbrePorta())
        return false;
    if (tipo != QLatin1String("PED") && tipo != QLatin1String("OS")) {
        ExibeMsg(QStringLiteral("ERRO! Não é permitido emitir cupom fiscal ou NF apartir de um documento que não "
                                "seja PEDIDO (PED) ou O.S. (OS)"),
            QStringLiteral("EMISSÃO DE CUPOM FISCAL"), MsgErro);
        return false;
    }
    if (!numeroInformado(doc))
        return false;
    if (!remoto(doc) && Recusa_Quitacao_De_Mesa_Aberta(doc.chave, doc.numero, kTituloRecebimento))
        return false;
    if (remoto(doc)) {
        // The remote sale is its own coupon document; nothing is written locally.
        if (!Valida_Valor_Recebido(doc.recebido, doc.total))
            return false;
        int chave = doc.chave;
        if (!emitirCupom(chave, doc.chave, doc.origem))
            return false;
        limpar(doc);
        return true;
    }
    const bool baixarAposRecebimento = configS("Imp_Fiscal-Bx_Est_Apos_Rec_Cx");
    const bool baixaNaVenda = configS("Imp_Fiscal-Baixar_Estoque");
    if (!Verifica_Caixa_Aberto(doc.dataCaixa, {}, true, {}))
        return false;
    const LancamentoNoCaixa caixa(lerData(doc.dataCaixa).value_or(QDate()));
    if (!Valida_Valor_Recebido(doc.recebido, doc.total))
        return false;
    if (tipo == QLatin1String("OS") && !Documento_Tem_Itens(doc.chave)) {
        ExibeMsg(QStringLiteral("Não existe produto na Ordem de Serviço Nr .:") + doc.numero
                + QStringLiteral(" !|Erro ao emitir cupom fiscal."),
            QStringLiteral("ERRO EMISSÃO DO CUPOM FISCAL"), MsgErro);
        return false;
    }
    // Another till's claim is waited for; one whose till went away is taken over and finished here.
    Reivindicacao lida = Le_Reivindicacao(doc.chave);
    std::optional<CupomDaReivindicacao> cupomRetomado;
    bool retomada = false;
    if (lida.recebido == kRecebendo) {
        bool viva = false;
        lida = Aguarda_Reivindicacao(doc.chave, viva);
        if (lida.recebido == kRecebendo && viva) {
            recusarTomado();
            return false;
        }
        retomada = lida.recebido == kRecebendo;
    }
    if (retomada) {
        cupomRetomado = Cupom_Da_Reivindicacao(doc.chave, lida.conexao);
        QString serie;
        ECF_NumeroSerie(serie);
        // Whether its coupon printed is known to its own printer only.
        if (cupomRetomado && cupomRetomado->serie != serie.trimmed()) {
            ExibeMsg(QStringLiteral("O recebimento deste documento foi interrompido no caixa da impressora fiscal ")
                    + cupomRetomado->serie
                    + QStringLiteral(", depois de feito o documento do seu cupom.|Conclua o recebimento (F12) "
                                     "naquele caixa."),
                kTituloRecebimento, MsgErro);
            return false;
        }
    }
    // The coupon of a claim taken over came out of this printer when the printer went past the number it stood at.
    const bool jaImpresso = cupomRetomado && ECF_NumeroCupom() > cupomRetomado->numero;
    const QString recebidoLido
        = retomada ? (Recebido_Antes(doc.chave) ? QStringLiteral("S") : QStringLiteral("N")) : lida.recebido;
    if (!jaImpresso && recebidoLido == QLatin1String("S") && !Confirma_Reimpressao_Cupom(doc.chave))
        return false;
    // The order is this till's before its coupon document exists: a second till is refused without making one.
    const ReivindicacaoEmCurso emCurso(doc.chave);
    if (!tomarDocumento(doc.chave, lida, emCurso.conexao(), caixa))
        return false;
    Recebimento r;
    r.chavePedido = doc.chave;
    r.conexao = emCurso.conexao();
    r.tipo = tipo;
    // A re-print takes no more stock than the first receipt did.
    r.baixarEstoque
        = recebidoLido != QLatin1String("S") && Documento_E_Venda(doc.chave) && !baixaNaVenda && baixarAposRecebimento;
    r.filial = campoDocumento(doc.chave, "FILIAL").toInt();
    QSqlQuery armazenado
        = Executa_Select(QStringLiteral("select VR_RECEBIDO from VEN_BASIC where CHAVE_TABELA = ?"), { doc.chave });
    if (!armazenado.next() || decimalDoCampo(armazenado, 0) != Valor_Texto_Para_Float(doc.recebido))
        r.valorRecebido = doc.recebido;
    r.dataCaixa = QDate::fromString(doc.dataCaixa, QStringLiteral("dd/MM/yyyy"));
    r.cliente = doc.cliente;
    if (jaImpresso) {
        r.chaveCupom = cupomRetomado->chave;
        r.cupom = QString::number(cupomRetomado->numero + 1);
        if (!gravarAposImpressao(r))
            return false;
        Restaura_Cursor_Ocupado();
        ExibeMsg(QStringLiteral("O cupom fiscal ") + r.cupom
                + QStringLiteral(" deste documento já tinha sido impresso, sem que o recebimento fosse gravado.|O "
                                 "recebimento foi concluído com ele, sem imprimir outro."),
            kTituloRecebimento, MsgInformacao);
        limpar(doc);
        return true;
    }
    // A claim taken over whose coupon did not print: no coupon stands for its document.
    if (cupomRetomado)
        // The till that claimed the sale went away before printing its coupon.
        Cancela_Doc_Cupom_Nao_Impresso(cupomRetomado->chave, QStringLiteral("RecebimentoCaixa-Devolucao"));
    const int chaveCupom = Cria_Doc_Cupom_Fiscal(doc.chave, emCurso.conexao());
    int chaveImpressa = chaveCupom;
    if (chaveCupom <= 0 || !emitirCupom(chaveImpressa, doc.chave, doc.origem)) {
        devolverDocumento(doc.chave, recebidoLido, chaveCupom, emCurso.conexao());
        return false;
    }
    r.chaveCupom = chaveCupom;
    r.cupom = QString::number(ECF_NumeroCupom());
    if (!gravarAposImpressao(r))
        return false;
    Restaura_Cursor_Ocupado();
    ExibeMsg(QStringLiteral("O recebimento e a emissão do cupom foi efetuado com sucesso"),
        QStringLiteral("RECEBIMENTO"), MsgInformacao);
    limpar(doc);
    return true;
}

bool Quita_Documento(DocumentoNoCaixa& doc)
{
    const QString titulo = QStringLiteral("QUITAÇÃO DE VENDA (FATURAR)");
    if (!Verifica_Acesso(QStringLiteral("PED_CRIAR"), true) || !Verifica_Acesso(QStringLiteral("VDA_RECEB"), true))
        return false;
    if (!numeroInformado(doc))
        return false;
    // The remote sale lives in the remote base: settling here would settle a local row of the same key.
    if (remoto(doc)) {
        ExibeMsg(QStringLiteral("Uma venda remota é recebida somente com o cupom fiscal (F12)."), titulo, MsgErro);
        return false;
    }
    if (campoDocumento(doc.chave, "TIPO_DOC") != QLatin1String("PED")) {
        ExibeMsg(QStringLiteral("ERRO! Não é permitido quitar (faturar) um orçamento, apenas PEDIDO (PED) pode ser "
                                "quitado (faturado)"),
            titulo, MsgErro);
        return false;
    }
    if (campoDocumento(doc.chave, "STATUS") == QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("Pedido já foi quitado, impossível quitar novamente"),
            QStringLiteral("ERRO QUITAÇÃO DOCUMENTO"), MsgErro);
        limpar(doc);
        return false;
    }
    if (Recusa_Quitacao_De_Mesa_Aberta(doc.chave, doc.numero, titulo))
        return false;
    // A sale being received with a coupon, or whose coupon printed without the receipt recorded, is finished by F12.
    if (campoDocumento(doc.chave, "RECEBIDO") == kRecebendo) {
        recusarTomado();
        return false;
    }
    if (!Verifica_Acesso(QStringLiteral("VDA_QUITAR"), true) || !Verifica_Caixa_Aberto(doc.dataCaixa, {}, true, {}))
        return false;
    const LancamentoNoCaixa caixa(lerData(doc.dataCaixa).value_or(QDate()));
    if (!Valida_Valor_Recebido(doc.recebido, doc.total))
        return false;
    if (ExibeMsg(QStringLiteral("Deseja efetuar a quitação|do documento Nr ") + doc.numero + QLatin1Char('?'),
            kTituloRecebimento, MsgPergunta)
        != RespSim)
        return false;
    QString erro;
    try {
        // Another workstation writing the order meanwhile (an alteration, a cancellation) wins: the unit runs again
        // on the row as it left it.
        Repete_Se_Conflito([&] {
            UnidadeDeTrabalho unidade(QStringLiteral("Quitacao de pedido no caixa"));
            caixa.tomar(unidade);
            // Settled once: a till that settled it meanwhile leaves nothing to change here.
            const int linhas = alterarContando(
                QStringLiteral("update VEN_BASIC set STATUS = 'Q', DATA_QUITACAO = ? where CHAVE_TABELA = ? and "
                               "coalesce(STATUS, '') <> 'Q' and coalesce(RECEBIDO, '') <> 'P'"),
                { Valor_Data_SQL(doc.dataCaixa), doc.chave }, unidade);
            if (linhas != 1)
                throw Erro(QStringLiteral("Pedido já foi quitado, impossível quitar novamente"));
            Auditoria_Sistema(QStringLiteral("C"),
                QStringLiteral("QUITOU PEDIDO DE NR ") + doc.numero + QStringLiteral(" DO CLIENTE : ") + doc.cliente,
                unidade);
            unidade.commit();
        });
    } catch (const std::exception& e) {
        erro = textoDoErro(e);
    }
    if (!erro.isEmpty()) {
        ExibeMsg(erro + QStringLiteral("|A Transação será cancelada"), QStringLiteral("ERRO QUITAR PEDIDO"), MsgErro);
        return false;
    }
    ExibeMsg(
        QStringLiteral("O Documento foi quitado com sucesso"), QStringLiteral("RECEBIMENTO PEDIDO"), MsgInformacao);
    limpar(doc);
    Restaura_Cursor_Ocupado();
    return true;
}

} // namespace pellurix::caixa
