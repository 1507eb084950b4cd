#include "config/ConfigNFE_DFX.h"
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/nfse/webservice/RequisicoesNFSe.h"
#include "nfse/CaixaDaNFSe.h"
#include "nfse/NFSe.h"
#include "nfse/TextosNFSe.h"
#include "platform/Relogio.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/LimitesValorUnitario.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace pellurix::nfse {

using namespace dfe::nfse;

namespace {

const QString kOperacaoEmissao = QStringLiteral("EMISSAO");
const QString kOperacaoCancelamento = QStringLiteral("CANCELAMENTO");
const QString kOperacaoConsultaRps = QStringLiteral("CONSULTA_RPS");
const QString kCodigoTimeout = QStringLiteral("TIMEOUT");
const QString kCodigoJaCancelada = QStringLiteral("E079");
const QString kTituloGravacao = QStringLiteral("Gravação NFS-e");
const QString kTituloCancelamento = QStringLiteral("Cancelamento NFS-e");
const QString kFimLinha = QStringLiteral("\r\n");

// What an answer leaves in the record: null values leave the column as it is where the operation says so.
struct EstadoRetorno {
    QString sucesso; // "S" or "N"
    QString status; // "A", "C", "P"; empty keeps the stored one
    QString texto;
    QString numeroNFSe;
    QString protocolo;
    QString codigoVerificacao;
    QString arquivo;
    QString numeroRps;
    QDateTime data;
    QDateTime dataCancelamento;
    bool gravar = true; // false: the answer is about another document, nothing of it is stored
    QString aviso; // told to the user once the answer is stored
    // The municipality's code when it read the RPS and refused it (nothing issued of it): the document may then be
    // corrected and sent again with that RPS. Empty when the outcome is unknown.
    QString recusa;
};

// The code of an answer in which the municipality refused the RPS it read: its first error of its own, unless that
// says the RPS was informed already (a note may exist) or the call timed out.
QString codigoDaRecusa(const TNFSeWebserviceResponse& resposta, const QString& codigo)
{
    if (codigo == QLatin1String("E010") || codigo == kCodigoTimeout || !Prefeitura_Respondeu(resposta))
        return {};
    for (const TNFSeEventoCollectionItem& erro : resposta.Erros)
        if (!erro.Codigo.trimmed().startsWith(QLatin1Char('X')))
            return erro.Codigo.trimmed().left(10);
    return {};
}

QVariant numeroOuNulo(const QString& numero)
{
    bool valido = false;
    const qlonglong n = numero.trimmed().toLongLong(&valido);
    return valido && n > 0 ? QVariant(n) : QVariant(QMetaType(QMetaType::LongLong));
}

QVariant textoOuNulo(const QString& texto)
{
    return texto.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(texto);
}

QVariant momentoOuNulo(const QDateTime& momento)
{
    return momento.isValid() ? QVariant(momento) : QVariant(QMetaType(QMetaType::QDateTime));
}

// " ", "Erro(s):" and four lines per error; the same for the alerts. The first error that speaks of a
// lost connection makes the code "TIMEOUT"; otherwise the first RPS-number code is kept.
QString listaEventos(const TNFSeWebserviceResponse& resposta, QString* codigo)
{
    QStringList linhas;
    const auto listar = [&](const TNFSeEventoCollection& eventos, const QString& titulo, bool decidirCodigo) {
        if (eventos.isEmpty())
            return;
        linhas << QStringLiteral(" ") << titulo;
        for (const TNFSeEventoCollectionItem& e : eventos) {
            linhas << QStringLiteral("Código  : ") + e.Codigo << QStringLiteral("Mensagem: ") + e.Descricao
                   << QStringLiteral("Correção: ") + e.Correcao << QStringLiteral("---------");
            if (!decidirCodigo || !codigo)
                continue;
            const QString descricao = e.Descricao.toUpper();
            if (descricao.contains(QStringLiteral("CONEXÃO")) || descricao.contains(QStringLiteral("TIMEOUT"))
                || descricao.contains(QStringLiteral("NÃO CONECTADO"))
                || descricao.contains(QStringLiteral("SOAPACTION")))
                *codigo = kCodigoTimeout;
            else if (codigo->isEmpty() && NFSe::Erro_Numero_RPS(e.Codigo))
                *codigo = e.Codigo.trimmed();
        }
    };
    listar(resposta.Erros, QStringLiteral("Erro(s):"), true);
    listar(resposta.Alertas, QStringLiteral("Alerta(s):"), false);
    return linhas.join(kFimLinha);
}

TNotaFiscalNFSe* primeiraNota(TDfxNFSeX& componente)
{
    return componente.Notas().Count() > 0 ? &componente.Notas().Item(0) : nullptr;
}

// The saved NFS-e file's name without folder and ending: what printing and e-mail load again.
QString arquivoDaNota(const TNotaFiscalNFSe* nota)
{
    if (!nota || nota->NomeArq.isEmpty())
        return {};
    QString nome = QFileInfo(QString(nota->NomeArq).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    const qsizetype fim = nome.indexOf(QStringLiteral("-nfse.xml"));
    return fim >= 0 ? nome.left(fim) : nome;
}

QString filialDoDocumento(int chave)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave })
        .toString()
        .trimmed();
}

