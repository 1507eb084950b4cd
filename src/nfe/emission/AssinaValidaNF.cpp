/*
 * Signs the NF-e in hand and validates it against the schema, turning failures into explanations
 * the user can act on. Both steps work on the note list of the component that HospedeEmissaoNFe
 * carries, and that host also takes the progress lines and the request to cancel. A step answers
 * kPassoOK when it is done, a text when the user cancelled, and empty when it ended without
 * success. Failures of validation and of sending meet in one explainer, which judges by the
 * wording of the message alone and takes addresses from the configuration before the built-in
 * ones.
 */
#include "nfe/emission/AssinaValidaNF.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfe/emission/HospedeEmissaoNFe.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/mensagens/ErroParaSuporte.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {
namespace {

const QString kAspas = QStringLiteral("\"");

// A message with neither SOAPACTION nor NÃO CONECTADO in it is told as a typing error in the NF;
// one with either is told as a server out of reach. `validacao` only changes the first box, which
// then also names the field and the value parsed from the message.
QString explicar(HospedeEmissaoNFe& hospede, const QString& mensagem, bool validacao)
{
    // Tested before the progress lines, so that an access violation leaves no line and no box.
    if (E_Access_Violation(mensagem))
        return QStringLiteral("ERRO_AV");
    hospede.andamento(t("- Erro de exceção validação de esquema da NF"), QStringLiteral("12112015194948"));
    hospede.andamento(mensagem);
    // Compared in upper case, so that "SOAPAction" is recognised in whatever case it comes.
    const QString maiuscula = mensagem.toUpper();
    if (!maiuscula.contains(QStringLiteral("SOAPACTION")) && !maiuscula.contains(t("NÃO CONECTADO"))) {
        QString texto;
        if (validacao) {
            const CampoErroEsquema c = Campo_Erro_Esquema(mensagem);
            texto
                = t("Geralmente este é um erro de digitação da NF. MSG-12112015202309|-Campo da NF a ser corrigido: | ")
                + kAspas + c.campo + kAspas + QStringLiteral("|") + t("-Informação digitado errada.: |")
                + QStringLiteral(" ") + kAspas + c.valor + kAspas
                + QStringLiteral("||Favor corrigir sua NF e tente enviar novamente.||")
                + QStringLiteral("*** MENSAGEM ORIGINAL ***: ||") + mensagem;
        } else {
            texto = t("Geralmente este é um erro de digitação da NF. MSG-12112015202309|Favor corrigir sua NF e tente "
                      "enviar novamente.||*** MENSAGEM ORIGINAL ***: |")
                + mensagem;
        }
        ExibeMsg(texto, t("ERRO DE VALIDAÇÃO DE ESQUEMA DA NF"), 3);
        return {};
    }
    // The branch stored with the note comes first, then the host's filialNF when positive, then
    // the branch of the session. With nothing stored, filialNF 0 and session branch 3, the state
    // is read for branch "3".
    QString filial = Consulta_Valor_SQL(
        QStringLiteral("select FILIAL from VEN_BASIC where CHAVE_TABELA = ?"), { hospede.chaveTabela() })
                         .toString();
    if (filial.isEmpty())
        filial = QString::number(hospede.filialNF > 0 ? hospede.filialNF : sessao().iCodigoFilial);
    const QString uf = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), filial).trimmed();
    const QString site = t("Verifique o acesso de sua rede/internet ao site:|") + Endereco_Autorizacao_UF(uf)
        + t("|Caso não acesse, pode ser problema da rede local.");
    // No third party is named: the user is told what to look for on the web.
    ExibeMsg(
        t("Provavelmente o servidor (Web Service) da SEFAZ do seu estado está fora do AR, verifique, e se realmente "
          "estiver fora do ar, tente emitir sua NF em modo de CONTINGÊNCIA - MSG-25022016160815, IMPORTANTE!!! Este "
          "não "
          "é um problema com este SoftWare||")
            + site + QStringLiteral("||")
            + t("Para verificar se o servidor da SEFAZ está fora do AR, abra o seu navegador de internet e pesquise na "
                "web por |")
            + kAspas + QStringLiteral("disponibilidade servidores SEFAZ") + kAspas + t(", ou vá direto ao endereço: |")
            + Endereco_Disponibilidade_NFe() + QStringLiteral("||*** MENSAGEM ORIGINAL ***: ||") + mensagem,
        t("SERVIDOR DA SEFAZ FORA DO AR"), 3);
    return {};
}

} // namespace

