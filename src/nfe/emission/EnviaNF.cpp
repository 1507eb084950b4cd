#include "nfe/emission/EnviaNF.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "nfe/emission/AssinaValidaNF.h"
#include "nfe/emission/HospedeEmissaoNFe.h"
#include "nfe/emission/InutilizacaoNFe.h"
#include "nfe/emission/LotesNFe.h"
#include "nfe/emission/NotaSemEfeito.h"
#include "nfe/emission/RespostasXmlNF.h"
#include "nfe/entry/UtilitariosItens.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/fiscal/StatusNFe.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <functional>

namespace pellurix::nfe {
namespace {

const QString kAspasEnviaNF = QStringLiteral("\"");

// A note authorised out of time (sent more than 7 days after its emission) is authorised: the send takes it as
// the consultation by key does.
QString comoAutorizada(const QString& status)
{
    return status == QLatin1String("150") ? QStringLiteral("100") : status;
}

QString statusDoArquivo(QString caminho)
{
    QString status;
    if (QFile::exists(caminho))
        Status_XML_NFe(caminho, QString(), status);
    return comoAutorizada(status);
}

// What one send needs to know of the NF and what it learnt.
struct Envio {
    QString numero, nome, valor, uf, cnpj;
    QString chave, caminho, status, motivo, protocolo, ajuda;
};

// Statuses that say nothing final about the NF-e: it may have been authorised.
bool resultadoIncerto(const QString& status)
{
    return status.isEmpty() || status == QLatin1String("103") || status == QLatin1String("105");
}

// With the day the note is issued on (its signing, by its state's clock), which the reports file it under, and the
// day its goods leave as the note says it (never before the emission: a note saved one day and sent the next leaves
// the next). `junto`: what the status brings with it, written first in the same unit.
void gravarStatus(HospedeEmissaoNFe& h, const QString& status, const QString& chave, const QDate& emissao = {},
    const QDate& saida = {}, const std::function<void(TDescTransacao&)>& junto = {})
{
    if (status.isEmpty() && chave.isEmpty())
        return;
    // Another workstation writing the NF or what the status brings with it wins: the unit runs again.
    Repete_Se_Conflito([&] {
        UnidadeDeTrabalho u(QStringLiteral("ENVIO NFE"));
        if (junto)
            junto(u);
        if (!status.isEmpty()) {
            Grava_Status_NF(u, h.chaveTabela(), status);
            // A number voided at the authority (206) or a denied use: the note never stands, its goods come back.
            Devolve_Estoque_NF_Sem_Efeito(h.chaveTabela(), u);
        }
        if (!Chave_Acesso_Valida(chave).isEmpty())
            Executa_SQL_Comando(QStringLiteral("update VEN_NF set CHAVE_NFE = ? where CHAVE_TABELA = ?"), u,
                { chave, h.chaveTabela() });
        if (emissao.isValid()) {
            // The stock moved at the save stays on the day it moved.
            Anota_Nova_Emissao_NF(QString::number(h.chaveTabela()), emissao, u);
            Executa_SQL_Comando(QStringLiteral("update VEN_BASIC set DATA_EMISSAO = ? where CHAVE_TABELA = ?"), u,
                { emissao, h.chaveTabela() });
        }
        if (saida.isValid())
            Executa_SQL_Comando(QStringLiteral("update VEN_NF set DATA_SAIDA = ? where CHAVE_TABELA = ?"), u,
                { saida, h.chaveTabela() });
        u.commit();
    });
}

// A send answered that the note's number is voided (206): the authority holds the number voided, so this note is
// never authorised. Its status is stored with the number recorded voided, as the voiding records it: the orders the
// NF took over owe through their own receivables again, and the NF's go with its number. A receivable that cannot go
// (settled by a bank credit) keeps the record for the voiding screen, told; the status is stored all the same.
void gravarNumeroInutilizado(HospedeEmissaoNFe& h, const Envio& e)
{
    const auto registrar = [&h](TDescTransacao& u) {
        const TransacaoEmUso emUso(u);
        QSqlQuery q
            = Executa_Select(QStringLiteral("select NR_NF, SERIE_NF, FILIAL from VEN_BASIC where CHAVE_TABELA = ?"),
                { h.chaveTabela() });
        if (q.next() && !q.value(0).isNull())
            Registra_NFe_Inutilizada(textoDoCampo(q, 0), textoDoCampo(q, 0), q.value(1).toInt(), q.value(2).toInt(), u);
    };
    try {
        gravarStatus(h, e.status, e.chave, {}, {}, registrar);
    } catch (const DuplicataBaixadaNaoSai& recusa) {
        gravarStatus(h, e.status, e.chave);
        ExibeMsg(recusa.mensagem()
                + t("||A SEFAZ informou que o número desta NF já está inutilizado. Depois de cancelar essa baixa, "
                    "inutilize o número pelo gerenciador para que as contas voltem ao pedido."),
            t("Rejeição NFe"), MsgAviso);
    }
}

// The authorisation stored in one unit with the settlement of the order taken over. A database failure is told:
// the authority authorised it, its file stays, and the "103" written before the send makes the next send (or the
// manager's consultation) take it from the authority instead of issuing it again.
bool gravarAutorizacao(HospedeEmissaoNFe& h, const Envio& e)
{
    QString erro;
    try {
        // Another workstation writing the order taken over or its receivables meanwhile: the unit runs again once it
        // committed, as every save does.
        Repete_Se_Conflito([&] {
            UnidadeDeTrabalho u(QStringLiteral("ENVIO NFE"));
            Grava_Autorizacao_NF(u, h.chaveTabela(), e.status, e.chave);
            u.commit();
        });
        return true;
    } catch (const AbortoSilencioso&) {
        // The user stopped waiting for another workstation: the note is authorised all the same, and he is told so.
        erro = conflito::Motivo_Espera_Interrompida();
    } catch (const std::exception& falha) {
        erro = textoDoErro(falha);
    }
    ExibeMsg(t("A NF-e número ") + e.numero + t(" FOI AUTORIZADA pela SEFAZ (protocolo ") + e.protocolo
            + t("), mas o sistema não conseguiu gravar a autorização:||") + erro
            + t("||NÃO emita esta NF de novo: o XML autorizado foi guardado e a NF ficou com o status 103. Use o "
                "botão Consultar no Gerenciador de NF para concluir a gravação."),
        t("NF-e AUTORIZADA - GRAVAÇÃO PENDENTE"), MsgErro);
    return false;
}

// An address the messages name: the setting, else the authority's page as known when this was written.
QString endereco(const QString& chave, const QString& padrao)
{
    const QString configurado = Le_Config_Silencioso(QStringLiteral("TXT"), chave, false).trimmed();
    return configurado.isEmpty() ? padrao : configurado;
}

QString textoAjuda539(const Envio& e, const QString& filial)
{
    const QString pasta = QStringLiteral("Quorvane\\NFe\\Log20\\XmlDestinatario_Filial")
        + QStringLiteral("%1").arg(filial.toInt(), 2, 10, QLatin1Char('0'));
    const QString inicio = t("||Para resolver, contate o suporte e informe o seguinte texto:|- Primeiro, tente o botão "
                             "Consultar no Gerenciador. Caso não resolva, prossiga abaixo:|");
    QString passos;
    if (e.uf == QLatin1String("GO"))
        passos = t("- Ir ao site ")
            + endereco(QStringLiteral("NFE_ENDERECO_CONSULTA_GO"), QStringLiteral("https://www.sefaz.go.gov.br"))
            + t("|- Clicar em ") + kAspasEnviaNF + QStringLiteral("Acesso por Certificado Digital") + kAspasEnviaNF
            + t(" e selecionar o certificado|- Filtrar pela data em que a Nota foi emitida e pelo Modelo 55 NF-e|- "
                "Baixar XML "
                "da Nota e salvar na pasta ");
    else if (e.uf == QLatin1String("DF"))
        passos = t("- Ir ao site ")
            + endereco(QStringLiteral("NFE_ENDERECO_CONSULTA_DF"), QStringLiteral("https://dec.fazenda.df.gov.br"))
            + t("|- Logar com Certificado Digital, ir em Serviços >> Outros >> Chaves de Acesso / Arquivos XML|- "
                "Filtrar por "
                "CNPJ do Emitente, Tipo (NF-e), Data de Autorização ou Numeração, e clicar em Solicitar Arquivo XML|- "
                "Fazer "
                "a solicitação e aguardar a ")
            + kAspasEnviaNF + t("Situação Concluído") + kAspasEnviaNF
            + t(" do lado direito da tela (pode demorar até 24 horas, mas geralmente é rápido) |- Baixar XML da Nota "
                "Autorizada e salvar na pasta ");
    else
        passos = t("- Baixar XML da Nota Autorizada e salvar na pasta ");
    return inicio + passos + pasta + QStringLiteral("|") + t("- Renomear XML, acrescentando o sufixo ") + kAspasEnviaNF
        + QStringLiteral("-nfe") + kAspasEnviaNF + t(" no final.|")
        + t("- Clicar no botão\u00a0Consultar no Gerenciador");
}

// Reacts to a status other than 100: the user told; the file removed only for a definite rejection.
void reagir(HospedeEmissaoNFe& h, Envio& e, const QString& filial)
{
    const QString status = e.status.trimmed();
    const QString titulo = t("Rejeição NFe");
    if (resultadoIncerto(status)) {
        ExibeMsg(t("Não foi possível saber se a NF foi autorizada pela SEFAZ (status ")
                + (status.isEmpty() ? QStringLiteral("vazio") : status)
                + t(").|O XML assinado foi guardado e a NF ficou com o status 103.||No próximo envio desta NF o "
                    "sistema "
                    "consultará a NF pela chave antes de enviar, para não emitir a mesma venda duas vezes."),
            t("RESULTADO DO ENVIO DESCONHECIDO"), 2);
        return;
    }
    if (status == QLatin1String("703")) {
        QString detalhe = e.motivo;
        if (detalhe.isEmpty())
            Mensagem_Sefaz_Ini(status, detalhe);
        const QString fuso = Le_Config(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal_Eletronica_Fuso")).trimmed();
        const PoliticaFamiliaNF& politica = h.envio.politica;
        if (fuso.isEmpty())
            ExibeMsg(politica.aviso703SemFuso + status + QLatin1Char('-') + detalhe, t("NFe Rejeitada"), 2);
        else if (fuso == QLatin1String("-02:00"))
            ExibeMsg(politica.aviso703Verao + status + QLatin1Char('-') + detalhe, t("NFe Rejeitada"), 2);
    } else if (status == QLatin1String("539")) {
        const QString motivo = e.motivo.toUpper();
        const int marca = motivo.indexOf(QStringLiteral("CHAVE DE ACESSO"));
        if (marca >= 0) {
            static const QRegularExpression digitos(QStringLiteral("[0-9]+"));
            const QRegularExpressionMatch m = digitos.match(motivo, marca);
            if (m.hasMatch() && !Chave_Acesso_Valida(m.captured(0)).isEmpty())
                e.chave = m.captured(0);
        }
        e.ajuda = textoAjuda539(e, filial);
        ExibeMsg(t("A NF-e já foi enviada para a SEFAZ, porém o arquivo não foi recebido pelo sistema.|")
                + QStringLiteral("\r\n") + status + QLatin1Char('-') + motivo + e.ajuda,
            titulo, 2);
    } else if (status == QLatin1String("305")) {
        ExibeMsg(h.envio.politica.aviso305
                + endereco(QStringLiteral("NFE_ENDERECO_CADASTRO_CENTRALIZADO"),
                    QStringLiteral("https://dfe-portal.svrs.rs.gov.br/Nfe/Ccc"))
                + h.envio.politica.aviso305Obs,
            titulo, 2);
    } else {
        ExibeMsg(
            h.envio.politica.avisoRejeicao + QStringLiteral("\r\n") + status + QLatin1Char('-') + e.motivo.toUpper(),
            titulo, 2);
    }
    // A definite rejection: the file of this key holds no authorised NF-e.
    if (!e.caminho.isEmpty())
        QFile::remove(e.caminho);
}

// The authorised NF-e whose file lacks its protocol: consulted by key until the file carries it, at most 10
// attempts or 20 s, then the user decides whether to go on.
void reconsultarProtocolo(HospedeEmissaoNFe& h, const Envio& e)
{
    h.andamento(
        t("- XML retornado sem protocolo de autorização. O sistema realizará a consulta da NF-e para atualização "
          "do XML. "),
        QStringLiteral("08042021134615"));
    // The limit runs on the program's clock (tTimeOut of the form), which the waits let pass.
    QDateTime inicio = plataforma::agora();
    int tentativa = 1;
    while (true) {
        h.andamento(t("- Consulta de NF-e para obter o Protocolo no XML, tentativa ") + QString::number(tentativa)
                + QStringLiteral(" de 10."),
            QStringLiteral("08042021134645"));
        if (h.cancelado())
            return;
        h.esperar(kEsperaReconsultaMs);
        QString resposta;
        TConfigNFE_DFX::ConsultarNFeDFX(e.chave, QString(), e.cnpj, e.caminho, resposta);
        if (!statusDoArquivo(e.caminho).isEmpty())
            return;
        if (tentativa < 10 && inicio.msecsTo(plataforma::agora()) < kLimiteReconsultaMs) {
            ++tentativa;
            continue;
        }
        h.andamento(t("- O sistema não conseguiu atualizar o XML com o Protocolo de Autorização. Deseja Continuar? "),
            QStringLiteral("08042021134720"));
        if (ExibeMsg(
                t("Esta NF foi enviada, porém por algum problema da SEFAZ|ou de conexão, o XML não foi recebido com o "
                  "PROTOCOLO DE AUTORIZAÇÃO.||Sem o PROTOCOLO, não será possível imprimir ou enviar a NF-e.||Deseja "
                  "continuar tentando?|OBS: É possível tentar novamente mais tarde, através do CONSULTAR ou IMPRIMIR."),
                t("XML SEM PROTOCOLO DE AUTORIZAÇÃO"), 1)
            != 2) {
            h.andamento(
                t("- Nota Autorizada. Porém, a consulta do XML para obter o Protocolo de Autorização foi adiada. "),
                QStringLiteral("08042021134903"));
            return;
        }
        tentativa = 1;
        inicio = plataforma::agora();
    }
}

// The situation of a key at the authority, its file refreshed with the protocol when it is authorised (then the
// send's values are the authorisation's). The consultation's cStat; empty when it did not answer.
QString consultarChave(HospedeEmissaoNFe& h, Envio& e, const QString& chave, const QString& arquivo)
{
    QString resposta;
    TConfigNFE_DFX::ConsultarNFeDFX(chave, QString(), e.cnpj, arquivo, resposta);
    const QString cStat = Valor_Dentro(
        QStringLiteral("<retConsSitNFe"), QStringLiteral("</retConsSitNFe>"), QStringLiteral("cStat"), resposta);
    if (cStat == QLatin1String("100") || cStat == QLatin1String("150")) {
        h.quadro(EtapaNFe::Envio).memo = resposta;
        e.chave = chave;
        e.caminho = arquivo;
        e.status = QStringLiteral("100");
        e.motivo = Valor_Dentro(
            QStringLiteral("<retConsSitNFe"), QStringLiteral("</retConsSitNFe>"), QStringLiteral("xMotivo"), resposta);
        e.protocolo = Extrai_Texto_Entre(resposta, QStringLiteral("<nProt"), QStringLiteral("</nProt"));
    }
    return cStat;
}

// A send whose outcome was not known: the authority is asked about that key before anything is sent again.
// Answers true when the step must stop here (the earlier NF-e is authorised, or its state is still unknown).
bool conferirEnvioAnterior(HospedeEmissaoNFe& h, Envio& e, QString& resultado)
{
    const QString status
        = Consulta_Valor_SQL(QStringLiteral("select STATUS_NF from VEN_NF where CHAVE_TABELA = ?"), { h.chaveTabela() })
              .toString()
              .trimmed();
    const QString anterior
        = Consulta_Valor_SQL(QStringLiteral("select CHAVE_NFE from VEN_NF where CHAVE_TABELA = ?"), { h.chaveTabela() })
              .toString()
              .trimmed();
    if (status != QLatin1String("103") || Chave_Acesso_Valida(anterior).isEmpty())
        return false;
    h.andamento(
        t("- Esta NF teve um envio anterior sem resultado conhecido: consultando a SEFAZ pela chave ") + anterior,
        QStringLiteral("14122026074101"));
    const QString arquivo = Arquivo_XML_NFe(h, anterior);
    const QString cStat = consultarChave(h, e, anterior, arquivo);
    if (cStat == QLatin1String("217")) {
        // Not known there: that NF-e never arrived and this one goes instead.
        QFile::remove(arquivo);
        return false;
    }
    if (e.status == QLatin1String("100")) {
        resultado = kPassoOK;
        return false;
    }
    ExibeMsg(
        t("Esta NF foi enviada antes sem que o resultado fosse conhecido, e a SEFAZ não confirmou agora se ela foi "
          "autorizada (status ")
            + (cStat.isEmpty() ? QStringLiteral("vazio") : cStat)
            + t(").||Para não emitir a mesma venda duas vezes, a NF não será enviada de novo agora. Tente novamente "
                "mais "
                "tarde ou use o botão Consultar no Gerenciador."),
        t("ENVIO ANTERIOR SEM RESULTADO"), 0);
    return true;
}

} // namespace

QString Extrai_Texto_Entre(const QString& texto, const QString& inicio, const QString& fim)
{
    const int i = texto.indexOf(inicio);
    if (i < 0)
        return {};
    const int depois = i + inicio.size() + 1;
    const int f = texto.indexOf(fim, depois);
    return f < 0 ? texto.mid(depois) : texto.mid(depois, f - depois);
}

QString Arquivo_XML_NFe(const HospedeEmissaoNFe& hospede, const QString& chaveAcesso)
{
    QString pasta = hospede.componente->Configuracoes().Arquivos().PathNFe;
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    return pasta + chaveAcesso + QStringLiteral("-nfe.xml");
}

void Grava_Autorizacao_NF(TDescTransacao& unidade, qint64 chaveTabela, const QString& status, const QString& chave)
{
    Grava_Status_NF(unidade, chaveTabela, status);
    if (!Chave_Acesso_Valida(chave).isEmpty())
        Executa_SQL_Comando(
            QStringLiteral("update VEN_NF set CHAVE_NFE = ? where CHAVE_TABELA = ?"), unidade, { chave, chaveTabela });
    Quita_Pedido_Da_NF(unidade, chaveTabela);
}

void Quita_Pedido_Da_NF(TDescTransacao& unidade, qint64 chaveTabela)
{
    const qint64 pedido = [&] {
        const TransacaoEmUso emUso(unidade);
        return Consulta_Valor_SQL(
            QStringLiteral("select PEDIDO_RECUPERADO from VEN_NF where CHAVE_TABELA = ?"), { chaveTabela })
            .toLongLong();
    }();
    if (pedido != 0)
        Executa_SQL_Comando(
            QStringLiteral("update VEN_BASIC set STATUS = 'Q', DATA_QUITACAO = ? where CHAVE_TABELA = ?"), unidade,
            { plataforma::hoje(), pedido });
}

QString Envia_NF(HospedeEmissaoNFe& h)
{
    QuadroEtapaNFe& quadro = h.quadro(EtapaNFe::Envio);
    quadro.memo.clear();
    if (h.cancelado())
        return {};
    // A setting missing is told as such before anything goes out: never an unknown outcome.
    const QString sincronia = Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_ELETRONICA_TIPO_SINCRONIA"));
    if (sincronia != QLatin1String("SINCRONO") && sincronia != QLatin1String("ASSINCRONO")) {
        ExibeMsg(t("O tipo de envio da NF-e (NOTA_FISCAL_ELETRONICA_TIPO_SINCRONIA) não está configurado: informe "
                   "SINCRONO ou ASSINCRONO na configuração do sistema, aba NF-e.||A NF não foi enviada."),
            t("CONFIGURAÇÃO DO ENVIO DA NF-e"), MsgErro);
        return {};
    }
    // Nor is a note sent whose authority (the state's own, or in contingency the virtual one) the services table has
    // no address for: nothing goes out, and nothing is stored as sent.
    try {
        double versao = 0;
        QString url, servico, acao;
        h.componente->LerServicoDeParams(dfe::nfe::TLayOut::LayNfeAutorizacao, versao, url, servico, acao);
    } catch (const dfe::EDfxServicoNaoEncontrado& erro) {
        Explica_Servico_Nao_Encontrado(QString::fromUtf8(erro.what()), true);
        return {};
    }
    const QString chaveTabela = QString::number(h.chaveTabela());
    Envio e;
    e.numero = MostraCampo_Txt(
        QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), chaveTabela, QStringLiteral("NR_NF"))
                   .trimmed();
    e.nome = MostraCampo_Txt(
        QStringLiteral("VEN_NF"), QStringLiteral("CHAVE_TABELA"), chaveTabela, QStringLiteral("NOME_CLI"))
                 .trimmed();
    const Decimal liquido
        = lerNumero(Zero_Se_Vazio(MostraCampo_Num(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
                        chaveTabela, QStringLiteral("VR_TOTAL_LIQUIDO"))))
              .value_or(Decimal());
    e.valor = QStringLiteral("R$ ") + formatarComMascara(liquido, QStringLiteral("###0.00"));
    const QString filial = QString::number(h.filialNF);
    e.uf = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), filial).trimmed();
    e.cnpj = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), filial);
    dfe::nfe::TDfxNFe& componente = *h.componente;
    if (h.dormir)
        componente.Espera().dormir = h.dormir;

    // A note the authority has decided (authorised, cancelled or denied) is never sent again, whatever screen asks:
    // a resend would only put a key the authority never authorised in place of the stored one.
    const QString decidida
        = Consulta_Valor_SQL(QStringLiteral("select STATUS_NF from VEN_NF where CHAVE_TABELA = ?"), { h.chaveTabela() })
              .toString()
              .trimmed();
    if (Status_Da_Nota(decidida)) {
        ExibeMsg(t("A NF ") + e.numero + t(" já foi decidida pela SEFAZ (status ") + decidida
                + t("): ela não será enviada de novo. Consulte-a no Gerenciador de NF."),
            t("NF JÁ AUTORIZADA"), MsgAviso);
        return {};
    }
    QString resultado;
    if (conferirEnvioAnterior(h, e, resultado))
        return {};
    // What an answer about the request itself leaves stored: the status before this send.
    const QVariant statusAnterior = Consulta_Valor_SQL(
        QStringLiteral("select STATUS_NF from VEN_NF where CHAVE_TABELA = ?"), { h.chaveTabela() });
    const bool jaAutorizada = resultado == kPassoOK;

    bool outraPassada = true;
    for (int passada = 0; outraPassada && passada <= 3; ++passada) {
        outraPassada = false;
        if (h.cancelado())
            return {};
        try {
            if (!jaAutorizada) {
                h.andamento(QStringLiteral("- (Sincrono) Enviando sua NF de Nr ") + e.numero
                        + QStringLiteral(" - Valor:") + e.valor + t(" - Destinatário:") + e.nome.left(50),
                    QStringLiteral("16102015233450"));
                h.andamento(
                    t("- Se a resposta acima demorar mais que 5 segundos ou travar seu computador, você pode estar sem "
                      "internet, "),
                    QStringLiteral("25102015161452"));
                h.andamento(t("  você poderá também cancelar e repetir este processo clicando no botão ")
                    + kAspasEnviaNF + QStringLiteral("Passo-4") + kAspasEnviaNF);
                h.andamento(QStringLiteral("- Tempo de 1 Segundo(s)..."), QStringLiteral("17102015015944"));
                dfe::nfe::NotaFiscal& nota = componente.NotasFiscais()[0];
                e.chave = nota.NFe.infNFe.ID;
                e.chave.remove(QStringLiteral("NFe"));
                nota.GravarXML(e.chave + QStringLiteral("-nfe.xml"), componente.Configuracoes().Arquivos().PathNFe);
                if (e.caminho.isEmpty()) {
                    e.caminho = Arquivo_XML_NFe(h, e.chave);
                } else if (QFile::exists(e.caminho)) {
                    e.status = statusDoArquivo(e.caminho);
                    if (e.status == QLatin1String("100")) {
                        Motivo_XML_NFe(e.caminho, QString(), e.motivo);
                        Protocolo_XML_NFe(e.caminho, QString(), e.protocolo);
                    }
                }
                if (e.status != QLatin1String("100")) {
                    // Until its answer is stored the outcome is unknown: a failure from here on (the program's own
                    // included) leaves the key to be consulted before anything is sent again.
                    gravarStatus(
                        h, QStringLiteral("103"), e.chave, nota.NFe.Ide.dEmi.date(), nota.NFe.Ide.dSaiEnt.date());
                    quadro.memo = sincronia == QLatin1String("SINCRONO") ? Envia_Lote_Sincrono(componente)
                                                                         : Envia_Lote_Assincrono(componente);
                }
            }
            if (!quadro.memo.isEmpty() || e.status == QLatin1String("100")) {
                h.concluir(EtapaNFe::Envio);
                resultado = kPassoOK;
            } else {
                resultado.clear();
            }
            if (e.status.isEmpty())
                e.status = Valor_Dentro(
                    QStringLiteral("<infProt"), QStringLiteral("</infProt>"), QStringLiteral("cStat"), quadro.memo);
            e.status = comoAutorizada(e.status);
            if (e.motivo.isEmpty())
                e.motivo = Valor_Dentro(
                    QStringLiteral("<infProt"), QStringLiteral("</infProt>"), QStringLiteral("xMotivo"), quadro.memo);
            // A status of the batch alone (no protocol of the note) is about the request: 656, 999 ... change
            // nothing stored; 103 and 105 leave the outcome unknown.
            bool doPedido = false;
            if (e.status.isEmpty()) {
                e.status = Valor_Dentro(QStringLiteral("<retEnviNFe"), QStringLiteral("</retEnviNFe>"),
                    QStringLiteral("cStat"), quadro.memo);
                doPedido = !resultadoIncerto(e.status);
            }
            if (e.motivo.isEmpty())
                e.motivo = Valor_Dentro(QStringLiteral("<retEnviNFe"), QStringLiteral("</retEnviNFe>"),
                    QStringLiteral("xMotivo"), quadro.memo);
            // A duplicity of this very key: the authority holds it (a send whose answer was lost). Asked about the
            // key, an authorisation is taken as this send's; anything but "unknown there" leaves the outcome unknown.
            if (e.status == QLatin1String("204")) {
                h.andamento(t("- Duplicidade da própria chave: consultando a SEFAZ pela chave ") + e.chave,
                    QStringLiteral("14122026074102"));
                const QString situacao = consultarChave(h, e, e.chave, e.caminho);
                if (e.status == QLatin1String("100"))
                    resultado = kPassoOK;
                else if (situacao != QLatin1String("217"))
                    e.status.clear();
            }
            h.envio.status = e.status;

            if (e.status != QLatin1String("100")) {
                resultado.clear();
                reagir(h, e, filial);
            } else if (e.protocolo.isEmpty()) {
                e.protocolo = Extrai_Texto_Entre(quadro.memo, QStringLiteral("<nProt"), QStringLiteral("</nProt"));
            }
            h.envio.chaveAcesso = e.chave;
            h.envio.protocolo = e.protocolo;
            h.andamento(t("- Retorno do envio sícrono:"), QStringLiteral("21062016225210"));
            h.andamento(QStringLiteral("- Status:") + e.status + QStringLiteral(", Motivo:") + e.motivo,
                QStringLiteral("21062016225219"));
            if (e.status == QLatin1String("100"))
                h.andamento(QStringLiteral("- Nr Protocolo:") + e.protocolo, QStringLiteral("21062016225436"));
            h.andamento(
                QStringLiteral("- Gravando no momento do envio da NF: O Status, Protocolo, Chave-ID, Nomes de Logs"),
                QStringLiteral("01122015191319"));
            if (e.status == QLatin1String("100")) {
                gravarAutorizacao(h, e);
            } else if (doPedido) {
                UnidadeDeTrabalho u(QStringLiteral("ENVIO NFE"));
                Grava_Status_NF(u, h.chaveTabela(), statusAnterior);
                u.commit();
            } else if (Grupo_Status_NF(e.status) == GrupoStatusNF::Inutilizada) {
                gravarNumeroInutilizado(h, e);
            } else {
                gravarStatus(h, resultadoIncerto(e.status) ? QStringLiteral("103") : e.status, e.chave);
            }
            if (e.status == QLatin1String("100") && statusDoArquivo(e.caminho).isEmpty())
                reconsultarProtocolo(h, e);
        } catch (const AbortoSilencioso&) {
            return {};
        } catch (const std::exception& erro) {
            resultado.clear();
            const QString mensagem = QString::fromUtf8(erro.what());
            const QString maiuscula = mensagem.toUpper();
            if (maiuscula.contains(QStringLiteral("CLASSE")) || maiuscula.contains(t("MÓDULO"))) {
                ExibeMsg(
                    t("Prezado usuário,|Ocorreu um erro técnico ao emitir sua NF-e.|Não se preocupe, contate nosso "
                      "suporte "
                      "e informe a seguinte mensagem:||Uma parte do programa necessária à emissão não foi encontrada. "
                      "Reinstale o programa.||Descrição técnica do erro: ")
                        + mensagem,
                    QStringLiteral("Erro ao tentar emitir sua NFe"), 3);
            } else if (!h.quadro(EtapaNFe::Assina).memo.isEmpty() && e.status != QLatin1String("100")) {
                if (e.chave.isEmpty()) {
                    QString chave;
                    const QString assinado = h.quadro(EtapaNFe::Assina).memo;
                    const int i = assinado.indexOf(QStringLiteral("<infNFe Id=\"NFe"));
                    if (i >= 0)
                        chave = assinado.mid(i + 15, 44);
                    if (!Chave_Acesso_Valida(chave).isEmpty())
                        e.chave = chave;
                }
                h.andamento(QStringLiteral("- Erro ao enviar sua NF de Nr ") + e.numero + QStringLiteral(" - Valor:")
                        + e.valor + t(" - Destinatário:") + e.nome,
                    QStringLiteral("28052016143845"));
                h.andamento(t("- Gravando após erro do envio da NF: O Status, Chave-ID, Nomes de Logs"),
                    QStringLiteral("28052016164502"));
                // The outcome is unknown: the signed file and its key stay for the next send to consult.
                gravarStatus(h, QStringLiteral("103"), e.chave);
            }
            if (dynamic_cast<const dfe::EDfxServicoNaoEncontrado*>(&erro))
                Explica_Servico_Nao_Encontrado(mensagem, false);
            else
                outraPassada = Trata_Erro_Envio(h, mensagem) == QLatin1String("ERRO_AV");
        }
    }
    return resultado;
}

} // namespace pellurix::nfe