// The register shift an authorised note is booked into: of the open day of its date, held by the unit that stores the
// answer; none when no day of that date is open (the shift the save stamped, if any, stays).
QString turnoDoDiaTomado(const QString& filial, const QDate& data, TDescTransacao& transacao)
{
    const RegrasCaixa regras = RegrasCaixa::ler();
    const QString departamento = regras.porOperador ? QString() : QStringLiteral("LOJA");
    const QString operador = regras.porOperador ? QString::number(sessao().iCodigoUsuario) : QString();
    const std::optional<DiaDeCaixa> dia = Dia_Caixa_Aberto_Do_Turno(data, {}, operador, departamento, filial.toInt());
    return dia && Toma_Dia_Caixa_Aberto(*dia, QStringLiteral("A"), transacao) ? dia->turno : QString();
}

void marcarPaga(int chave, const QString& numero, const QDate& data, const QString& turno, TDescTransacao& transacao)
{
    QString sql = QStringLiteral("UPDATE VEN_BASIC SET NR_NF = ?, STATUS = 'Q', DATA_EMISSAO = ?, DATA_QUITACAO = ?");
    QVariantList valores { numeroOuNulo(numero), data, data };
    // The shift the save stamped stays: the note's money counts there, and a closed shift never changes.
    if (!turno.isEmpty()) {
        sql += QStringLiteral(", TURNO = COALESCE(TURNO, ?)");
        valores << turno;
    }
    sql += QStringLiteral(" WHERE CHAVE_TABELA = ?");
    valores << chave;
    Executa_SQL_Comando(sql, transacao, valores);
}

// A cancelled NFS-e no longer bills its service order: the order stays a sale and may be billed again. One of its own
// gives its money back first.
// The note cancelled at the municipality: its sale is cancelled with it and its money given back through the till.
// Where no register day can take that money (`devolver` false), the sale stays as it is: the cancelled note on a
// sale not cancelled says its refund is pending, and the next consultation books it.
void marcarCancelada(int chave, TDescTransacao& transacao, bool devolver)
{
    if (!devolver)
        return;
    Devolve_NFSe_Cancelada(chave, transacao);
    Executa_SQL_Comando(QStringLiteral("UPDATE VEN_BASIC SET CANCELADO = 'S', ORIGEM_TIPO_DOC = NULL WHERE "
                                       "CHAVE_TABELA = ?"),
        transacao, { chave });
}

// The generator never moves back: at authorisation it reaches the number used, after a refused number
// it passes it, so the next number offered is a fresh one.
void avancarGeradorRps(const QString& filial, const QString& numeroRps)
{
    const qint64 numero = numeroRps.trimmed().toLongLong();
    if (numero <= 0 || filial.isEmpty())
        return;
    NFSe::getNrRPS(filial, false); // creates the generator when missing
    Avanca_Generator_Ate(NFSe::Nome_Generator_RPS(filial), numero);
}