QString Endereco_Autorizacao_UF(const QString& uf)
{
    // The comparison is exact, so the caller hands the state trimmed and in capitals; an empty
    // state takes the second key and address.
    const QString chave = uf == QLatin1String("DF") ? QStringLiteral("NFE_ENDERECO_AUTORIZACAO_DF")
                                                    : QStringLiteral("NFE_ENDERECO_AUTORIZACAO_UF");
    // A configured address wins over the built-in one; one made of spaces alone counts as not
    // configured.
    const QString configurado = Le_Config_Silencioso(QStringLiteral("TXT"), chave, false).trimmed();
    if (!configurado.isEmpty())
        return configurado;
    return uf == QLatin1String("DF")
        ? QStringLiteral("https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx")
        : QStringLiteral("https://nfe.fazenda.sp.gov.br/ws/nfeautorizacao4.asmx");
}

QString Endereco_Disponibilidade_NFe()
{
    const QString configurado
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFE_ENDERECO_DISPONIBILIDADE"), false).trimmed();
    return configurado.isEmpty() ? QStringLiteral("https://www.nfe.fazenda.gov.br/portal/disponibilidade.aspx")
                                 : configurado;
}

void Explica_Servico_Nao_Encontrado(const QString& mensagem, bool naoEnviada)
{
    ExibeMsg(t("Esta NF não tem erro de digitação: a tabela de serviços da NF-e desta instalação não tem o endereço "
               "do serviço da SEFAZ que o modo de emissão configurado usa.")
            + (naoEnviada ? t("||A NF não foi enviada.") : QString())
            + t("||Atualize a tabela de serviços do programa, ou volte o modo de emissão da NF-e para Normal na "
                "configuração do sistema (aba NF-e), e tente enviar novamente.||*** MENSAGEM ORIGINAL ***: |")
            + mensagem,
        t("SERVIÇO DA SEFAZ FORA DA TABELA"), MsgErro);
}

CampoErroEsquema Campo_Erro_Esquema(const QString& mensagem)
{
    const QString espaco = QStringLiteral("{HTTP://WWW.PORTALFISCAL.INF.BR/NFE}");
    const int chave = mensagem.toUpper().indexOf(espaco);
    // The validator names an element as {namespace}name: the text from its closing brace on.
    const int inicio = chave >= 0 ? chave + espaco.size() - 1 : 34;
    // The cut takes at most 200 characters, and the mark FIMX closes it so that the "com valor "
    // search below has an end to find. A message without the namespace is cut from position 34;
    // when it is shorter than that, only the mark remains and both answers stay empty.
    const QString trecho = mensagem.mid(inicio, 200) + QStringLiteral("FIMX");
    CampoErroEsquema c;
    const int valor = trecho.indexOf(QStringLiteral("com valor "));
    if (valor >= 0) {
        // "com valor " has 10 characters, and all that follows up to the mark is the value: "com
        // valor 12A" gives "12A".
        const int depois = valor + 10;
        c.valor = trecho.mid(depois, trecho.indexOf(QStringLiteral("FIMX"), depois) - depois);
    } else {
        // Our validator words it "The value 'x' ...".
        const int outro = trecho.indexOf(QStringLiteral("value '"));
        if (outro >= 0) {
            const int depois = outro + 7;
            c.valor = trecho.mid(depois, trecho.indexOf(QLatin1Char('\''), depois) - depois);
        }
    }
    const int chaveFim = trecho.indexOf(QLatin1Char('}'));
    if (chaveFim >= 0) {
        const int depois = chaveFim + 1;
        int fim = depois;
        // The name ends at a space or at a single quote, which covers both wordings of the
        // message.
        while (fim < trecho.size() && trecho[fim] != QLatin1Char(' ') && trecho[fim] != QLatin1Char('\''))
            ++fim;
        c.campo = trecho.mid(depois, fim - depois);
    }
    c.campo = Troca_Aspas_Por_Espaco(c.campo).trimmed();
    c.valor = Troca_Aspas_Por_Espaco(c.valor).trimmed();
    return c;
}