// The taker's CPF or CNPJ as a note names it: none when the document's is not a whole one.
QString tomadorIdentificado(const QString& documento)
{
    const QString digitos = somenteDigitosNFSe(documento);
    return digitos.size() == 11 || digitos.size() == 14 ? digitos : QString();
}

QString falhaGravacao(const QString& operacao, bool sucesso)
{
    const QString inicio = QStringLiteral("Por favor, acione o suporte e mostre essa mensagem de erro.Ocorreu um erro "
                                          "ao gravar a resposta da Prefeitura no banco de dados.|");
    if (operacao == kOperacaoConsultaRps)
        return inicio
            + QStringLiteral("A consulta da NFS-e foi realizada, porém não foi possível gravar os dados de "
                             "retorno.");
    const QString acao = operacao == kOperacaoCancelamento ? QStringLiteral("CANCELADA") : QStringLiteral("AUTORIZADA");
    return inicio + (sucesso ? QStringLiteral("A NFS-e foi ") : QStringLiteral("A NFS-e NÃO foi ")) + acao
        + QStringLiteral(", porém não foi possível gravar os dados de retorno.");
}

// What of a returned NFS-e differs from the document it would be stored on. Its RPS number (the one sent or asked
// about), the series and the provider must be the document's own: two documents given one RPS number by mistake are
// then never taken for each other (`divergencia`). The service's value, taker and description may differ only on the
// note of the RPS the document holds, issued with the data it was sent with before the document was corrected: that
// note is the document's all the same (`dadosDoEnvio` tells what differs); on any other note they make it another's.
struct ComparacaoDaNota {
    QString divergencia;
    QString dadosDoEnvio;
};

ComparacaoDaNota comparaNota(int chave, const TNFSe& nfse, const QString& rpsEsperado)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT SERIE_T1C6, PREST_CPF_CNPJ_T1C7, SERV_VALOR_T1C9, "
                                                "TOMAD_CPF_CNPJ_T1C30, SERV_DESCRICAO_T1C10, AMBIENTE_T1C56, "
                                                "NR_RPS_T1C3 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"),
        { chave });
    if (!q.next())
        return { QStringLiteral("documento %1 não encontrado").arg(chave), {} };
    QStringList identidade, dados;
    const qint64 rps = nfse.IdentificacaoRps.Numero.trimmed().toLongLong();
    if (rps != rpsEsperado.trimmed().toLongLong())
        identidade << QStringLiteral("RPS ") + nfse.IdentificacaoRps.Numero.trimmed() + QStringLiteral(" em vez de ")
                + rpsEsperado.trimmed();
    if (nfse.IdentificacaoRps.Serie.trimmed() != q.value(0).toString().trimmed())
        identidade << QStringLiteral("série ") + nfse.IdentificacaoRps.Serie.trimmed();
    const QString prestador = somenteDigitosNFSe(nfse.Prestador.Identificacao.CpfCnpj);
    if (!prestador.isEmpty() && prestador != somenteDigitosNFSe(q.value(1).toString()))
        identidade << QStringLiteral("prestador ") + prestador;
    if (nfse.Servico.Valores.ValorServicos != decimalDoCampo(q, 2))
        dados << QStringLiteral("valor ") + nfse.Servico.Valores.ValorServicos.toString(2);
    const QString tomador = somenteDigitosNFSe(nfse.Tomador.Identificacao.CpfCnpj);
    if (tomador != tomadorIdentificado(q.value(3).toString()))
        dados << QStringLiteral("tomador ") + (tomador.isEmpty() ? QStringLiteral("sem CPF/CNPJ") : tomador);
    const bool producao = q.value(5).toString().trimmed() == Letra_Ambiente(AmbienteNFSe::Producao);
    if (textoComparavelNFSe(nfse.Servico.Discriminacao)
        != textoComparavelNFSe(discriminacaoNFSe(q.value(4).toString().trimmed(), producao)))
        dados << QStringLiteral("outra descrição do serviço");
    const bool rpsDoDocumento = identidade.isEmpty() && rps > 0 && rps == q.value(6).toLongLong();
    if (!rpsDoDocumento)
        return { (identidade + dados).join(QStringLiteral(", ")), {} };
    return { {}, dados.join(QStringLiteral(", ")) };
}

// The note of the document's own RPS, issued with the data it was sent with: stored, and the user told.
QString avisoDadosDoEnvio(const QString& rps, const QString& numeroNFSe, const QString& dados)
{
    return QStringLiteral("O RPS %1 deste documento virou a NFS-e %2 com os dados com que foi enviado (%3), diferentes "
                          "dos que o documento tem agora.|A NFS-e foi guardada neste documento. Se ela não está "
                          "certa, cancele-a e faça outra.")
        .arg(rps.trimmed(), numeroNFSe.trimmed(), dados);
}

// The answer concerns another document: told in the log, nothing stored.
EstadoRetorno deOutroDocumento(const QString& numeroNFSe, const QString& divergencia)
{
    EstadoRetorno e;
    e.gravar = false;
    e.sucesso = QStringLiteral("N");
    e.texto = QStringLiteral("A NFS-e ") + numeroNFSe
        + QStringLiteral(" devolvida pela prefeitura não é deste documento (") + divergencia
        + QStringLiteral("): nada foi gravado.");
    return e;
}

EstadoRetorno retornoEmissao(TDfxNFSeX& componente, int chave, QString& codigo, const TelaRetornoNFSe* tela)
{
    const TNFSeEmiteResponse& emite = componente.WebService().Emite;
    TNotaFiscalNFSe* nota = primeiraNota(componente);
    EstadoRetorno e;
    const bool autorizada = nota && !nota->XmlNfse().isEmpty() && !nota->NomeArq.isEmpty();
    e.sucesso = autorizada ? QStringLiteral("S") : QStringLiteral("N");
    e.status = autorizada ? QStringLiteral("A") : QStringLiteral("P");
    e.numeroRps = tela && !tela->numeroRps.trimmed().isEmpty() ? tela->numeroRps.trimmed()
        : nota                                                 ? nota->NFSe().IdentificacaoRps.Numero
                                                               : QString();
    if (!autorizada) {
        // A number, a code or a protocol in an answer that authorised nothing of this RPS (a note of another one)
        // is no note of this document: only the log tells what came.
        e.texto = listaEventos(emite, &codigo);
        e.recusa = codigoDaRecusa(emite, codigo);
        if (e.texto.isEmpty() && !emite.NumeroNota.trimmed().isEmpty())
            e.texto = QStringLiteral("A prefeitura devolveu a NFS-e ") + emite.NumeroNota.trimmed()
                + QStringLiteral(" (código de verificação ") + emite.CodigoVerificacao.trimmed()
                + QStringLiteral("), que não é a do RPS ") + e.numeroRps.trimmed()
                + QStringLiteral(" enviado: nada dela foi gravado.");
        return e;
    }
    e.numeroNFSe = emite.NumeroNota;
    e.protocolo = emite.Protocolo;
    e.codigoVerificacao = emite.CodigoVerificacao;
    e.data = emite.Data;
    e.arquivo = arquivoDaNota(nota);
    e.texto = QStringLiteral("NFS-e Autorizada com Sucesso.");
    const ComparacaoDaNota comparacao = comparaNota(chave, nota->NFSe(), e.numeroRps);
    if (!comparacao.divergencia.isEmpty())
        return deOutroDocumento(emite.NumeroNota, comparacao.divergencia);
    if (!comparacao.dadosDoEnvio.isEmpty())
        e.aviso = avisoDadosDoEnvio(e.numeroRps, e.numeroNFSe, comparacao.dadosDoEnvio);
    return e;
}