// The memo of the signing step holds the signed XML only after success: it is emptied on entry and
// again on failure, so an XML from an earlier attempt is not taken for this one.
QString Assina_XML(HospedeEmissaoNFe& hospede)
{
    QuadroEtapaNFe& quadro = hospede.quadro(EtapaNFe::Assina);
    quadro.memo.clear();
    hospede.andamento(QStringLiteral("- Tempo de 1 Segundo(s)..."), QStringLiteral("21102015205642"));
    // The only point where a request to cancel is looked at here; after it the signing runs to its
    // end.
    if (hospede.cancelado())
        return t("Cancelado pelo usuário, ao tentar assinar o XML da NF.");
    try {
        hospede.andamento(QStringLiteral("- Assinando sua NF"), QStringLiteral("21102015205635"));
        // The authority refuses a signature of an expired certificate: the user renews it first.
        dfe::TDFeSSL& ssl = hospede.componente->SSL();
        // The certificate has to be loaded before its expiry date is read.
        ssl.CarregarCertificadoSeNecessario();
        const QDateTime vencimento = ssl.CertDataVenc();
        // An invalid date skips the check and lets the signing itself decide. The error raised
        // here lands in the handler below, so an expired certificate is told in the same box as
        // other certificate failures.
        if (vencimento.isValid() && vencimento < plataforma::agora())
            throw Erro(QStringLiteral("O certificado digital venceu em ")
                + vencimento.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.'));
        hospede.componente->NotasFiscais().Assinar();
        // The list must already hold the NF, since its first note is the one whose signed XML is
        // kept.
        quadro.memo = hospede.componente->NotasFiscais()[0].GetXMLAssinado();
        // Without signed text the step is not marked as concluded, and the caller gets the empty
        // answer.
        if (quadro.memo.isEmpty())
            return {};
        hospede.concluir(EtapaNFe::Assina);
        return kPassoOK;
    } catch (const std::exception& e) {
        quadro.memo.clear();
        const QString mensagem = QString::fromUtf8(e.what());
        // Leaves with the empty answer, without a progress line or a box.
        if (E_Access_Violation(mensagem))
            return {};
        hospede.andamento(t("- Erro de exceção assinando sua NF"), QStringLiteral("12112015194617"));
        hospede.andamento(mensagem);
        ExibeErroSuporte(
            t("Erro de Certificado.|Verifique o vencimento ou a instalação do mesmo|e tente novamente.||") + mensagem,
            QStringLiteral("MSG-11112015164526"), QStringLiteral("Assina_XML"), t("ERRO DE CERTIFICADO"), 3);
        return {};
    }
}

// Validates the same note list that Assina_XML signs. A refusal arrives as an exception and is
// explained at once; the explainer's answer is dropped, so the caller sees empty for an access
// violation too.
QString Valida_Lote_ParaEnvio(HospedeEmissaoNFe& hospede)
{
    hospede.andamento(QStringLiteral("- Tempo de 1 Segundo(s)..."), QStringLiteral("21102015210848"));
    if (hospede.cancelado())
        return t("Cancelado pelo usuário, ao tentar validar lote para envio - MSG-21102015210801");
    try {
        hospede.andamento(QStringLiteral("- Validando lote para envio da sua NF"), QStringLiteral("21102015210843"));
        hospede.componente->NotasFiscais().Validar();
        return kPassoOK;
    } catch (const std::exception& e) {
        Trata_Erro_Validacao(hospede, QString::fromUtf8(e.what()));
        return {};
    }
}

QString Trata_Erro_Validacao(HospedeEmissaoNFe& hospede, const QString& mensagem)
{
    return explicar(hospede, mensagem, true);
}

// The same choice of box as for validation, but the message is quoted whole, with no field or
// value picked out.
QString Trata_Erro_Envio(HospedeEmissaoNFe& hospede, const QString& mensagem)
{
    return explicar(hospede, mensagem, false);
}

} // namespace pellurix::nfe