EstadoRetorno retornoCancelamento(TDfxNFSeX& componente)
{
    const TNFSeCancelaNFSeResponse& cancela = componente.WebService().CancelaNFSe;
    const TRetCancelamento vazio;
    const TRetCancelamento& ret = cancela.RetCancelamento ? *cancela.RetCancelamento : vazio;
    bool jaCancelada = false;
    for (const TNFSeEventoCollectionItem& erro : cancela.Erros)
        jaCancelada = jaCancelada || erro.Codigo.trimmed() == kCodigoJaCancelada;
    // A confirmation is taken only for the NFS-e it names: one naming another note is no cancellation of ours.
    const QString pedida = cancela.InfCancelamento ? cancela.InfCancelamento->NumeroNFSe.trimmed() : QString();
    const QString confirmada = ret.Pedido.IdentificacaoNfse.Numero.trimmed();
    if (!confirmada.isEmpty() && !pedida.isEmpty() && confirmada.toLongLong() != pedida.toLongLong())
        return deOutroDocumento(confirmada, QStringLiteral("cancelamento pedido para a NFS-e ") + pedida);
    EstadoRetorno e;
    e.dataCancelamento = ret.DataHora;
    // Stored as cancelled only with the municipality's confirmation date, or when it says the note
    // already was cancelled.
    const bool cancelada = jaCancelada || (cancela.Sucesso() && ret.DataHora.isValid());
    if (cancelada) {
        e.sucesso = QStringLiteral("S");
        e.status = QStringLiteral("C");
        e.texto = QStringLiteral("NFS-e Cancelada com Sucesso.");
        if (!e.dataCancelamento.isValid())
            e.dataCancelamento = plataforma::agora();
        return e;
    }
    e.sucesso = QStringLiteral("N");
    const QStringList resumo { QStringLiteral("Retorno"), QStringLiteral("Situação: ") + cancela.Situacao,
        QStringLiteral("Link    : ") + cancela.Link,
        QStringLiteral("Sucesso : ") + (cancela.Sucesso() ? QStringLiteral("True") : QStringLiteral("False")),
        QString(), QStringLiteral("Retorno do Pedido de Cancelamento:"), QStringLiteral("Situação : ") + ret.Situacao,
        QStringLiteral("Data/Hora: ") + ret.DataHora.date().toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("Mensagem : ") + ret.MsgCanc, QStringLiteral("Sucesso  : ") + ret.Sucesso,
        QStringLiteral("Link     : ") + ret.Link };
    e.texto = resumo.join(kFimLinha) + kFimLinha;
    const QString eventos = listaEventos(cancela, nullptr);
    if (!eventos.isEmpty())
        e.texto += kFimLinha + eventos;
    else if (cancela.Sucesso())
        e.texto += kFimLinha + QStringLiteral("A prefeitura não confirmou a data do cancelamento.");
    return e;
}

// The answer carries a note only when the municipality returned its NFS-e: a component that still holds the
// RPS it sent, or an error answer, is no note.
bool consultaTrouxeNota(const TNotaFiscalNFSe* nota)
{
    return nota && !nota->XmlNfse().isEmpty();
}

EstadoRetorno retornoConsultaRps(TDfxNFSeX& componente, int chave)
{
    const TNFSeConsultaNFSeporRpsResponse& consulta = componente.WebService().ConsultaNFSeporRps;
    TNotaFiscalNFSe* nota = primeiraNota(componente);
    EstadoRetorno e;
    if (!consultaTrouxeNota(nota)) {
        // Not a success: the stored status and note stay, the log tells what was answered.
        e.sucesso = QStringLiteral("N");
        e.texto = listaEventos(consulta, nullptr);
        if (e.texto.isEmpty())
            e.texto = QStringLiteral("Nenhuma NFS-e foi retornada pela consulta do RPS.");
        return e;
    }
    const ComparacaoDaNota comparacao = comparaNota(chave, nota->NFSe(), consulta.NumeroRpsConsulta);
    if (!comparacao.divergencia.isEmpty())
        return deOutroDocumento(nota->NFSe().Numero, comparacao.divergencia);
    if (!comparacao.dadosDoEnvio.isEmpty())
        e.aviso = avisoDadosDoEnvio(consulta.NumeroRpsConsulta, nota->NFSe().Numero, comparacao.dadosDoEnvio);
    e.sucesso = QStringLiteral("S");
    e.status = consulta.DataCanc.isValid() ? QStringLiteral("C") : QStringLiteral("A");
    e.numeroRps = consulta.NumeroRpsConsulta.trimmed();
    e.numeroNFSe = nota->NFSe().Numero;
    if (e.numeroNFSe.trimmed() == QLatin1String("0"))
        e.numeroNFSe.clear();
    e.protocolo = consulta.Protocolo;
    e.codigoVerificacao = consulta.CodigoVerificacao;
    e.data = consulta.Data;
    e.dataCancelamento = consulta.DataCanc;
    e.arquivo = arquivoDaNota(nota);
    e.texto = e.status == QLatin1String("C") ? QStringLiteral("NFS-e Cancelada com Sucesso.")
                                             : QStringLiteral("NFS-e Autorizada com Sucesso.");
    return e;
}

void gravarEmissao(int chave, const EstadoRetorno& e, const QString& filial, TDescTransacao& transacao)
{
    const bool autorizada = e.status == QLatin1String("A");
    Executa_SQL_Comando(QStringLiteral("UPDATE VEN_NFS_T1 SET NR_NF_T1C5 = ?, DATA_HORA_NF_T1C4 = ?, "
                                       "NR_RPS_T1C3 = COALESCE(?, NR_RPS_T1C3), "
                                       "SUCESSO_T1C49 = ?, PROTOCOLO_T1C47 = ?, COD_VERIFICACAO_T1C48 = ?, "
                                       "RET_LOG_T1C50 = ?, CHAVE_T1C53 = ?, STATUS_T1C44 = ?, CSTAT_T1C43 = ? WHERE "
                                       "CHAVE_TABELA_T1C1 = ?"),
        transacao,
        { numeroOuNulo(e.numeroNFSe), momentoOuNulo(e.data), numeroOuNulo(e.numeroRps), e.sucesso, e.protocolo,
            e.codigoVerificacao, e.texto, e.arquivo, e.status, textoOuNulo(e.recusa), chave });
    if (autorizada)
        Registra_Valor_Autorizado(transacao, chave);
    if (e.sucesso == QLatin1String("S") && autorizada && !e.numeroNFSe.trimmed().isEmpty()) {
        // Without a date in the answer the note is booked today, as the shift is.
        const QDate data = e.data.isValid() ? e.data.date() : plataforma::hoje();
        marcarPaga(chave, e.numeroNFSe, data, turnoDoDiaTomado(filial, data, transacao), transacao);
    }
}

void gravarCancelamento(int chave, const EstadoRetorno& e, TDescTransacao& transacao, bool devolver)
{
    Executa_SQL_Comando(QStringLiteral("UPDATE VEN_NFS_T1 SET SUCESSO_T1C49 = ?, RET_LOG_T1C50 = ?, "
                                       "DATA_HORA_CANC_T1C52 = COALESCE(?, DATA_HORA_CANC_T1C52), "
                                       "STATUS_T1C44 = COALESCE(?, STATUS_T1C44) WHERE CHAVE_TABELA_T1C1 = ?"),
        transacao, { e.sucesso, e.texto, momentoOuNulo(e.dataCancelamento), textoOuNulo(e.status), chave });
    if (e.status == QLatin1String("C"))
        marcarCancelada(chave, transacao, devolver);
    else if (e.status == QLatin1String("A"))
        Registra_Valor_Autorizado(transacao, chave);
}

void gravarConsultaRps(int chave, const EstadoRetorno& e, TDescTransacao& transacao, bool devolver)
{
    Executa_SQL_Comando(
        QStringLiteral("UPDATE VEN_NFS_T1 SET NR_NF_T1C5 = COALESCE(?, NR_NF_T1C5), "
                       "DATA_HORA_NF_T1C4 = COALESCE(?, DATA_HORA_NF_T1C4), "
                       "DATA_HORA_CANC_T1C52 = COALESCE(?, DATA_HORA_CANC_T1C52), SUCESSO_T1C49 = ?, "
                       "PROTOCOLO_T1C47 = COALESCE(?, PROTOCOLO_T1C47), "
                       "COD_VERIFICACAO_T1C48 = COALESCE(?, COD_VERIFICACAO_T1C48), RET_LOG_T1C50 = ?, "
                       "CHAVE_T1C53 = COALESCE(?, CHAVE_T1C53), STATUS_T1C44 = COALESCE(?, STATUS_T1C44), "
                       "NR_RPS_T1C3 = COALESCE(?, NR_RPS_T1C3) WHERE CHAVE_TABELA_T1C1 = ?"),
        transacao,
        { numeroOuNulo(e.numeroNFSe), momentoOuNulo(e.data), momentoOuNulo(e.dataCancelamento), e.sucesso,
            textoOuNulo(e.protocolo), textoOuNulo(e.codigoVerificacao), e.texto, textoOuNulo(e.arquivo),
            textoOuNulo(e.status), numeroOuNulo(e.numeroRps), chave });
    if (e.status == QLatin1String("A"))
        Registra_Valor_Autorizado(transacao, chave);
    if (e.status == QLatin1String("C")) {
        marcarCancelada(chave, transacao, devolver);
    } else if (e.status == QLatin1String("A") && !e.numeroNFSe.isEmpty()) {
        const QDate data = e.data.isValid() ? e.data.date() : plataforma::hoje();
        marcarPaga(chave, e.numeroNFSe, data, {}, transacao);
    }
}

} // namespace

bool Prefeitura_Respondeu(const TNFSeWebserviceResponse& resposta)
{
    for (const TNFSeEventoCollectionItem& erro : resposta.Erros)
        if (!erro.Codigo.trimmed().startsWith(QLatin1Char('X')))
            return true;
    return false;
}

bool NFSe::Erro_Numero_RPS(const QString& codigo)
{
    const QString c = codigo.trimmed();
    return c == QLatin1String("L060") || c == QLatin1String("E010") || c == QLatin1String("E090");
}

bool NFSe::Trata_Retorno(
    TDfxNFSeX& componente, int chave, const QString& operacao, QString& codigo, TelaRetornoNFSe* tela)
{
    codigo.clear();
    EstadoRetorno e;
    if (operacao == kOperacaoEmissao)
        e = retornoEmissao(componente, chave, codigo, tela);
    else if (operacao == kOperacaoCancelamento)
        e = retornoCancelamento(componente);
    else if (operacao == kOperacaoConsultaRps)
        e = retornoConsultaRps(componente, chave);
    else
        throw Erro(QStringLiteral("Operação de NFS-e desconhecida: ") + operacao);

    const QString filial = filialDoDocumento(chave);
    if (!e.gravar) {
        if (tela)
            tela->numeroRps.clear();
        Grava_Log_Diversos(QStringLiteral("NFS-E"),
            QStringLiteral("Documento ") + QString::number(chave) + QStringLiteral(", ") + operacao
                + QStringLiteral(": ") + e.texto);
        return false;
    }
    bool gravado = false;
    try {
        // The record and the document's header change together or not at all; what the municipality answered is
        // stored even when another workstation wrote the document meanwhile (the unit runs again).
        const auto gravar = [&](bool devolver) {
            Repete_Se_Conflito([&] {
                UnidadeDeTrabalho unidade(QStringLiteral("Trata_Retorno ") + operacao);
                const TransacaoEmUso emUso(unidade);
                if (operacao == kOperacaoEmissao)
                    gravarEmissao(chave, e, filial, unidade);
                else if (operacao == kOperacaoCancelamento)
                    gravarCancelamento(chave, e, unidade, devolver);
                else
                    gravarConsultaRps(chave, e, unidade, devolver);
                unidade.commit();
            });
        };
        try {
            gravar(true);
        } catch (const CaixaFechado&) {
            // A cancellation the municipality made is stored whatever the till can take: its refund waits for a
            // register day (another workstation closed the one it was checked against).
            if (e.status != QLatin1String("C"))
                throw;
            gravar(false);
            Grava_Log_Diversos(QStringLiteral("NFS-E"),
                QStringLiteral("Documento ") + QString::number(chave)
                    + QStringLiteral(": cancelamento gravado, "
                                     "devolução pendente."));
            ExibeMsg(QStringLiteral("A NFS-e foi CANCELADA na prefeitura, e o cancelamento foi gravado.|A devolução do "
                                    "valor desta nota no caixa ficou pendente: nenhum caixa aberto pode recebê-la. ")
                    + Texto_Onde_Abrir_Caixa()
                    + QStringLiteral("|Depois, use o botão Consultar nesta NFS-e para lançar a devolução."),
                QStringLiteral("Cancelamento de NFS-e"), MsgAviso);
        }
        gravado = true;
        if (!e.aviso.isEmpty()) {
            Grava_Log_Diversos(QStringLiteral("NFS-E"),
                QStringLiteral("Documento ") + QString::number(chave) + QStringLiteral(", ") + operacao
                    + QStringLiteral(": ") + e.aviso);
            ExibeMsg(e.aviso, QStringLiteral("NFS-e do RPS enviado"), MsgAviso);
        }
    } catch (const AbortoSilencioso&) {
        gravado = false;
    } catch (const std::exception& erro) {
        ExibeMsg(falhaGravacao(operacao, e.sucesso == QLatin1String("S")) + QStringLiteral("||") + textoDoErro(erro),
            kTituloGravacao, MsgErro);
    }

    // A note found by its RPS holds that number: the generator passes it, as after an authorisation.
    if (operacao == kOperacaoConsultaRps && !e.status.isEmpty()) {
        try {
            avancarGeradorRps(filial, e.numeroRps);
        } catch (const AbortoSilencioso&) {
        } catch (const std::exception& erro) {
            ExibeMsg(QStringLiteral("Não foi possível atualizar a numeração do RPS.||") + textoDoErro(erro),
                kTituloGravacao, MsgErro);
        }
    }
    // The municipality has used or refused the number whatever the database did.
    if (operacao == kOperacaoEmissao) {
        const bool autorizada = e.status == QLatin1String("A");
        if (tela && !autorizada)
            tela->numeroRps.clear();
        try {
            if (autorizada || Erro_Numero_RPS(codigo))
                avancarGeradorRps(filial, e.numeroRps);
            if (tela && autorizada)
                tela->proximoRps = QStringLiteral("Prox: ") + QString::number(getNrRPS(filial, false));
        } catch (const AbortoSilencioso&) {
        } catch (const std::exception& erro) {
            ExibeMsg(QStringLiteral("Não foi possível atualizar a numeração do RPS.||") + textoDoErro(erro),
                kTituloGravacao, MsgErro);
        }
    }
    return gravado;
}

void NFSe::Grava_Situacao_Pendente(int chave, TDescTransacao& transacao, const QString& recusa)
{
    Executa_SQL_Comando(QStringLiteral("UPDATE VEN_NFS_T1 SET CSTAT_T1C43 = ?, STATUS_T1C44 = 'P' WHERE "
                                       "CHAVE_TABELA_T1C1 = ?"),
        transacao, { textoOuNulo(recusa), chave });
}

void NFSe::Cancela_NFSe(TDfxNFSeX* componente, int codigoMotivo, qint64 numeroNFSe)
{
    if (numeroNFSe <= 0) {
        ExibeMsg(QStringLiteral("Número NFS-e não informado."), kTituloCancelamento, MsgErro);
        return;
    }
    if (codigoMotivo <= 0) {
        ExibeMsg(QStringLiteral("Código do Motivo de Cancelamento não informado."), kTituloCancelamento, MsgErro);
        return;
    }
    if (!componente) {
        ExibeMsg(QStringLiteral("Componente não configurado."), kTituloCancelamento, MsgErro);
        return;
    }
    TInfCancelamento pedido;
    pedido.NumeroNFSe = QString::number(numeroNFSe);
    pedido.CodigoCancelamento = QString::number(codigoMotivo);
    componente->CancelarNFSe(pedido);
}

void NFSe::Configura_Email(std::unique_ptr<dfe::TDfxMail>& mail, const QString& conta, const QString& filial)
{
    TConfigNFE_DFX::ConfiguraEmailDFX(mail, conta, filial);
}

} // namespace pellurix::nfse
